/*
 * Builds the two harmonica views, the normal screen and the full-screen chart, and paints the
 * cells and list buttons they hold. Both constructors lay out the same 42 cells: cellPlace turns a
 * cell number into a column and row, and rowTop turns the row into a height that leaves a band for
 * the hole numbers. The cell number is the shared key, indexing kPlaces here, the array t in each
 * view and trous in Scales.h, so all of them must keep one order. Nothing here works out notes or
 * scales; callers push tints, frames and texts in.
 */
#include "harmonica/HarmonicaViews.h"

#include "platform/stage/Backdrop.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Palette.h"
#include "platform/stage/Place.h"
#include "platform/stage/Stage.h"
#include "platform/stage/SymbolButton.h"

#include <QPainter>

namespace harmonica {
namespace {

using platform::kHeadingColour;
using platform::kKeyEdgeColour;
using platform::kLitFaceColour;
using platform::place;
using platform::placedText;
using Symbol = platform::SymbolButton::Symbol;

// The full-screen frames: out of the scale, then by kind.
const std::array<QColor, 5> kFrameColours = {QColor(0x1A, 0x1E, 0x24), QColor(0x33, 0x99, 0xFF),
                                             QColor(0xFF, 0xC2, 0x3D), QColor(0xF0, 0x7A, 0x3A),
                                             QColor(0xE0, 0x4A, 0x9A)};

constexpr int kTitlePixels = 17;
constexpr int kCaptionPixels = 16;
constexpr int kCellPixels = 14;
constexpr int kValuePixels = 20;
constexpr int kBigCaptionPixels = 24;
constexpr qreal kLeft = 12;

// The chart: ten columns, eight rows and the hole numbers between the blow
// and the draw rows.
constexpr qreal kChartLeft = 10;
// Three pixels more than a cell's width of 43, which is the gap between columns; the tenth cell
// ends at 10 + 9 * 46 + 43 = 467.
constexpr qreal kColumn = 46;
constexpr QSizeF kCellSize{43, 31};
constexpr qreal kRow = 34;
constexpr qreal kHoleNumbers = 20;
constexpr qreal kSmallChartTop = 318;
constexpr qreal kBigChartTop = 300;
constexpr QSizeF kBigCellSize{43, 40};
constexpr qreal kBigRow = 46;

constexpr QSizeF kComboSmall{112, 36};
constexpr QSizeF kStepButton{44, 40};
constexpr QSizeF kPlayButton{64, 40};
constexpr QSizeF kPushSize{200, 44};
constexpr qreal kBigViewDepth = 15;

// Each cell's column (hole - 1) and row, cell by cell.
constexpr std::array<CellPlace, kCells> kPlaces = {{
    {0, 2}, {0, 3}, {0, 4}, {0, 5},                    // hole 1: overblow, blow, draw, bend
    {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},            // hole 2
    {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},    // hole 3
    {3, 2}, {3, 3}, {3, 4}, {3, 5},                    // hole 4
    {4, 2}, {4, 3}, {4, 4},                            // hole 5
    {5, 2}, {5, 3}, {5, 4}, {5, 5},                    // hole 6
    {6, 3}, {6, 4}, {6, 2},                            // hole 7: blow, draw, overdraw
    {7, 1}, {7, 3}, {7, 4}, {7, 2},                    // hole 8: blow bend, blow, draw, overdraw
    {8, 1}, {8, 3}, {8, 4}, {8, 2},                    // hole 9
    {9, 0}, {9, 1}, {9, 3}, {9, 4}, {9, 2},            // hole 10: two blow bends
}};

// Serves either chart through top and pitch. On the small chart row 3 starts at 318 + 3 * 34 = 420
// and row 4 at 318 + 4 * 34 + 20 = 474, so the extra 20 opens the band once and shifts all the
// rows below it alike.
qreal rowTop(int row, qreal top, qreal pitch)
{
    // The hole numbers sit between the blow and the draw rows.
    return top + row * pitch + (row > kBlowRow ? kHoleNumbers : 0);
}

void addHoleNumbers(QGraphicsItem* parent, qreal top, qreal pitch)
{
    // The digits start 2 px before the blow row's pitch ends: at 420 + 34 - 2 = 452 on the small
    // chart, just under cells that end at 451, and their 20 px stop at 472, before the draw row at
    // 474. The fields are not stored; the parent item owns them.
    for (int hole = 0; hole < 10; ++hole)
        placedText(parent, {kChartLeft + hole * kColumn, rowTop(kBlowRow, top, pitch) + pitch - 2},
                   {kCellSize.width(), kHoleNumbers}, kCaptionPixels - 2, Qt::AlignHCenter, true, kHeadingColour)
            ->setText(QString::number(hole + 1));
}

} // namespace

CellPlace cellPlace(int cell)
{
    // The index is not checked, so cell must lie in 0 to kCells - 1. Cell 14, for instance, gives
    // column 2 and row 7, the lowest row of hole 3.
    return kPlaces[static_cast<std::size_t>(cell)];
}

CellBackground::CellBackground(QSizeF size, QGraphicsItem* parent) : QGraphicsObject(parent), m_size(size)
{
    // As a child of HoleCell this item lies over it; accepting no buttons lets a press reach the
    // cell underneath.
    setAcceptedMouseButtons(Qt::NoButton);
}

void CellBackground::setTint(const QColor& colour)
{
    if (colour == m_tint)
        return;
    m_tint = colour;
    update();
}

QRectF CellBackground::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void CellBackground::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kKeyEdgeColour, 1));
    painter->setBrush(m_tint);
    // The 1 px pen straddles the path, so the half-pixel inset keeps the stroke inside
    // boundingRect; paint outside it could leave traces behind.
    painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// The background is created before the text because siblings of equal depth stack in order of
// creation; swapped, the tint would cover the note name. The initialisers run in the header's
// member order, so that order has to stay too. The cell's own paint is empty, so these children
// supply its picture.
HoleCell::HoleCell(int cell, QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent),
      fond(new CellBackground(size, this)),
      symbole(placedText(this, {0, 0}, size, kCellPixels, Qt::AlignHCenter, true)),
      m_cell(cell)
{
    setObjectName(QStringLiteral("t%1").arg(cell));
    symbole->setObjectName(QStringLiteral("symbole"));
    fond->setObjectName(QStringLiteral("fond"));
}

BigCell::BigCell(QSizeF size, QGraphicsItem* parent) : QGraphicsObject(parent), m_size(size)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void BigCell::gotoFrame(int frame)
{
    // Clamping to 1 to 5 here is what lets paint index kFrameColours with m_frame - 1 unchecked:
    // frame 9 becomes 5 and uses entry 4.
    frame = std::clamp(frame, kFrameOutOfScale, kFrameStepAndHalf);
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

QRectF BigCell::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void BigCell::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF face = boundingRect().adjusted(1, 1, -1, -1);
    const bool outOfScale = m_frame == kFrameOutOfScale;
    painter->setPen(QPen(outOfScale ? kKeyEdgeColour : Qt::white, outOfScale ? 1 : 2));
    painter->setBrush(kFrameColours[static_cast<std::size_t>(m_frame - 1)]);
    // Bent and over notes round, natural ones and the unmarked square.
    if (m_frame == kFrameNatural || m_frame == kFrameOutOfScale)
        painter->drawRoundedRect(face, 6, 6);
    else
        painter->drawEllipse(face);
}

// The text starts 10 px in and is 36 px narrower than the button, leaving 26 px on the right for
// the chevron. At a width of 356 the text ends at 330 and the chevron's points span 333 to 345.
ListButton::ListButton(QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent),
      texte(placedText(this, {10, 0}, {size.width() - 36, size.height()}, kCaptionPixels))
{
    texte->setObjectName(QStringLiteral("texte"));
    texte->setWordWrap(true);
}

void ListButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF face = QRectF(QPointF(0, 0), pictureSize()).adjusted(1, 1, -1, -1);
    const bool lit = frame() == platform::Frame::Selected;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(lit ? platform::kAccentColour : platform::kEdgeColour, 2));
    painter->setBrush(lit ? kLitFaceColour : platform::kFaceColour);
    painter->drawRoundedRect(face, 8, 8);
    // The chevron of a list that opens.
    const QPointF c(face.right() - 16, face.center().y());
    painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QPolygonF({c + QPointF(-6, -3), c + QPointF(0, 3), c + QPointF(6, -3)}));
}

// Child items are built in the header's member order, which also decides what lies on top where
// boxes overlap. That matters at the bottom: the bar row (txtBar, bluesSchemaC) covers much of the
// octave row (txtoctave, octaveG and its step buttons). The constructor hides neither, so which
// one is seen is left to the code using the view.
HarmoSmall::HarmoSmall(QGraphicsItem* parent)
    : View(QStringLiteral("harmoSmall"), parent),
      txtTitle(placedText(this, {kLeft, 84}, {456, 30}, kTitlePixels, Qt::AlignHCenter, true)),
      txtdisplay(placedText(this, {kLeft, 118}, {120, 36}, kCaptionPixels)),
      modeC(place<platform::DropDownBox>(this, {136, 118}, "modeC", QSizeF(332, 36))),
      txtHarmonica(placedText(this, {kLeft, 160}, {112, 36}, kCaptionPixels)),
      harmonicaC(place<platform::DropDownBox>(this, {124, 160}, "harmonicaC", kComboSmall)),
      txtTonality(placedText(this, {244, 160}, {112, 36}, kCaptionPixels)),
      tonaliteC(place<platform::DropDownBox>(this, {356, 160}, "tonaliteC", kComboSmall)),
      txtPosition(placedText(this, {kLeft, 202}, {112, 36}, kCaptionPixels)),
      positionC(place<platform::DropDownBox>(this, {124, 202}, "positionC", kComboSmall)),
      txtScale(placedText(this, {kLeft, 244}, {100, 36}, kCaptionPixels)),
      b_list_scale(place<ListButton>(this, {112, 244}, "b_list_scale", QSizeF(356, 36))),
      txtGamme(placedText(this, {kLeft, 284}, {456, 28}, kValuePixels - 2, Qt::AlignHCenter, true, kHeadingColour)),
      b_list_groove(place<ListButton>(this, {kLeft, 636}, "b_list_groove", QSizeF(456, 36))),
      harmoScalePlay(
          place<platform::SymbolButton>(this, {kLeft, 680}, "harmoScalePlay", Symbol::Start, kPlayButton)),
      harmoScaleStop(place<platform::SymbolButton>(this, {84, 680}, "harmoScaleStop", Symbol::Stop, kPlayButton)),
      groovePlay(place<platform::SymbolButton>(this, {332, 680}, "groovePlay", Symbol::Start, kPlayButton)),
      grooveStop(place<platform::SymbolButton>(this, {404, 680}, "grooveStop", Symbol::Stop, kPlayButton)),
      txtoctave(placedText(this, {kLeft, 752}, {80, 40}, kCaptionPixels)),
      octaveG(placedText(this, {140, 752}, {96, 40}, kCaptionPixels, Qt::AlignHCenter, true)),
      octaSup(place<platform::SymbolButton>(this, {238, 752}, "octaSup", Symbol::Plus, kStepButton)),
      octaInf(place<platform::SymbolButton>(this, {94, 752}, "octaInf", Symbol::Minus, kStepButton)),
      beat(placedText(this, {206, 680}, {64, 40}, kValuePixels, Qt::AlignHCenter, true)),
      tempoText(placedText(this, {150, 722}, {180, 24}, kCaptionPixels - 2, Qt::AlignHCenter, false, kHeadingColour)),
      tempoSup(place<platform::SymbolButton>(this, {272, 680}, "tempoSup", Symbol::Plus, kStepButton)),
      tempoInf(place<platform::SymbolButton>(this, {160, 680}, "tempoInf", Symbol::Minus, kStepButton)),
      dieseBemol(new platform::CheckBox(QSizeF(34, 34), this)),
      dieseBemolText(placedText(this, {342, 755}, {30, 34}, kValuePixels + 4)),
      fullscreen(place<platform::PushButton>(this, {244, 202}, "fullscreen", QSizeF(224, 36))),
      txtBar(placedText(this, {kLeft, 760}, {120, 30}, kCaptionPixels)),
      bluesSchemaC(place<platform::DropDownBox>(this, {136, 760}, "bluesSchemaC", QSizeF(200, 30)))
{
    dieseBemol->setObjectName(QStringLiteral("dieseBemol"));
    dieseBemol->setPos(304, 755);
    dieseBemol->setLabel(QString());
    dieseBemol->setLargeIndicator();
    txtdisplay->setWordWrap(true);
    for (int cell = 0; cell < kCells; ++cell) {
        auto* hole = new HoleCell(cell, kCellSize, this);
        const CellPlace place = cellPlace(cell);
        hole->setPos(kChartLeft + place.column * kColumn, rowTop(place.row, kSmallChartTop, kRow));
        t[static_cast<std::size_t>(cell)] = hole;
    }
    addHoleNumbers(this, kSmallChartTop, kRow);
}

// The backdrop spans the stage and is created first, so that the items created after it stack
// above it.
HarmoBig::HarmoBig(QGraphicsItem* parent)
    : View(QStringLiteral("harmoBig"), parent),
      backdrop(new platform::Backdrop(QRectF(0, 0, platform::Stage::kWidth, platform::Stage::kHeight), this)),
      txtHarmonica(placedText(this, {20, 40}, {440, 40}, kBigCaptionPixels, Qt::AlignLeft, true)),
      txtTonality(placedText(this, {20, 88}, {440, 40}, kBigCaptionPixels, Qt::AlignLeft, true)),
      txtPosition(placedText(this, {20, 136}, {440, 40}, kBigCaptionPixels, Qt::AlignLeft, true)),
      txtScale(placedText(this, {20, 184}, {440, 80}, kBigCaptionPixels - 4, Qt::AlignLeft, false, kHeadingColour)),
      quitfullscreen(place<platform::PushButton>(this, {140, 720}, "quitfullscreen", kPushSize))
{
    txtScale->setWordWrap(true);
    // Raises the whole view above siblings left at the default depth of 0.
    setZValue(kBigViewDepth);
    for (int cell = 0; cell < kCells; ++cell) {
        auto* hole = new BigCell(kBigCellSize, this);
        // BigCell is not given its number, so its name is set here, whereas HoleCell names itself.
        hole->setObjectName(QStringLiteral("t%1").arg(cell));
        const CellPlace place = cellPlace(cell);
        hole->setPos(kChartLeft + place.column * kColumn, rowTop(place.row, kBigChartTop, kBigRow));
        t[static_cast<std::size_t>(cell)] = hole;
    }
    // Must get the same top and pitch as the cells above: here the digits fill 482 to 502, between
    // blow cells ending at 478 and draw cells starting at 504.
    addHoleNumbers(this, kBigChartTop, kBigRow);
}

} // namespace harmonica
