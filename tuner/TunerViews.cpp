/*
 * Builds the tuner's two views and paints the pictures made for them. The view constructors create
 * text fields, buttons and controls as children at fixed positions and connect no signals. A piano
 * key paints from the frame set by gotoFrame and the needle from the offset set by setNeedleX,
 * while the scale is fixed. Scale and needle are placed from the same centre, so offset 0 stands
 * on the centre tick.
 */
#include "tuner/TunerViews.h"

#include "app/NoteTable.h"
#include "platform/stage/Backdrop.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Palette.h"
#include "platform/stage/Place.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"

#include <QPainter>

#include <cmath>

namespace tuner {
namespace {

using platform::kBlackKeyColour;
using platform::kHeadingColour;
using platform::kKeyEdgeColour;
using platform::kWhiteKeyColour;
using platform::kWhiteKeyLitColour;
using platform::place;
using platform::placedText;
using Symbol = platform::SymbolButton::Symbol;

const QColor kNeedle(0xFF, 0xC2, 0x3D);
const QColor kInTune(0x4C, 0xD1, 0x7A);

constexpr int kCaptionPixels = 18;
constexpr int kReadoutPixels = 20;
constexpr int kNotePixels = 30;
constexpr int kBigNotePixels = 96;
constexpr int kNeighbourPixels = 32;
constexpr int kSignPixels = 26;
constexpr int kButtonPixels = 26;

// Piano: seven white keys, five black ones standing on their boundaries.
constexpr qreal kWhiteKeyWidth = 64;
constexpr qreal kKeyHeight = 58;
constexpr qreal kBlackKeyWidth = 40;
// Black keys end at 34 and a white key's label begins at 58 - 18 - 2 = 38, so the labels stay
// visible below them. A change to these heights has to keep that gap.
constexpr qreal kBlackKeyHeight = 34;
constexpr int kWhiteLabelPixels = 14;
constexpr int kBlackLabelPixels = 11;
constexpr qreal kLabelHeight = 18;

// The needle scale: a tick every 20 pixels, the centre and the ends taller.
constexpr qreal kTickStep = 20;
constexpr qreal kNeedleWidth = 6;
constexpr qreal kNeedleOverhang = 12;

// Layout of the tuner screen (main-view pixels; the module bar takes the
// top 80).
constexpr qreal kLeft = 12;
constexpr QSizeF kCheckBoxSize{34, 34};
constexpr QSizeF kPushSize{200, 48};
// Used by both views, so the button that closes the full-screen view lies exactly over the one
// that opens it.
constexpr QPointF kPushAt{268, 744};
constexpr QSizeF kStartStopSize{140, 48};

// Layout of the full-screen view.
constexpr qreal kBigTop = 80;
constexpr qreal kScaleCentreX = 240;
constexpr qreal kScaleTop = 400;

platform::TextField* caption(QGraphicsItem* parent, QPointF at, QSizeF box)
{
    platform::TextField* field = platform::placedText(parent, at, box, kCaptionPixels);
    field->setWordWrap(true);
    return field;
}

platform::CheckBox* checkBox(QGraphicsItem* parent, QPointF at, const char* name)
{
    auto* box = platform::place<platform::CheckBox>(parent, at, name, kCheckBoxSize);
    box->setLabel(QString());
    box->setLargeIndicator();
    return box;
}

} // namespace

// Members are initialised in the order the class declares them, nom before m_size, so the label's
// box has to be worked out from the parameter size; m_size is not set yet at that point.
PianoKey::PianoKey(bool black, QSizeF size, QGraphicsItem* parent)
    : QGraphicsObject(parent),
      nom(placedText(this, {0, size.height() - kLabelHeight - 2}, {size.width(), kLabelHeight},
                     black ? kBlackLabelPixels : kWhiteLabelPixels, Qt::AlignHCenter, false,
                     black ? Qt::white : Qt::black)),
      m_size(size), m_black(black)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void PianoKey::gotoFrame(int frame)
{
    // Setting the frame a key already has costs no repaint. A value other than kLit is stored too
    // and paints as unlit.
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

QRectF PianoKey::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void PianoKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool lit = m_frame == kLit;
    QColor fill = m_black ? kBlackKeyColour : kWhiteKeyColour;
    if (lit)
        fill = m_black ? platform::kAccentColour : kWhiteKeyLitColour;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kKeyEdgeColour, 1));
    painter->setBrush(fill);
    // The one-pixel outline is centred on its path, so the half-pixel inset keeps it inside
    // boundingRect; without it, half the line would fall outside the area the scene repaints for
    // this item.
    painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

PianoOctave::PianoOctave(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    // Key k's place: white keys one after another, black keys centred on
    // the boundary after the white key they follow.
    constexpr std::array<bool, kKeys> isBlack{false, true, false, true, false, false,
                                              true, false, true, false, true, false};
    // Counts the white keys placed so far, so white * 64 is the right edge of the last one. At k =
    // 1 white is 1 and the black key lands at 64 - 20 = 44, covering 44 to 84; at k = 6 white is 4
    // and the key lands at 236.
    int white = 0;
    for (int k = 0; k < kKeys; ++k) {
        const bool black = isBlack[static_cast<std::size_t>(k)];
        auto* key = new PianoKey(black, black ? QSizeF(kBlackKeyWidth, kBlackKeyHeight)
                                              : QSizeF(kWhiteKeyWidth, kKeyHeight),
                                 this);
        if (black) {
            key->setPos(white * kWhiteKeyWidth - kBlackKeyWidth / 2, 0);
            // Siblings of equal z stack in order of creation, so without this the next white key
            // would cover the right half of the black one.
            key->setZValue(1);
        } else {
            key->setPos(white * kWhiteKeyWidth, 0);
            ++white;
        }
        m_keys[static_cast<std::size_t>(k)] = key;
    }
    // The named pointers are the same twelve objects that key() reads by number, and the octave
    // owns them as their parent. Their order has to agree with isBlack: index 1 is black and is
    // TDOD.
    TDO = m_keys[0];
    TDOD = m_keys[1];
    TRE = m_keys[2];
    TRED = m_keys[3];
    TMI = m_keys[4];
    TFA = m_keys[5];
    TFAD = m_keys[6];
    TSOL = m_keys[7];
    TSOLD = m_keys[8];
    TLA = m_keys[9];
    TLAD = m_keys[10];
    TSI = m_keys[11];
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF PianoOctave::boundingRect() const
{
    return QRectF(0, 0, 7 * kWhiteKeyWidth, kKeyHeight);
}

NeedleScale::NeedleScale(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF NeedleScale::boundingRect() const
{
    // The long line's round caps reach 1.5 pixels past its ends, half its 3-pixel pen; the margin
    // of 2 on either side takes them in.
    return QRectF(-kHalfWidth - 2, 0, 2 * kHalfWidth + 4, kHeight);
}

void NeedleScale::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal mid = kHeight / 2;
    painter->setPen(QPen(platform::kEdgeColour, 3, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(-kHalfWidth, mid), QPointF(kHalfWidth, mid));
    // Draws 21 ticks from -200 to 200. These whole numbers are exact in floating point, so x lands
    // exactly on 0 and 200 and the equality tests hold. With mid = 30 a tick reaches 30 pixels
    // from the line at the centre, 24 at the ends and 10.5 elsewhere.
    for (qreal x = -kHalfWidth; x <= kHalfWidth; x += kTickStep) {
        const bool centre = x == 0;
        const bool end = std::abs(x) == kHalfWidth;
        const qreal reach = centre ? mid : (end ? mid * 0.8 : mid * 0.35);
        painter->setPen(QPen(centre ? kInTune : platform::kEdgeColour, centre ? 3 : 2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(x, mid - reach), QPointF(x, mid + reach));
    }
}

Needle::Needle(qreal originX, QGraphicsItem* parent) : QGraphicsObject(parent), m_origin(originX)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setPos(m_origin, pos().y());
}

void Needle::setNeedleX(int x)
{
    // Stored before the move because paint compares it with 0 to choose the colour. With an origin
    // of 240, x = -50 puts the needle at 190. The value is taken unclamped; the scale itself ends
    // at -200 and 200.
    m_x = x;
    setPos(m_origin + x, pos().y());
}

QRectF Needle::boundingRect() const
{
    return QRectF(-kNeedleWidth, -kNeedleOverhang, 2 * kNeedleWidth, NeedleScale::kHeight + 2 * kNeedleOverhang);
}

void Needle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_x == 0 ? kInTune : kNeedle);
    painter->drawRoundedRect(QRectF(-kNeedleWidth / 2, -kNeedleOverhang, kNeedleWidth,
                                    NeedleScale::kHeight + 2 * kNeedleOverhang),
                             kNeedleWidth / 2, kNeedleWidth / 2);
}

// Start and Stop share one place and neither is hidden here, so which of them shows is up to the
// controller.
TunerSmall::TunerSmall(QGraphicsItem* parent)
    : View(QStringLiteral("tunerSmall"), parent),
      // Readouts, beside the level bar.
      txtnote(placedText(this, {kLeft, 88}, {84, 38}, kCaptionPixels)),
      txtoctave(placedText(this, {236, 88}, {96, 38}, kCaptionPixels)),
      txtdisplay(placedText(this, {kLeft, 512}, {456, 24}, kCaptionPixels, Qt::AlignLeft, true, kHeadingColour)),
      txtspectre(caption(this, {kLeft, 656}, {456, 24})),
      txtecho(caption(this, {200, 580}, {268, 34})),
      txtfreq(placedText(this, {kLeft, 128}, {200, 24}, kCaptionPixels)),
      txtdesfreq(placedText(this, {kLeft, 152}, {200, 24}, kCaptionPixels)),
      txtstartstop(caption(this, {kLeft, 296}, {296, 48})),
      txtoptions(placedText(this, {kLeft, 348}, {456, 24}, kCaptionPixels, Qt::AlignLeft, true, kHeadingColour)),
      txtrefresh(caption(this, {kLeft, 420}, {270, 40})),
      txtreffreq(caption(this, {kLeft, 376}, {270, 40})),
      txtlangue(caption(this, {kLeft, 538}, {270, 40})),
      txtinstrument(caption(this, {kLeft, 464}, {300, 44})),
      txtfast(placedText(this, {kLeft, 682}, {92, 30}, kCaptionPixels, Qt::AlignRight)),
      txtaccurate(placedText(this, {380, 682}, {96, 30}, kCaptionPixels)),
      temps(placedText(this, {98, 88}, {136, 38}, kNotePixels, Qt::AlignLeft, true)),
      octaveText(placedText(this, {334, 88}, {100, 38}, kNotePixels, Qt::AlignLeft, true)),
      mps(placedText(this, {214, 128}, {222, 24}, kReadoutPixels)),
      freqRe(placedText(this, {214, 152}, {222, 24}, kReadoutPixels)),
      pianoC(new PianoOctave(this)),
      bstart(place<platform::SymbolButton>(this, {320, 296}, "bstart", Symbol::Start, kStartStopSize)),
      bstop(place<platform::SymbolButton>(this, {320, 296}, "bstop", Symbol::Stop, kStartStopSize)),
      fullscreen(place<platform::PushButton>(this, kPushAt, "fullscreen", kPushSize)),
      basisFreq(place<platform::Stepper>(this, {296, 376}, "basisFreq")),
      refreshRate(place<platform::Stepper>(this, {296, 420}, "refreshRate")),
      instrument(place<platform::DropDownBox>(this, {332, 466}, "instrument", QSizeF(136, 40))),
      inter(place<platform::DropDownBox>(this, {292, 538}, "inter", QSizeF(176, 40))),
      dieseBemol(checkBox(this, {kLeft, 580}, "dieseBemol")),
      dieseBemolText(placedText(this, {52, 580}, {40, 34}, kSignPixels)),
      echoSuppr(checkBox(this, {160, 580}, "echoSuppr")),
      autoMicLevel(checkBox(this, {kLeft, 620}, "autoMicLevel")),
      gainAutoText(placedText(this, {52, 620}, {150, 34}, kCaptionPixels)),
      sliderMicGain(place<platform::Slider>(this, {210, 624}, "sliderMicGain", 220)),
      accuracy(place<platform::Slider>(this, {112, 684}, "accuracy", 232))
{
    pianoC->setObjectName(QStringLiteral("pianoC"));
    // Centres the 448-pixel octave. The keys end at 178 + 58 = 236, just above the spectrum's band
    // from 240 to 290, and Start and Stop follow at 296, so moving one of them affects the others.
    pianoC->setPos((platform::Stage::kWidth - pianoC->boundingRect().width()) / 2, 178);
    fullscreen->setTextFormat(platform::textFormat(kButtonPixels, Qt::white));

    // A row's position carries its meaning: instrument_change stores the selected index, so the
    // rows have to follow instrumentAt. The naming rows below are tied to kNamingSystems by
    // position and by value alike, "2" being german.
    QList<platform::DropDownBox::Row> instruments;
    for (int row = 0; row < kInstrumentCount; ++row)
        instruments.append({instrumentAt(row).toString(), instrumentAt(row).toString()});
    instrument->setRows(instruments);
    // The naming systems in their own words, whatever the UI language.
    inter->setRows({{QStringLiteral("Do Ré Mi"), QStringLiteral("0")},
                    {QStringLiteral("C D E"), QStringLiteral("1")},
                    {QStringLiteral("C D E (H)"), QStringLiteral("2")},
                    {QStringLiteral("До Ре Ми"), QStringLiteral("3")}});
}

// backdrop is declared and created first, and siblings of equal z stack in order of creation, so
// the rest of the view draws over it. It starts at 80 and leaves the module bar uncovered.
TunerBig::TunerBig(QGraphicsItem* parent)
    : View(QStringLiteral("tunerBig"), parent),
      backdrop(new platform::Backdrop(
          QRectF(0, kBigTop, platform::Stage::kWidth, platform::Stage::kHeight - kBigTop), this)),
      txtreffreq(caption(this, {20, 96}, {290, 40})),
      txtbasisFreq(placedText(this, {310, 96}, {150, 40}, kNeighbourPixels - 6, Qt::AlignRight, true)),
      temps(placedText(this, {0, 160}, {platform::Stage::kWidth, 130}, kBigNotePixels, Qt::AlignHCenter, true)),
      temps2(placedText(this, {170, 326}, {140, 50}, kNeighbourPixels, Qt::AlignHCenter, true,
                        platform::kAccentColour)),
      noteprec(placedText(this, {20, 326}, {140, 50}, kNeighbourPixels, Qt::AlignLeft, false, kHeadingColour)),
      notesuiv(placedText(this, {320, 326}, {140, 50}, kNeighbourPixels, Qt::AlignRight, false, kHeadingColour)),
      barre(place<NeedleScale>(this, {kScaleCentreX, kScaleTop}, "barre")),
      cursor(place<Needle>(this, {kScaleCentreX, kScaleTop}, "cursor", kScaleCentreX)),
      bstart(place<platform::SymbolButton>(this, {160, 530}, "bstart", Symbol::Start, QSizeF(160, 56))),
      bstop(place<platform::SymbolButton>(this, {160, 530}, "bstop", Symbol::Stop, QSizeF(160, 56))),
      quitfullscreen(place<platform::PushButton>(this, kPushAt, "quitfullscreen", kPushSize))
{
    // Keeps the needle above the scale whatever their order of creation.
    cursor->setZValue(1);
    quitfullscreen->setTextFormat(platform::textFormat(kButtonPixels, Qt::white));
}

} // namespace tuner
