#pragma once

#include "platform/stage/View.h"

#include <QRectF>
#include <QString>
#include <QStringView>

class QGraphicsTextItem;

// A help, About or terms page: its wording laid out 450 pixels wide on a
// dark page. Help and About pages hold one sub-view per UI language (`en`,
// `fr`, `de`), of which one is shown; the terms page holds its one wording
// for every language. The page is as high as the wording it shows, so each
// language drags to its own end. It takes no pointer input: pages are
// dragged through the stage's window-wide pointer notices.
//
// Threading: event thread only, like every stage item.
class PageView : public platform::View
{
    Q_OBJECT

public:
    static constexpr qreal kTextWidth = 450;

    // The wording of each language from ":/assets/pages/<base>_<lang>.html".
    static PageView* withLanguages(const QString& name, const QString& resourceBase);
    // One wording for every language, from ":/assets/pages/<resource>.html".
    static PageView* whole(const QString& name, const QString& resource);

    // Null on the terms page.
    QGraphicsTextItem* en = nullptr;
    QGraphicsTextItem* fr = nullptr;
    QGraphicsTextItem* de = nullptr;

    bool hasLanguages() const { return en != nullptr; }

    // Shows the sub-view of that language and hides the others; a language
    // without a sub-view shows English, as the captions do.
    void showLanguage(QStringView language);
    QGraphicsTextItem* shownText() const;

    // The height of the page's picture: the shown wording, laid out to its
    // end, and its padding.
    qreal pictureHeight() const;
    // Sizes the page to its shown wording again, after that wording changed.
    void refit();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    explicit PageView(const QString& name);
    QGraphicsTextItem* addText(const QString& name, const QString& resource);

    QGraphicsTextItem* m_shown = nullptr;
    qreal m_height = 0;
};

// The page's top bound, where every page is placed.
inline constexpr qreal kPageTop = 80;

// Where a dragged page goes: its position at the press moved by the
// pointer's travel, no less than the bottom bound 80 - h + m, then no more
// than the top bound 80, so a page no taller than its margin never moves.
double pageDragY(double posIni, double sourisIni, double pointerY, double pageHeight, double margin);
