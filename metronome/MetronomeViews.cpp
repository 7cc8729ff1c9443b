/*
 * Draws the metronome screen and builds its item tree. The paint functions are callbacks: a
 * DrawnPart stores one with its rectangle and calls it from paint, and the same rectangle takes
 * the presses through hitRect. Lamp paints itself and asks for a repaint when its colour changes.
 * The MetroSmall constructor creates and places the controls and pictures; curseur and texte are
 * children of aiguille and b_mesureC and move with them. No signal is connected here, so reactions
 * come from the code holding the public pointers.
 */
#include "metronome/MetronomeViews.h"

#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Palette.h"
#include "platform/stage/SymbolButton.h"
#include "platform/stage/TextField.h"
#include "platform/stage/TextFormat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <utility>

namespace metronome {
namespace {

const QColor kWood(0x8B, 0x4A, 0x26);
const QColor kWoodDark(0x5A, 0x2E, 0x17);
const QColor kWoodEdge(0x3B, 0x1E, 0x0F);
const QColor kScaleFace(0xF1, 0xE4, 0xC6);
const QColor kScaleInk(0x4A, 0x3A, 0x28);
const QColor kBrass(0xD9, 0xB1, 0x4A);
const QColor kBrassDark(0x8C, 0x6B, 0x1E);
const QColor kSteel(0xC9, 0xCE, 0xD4);
const QColor kLampEdge(0x30, 0x30, 0x20);
const QColor kLamp2(0x4C, 0xD1, 0x7A);
const QColor kLamp3(0xFF, 0x6B, 0x3D);

constexpr int kCaptionPixels = 18;
constexpr int kFieldPixels = 26;
constexpr int kNamePixels = 24;

// The pivot of the arm in the screen's frame; the body stands around it.
constexpr QPointF kPivot{236, 560};
// The pivot at y 560 lies 60 px above the body's bottom, and the 397 px arm, when upright, reaches
// y 163, 13 px below the body's top.
constexpr qreal kBodyTop = 150;
constexpr qreal kBodyBottom = 620;
constexpr qreal kBodyTopHalf = 52;
constexpr qreal kBodyBottomHalf = 150;
constexpr qreal kBaseHeight = 30;
constexpr qreal kBaseHalf = 176;
constexpr qreal kArmHalfWidth = 4;
constexpr qreal kBobRadius = 24;
constexpr qreal kBobCentre = 40;
constexpr qreal kWeightHalfWidth = 24;

// The base ends at y 650, so the options start 10 px under it; rows 44 px apart leave 10 px
// between the 34 px boxes.
constexpr qreal kRowTop = 36;
constexpr qreal kRowHeight = 46;
constexpr qreal kOptionsTop = 660;
constexpr qreal kOptionsGap = 44;
constexpr QSizeF kBoxSize{34, 34};

platform::TextField* text(QGraphicsItem* parent, QPointF at, QSizeF box, int pixels, const char* name,
                          Qt::Alignment align = Qt::AlignLeft)
{
    auto* field = new platform::TextField(box, platform::textFormat(pixels, Qt::white, align), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPos(at);
    field->setVerticallyCentred(true);
    return field;
}

platform::CheckBox* checkBox(QGraphicsItem* parent, QPointF at, const char* name)
{
    auto* box = new platform::CheckBox(kBoxSize, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setLargeIndicator();
    box->setPos(at);
    return box;
}

platform::SymbolButton* symbolButton(platform::SymbolButton::Symbol symbol, QGraphicsItem* parent, QPointF at,
                                     const char* name)
{
    auto* button = new platform::SymbolButton(symbol, QSizeF(90, kRowHeight), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setPos(at);
    return button;
}

// The case: a tall pyramid of wood with a pale scale down its middle,
// behind the arm; its top hides nothing the arm needs.
void paintBody(QPainter* p, const QRectF& area)
{
    const qreal mid = area.center().x();
    const QPolygonF outline({QPointF(mid - kBodyTopHalf, area.top()), QPointF(mid + kBodyTopHalf, area.top()),
                             QPointF(mid + kBodyBottomHalf, area.bottom()),
                             QPointF(mid - kBodyBottomHalf, area.bottom())});
    QLinearGradient grain(area.topLeft(), area.topRight());
    grain.setColorAt(0, kWoodDark);
    grain.setColorAt(0.5, kWood);
    grain.setColorAt(1, kWoodDark);
    p->setPen(QPen(kWoodEdge, 3));
    p->setBrush(grain);
    p->drawPolygon(outline);

    // The scale plate, wide enough for the arm's swing near the pivot.
    const qreal plateTop = area.top() + 24;
    // Ends 20 px above the pivot, but counted from the area's top so that the plate follows the
    // body: 560 - 150 - 20 + 150 = 540.
    const qreal plateBottom = kPivot.y() - kBodyTop - 20 + area.top();
    const QPolygonF plate({QPointF(mid - 22, plateTop), QPointF(mid + 22, plateTop),
                           QPointF(mid + 40, plateBottom), QPointF(mid - 40, plateBottom)});
    p->setPen(QPen(kScaleInk, 1.5));
    p->setBrush(kScaleFace);
    p->drawPolygon(plate);
    // With the plate from y 174 to 540, the marks run from 190 to 526, fifteen in all; the 8 px
    // margin keeps the last one off the edge.
    for (qreal y = plateTop + 16; y < plateBottom - 8; y += 24)
        p->drawLine(QPointF(mid - 12, y), QPointF(mid + 12, y));
}

void paintBase(QPainter* p, const QRectF& area)
{
    p->setPen(QPen(kWoodEdge, 3));
    p->setBrush(kWoodDark);
    p->drawRoundedRect(area, 6, 6);
}

// The rod from the pivot up, and the fixed bob hanging below the pivot.
void paintArm(QPainter* p, const QRectF&)
{
    p->setPen(QPen(kBrassDark, 1));
    p->setBrush(kSteel);
    // The rod runs down to the bob's centre, so the bob has to be painted after it to cover its
    // end.
    p->drawRect(QRectF(-kArmHalfWidth / 2, -kArmLength, kArmHalfWidth, kArmLength + kBobCentre));
    QRadialGradient shine(QPointF(-8, kBobCentre - 8), kBobRadius * 1.4);
    shine.setColorAt(0, kBrass.lighter(130));
    shine.setColorAt(1, kBrassDark);
    p->setBrush(shine);
    p->drawEllipse(QPointF(0, kBobCentre), kBobRadius, kBobRadius);
    p->setBrush(kBrassDark);
    p->drawEllipse(QPointF(0, 0), 5, 5);
}

// The sliding weight: a brass trapezoid whose bottom edge is its position.
void paintWeight(QPainter* p, const QRectF& area)
{
    // The weight's area runs from y -37 to 0, so the item's own y is that of the bottom edge. The
    // shape is 48 px wide there and 32 px at the top.
    const QPolygonF shape({QPointF(area.left() + 8, area.top()), QPointF(area.right() - 8, area.top()),
                           QPointF(area.right(), area.bottom()), QPointF(area.left(), area.bottom())});
    QLinearGradient shine(area.topLeft(), area.topRight());
    shine.setColorAt(0, kBrassDark);
    shine.setColorAt(0.4, kBrass.lighter(120));
    shine.setColorAt(1, kBrassDark);
    p->setPen(QPen(kBrassDark.darker(150), 1.5));
    p->setBrush(shine);
    p->drawPolygon(shape);
    p->drawLine(QPointF(area.left() + 6, area.center().y()), QPointF(area.right() - 6, area.center().y()));
}

void paintBarButton(QPainter* p, const QRectF& area)
{
    p->setPen(QPen(platform::kEdgeColour, 2));
    p->setBrush(platform::kFaceColour);
    // Inset by 1 px so that the 2 px pen, centred on its path, stays inside the area.
    p->drawRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace

// The base class receives only the size; m_area also keeps the origin, which is negative for the
// arm and the weight, whose frames start at the pivot and at the bottom edge. The painter must not
// be empty, since paint calls it unchecked.
DrawnPart::DrawnPart(const QString& name, const QRectF& area, Painter painter, QGraphicsItem* parent)
    : PictureButton(QString(), area.size(), parent), m_area(area), m_painter(std::move(painter))
{
    setObjectName(name);
}

// A 3 px pen centred on the area's edge reaches 1.5 px beyond it, so the bounds grow by 2 px;
// strokes outside them could leave traces when the part moves. The area taking presses does not
// grow.
QRectF DrawnPart::boundingRect() const
{
    return m_area.adjusted(-2, -2, 2, 2);
}

void DrawnPart::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    m_painter(painter, m_area);
}

Lamp::Lamp(const QString& name, const QColor& colour, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_colour(colour)
{
    setObjectName(name);
    setAcceptedMouseButtons(Qt::NoButton);
}

void Lamp::setColour(const QColor& colour)
{
    // metronomeRender may pass the same colour repeatedly; only a real change costs a repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QRectF Lamp::boundingRect() const
{
    return {0, 0, kLampSize, kLampSize};
}

void Lamp::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kLampEdge, 1.5));
    painter->setBrush(m_colour);
    painter->drawEllipse(boundingRect().adjusted(1, 1, -1, -1));
}

// The lamp starts dark, at the same coordinates in the display's frame as LED2 and LED3 have in
// the screen's.
MetronomeDisplay::MetronomeDisplay(QGraphicsItem* parent)
    : View(QStringLiteral("metroDisplay"), parent), LED(new Lamp(QStringLiteral("LED"), sombre, this))
{
    LED->setPos(kLampX, kLampY);
}

// Members are built in the order the class declares them, whatever the order written here, and
// curseur needs aiguille as its parent, as texte needs b_mesureC. Declaring a child before its
// parent would pass on an uninitialized pointer. Creation order also stacks siblings of equal z
// value, later ones on top, so the base covers the body's lower edge. The top row keeps 12 px
// gaps: beat ends at 12 + 110 = 122 and metroPlay starts at 134.
MetroSmall::MetroSmall(QGraphicsItem* parent)
    : View(QStringLiteral("metroSmall"), parent),
      beat(new platform::TextInput(QSizeF(110, kRowHeight), this)),
      tempoText(text(this, {338, kRowTop}, {130, kRowHeight}, kNamePixels, "tempoText", Qt::AlignHCenter)),
      metroPlay(symbolButton(platform::SymbolButton::Symbol::Start, this, {134, kRowTop}, "metroPlay")),
      metroStop(symbolButton(platform::SymbolButton::Symbol::Stop, this, {236, kRowTop}, "metroStop")),
      tronome(new DrawnPart(QStringLiteral("tronome"),
                            QRectF(kPivot.x() - kBodyBottomHalf, kBodyTop, 2 * kBodyBottomHalf,
                                   kBodyBottom - kBodyTop),
                            paintBody, this)),
      tronomebase(new DrawnPart(QStringLiteral("tronomebase"),
                                QRectF(kPivot.x() - kBaseHalf, kBodyBottom, 2 * kBaseHalf, kBaseHeight),
                                paintBase, this)),
      aiguille(new DrawnPart(QStringLiteral("aiguille"),
                             QRectF(-3 * kArmHalfWidth, -kArmLength, 6 * kArmHalfWidth,
                                    kArmLength + kBobCentre + kBobRadius),
                             paintArm, this)),
      curseur(new DrawnPart(QStringLiteral("curseur"),
                            QRectF(-kWeightHalfWidth, -kWeightHeight, 2 * kWeightHalfWidth, kWeightHeight),
                            paintWeight, aiguille)),
      b_mesureC(new DrawnPart(QStringLiteral("b_mesureC"), QRectF(0, 0, 196, 40), paintBarButton, this)),
      texte(text(b_mesureC, {0, 0}, {196, 40}, kCaptionPixels, "texte", Qt::AlignHCenter)),
      beatAccentG(checkBox(this, {12, kOptionsTop}, "beatAccentG")),
      txtaccent(text(this, {12, kOptionsTop}, {260, 34}, kCaptionPixels, "txtaccent")),
      muteG(checkBox(this, {12, kOptionsTop + kOptionsGap}, "muteG")),
      txtmuet(text(this, {50, kOptionsTop + kOptionsGap}, {160, 34}, kCaptionPixels, "txtmuet")),
      timbreG(new platform::DropDownBox(QSizeF(196, 40), this)),
      LED2(new Lamp(QStringLiteral("LED2"), kLamp2, this)),
      LED3(new Lamp(QStringLiteral("LED3"), kLamp3, this)),
      display(new MetronomeDisplay(this))
{
    beat->setObjectName(QStringLiteral("beat"));
    beat->setPos(12, kRowTop);
    beat->setTextFormat(platform::textFormat(kFieldPixels, Qt::white));
    // The weight bottom's height above the pivot, as the arm's frame counts it.
    aiguille->setPos(kPivot);
    aiguille->setZValue(1);
    tronomebase->setInteractive(false);
    // The accent caption begins with blanks, over which the box sits.
    beatAccentG->setZValue(1);
    // Three pixels higher than the check box, which puts the middles of the 40 px button and the
    // 34 px box both at y 677.
    b_mesureC->setPos(272, kOptionsTop - 3);
    timbreG->setObjectName(QStringLiteral("timbreG"));
    timbreG->setPos(272, kOptionsTop + kOptionsGap);
    // The lower-case texts are the ones penduleStart and synthTimbre compare with, so they must
    // match there letter for letter.
    timbreG->setRows({{QStringLiteral("Wood"), QStringLiteral("wood")},
                      {QStringLiteral("Glock"), QStringLiteral("glock")},
                      {QStringLiteral("Digital"), QStringLiteral("digital")},
                      {QStringLiteral("Agogo"), QStringLiteral("agogo")},
                      {QStringLiteral("Classic"), QStringLiteral("classic")}});
    // Both lamps share one spot and stay hidden until _onBeat shows one of them.
    for (Lamp* lamp : {LED2, LED3}) {
        lamp->setPos(kLampX, kLampY);
        lamp->setZValue(2);
        lamp->hide();
    }
    display->setZValue(2);
    // The name tempoName gives from 60 up to 66, and so for the default tempo of 60.
    tempoText->setText(QStringLiteral("Larghetto"));
}

} // namespace metronome
