#pragma once

// The graphics items of the list kit's Qt realisation. Private to the kit.

#include "platform/listkit/ListKit.h"

#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace platform {

// Geometry of the drawn screen, in stage pixels.
inline constexpr int kNavigationBarHeight = 47;
inline constexpr int kCloseButtonWidth = 47;
inline constexpr int kTitlePixelSize = 20;
inline constexpr int kCloseCaptionPixelSize = 22;
inline constexpr int kTitleInset = 10;
// Each line of a row's text takes its pixel size and this much more: a
// one-line 16-pixel row with 10-pixel gaps is 42 pixels high.
inline constexpr int kLineLeading = 6;

class QtNavigationView final : public NavigationView, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    QtNavigationView(const ListLayout& layout, qreal width, const QFont& font,
                     QGraphicsItem* parent);

    void setTitle(const QString& text) override;
    QString title() const override { return m_title; }
    void setCloseButton(bool visible, const QString& caption) override;
    bool closeButtonVisible() const override { return m_closeVisible; }
    QString closeCaption() const override { return m_closeCaption; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF closeRect() const;

    qreal m_width;
    QFont m_font;
    QString m_title;
    bool m_closeVisible = true;
    QString m_closeCaption;
    bool m_closePressed = false;
};

class QtListView final : public ListView, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // area: the most the list may cover, below the bar.
    QtListView(const ListLayout& layout, QSizeF area, const QFont& font, QGraphicsItem* parent);

    void setItems(const PickRows& rows) override;
    void setItems(const QStringList& rows) override;
    PickRows items() const override { return m_items; }
    QStringList texts() const override { return m_texts; }
    int rowCount() const override;
    RowText rowText(int row) const override;
    int clickedIndex() const override { return m_clickedIndex; }
    void setViewport(int width, int height) override;
    void setScrollOffset(int y) override;
    int scrollOffset() const override;
    int maximumScrollOffset() const override;
    void relayout() override;
    QRectF rowRect(int row) const override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    struct Row
    {
        RowText text;
        qreal top = 0;
        qreal height = 0;
    };

    void rowsGiven();
    void layoutRows();
    void scrollTo(qreal y);
    int rowAt(QPointF pos) const;
    QFont rowFont(int pixelSize) const;

    ListLayout m_layout;
    QSizeF m_area;
    QSizeF m_viewport;
    QFont m_font;

    PickRows m_items;
    QStringList m_texts;

    std::vector<Row> m_rows;
    qreal m_contentHeight = 0;
    bool m_laidOut = false;
    std::optional<int> m_pendingOffset;
    qreal m_offset = 0;

    int m_clickedIndex = -1;
    int m_pressedRow = -1;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    qreal m_pressOffset = 0;
};

// One built screen: its background and border, the bar and the list. It
// takes every press on itself, so nothing beneath it answers through it.
class ListScreen final : public QGraphicsObject
{
    Q_OBJECT

public:
    ListScreen(const ListLayout& layout, int width, int height, const QFont& font,
               QGraphicsItem* parent);

    KitView* find(QStringView id) const;

    // Silences the views and takes the screen off its container; the
    // caller deletes it later.
    void retire();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QSizeF m_size;
    QtNavigationView* m_navigation = nullptr;
    QtListView* m_list = nullptr;
};

} // namespace platform
