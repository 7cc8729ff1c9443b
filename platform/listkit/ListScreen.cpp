/*
 * Draws a chooser screen with graphics items and turns pointer input into close and row-choice
 * signals. ListScreen builds the bar and the list as its child items, and find() hands them out by
 * id. In the list, the given rows pass through layoutRows(), which fixes the tops and heights that
 * painting, hit testing and scrolling share; until it has run there are no rows to draw or tap.
 * The scroll offset is subtracted when drawing and added back when a pointer position is looked
 * up. Both views emit as their last step, because a handler may call for a new screen, upon which
 * retire() silences this one.
 */
#include "platform/listkit/ListScreen.h"

#include "platform/listkit/ListKitLog.h"
#include "platform/stage/Palette.h"

#include <QColor>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The screens' own colours: light text on the dark stage, lit in the accent.
const QColor kBarColour = kFaceColour;
const QColor kBarTextColour(Qt::white);
const QColor kListColour = kStageColour;
const QColor kRowTextColour(Qt::white);
const QColor kPressedColour = kAccentColour;
const QColor kPressedTextColour(Qt::white);
const QColor kSeparatorColour = kEdgeColour;
const QColor kBorderColour = kAccentColour;

// A pointer that moves further than this from its press scrolls instead of
// choosing: a finger is never quite still.
constexpr qreal kDragThreshold = 8;
// One wheel notch (120 units) scrolls one 16-pixel row.
constexpr qreal kWheelPixelsPerNotch = 42;
constexpr qreal kWheelUnitsPerNotch = 120;

// The half-pixel inset puts the centre of the one-pixel pen on the middle of the outermost pixels,
// so the line stays inside rect and is not cut by a clip to it.
void drawBorder(QPainter* painter, const QRectF& rect)
{
    painter->setPen(QPen(kBorderColour, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Works on its own copy of the font, so a view's stored font keeps its size and weight. Weight is
// set either way: a bold font passed in comes out regular unless bold is asked for.
QFont sized(QFont font, int pixelSize, bool bold = false)
{
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// --- navigation bar ---

QtNavigationView::QtNavigationView(const ListLayout& layout, qreal width, const QFont& font, QGraphicsItem* parent)
    : NavigationView(layout.id.toString()), QGraphicsItem(parent), m_width(width), m_font(font),
      m_title(layout.title.toString())
{
}

void QtNavigationView::setTitle(const QString& text)
{
    m_title = text;
    update();
}

// Forgetting a press in progress means that a release after this call does not emit closeClicked,
// even if the button is still shown under the pointer.
void QtNavigationView::setCloseButton(bool visible, const QString& caption)
{
    m_closeVisible = visible;
    m_closeCaption = caption;
    m_closePressed = false;
    update();
}

QRectF QtNavigationView::boundingRect() const
{
    return QRectF(0, 0, m_width, kNavigationBarHeight);
}

QRectF QtNavigationView::closeRect() const
{
    return QRectF(m_width - kCloseButtonWidth, 0, kCloseButtonWidth, kNavigationBarHeight);
}

void QtNavigationView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF bar = boundingRect();
    painter->fillRect(bar, kBarColour);

    // The title ends at the inset from the right edge, or at the close button when that is shown.
    // On a bar 320 wide the button starts at 273, which leaves 273 - 10 = 263 pixels for the
    // title.
    qreal titleRight = m_width - kTitleInset;
    if (m_closeVisible) {
        const QRectF close = closeRect();
        titleRight = close.left();
        if (m_closePressed)
            painter->fillRect(close, kPressedColour);
        painter->setFont(sized(m_font, kCloseCaptionPixelSize, true));
        painter->setPen(kBarTextColour);
        painter->drawText(close, Qt::AlignCenter, m_closeCaption);
    }

    const QFont titleFont = sized(m_font, kTitlePixelSize, true);
    // A bar narrower than the inset and button together would give a negative width; it is held at
    // 0.
    const QRectF titleArea(kTitleInset, 0, std::max<qreal>(0, titleRight - kTitleInset),
                           kNavigationBarHeight);
    painter->setFont(titleFont);
    painter->setPen(kBarTextColour);
    const QString shown =
        QFontMetricsF(titleFont).elidedText(m_title, Qt::ElideRight, titleArea.width());
    painter->drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, shown);

    // QRectF's bottom is top plus height, here 47, so the line runs at 46.5, the middle of the
    // bar's last pixel row.
    painter->setPen(QPen(kBorderColour, 1));
    painter->drawLine(QPointF(0, bar.bottom() - 0.5), QPointF(m_width, bar.bottom() - 0.5));
}

void QtNavigationView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_closeVisible &&
        closeRect().contains(event->pos())) {
        m_closePressed = true;
        update();
    }
    // Accepted wherever it lands on the bar: the accepting item becomes the mouse grabber and so
    // receives the release, and the press goes no further down.
    event->accept();
}

void QtNavigationView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The flag is read before it is cleared, so the press ends here whether or not the release
    // still lies on the button.
    const bool wasPressed = m_closePressed;
    m_closePressed = false;
    update();
    if (wasPressed && m_closeVisible && closeRect().contains(event->pos()))
        Q_EMIT closeClicked();  // last: the handler may replace this screen
}

// --- list ---

QtListView::QtListView(const ListLayout& layout, QSizeF area, const QFont& font, QGraphicsItem* parent)
    : ListView(layout.id.toString()), QGraphicsItem(parent), m_layout(layout), m_area(area), m_viewport(area),
      m_font(font)
{
}

// Filling one kind of row empties the other, so at most one of m_items and m_texts holds anything.
// rowCount() and rowText() depend on this to tell which kind is shown.
void QtListView::setItems(const PickRows& rows)
{
    m_items = rows;
    m_texts.clear();
    rowsGiven();
}

void QtListView::setItems(const QStringList& rows)
{
    m_texts = rows;
    m_items.clear();
    rowsGiven();
}

// Row numbers kept from the old rows would point at the wrong ones, so both are dropped, and a
// press still held can no longer end as a tap. A list laid out on request loses its rows and
// offset but keeps a pending offset for relayout(); other lists are laid out at once and keep
// their scroll position as far as the new extent allows.
void QtListView::rowsGiven()
{
    m_clickedIndex = -1;
    m_pressedRow = -1;
    if (m_layout.laysOutOnRequest) {
        m_laidOut = false;
        m_rows.clear();
        m_offset = 0;
        update();
    } else {
        layoutRows();
    }
}

int QtListView::rowCount() const
{
    return static_cast<int>(m_items.isEmpty() ? m_texts.size() : m_items.size());
}

RowText QtListView::rowText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (!m_items.isEmpty())
        return parseSizeMarkup(m_items.at(row).label);
    return {m_texts.at(row), kDefaultRowPixelSize};
}

void QtListView::setViewport(int width, int height)
{
    // Must come before m_viewport changes, since boundingRect() is derived from it and the scene
    // has to learn of the change while the old rectangle still holds.
    prepareGeometryChange();
    m_viewport = QSizeF(std::clamp<qreal>(width, 0, m_area.width()),
                        std::clamp<qreal>(height, 0, m_area.height()));
    // The wrapping width follows the viewport, so row heights have to be measured again. A list
    // laid out on request keeps its present rows until relayout().
    if (!m_layout.laysOutOnRequest)
        layoutRows();
}

void QtListView::setScrollOffset(int y)
{
    m_pendingOffset = y;
    if (!m_layout.laysOutOnRequest && m_laidOut)
        layoutRows();
}

int QtListView::scrollOffset() const
{
    return static_cast<int>(std::lround(m_offset));
}

int QtListView::maximumScrollOffset() const
{
    if (!m_laidOut)
        return 0;
    return static_cast<int>(std::lround(std::max<qreal>(0, m_contentHeight - m_viewport.height())));
}

void QtListView::relayout()
{
    layoutRows();
}

QFont QtListView::rowFont(int pixelSize) const
{
    return sized(m_font, pixelSize);
}

// Stacks the rows from 0 downwards without gaps, so their tops ascend; rowAt() and the early exit
// in paint() rely on that order. With a gap of 10, a 16-pixel label wrapped onto two lines takes 2
// * 10 + 2 * (16 + 6) = 64 pixels, and the next row starts 64 lower.
void QtListView::layoutRows()
{
    const qreal textWidth = std::max<qreal>(1, m_viewport.width() - 2 * m_layout.gapHorizontal);
    constexpr int kTallEnough = std::numeric_limits<int>::max() / 2;

    m_rows.clear();
    qreal top = 0;
    const int count = rowCount();
    m_rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Row row;
        row.text = rowText(i);
        const QFontMetricsF metrics(rowFont(row.text.pixelSize));
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, textWidth, kTallEnough), Qt::TextWordWrap,
                                 row.text.text);
        // Only the number of lines is taken from the font's metrics; the height itself comes from
        // the pixel size. Rounding absorbs small differences between the measured box and whole
        // lines, and an empty label still counts as one line.
        const int lines = std::max(1, static_cast<int>(std::lround(needed.height() /
                                                                  metrics.lineSpacing())));
        row.top = top;
        row.height = 2 * m_layout.gapVertical + lines * (row.text.pixelSize + kLineLeading);
        top += row.height;
        m_rows.push_back(row);
    }
    m_contentHeight = top;
    m_laidOut = true;

    // The first offset only means something once the rows' extent is
    // known; before that it would be held to 0.
    scrollTo(m_pendingOffset.value_or(m_offset));
    // The requested offset is used once; later layouts start from where the list has been scrolled
    // to.
    m_pendingOffset.reset();
}

// Holds the offset between 0 and the part of the rows that does not fit. With 420 pixels of rows
// in a viewport of 300, a request for 150 gives 120 and one for -5 gives 0; rows that all fit stay
// at 0.
void QtListView::scrollTo(qreal y)
{
    const qreal most = std::max<qreal>(0, m_contentHeight - m_viewport.height());
    m_offset = std::clamp<qreal>(y, 0, most);
    update();
}

// The scroll offset is included but the viewport is not applied, so a row scrolled out of view
// yields a rectangle outside the list's visible area.
QRectF QtListView::rowRect(int row) const
{
    if (!m_laidOut || row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    return mapRectToScene(QRectF(0, r.top - m_offset, m_viewport.width(), r.height));
}

// Finds the first row that starts below the point and steps back one. With rows 42 high and an
// offset of 50, a point at 40 becomes 90; the first top beyond it is 126, so the row is number 2,
// which spans 84 to 126.
int QtListView::rowAt(QPointF pos) const
{
    if (!boundingRect().contains(pos))
        return -1;
    const qreal y = pos.y() + m_offset;
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), y,
                                     [](qreal v, const Row& r) { return v < r.top; });
    // Also the way out when there are no rows, where stepping back would leave the vector.
    if (it == m_rows.begin())
        return -1;
    const auto& row = *(it - 1);
    if (y >= row.top + row.height)
        return -1;
    return static_cast<int>(it - m_rows.begin()) - 1;
}

QRectF QtListView::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_viewport);
}

void QtListView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF area = boundingRect();
    painter->save();
    // Rows scrolled partly out would otherwise be drawn over the bar or below the viewport.
    // Intersecting keeps a clip that is already set on the painter.
    painter->setClipRect(area, Qt::IntersectClip);
    painter->fillRect(area, kListColour);

    // The same width as in layoutRows(); a different one would wrap labels into another number of
    // lines than their rows were sized for.
    const qreal textWidth = std::max<qreal>(1, area.width() - 2 * m_layout.gapHorizontal);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const qreal top = row.top - m_offset;
        if (top + row.height < 0)
            continue;
        if (top > area.height())
            break;
        const bool pressed =
            m_layout.highlightsPressedRow && m_pressedRow == static_cast<int>(i);
        if (pressed)
            painter->fillRect(QRectF(0, top, area.width(), row.height), kPressedColour);
        painter->setFont(rowFont(row.text.pixelSize));
        painter->setPen(pressed ? kPressedTextColour : kRowTextColour);
        painter->drawText(QRectF(m_layout.gapHorizontal, top + m_layout.gapVertical, textWidth,
                                 row.height - 2 * m_layout.gapVertical),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row.text.text);
        if (m_layout.linesBetweenRows && i + 1 < m_rows.size()) {
            painter->setPen(QPen(kSeparatorColour, 1));
            const qreal y = top + row.height - 0.5;
            painter->drawLine(QPointF(0, y), QPointF(area.width(), y));
        }
    }
    if (m_layout.border)
        drawBorder(painter, area);
    painter->restore();
}

void QtListView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press passes to the item beneath, the ListScreen, which accepts it, so other
    // buttons neither choose nor scroll.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->pos();
    m_pressOffset = m_offset;
    m_pressedRow = rowAt(event->pos());
    update();
    event->accept();
}

// Scrolling is reckoned from the offset at the press, not from the last move: pressed at offset 30
// and moved 20 up, dy is -20 and the offset becomes 50. Once a drag has begun it lasts until the
// release, even if the pointer returns to its start, and the highlight is gone for good.
void QtListView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed)
        return;
    const qreal dy = event->pos().y() - m_pressPos.y();
    if (!m_dragging && m_layout.scrollsVertically && std::abs(dy) > kDragThreshold) {
        m_dragging = true;
        m_pressedRow = -1;
    }
    if (m_dragging)
        scrollTo(m_pressOffset - dy);
}

void QtListView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed)
        return;
    const int pressed = m_pressedRow;
    const bool tapped = !m_dragging && pressed >= 0 && rowAt(event->pos()) == pressed;
    // The press state is cleared and the clicked index stored before the signal goes out, so a
    // handler finds the list at rest and clickedIndex() already current.
    m_pressed = false;
    m_dragging = false;
    m_pressedRow = -1;
    update();
    if (tapped) {
        m_clickedIndex = pressed;
        Q_EMIT itemClicked();  // last: the handler may replace this screen
    }
}

void QtListView::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!m_layout.scrollsVertically || event->orientation() != Qt::Vertical) {
        event->ignore();
        return;
    }
    // A positive delta moves towards the top: 120 takes 42 off the offset, -240 adds 84.
    scrollTo(m_offset - event->delta() * kWheelPixelsPerNotch / kWheelUnitsPerNotch);
    event->accept();
}

// --- screen ---

ListScreen::ListScreen(const ListLayout& layout, int width, int height, const QFont& font, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_size(std::max(0, width), std::max(0, height))
{
    const ListLayout* listLayout = &layout;
    qreal listTop = 0;
    if (layout.kind == ListLayout::Kind::Navigation) {
        m_navigation = new QtNavigationView(layout, m_size.width(), font, this);
        listTop = kNavigationBarHeight;
        listLayout = layout.content;
    }
    // A navigation layout without content gives a bar alone, with no warning; a content layout of
    // another kind is logged and left out. In both cases m_list stays null, which find() and
    // retire() allow for.
    if (listLayout && listLayout->kind == ListLayout::Kind::List) {
        const QSizeF area(m_size.width(), std::max<qreal>(0, m_size.height() - listTop));
        m_list = new QtListView(*listLayout, area, font, this);
        m_list->setPos(0, listTop);
    } else if (listLayout) {
        qCWarning(lcListKit) << "layout" << layout.id << "holds" << listLayout->id
                             << "which is not a list; the screen has no list";
    }
    if (layout.border) {
        // Above the bar and the list, which cover the screen's own paint.
        auto* frame = new QGraphicsRectItem(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), this);
        frame->setPen(QPen(kBorderColour, 1));
        frame->setBrush(Qt::NoBrush);
        // The frame lies above the bar and the list, so it must let presses through to them.
        frame->setAcceptedMouseButtons(Qt::NoButton);
        frame->setZValue(1);
    }
}

// The bar is asked first, so it wins if both views carry the same id.
KitView* ListScreen::find(QStringView id) const
{
    if (m_navigation && m_navigation->id() == id)
        return m_navigation;
    if (m_list && m_list->id() == id)
        return m_list;
    return nullptr;
}

// Disconnecting drops the present receivers, and blocking also mutes connections made afterwards.
// Leaving both the scene and the parent item means the container no longer owns the screen; the
// bar and list remain its children and are deleted with it. Clearing the parent also covers a
// screen that is in no scene.
void ListScreen::retire()
{
    for (QObject* view : {static_cast<QObject*>(m_navigation), static_cast<QObject*>(m_list)}) {
        if (view) {
            view->disconnect();
            view->blockSignals(true);
        }
    }
    hide();
    if (QGraphicsScene* stage = scene())
        stage->removeItem(this);
    setParentItem(nullptr);
}

QRectF ListScreen::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

// This background shows where no child covers it, such as beside or below a list whose viewport is
// smaller than its area.
void ListScreen::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(boundingRect(), kListColour);
}

void ListScreen::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
}

} // namespace platform
