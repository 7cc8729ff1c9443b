/*
 * Shows one scene of fixed size, scaled to fit the window, and routes its input. An event filter
 * on the scene sees mouse events before the items do: it records the pointer, moves a dragged item
 * and delivers releases to pictures. Keys go to the focused control or to the stage's own signal,
 * and a handler may stop their default action. The view also reports its first showing, its first
 * painted frame and requests to close.
 */
#include "platform/stage/Stage.h"

#include "platform/stage/Control.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/Palette.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/TextFormat.h"

#include <QCloseEvent>
#include <QGraphicsObject>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace platform {
namespace {

const QColor kLetterboxColour(Qt::black);

// Starts with the item itself and climbs through its parents, so a hit on a caption counts for its
// picture. A null item gives null.
PictureButton* pictureOf(QGraphicsItem* item)
{
    for (; item; item = item->parentItem()) {
        if (QGraphicsObject* object = item->toGraphicsObject()) {
            if (auto* button = qobject_cast<PictureButton*>(object))
                return button;
        }
    }
    return nullptr;
}

} // namespace

Stage::Stage(QWidget* parent) : QGraphicsView(parent)
{
    registerEmbeddedFont();
    m_scene.setSceneRect(0, 0, kWidth, kHeight);
    m_scene.installEventFilter(this);
    setScene(&m_scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Without tracking, moves would arrive only while a button is held, and pointerMoved would
    // miss the rest.
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Quavorel"));
    // Focus passing from one item to another sends focusOut, then focusIn; the first focus sends
    // focusIn alone.
    connect(&m_scene, &QGraphicsScene::focusItemChanged, this,
            [this](QGraphicsItem* now, QGraphicsItem* before, Qt::FocusReason) {
                if (before)
                    Q_EMIT focusOut();
                // Focus that leaves a control for no other item is back with
                // the window itself, so a tap on a picture never leaves the
                // device keys detached.
                if (now || before)
                    Q_EMIT focusIn();
            });
}

Stage::~Stage()
{
    // The filter goes first, so that clearing the scene sends nothing through eventFilter. The
    // items are then deleted while the stage's members still exist.
    m_scene.removeEventFilter(this);
    m_scene.clear();
}

void Stage::place(QGraphicsItem* item, qreal x, qreal y)
{
    // The scene takes ownership of an item it is given. One already on it is just moved, and x and
    // y then count from its parent if it has one.
    if (item->scene() != &m_scene)
        m_scene.addItem(item);
    item->setPos(x, y);
}

void Stage::setTouchPointInput(bool on)
{
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, on);
}

void Stage::setProjection(const Projection& perspective)
{
    m_projection = perspective;
}

void Stage::startDrag(QGraphicsObject* item, const QRectF& bounds)
{
    m_dragItem = item;
    m_dragBounds = bounds;
    // Keeps the grip point: an item at x = 100 taken at 110 has offset -10, so a pointer at 150
    // puts it at 140. The filter updates m_pointer before items hear the press, so a pressed
    // handler can call this directly.
    m_dragOffset = item->pos() - m_pointer;
}

void Stage::stopDrag()
{
    // A release does not end a drag by itself; whoever started it must call this.
    m_dragItem = nullptr;
}

QPoint Stage::windowPosition(QPointF stagePoint) const
{
    // mapFromScene gives viewport coordinates, which mapTo turns into those of the view.
    return viewport()->mapTo(this, mapFromScene(stagePoint));
}

Control* Stage::focusedControl() const
{
    for (QGraphicsItem* item = m_scene.focusItem(); item; item = item->parentItem()) {
        if (QGraphicsObject* object = item->toGraphicsObject()) {
            if (auto* control = qobject_cast<Control*>(object))
                return control;
        }
    }
    return nullptr;
}

bool Stage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_scene)
        return QGraphicsView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        m_pointer = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
        Q_EMIT pointerPressed(m_pointer);
        break;
    case QEvent::GraphicsSceneMouseMove:
        m_pointer = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
        if (m_dragItem) {
            const QPointF wanted = m_pointer + m_dragOffset;
            // The bounds are in the coordinates of the item's parent, like pos(), and limit its
            // position, not its edges: with 0 to 200, a wanted 230 becomes 200. std::clamp needs
            // left <= right and top <= bottom.
            m_dragItem->setPos(std::clamp(wanted.x(), m_dragBounds.left(), m_dragBounds.right()),
                               std::clamp(wanted.y(), m_dragBounds.top(), m_dragBounds.bottom()));
        }
        // Sent after the move, so a listener reads the dragged item's new position.
        Q_EMIT pointerMoved(m_pointer);
        break;
    case QEvent::GraphicsSceneMouseRelease:
        m_pointer = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
        // Has to run in the filter: once the scene handles the release it lets go of the mouse
        // grabber, which tells where the press began.
        deliverRelease(m_pointer);
        Q_EMIT pointerReleased(m_pointer);
        break;
    default:
        break;
    }
    // Nothing is consumed, so the scene and its items still get every event, after the stage's own
    // signals.
    return false;
}

void Stage::deliverRelease(QPointF stagePos)
{
    // The release goes to the topmost item under the pointer that takes
    // input, when that is a picture; the one that took the press hears
    // releasedOutside when that is another.
    PictureButton* target = nullptr;
    const QList<QGraphicsItem*> under = m_scene.items(stagePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : under) {
        if (!item->isVisible() || !item->isEnabled() || item->acceptedMouseButtons() == Qt::NoButton)
            continue;
        // The search ends at the first item that takes input. If that is no picture, no released
        // is sent, even with a picture below it.
        target = pictureOf(item);
        break;
    }
    PictureButton* origin = pictureOf(m_scene.mouseGrabberItem());
    // A released handler may delete the picture that took the press; the guard then turns null and
    // releasedOutside is skipped. Pressed on one picture and let go over another, each hears its
    // own signal; let go over the same one, it hears released alone.
    QPointer<PictureButton> guardOrigin(origin);
    if (target)
        Q_EMIT target->released(target);
    if (guardOrigin && guardOrigin != target)
        Q_EMIT guardOrigin->releasedOutside(guardOrigin);
}

void Stage::keyPressEvent(QKeyEvent* event)
{
    KeyPress press = KeyPress::fromEvent(*event);
    Control* control = focusedControl();
    if (control && control->forwardsKeys())
        Q_EMIT control->keyDown(press);
    else
        Q_EMIT keyDown(press);
    // Read right after the emit, so a handler must run directly to have a say. A prevented key
    // never reaches the scene, and the focused control does not act on it.
    if (press.isDefaultPrevented()) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void Stage::wheelEvent(QWheelEvent* event)
{
    // The scene would close an open list at a wheel whose topmost item is
    // not the list, even a drawing layer that takes no input.
    DropDownBox* box = DropDownBox::openBox();
    if (box && box->wheelOverList(mapToScene(event->position().toPoint()), *event)) {
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void Stage::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The smaller ratio keeps the whole stage visible: ratios of 1.5 across and 1.2 down give 1.2,
    // with bars at the sides. setTransform replaces the old scale, so repeated resizes do not add
    // up.
    const qreal scale = std::min(qreal(viewport()->width()) / kWidth, qreal(viewport()->height()) / kHeight);
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(kWidth / 2.0, kHeight / 2.0);
}

void Stage::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    if (m_displayed)
        return;
    // Set before the signal, so a handler that hides and shows the window does not cause a second
    // one.
    m_displayed = true;
    Q_EMIT displayed();
}

void Stage::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // Heard once the frame has left this paint, on its way to the screen.
    QTimer::singleShot(0, this, &Stage::firstFramePainted);
}

void Stage::closeEvent(QCloseEvent* event)
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Stage::closeRequested);
    // With no listener the window simply closes. With one, each close is refused and left to the
    // listener, whose own call to close() would end up here again.
    if (!isSignalConnected(signal)) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

void Stage::drawBackground(QPainter* painter, const QRectF& rect)
{
    // The order matters: the bars' colour fills the whole exposed area, then the stage's colour
    // covers its own rectangle.
    painter->fillRect(rect, kLetterboxColour);
    painter->fillRect(sceneRect(), kStageColour);
}

} // namespace platform
