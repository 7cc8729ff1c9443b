/*
 * Builds a slider from two child buttons, a track and a ball, and converts between the ball item's
 * position and a value measured from the middle of the line. Presses and releases on either child
 * are sent on as the slider's own signals. Dragging is done from outside by moving the ball item
 * within dragBounds(), so ballX() reads the position back from the item and no separate value is
 * kept.
 */
#include "platform/stage/Slider.h"

#include "platform/stage/Palette.h"

#include <QPainter>

#include <algorithm>

namespace platform {
namespace {

constexpr qreal kTrackThickness = 6;
constexpr qreal kBallPen = 2;

// The line: a thin track, taking input over the ball's height so that a
// press beside the track still counts.
class SliderTrack : public PictureButton
{
public:
    SliderTrack(qreal width, QGraphicsItem* parent)
        : PictureButton(QString(), QSizeF(width, 2 * Slider::kBallRadius), parent)
    {
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kEdgeColour);
        const QSizeF size = pictureSize();
        // The item is 26 high for a radius of 13, so the 6 pixel line starts at y = 10, level with
        // the ball's centre.
        painter->drawRoundedRect(QRectF(0, (size.height() - kTrackThickness) / 2, size.width(), kTrackThickness),
                                 kTrackThickness / 2, kTrackThickness / 2);
    }
};

class SliderBall : public PictureButton
{
public:
    explicit SliderBall(QGraphicsItem* parent)
        : PictureButton(QString(), QSizeF(2 * Slider::kBallRadius, 2 * Slider::kBallRadius), parent)
    {
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::white, kBallPen));
        painter->setBrush(kAccentColour);
        // Inset by half the 2 pixel pen so that the outline stays inside the item's box.
        painter->drawEllipse(QRectF(QPointF(0, 0), pictureSize()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

// The track is created before the ball: siblings stack in insertion order, so the ball is drawn
// over the line and is hit first where they overlap.
Slider::Slider(qreal lineWidth, QGraphicsItem* parent)
    : QGraphicsObject(parent), ligneball(new SliderTrack(lineWidth, this)), ball(new SliderBall(this)),
      m_lineWidth(lineWidth)
{
    ligneball->setObjectName(QStringLiteral("ligneball"));
    ball->setObjectName(QStringLiteral("ball"));
    // Shifted by one radius so that the ball's centre, not its edge, reaches the ends of the line.
    ligneball->setPos(kBallRadius, 0);
    setAcceptedMouseButtons(Qt::NoButton);
    setBallX(0);
    for (PictureButton* part : {ligneball, ball}) {
        connect(part, &PictureButton::pressed, this, [this] { Q_EMIT pressed(this); });
        connect(part, &PictureButton::released, this, [this] { Q_EMIT released(this); });
    }
}

qreal Slider::ballX() const
{
    // The ball's centre against the line's centre.
    return ball->pos().x() + kBallRadius - (kBallRadius + m_lineWidth / 2);
}

// The ball item's x runs from 0 to the line width. On a line of 200, setBallX(30) puts it at 130
// and ballX() gives 30 back; setBallX(150) is held at 100. The line width must not be negative, or
// the clamp limits would cross.
void Slider::setBallX(qreal x)
{
    const qreal held = std::clamp(x, -m_lineWidth / 2, m_lineWidth / 2);
    ball->setPos(m_lineWidth / 2 + held, 0);
}

QRectF Slider::dragBounds() const
{
    // The same x range as setBallX() uses; the zero height pins y to 0 during a drag.
    return QRectF(0, 0, m_lineWidth, 0);
}

QRectF Slider::boundingRect() const
{
    return QRectF(0, 0, m_lineWidth + 2 * kBallRadius, 2 * kBallRadius);
}

} // namespace platform
