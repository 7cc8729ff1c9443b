/*
 * Paints the two rings and sets the key labels and captions around them. Drawing and labels share
 * one way of measuring: an angle in degrees clockwise from the top, which onCircle turns into an
 * offset from the centre. CircleSmall's constructor finds each label's angle with majorAngle or
 * minorAngle, and its radius from the ring limits of CircleDrawing, so changing those limits moves
 * the labels too.
 */
#include "harmonica/CircleViews.h"

#include "harmonica/HarmonicaModel.h"
#include "platform/stage/Palette.h"
#include "platform/stage/Place.h"
#include "platform/stage/Stage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace harmonica {
namespace {

using platform::kHeadingColour;
const QColor kMajorRing(0x1D, 0x3B, 0x5C);
const QColor kMinorRing(0x17, 0x2C, 0x42);
const QColor kArrow(0xFF, 0xC2, 0x3D);

constexpr int kTitlePixels = 26;
constexpr int kCaptionPixels = 18;
constexpr int kMajorPixels = 15;
constexpr int kMinorPixels = 12;
constexpr QSizeF kLabelBox{76, 40};
constexpr qreal kArrowRadius = CircleDrawing::kOuterRadius + 14;

// Stage y grows downwards, so the minus before the cosine puts 0 degrees at the top; 90 degrees
// gives {radius, 0}, to the right.
QPointF onCircle(qreal radius, qreal degrees)
{
    const qreal rad = degrees * std::numbers::pi / 180.0;
    return {radius * std::sin(rad), -radius * std::cos(rad)};
}

platform::TextField* text(QGraphicsItem* parent, QPointF at, QSizeF box, int pixels, Qt::Alignment align,
                          bool bold = false, QColor colour = Qt::white)
{
    platform::TextField* field = platform::placedText(parent, at, box, pixels, align, bold, colour);
    field->setWordWrap(true);
    return field;
}

} // namespace

// Key 7 gives 49 mod 12 = 1, so G stands at 30 degrees; key 5 gives 35 mod 12 = 11, so F stands at
// 330.
qreal CircleSmall::majorAngle(int key)
{
    return 30.0 * mod12(7 * key);
}

qreal CircleSmall::minorAngle(int key)
{
    // A minor key shares its signature with the major a minor third up.
    return majorAngle(key + 3);
}

CircleDrawing::CircleDrawing(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    // With no button accepted, a press on the circle goes on to whatever item lies beneath it.
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF CircleDrawing::boundingRect() const
{
    // Comes to 227. The outer corner of an arrowhead reaches about 6 beyond the arrow radius and
    // half the pen adds 1.5, so a larger head or pen needs a larger margin; Qt may clip or leave
    // behind what is painted outside.
    const qreal r = kArrowRadius + 8;
    return {-r, -r, 2 * r, 2 * r};
}

void CircleDrawing::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(platform::kEdgeColour, 2));
    // Filled discs go from largest to smallest, each covering the middle of the one before; what
    // stays visible of the first two is a ring.
    painter->setBrush(kMajorRing);
    painter->drawEllipse(QPointF(0, 0), kOuterRadius, kOuterRadius);
    painter->setBrush(kMinorRing);
    painter->drawEllipse(QPointF(0, 0), kMiddleRadius, kMiddleRadius);
    painter->setBrush(platform::kStageColour);
    painter->drawEllipse(QPointF(0, 0), kInnerRadius, kInnerRadius);
    // Sector edges half-way between neighbouring keys.
    for (int sector = 0; sector < kKeys; ++sector) {
        const qreal angle = 30.0 * sector + 15.0;
        painter->drawLine(onCircle(kInnerRadius, angle), onCircle(kOuterRadius, angle));
    }
    // Fifths clockwise on the right, fourths anticlockwise on the left.
    painter->setPen(QPen(kArrow, 3, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    const QRectF arc(-kArrowRadius, -kArrowRadius, 2 * kArrowRadius, 2 * kArrowRadius);
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, unlike
    // onCircle: 80 here is 10 degrees right of the top, and a negative span runs clockwise.
    painter->drawArc(arc, 80 * 16, -50 * 16);
    painter->drawArc(arc, 100 * 16, 50 * 16);
    painter->setBrush(kArrow);
    for (qreal tip : {40.0, -40.0}) {
        const QPointF at = onCircle(kArrowRadius, tip);
        const qreal along = tip > 0 ? tip + 90 : tip - 90; // the direction of travel
        QPainterPath head;
        // The point lies 10 ahead and the other two corners 7 away at 120 degrees to either side,
        // which stretches the triangle towards its travel.
        head.moveTo(at + onCircle(10, along));
        head.lineTo(at + onCircle(7, along + 120));
        head.lineTo(at + onCircle(7, along - 120));
        head.closeSubpath();
        painter->drawPath(head);
    }
}

CircleSmall::CircleSmall(QGraphicsItem* parent)
    : View(QStringLiteral("circleSmall"), parent),
      txtTitle(text(this, {0, 92}, {platform::Stage::kWidth, 40}, kTitlePixels, Qt::AlignHCenter, true)),
      txtQuintes(text(this, {330, 150}, {140, 30}, kCaptionPixels, Qt::AlignRight, true, kArrow)),
      txtQuartes(text(this, {10, 150}, {140, 30}, kCaptionPixels, Qt::AlignLeft, true, kArrow)),
      txtMajeur(text(this, {140, 614}, {200, 28}, kCaptionPixels, Qt::AlignHCenter, true)),
      txtMineur(text(this, {160, 386}, {160, 28}, kCaptionPixels, Qt::AlignHCenter, true, kHeadingColour)),
      txtOrdreDiese(text(this, {12, 664}, {456, 48}, kCaptionPixels, Qt::AlignLeft)),
      txtOrdreBemol(text(this, {12, 716}, {456, 48}, kCaptionPixels, Qt::AlignLeft)),
      drawing(new CircleDrawing(this))
{
    drawing->setPos(kCentre);
    // Made after the captions, it would paint over the one in its middle.
    drawing->setZValue(-1);
    // Labels sit midway across their rings, at radius 175 for the major keys and 116.5 for the
    // minor ones.
    const qreal majorRadius = (CircleDrawing::kOuterRadius + CircleDrawing::kMiddleRadius) / 2;
    const qreal minorRadius = (CircleDrawing::kMiddleRadius + CircleDrawing::kInnerRadius) / 2;
    for (int key = 0; key < kKeys; ++key) {
        // This is the middle of the label, while the box is given by its corner, hence the half
        // box taken off below: C is centred on (240, 225), so its box starts at (202, 205).
        const QPointF major = kCentre + onCircle(majorRadius, majorAngle(key));
        const QPointF minor = kCentre + onCircle(minorRadius, minorAngle(key));
        txt[static_cast<std::size_t>(key)] =
            text(this, major - QPointF(kLabelBox.width() / 2, kLabelBox.height() / 2), kLabelBox, kMajorPixels,
                 Qt::AlignHCenter, true);
        txt[static_cast<std::size_t>(key + kKeys)] =
            text(this, minor - QPointF(kLabelBox.width() / 2, kLabelBox.height() / 2), kLabelBox, kMinorPixels,
                 Qt::AlignHCenter, false, kHeadingColour);
    }
    for (int i = 0; i < kLabels; ++i)
        txt[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("txt%1").arg(i));
}

} // namespace harmonica
