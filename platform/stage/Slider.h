#pragma once

#include "platform/stage/PictureButton.h"

#include <QGraphicsObject>
#include <QRectF>

namespace platform {

// A slider: a ball `ball` dragged along a line `ligneball`. Positions are
// the ball's centre measured from the line's centre, from −w/2 to +w/2. A
// press on the line or the ball sends pressed; a release over either sends
// released, whether or not a drag is under way. The drag itself is the
// stage's, within dragBounds().
//
// Threading: event thread only; notices are delivered there, directly.
class Slider : public QGraphicsObject
{
    Q_OBJECT

public:
    // The ball's radius; the slider is as tall as the ball.
    static constexpr qreal kBallRadius = 13;

    explicit Slider(qreal lineWidth, QGraphicsItem* parent = nullptr);

    PictureButton* ligneball;
    PictureButton* ball;

    qreal lineWidth() const { return m_lineWidth; }
    qreal ballX() const;
    void setBallX(qreal x);
    // Where the ball item may go while dragged, in this slider's coordinates.
    QRectF dragBounds() const;

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

Q_SIGNALS:
    void pressed(platform::Slider* slider);
    void released(platform::Slider* slider);

private:
    qreal m_lineWidth;
};

} // namespace platform
