/*
 * Lays out the composer screen and its full-screen view at fixed stage coordinates and paints the
 * pictures they are made of. Small helpers create, name and place the children, and the two view
 * constructors use them to fill public members that the controller wires, shows and reads. A
 * Keyboard creates its keys in number order, so a key is found again by its index. Lighting a
 * picture means moving it to its Selected frame, from which the paint methods pick their colours.
 * Touches become tap signals in KeyPicture; what a tap or press leads to is not decided here.
 */
#include "composer/ComposerViews.h"

#include "platform/stage/Backdrop.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Palette.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>

#include <algorithm>
#include <array>

namespace composer {
namespace {

using platform::kHeadingColour;
const QColor kRecordRed(0xF0, 0x5A, 0x5A);

constexpr int kCaptionPixels = 18;
constexpr int kSmallCaptionPixels = 15;
constexpr int kOctavePixels = 22;
constexpr int kButtonPixels = 26;
// Left margin shared by both views, so their left-hand controls line up.
constexpr qreal kLeft = 12;
// GeneBig's backdrop starts at this height and ends at the bottom of the stage, which leaves the
// top 80 units uncovered.
constexpr qreal kBigTop = 80;

// Which of the twelve keys from a C are black.
constexpr std::array<bool, 12> kBlackInOctave{false, true, false, true, false, false,
                                              true, false, true, false, true, false};

// Hands the item back under its own type, so one expression can create a child and initialise the
// typed member. Item must be both a QObject, for the name, and a graphics item, for the position.
template <class Item>
Item* placed(Item* item, QPointF at, const QString& name)
{
    item->setObjectName(name);
    item->setPos(at);
    return item;
}

// The parent owns the new field, and `at` is in the parent's coordinates. Text wraps inside the
// box, so a longer translation can take a second line where the box is high enough. Unlike
// placed(), this sets no object name.
platform::TextField* label(QGraphicsItem* parent, QPointF at, QSizeF box, int pixels = kCaptionPixels,
                           Qt::Alignment align = Qt::AlignLeft, QColor colour = Qt::white, bool bold = false)
{
    auto* field = new platform::TextField(box, platform::textFormat(pixels, colour, align, bold), parent);
    field->setPos(at);
    field->setVerticallyCentred(true);
    field->setWordWrap(true);
    return field;
}

// Leaves its pen and brush set on the painter, so a caller must choose its own before drawing a
// symbol on top.
void paintFace(QPainter* painter, const QRectF& area, bool lit)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(lit ? platform::kAccentColour : platform::kEdgeColour, 2));
    painter->setBrush(lit ? platform::kLitFaceColour : platform::kFaceColour);
    // The pen is 2 wide and centred on the outline; the inset of 1 keeps the outer half of the
    // stroke inside the area.
    painter->drawRoundedRect(area.adjusted(1, 1, -1, -1), 10, 10);
}

} // namespace

// Black keys are narrower (40 against 64 in GeneSmall), hence their smaller caption, in white to
// show on the dark fill.
KeyPicture::KeyPicture(int keyNumber, bool black, QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent),
      nom(new platform::TextField(QSizeF(size.width(), 22),
                                  platform::textFormat(black ? 12 : 15, black ? Qt::white : Qt::black,
                                                       Qt::AlignHCenter),
                                  this)),
      m_keyNumber(keyNumber), m_black(black)
{
    // The caption is 22 high and starts 26 above the lower edge, leaving 4 free: on a key 200 high
    // it runs from 174 to 196.
    nom->setPos(0, size.height() - 26);
    nom->setVerticallyCentred(true);
}

void KeyPicture::setTouchTaps(bool on)
{
    // While this is off, Qt sends the key no touch events, so the touch cases of sceneEvent stay
    // idle.
    setAcceptTouchEvents(on);
}

bool KeyPicture::sceneEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        // Each finger that lands is a tap of its own.
        auto* touch = static_cast<QTouchEvent*>(event);
        // An update also lists fingers that were already down, so the state has to be checked.
        // With one finger resting and a second landing, the event has two points but one is
        // Pressed, which gives one tap.
        for (const QEventPoint& point : touch->points()) {
            if (point.state() == QEventPoint::State::Pressed)
                Q_EMIT tapped(this);
        }
        // Accepting the begin event makes Qt deliver the later updates and the end to this key. It
        // also keeps Qt from turning the same touch into a mouse press, which would report the key
        // twice.
        event->accept();
        return true;
    }
    // Lifting a finger emits nothing: a tap is reported on landing alone.
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return PictureButton::sceneEvent(event);
    }
}

void KeyPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool lit = frame() == platform::Frame::Selected;
    QColor fill = m_black ? platform::kBlackKeyColour : platform::kWhiteKeyColour;
    if (lit)
        fill = m_black ? platform::kAccentColour : platform::kWhiteKeyLitColour;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(platform::kKeyEdgeColour, 1));
    painter->setBrush(fill);
    // The inset of half the pen's width keeps the edge line inside the key's own box, so
    // neighbouring white keys do not draw over each other's edges.
    painter->drawRoundedRect(QRectF(QPointF(0, 0), pictureSize()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// firstKey must be a C, because the black-key pattern is read from the position i and not from the
// key number. The offset affects the object name alone: key 3 with prefix T and offset 2 is named
// T5 but still answers to key(3).
Keyboard::Keyboard(int firstKey, int count, QSizeF whiteKey, QSizeF blackKey, const QString& namePrefix,
                   int nameOffset, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_firstKey(firstKey)
{
    // White keys placed so far, which is also the next white key's left edge counted in white-key
    // widths.
    int white = 0;
    for (int i = 0; i < count; ++i) {
        const int number = firstKey + i;
        const bool black = kBlackInOctave[static_cast<std::size_t>(i % 12)];
        auto* key = new KeyPicture(number, black, black ? blackKey : whiteKey, this);
        key->setObjectName(namePrefix + QString::number(number + nameOffset));
        if (black) {
            // Centred on the boundary between the white key before and the one after. GeneSmall's
            // first black key finds white = 1, so x = 64 - 20 = 44 and it covers 44 to 84.
            key->setPos(white * whiteKey.width() - blackKey.width() / 2, 0);
            // Siblings of equal z stack in creation order, so without this the white key made next
            // would cover the right half of the black one and take its presses.
            key->setZValue(1);
        } else {
            key->setPos(white * whiteKey.width(), 0);
            ++white;
        }
        // Index i holds key firstKey + i; key() relies on this order.
        m_keys.push_back(key);
    }
    // White keys alone set the width: twelve keys from a C hold seven of them, 7 * 64 = 448 in
    // GeneSmall.
    m_rect = QRectF(0, 0, white * whiteKey.width(), whiteKey.height());
    setAcceptedMouseButtons(Qt::NoButton);
}

// Null for a number outside the keyboard, so TNOTE() and T() can return null too. T(29) asks for
// key 27, index 24, the last of GeneBig's 25.
KeyPicture* Keyboard::key(int keyNumber) const
{
    const int i = keyNumber - m_firstKey;
    if (i < 0 || i >= static_cast<int>(m_keys.size()))
        return nullptr;
    return m_keys[static_cast<std::size_t>(i)];
}

ComposerButton::ComposerButton(Symbol symbol, QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent), m_symbol(symbol)
{
}

void ComposerButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF face(QPointF(0, 0), pictureSize());
    paintFace(painter, face, frame() == platform::Frame::Selected);
    const QPointF c = face.center();
    // The symbol scales with the shorter side: a 100 by 52 button gives s = 12.48, a disc about 25
    // across.
    const qreal s = std::min(face.width(), face.height()) * 0.24;
    painter->setPen(Qt::NoPen);
    if (m_symbol == Symbol::Record) {
        painter->setBrush(kRecordRed);
        painter->drawEllipse(c, s, s);
        return;
    }
    // y grows downwards, so +1 points the tip down and -1 turns the arrow over. On a 56 by 48
    // button s is 11.52: the down arrow's base lies about 6.9 above the centre and its tip 9.2
    // below.
    const qreal dir = m_symbol == Symbol::OctaveUp ? -1 : 1;
    QPainterPath arrow;
    arrow.moveTo(c.x() - 1.2 * s, c.y() - dir * 0.6 * s);
    arrow.lineTo(c.x(), c.y() + dir * 0.8 * s);
    arrow.lineTo(c.x() + 1.2 * s, c.y() - dir * 0.6 * s);
    arrow.closeSubpath();
    painter->setBrush(Qt::white);
    painter->drawPath(arrow);
}

// The 44 units taken off the width are the left margin of 12 and room for the arrow. At 222 wide
// the text runs from 12 to 190 and the arrow from 195 to 209.
ListButton::ListButton(QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent),
      texte(new platform::TextField(QSizeF(size.width() - 44, size.height()),
                                    platform::textFormat(kSmallCaptionPixels, Qt::white), this))
{
    texte->setObjectName(QStringLiteral("texte"));
    texte->setPos(12, 0);
    texte->setVerticallyCentred(true);
}

void ListButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF face(QPointF(0, 0), pictureSize());
    paintFace(painter, face, frame() == platform::Frame::Selected);
    // A small arrow at the right: this opens a list.
    const QPointF tip(face.right() - 20, face.center().y() + 4);
    QPainterPath arrow;
    arrow.moveTo(tip.x() - 7, tip.y() - 8);
    arrow.lineTo(tip.x(), tip.y());
    arrow.lineTo(tip.x() + 7, tip.y() - 8);
    arrow.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kHeadingColour);
    painter->drawPath(arrow);
}

// synthePlay and syntheStop share one place, so one of them has to be hidden; setComposerBusy sees
// to that. Members are initialised in the order of their declaration, whatever the order here, so
// keep both lists alike.
GeneSmall::GeneSmall(QGraphicsItem* parent)
    : View(QStringLiteral("geneSmall"), parent),
      txtvolume(label(this, {kLeft, 614}, {150, 30})),
      txtoctave(label(this, {kLeft, 176}, {110, 32})),
      txtMIDIinstrument(label(this, {kLeft, 88}, {456, 26}, kCaptionPixels, Qt::AlignLeft, kHeadingColour, true)),
      txtrecord(label(this, {124, 486}, {110, 26}, kSmallCaptionPixels)),
      txtfrequence(label(this, {246, 472}, {222, 44}, kSmallCaptionPixels)),
      txtoctaveinf(label(this, {74, 214}, {140, 22}, kSmallCaptionPixels)),
      txtoctavesup(label(this, {266, 214}, {140, 22}, kSmallCaptionPixels, Qt::AlignRight)),
      txtoptions(label(this, {kLeft, 578}, {456, 26}, kCaptionPixels, Qt::AlignLeft, kHeadingColour, true)),
      txtaccord(label(this, {kLeft, 700}, {230, 36})),
      txtreffreq(label(this, {kLeft, 654}, {230, 40})),
      txtplaystop(label(this, {kLeft, 486}, {110, 26}, kSmallCaptionPixels)),
      octaveG(label(this, {122, 176}, {240, 32}, kOctavePixels, Qt::AlignLeft, Qt::white, true)),
      octaveGplus(label(this, {266, 236}, {140, 24}, kCaptionPixels, Qt::AlignRight, kHeadingColour)),
      octaveGmoins(label(this, {74, 236}, {140, 24}, kCaptionPixels, Qt::AlignLeft, kHeadingColour)),
      keyboard(placed(new Keyboard(kFirstKey, kKeys, {64, 200}, {40, 120}, QStringLiteral("TNOTE_"), 0, this),
                      {16, 272}, QStringLiteral("keyboard"))),
      synthePlay(placed(new platform::SymbolButton(platform::SymbolButton::Symbol::Start, {100, 52}, this),
                        {kLeft, 516}, QStringLiteral("synthePlay"))),
      syntheStop(placed(new platform::SymbolButton(platform::SymbolButton::Symbol::Stop, {100, 52}, this),
                        {kLeft, 516}, QStringLiteral("syntheStop"))),
      syntheRecord(placed(new ComposerButton(ComposerButton::Symbol::Record, {100, 52}, this), {124, 516},
                          QStringLiteral("syntheRecord"))),
      octaSup(placed(new ComposerButton(ComposerButton::Symbol::OctaveUp, {56, 48}, this), {412, 212},
                     QStringLiteral("octaSup"))),
      octaInf(placed(new ComposerButton(ComposerButton::Symbol::OctaveDown, {56, 48}, this), {kLeft, 212},
                     QStringLiteral("octaInf"))),
      b_intrumentCategoryC(
          placed(new ListButton({222, 46}, this), {kLeft, 120}, QStringLiteral("b_intrumentCategoryC"))),
      b_intrumentC(placed(new ListButton({222, 46}, this), {246, 120}, QStringLiteral("b_intrumentC"))),
      freqgen(placed(new platform::TextInput({222, 40}, this), {246, 522}, QStringLiteral("freqgen"))),
      basisFreqG(placed(new platform::Stepper(this), {296, 654}, QStringLiteral("basisFreqG"))),
      volumeG(placed(new platform::Slider(260, this), {190, 616}, QStringLiteral("volumeG"))),
      accordG(placed(new platform::CheckBox({34, 34}, this), {296, 701}, QStringLiteral("accordG"))),
      fullscreenG(placed(new platform::PushButton({200, 48}, this), {268, 744}, QStringLiteral("fullscreenG")))
{
    freqgen->setTextFormat(platform::textFormat(kCaptionPixels, Qt::white));
    // The box carries no text of its own; its caption is the separate field txtaccord on the same
    // row.
    accordG->setLabel(QString());
    accordG->setLargeIndicator();
    fullscreenG->setTextFormat(platform::textFormat(kButtonPixels, Qt::white));
}

// The backdrop is declared, and so created, first: among siblings of equal z it lies lowest and
// the controls show above it. Twenty-five keys from a C hold 15 white ones, 15 * 30 = 450 units,
// so the keyboard spans x from 15 to 465. Play and Stop share one place here too.
GeneBig::GeneBig(QGraphicsItem* parent)
    : View(QStringLiteral("geneBig"), parent),
      backdrop(new platform::Backdrop(
          QRectF(0, kBigTop, platform::Stage::kWidth, platform::Stage::kHeight - kBigTop), this)),
      txtplaystop(label(this, {kLeft, 600}, {110, 26}, kSmallCaptionPixels)),
      txtrecord(label(this, {124, 600}, {110, 26}, kSmallCaptionPixels)),
      octaveG1(label(this, {15, 160}, {210, 32}, kOctavePixels, Qt::AlignHCenter, Qt::white, true)),
      octaveG2(label(this, {255, 160}, {210, 32}, kOctavePixels, Qt::AlignHCenter, Qt::white, true)),
      octaveGplus(label(this, {300, 100}, {104, 44}, kCaptionPixels, Qt::AlignRight, kHeadingColour)),
      octaveGmoins(label(this, {76, 100}, {104, 44}, kCaptionPixels, Qt::AlignLeft, kHeadingColour)),
      keyboard(placed(new Keyboard(kFirstKey, kKeys, {30, 380}, {20, 230}, QStringLiteral("T"), kNameOffset, this),
                      {15, 204}, QStringLiteral("keyboard"))),
      synthePlay(placed(new platform::SymbolButton(platform::SymbolButton::Symbol::Start, {100, 52}, this),
                        {kLeft, 630}, QStringLiteral("synthePlay"))),
      syntheStop(placed(new platform::SymbolButton(platform::SymbolButton::Symbol::Stop, {100, 52}, this),
                        {kLeft, 630}, QStringLiteral("syntheStop"))),
      syntheRecord(placed(new ComposerButton(ComposerButton::Symbol::Record, {100, 52}, this), {124, 630},
                          QStringLiteral("syntheRecord"))),
      octaSup(placed(new ComposerButton(ComposerButton::Symbol::OctaveUp, {56, 48}, this), {412, 98},
                     QStringLiteral("octaSup"))),
      octaInf(placed(new ComposerButton(ComposerButton::Symbol::OctaveDown, {56, 48}, this), {kLeft, 98},
                     QStringLiteral("octaInf"))),
      quitfullscreen(placed(new platform::PushButton({200, 48}, this), {268, 744}, QStringLiteral("quitfullscreen")))
{
    // A starting format; wireComposerControls replaces it with textFormatBLANC at entry.
    quitfullscreen->setTextFormat(platform::textFormat(kButtonPixels, Qt::white));
}

} // namespace composer
