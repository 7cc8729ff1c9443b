#pragma once

#include "platform/stage/PictureButton.h"
#include "platform/stage/View.h"

#include <QColor>
#include <QGraphicsObject>
#include <QRectF>

#include <functional>

class QPainter;

namespace platform {
class CheckBox;
class DropDownBox;
class SymbolButton;
class TextField;
class TextInput;
} // namespace platform

// The metronome's views and the pictures only the metronome draws. Event
// thread only, like every stage item; every decision is the controller's.
namespace metronome {

// Where the metronome screen sits in the main view.
inline constexpr qreal kScreenX = 4;
inline constexpr qreal kScreenY = 54;
// The arm, from its pivot up; the weight slides between 37 px above the
// pivot and the arm's top.
inline constexpr qreal kArmLength = 397;
inline constexpr qreal kWeightHeight = 37;
inline constexpr qreal kLowestWeight = -37;
// The beat lamps: 23 × 23 at (240, 119) of the screen.
inline constexpr qreal kLampX = 240;
inline constexpr qreal kLampY = 119;
inline constexpr qreal kLampSize = 23;

// A part of the drawn metronome that takes presses like a picture: it
// draws itself in code within `area` of its own frame, which is also the
// area taking input.
class DrawnPart : public platform::PictureButton
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter*, const QRectF&)>;

    DrawnPart(const QString& name, const QRectF& area, Painter painter, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QRectF hitRect() const override { return m_area; }

private:
    QRectF m_area;
    Painter m_painter;
};

// A round lamp, 23 × 23, in one colour at a time: the colour replaces the
// lamp's own, as a tint does.
class Lamp : public QGraphicsObject
{
    Q_OBJECT

public:
    Lamp(const QString& name, const QColor& colour, QGraphicsItem* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QColor m_colour;
};

// The click generator's display: its lamp `LED`, lit 0xFFFF00 and dark
// 0xB6B833.
class MetronomeDisplay : public platform::View
{
    Q_OBJECT

public:
    static inline const QColor clair{0xFF, 0xFF, 0x00};
    static inline const QColor sombre{0xB6, 0xB8, 0x33};

    explicit MetronomeDisplay(QGraphicsItem* parent = nullptr);

    Lamp* LED;
};

// The metronome screen `metroSmall`, placed at (4, 54).
class MetroSmall : public platform::View
{
    Q_OBJECT

public:
    explicit MetroSmall(QGraphicsItem* parent = nullptr);

    // The tempo, as typed or as the weight sets it, and its Italian name.
    platform::TextInput* beat;
    platform::TextField* tempoText;
    platform::SymbolButton* metroPlay;
    platform::SymbolButton* metroStop;
    // The body, its base, the arm with the weight `curseur` on it; the arm
    // rotates about its pivot, the origin of its frame.
    DrawnPart* tronome;
    DrawnPart* tronomebase;
    DrawnPart* aiguille;
    DrawnPart* curseur;
    // The bar button, with its caption child `texte`.
    platform::PictureButton* b_mesureC;
    platform::TextField* texte;
    platform::CheckBox* beatAccentG;
    platform::TextField* txtaccent;
    platform::CheckBox* muteG;
    platform::TextField* txtmuet;
    platform::DropDownBox* timbreG;
    // The synthesizer timbres' two lamps, alternating one beat each.
    Lamp* LED2;
    Lamp* LED3;
    MetronomeDisplay* display;
};

} // namespace metronome
