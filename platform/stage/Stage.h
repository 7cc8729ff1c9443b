#pragma once

#include "platform/runtime/DeviceKeys.h"
#include "platform/stage/Projection.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QPointF>
#include <QRectF>

class QGraphicsObject;

namespace platform {

class Control;

// The stage: the window and its one scene of 480 x 800 stage pixels,
// scaled uniformly to the window, letterboxed, never stretched or
// scrolled. It turns the window's input into the notices the system
// handles:
// - keyDown: a key press for the window's key handler. A press made while
//   a control that forwards its keys has focus goes to that control's
//   keyDown instead, never to both. A press whose default action no
//   handler suppressed goes on to Qt's own handling.
// - focusOut / focusIn: a stage item lost or gained input focus; focus
//   that goes to no item returns to the window, a focus-in too.
// - pointerPressed / pointerMoved / pointerReleased: anywhere on the
//   stage, in stage pixels.
// - displayed: the window is on the display for the first time;
//   firstFramePainted: its first frame has been painted.
// - closeRequested: the user closes the window; while a handler is
//   attached the window stays open and the handler decides.
// It also delivers every release to the picture under the pointer, moves a
// dragged item within its bounds, and gives the wheel over an open
// drop-down list to that list.
//
// Threading: event thread only; every notice is heard there, directly.
class Stage : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;

    explicit Stage(QWidget* parent = nullptr);
    ~Stage() override;

    // Places an item on the main view at (x, y) stage pixels.
    void place(QGraphicsItem* item, qreal x, qreal y);

    // Touch input as individual touch points rather than gestures.
    void setTouchPointInput(bool on);

    void setProjection(const Projection& perspective);
    const Projection& projection() const { return m_projection; }

    // Moves item with the pointer, keeping its position within bounds (in
    // its parent's coordinates), until stopDrag.
    void startDrag(QGraphicsObject* item, const QRectF& bounds);
    void stopDrag();

    // Last known pointer position, in stage pixels.
    QPointF pointer() const { return m_pointer; }

    // The window position showing a stage point.
    QPoint windowPosition(QPointF stagePoint) const;

    // The focused control, or none.
    Control* focusedControl() const;

Q_SIGNALS:
    void keyDown(platform::KeyPress& press);
    void focusIn();
    void focusOut();
    void pointerPressed(QPointF stagePos);
    void pointerMoved(QPointF stagePos);
    void pointerReleased(QPointF stagePos);
    void displayed();
    void firstFramePainted();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void deliverRelease(QPointF stagePos);

    QGraphicsScene m_scene;
    Projection m_projection;
    QPointF m_pointer;
    QPointer<QGraphicsObject> m_dragItem;
    QRectF m_dragBounds;
    QPointF m_dragOffset;
    bool m_displayed = false;
    bool m_painted = false;
};

} // namespace platform
