/*
 * Lays out HTML wordings as text items and keeps the page's rectangle as high as the wording on
 * show. The builders add the texts and pick the shown one; later a change of language, or a layout
 * that grows, ends in refit, the one place that changes m_height. The bounding rect, the painting
 * and the drag bounds all read that height.
 */
#include "app/PageViews.h"

#include "app/Captions.h"
#include "platform/stage/Palette.h"
#include "platform/stage/TextFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLoggingCategory>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPages, "quavorel.pages", QtWarningMsg)

namespace {

constexpr int kBodyPixelSize = 18;
constexpr qreal kTextMargin = 16;
const QColor kPageColour(0x12, 0x1A, 0x24);

QString pageResource(const QString& name)
{
    return QStringLiteral(":/assets/pages/") + name + QStringLiteral(".html");
}

QString readPage(const QString& path)
{
    QFile file(path);
    // An unreadable resource gives an empty wording: the text item is still made, so the builders'
    // pointers are set either way.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPages) << "page" << path << "cannot be read:" << file.errorString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

PageView::PageView(const QString& name) : platform::View(name)
{
    // Qt skips paint() for an item flagged as having no contents.
    setFlag(ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::NoButton);
}

PageView* PageView::withLanguages(const QString& name, const QString& resourceBase)
{
    auto* page = new PageView(name);
    page->en = page->addText(QStringLiteral("en"), pageResource(resourceBase + QStringLiteral("_en")));
    page->fr = page->addText(QStringLiteral("fr"), pageResource(resourceBase + QStringLiteral("_fr")));
    page->de = page->addText(QStringLiteral("de"), pageResource(resourceBase + QStringLiteral("_de")));
    // Comes after all three texts exist, since showLanguage uses each of them.
    page->showLanguage(u"en");
    return page;
}

PageView* PageView::whole(const QString& name, const QString& resource)
{
    auto* page = new PageView(name);
    page->m_shown = page->addText(name, pageResource(resource));
    // The size signal was connected after the first layout and m_shown was still null then, so the
    // first height is taken by hand.
    page->refit();
    return page;
}

QGraphicsTextItem* PageView::addText(const QString& name, const QString& resource)
{
    auto* text = new QGraphicsTextItem(this);
    text->setObjectName(name);
    text->setAcceptedMouseButtons(Qt::NoButton);
    text->setAcceptHoverEvents(false);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setDefaultTextColor(Qt::white);
    text->setFont(platform::fontOf(platform::textFormat(kBodyPixelSize, Qt::white)));
    text->document()->setDocumentMargin(kTextMargin);
    text->setTextWidth(kTextWidth);
    text->setHtml(readPage(resource));
    // The layout of a long wording goes on after the first measure; the
    // page follows it to the end.
    connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this, text] {
                // Hidden languages report their sizes too and must not resize the page.
                if (text == m_shown)
                    refit();
            });
    return text;
}

void PageView::showLanguage(QStringView language)
{
    if (!hasLanguages())
        return;
    QGraphicsTextItem* shown = pickLanguage(language, en, fr, de);
    for (QGraphicsTextItem* text : {en, fr, de})
        text->setVisible(text == shown);
    m_shown = shown;
    refit();
}

QGraphicsTextItem* PageView::shownText() const
{
    return m_shown;
}

void PageView::refit()
{
    const QGraphicsTextItem* text = shownText();
    // The document's size lays the whole wording out; the item's own
    // bounding rect may still hold the size of its first part only.
    const qreal height = text ? text->document()->size().height() : 0;
    if (height == m_height)
        return;
    // The scene must hear of the change while boundingRect still gives the old height.
    prepareGeometryChange();
    m_height = height;
}

qreal PageView::pictureHeight() const
{
    return m_height;
}

QRectF PageView::boundingRect() const
{
    return {0, 0, kTextWidth, m_height};
}

void PageView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF page = boundingRect();
    painter->fillRect(page, kPageColour);
    painter->setPen(QPen(platform::kAccentColour, 1));
    // Half a pixel inwards keeps the 1 pixel line inside the bounding rect.
    painter->drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
}

double pageDragY(double posIni, double sourisIni, double pointerY, double pageHeight, double margin)
{
    // Here the page's lower edge stands at kPageTop + margin: height 1000 and margin 600 give
    // -320, an edge at 680.
    const double bottom = kPageTop - pageHeight + margin;
    double y = posIni + (pointerY - sourisIni);
    y = std::max(y, bottom);
    // The top bound comes last so that it wins: height 400 and margin 600 give a bottom of 280,
    // yet the result is 80.
    return std::min(y, kPageTop);
}
