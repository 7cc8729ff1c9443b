#pragma once

#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <QGraphicsObject>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace platform {
class Backdrop;
class CheckBox;
class DropDownBox;
class PushButton;
class Slider;
class Stepper;
class SymbolButton;
} // namespace platform

// The tuner's two views and the pictures only the tuner draws. Everything
// here is event-thread only, like every stage item, and leaves every
// decision to the controller.
namespace tuner {

// Where the layers of the level bar and the spectrum draw, in main-view
// pixels: the spectrum hangs from its baseline into a band that the
// screen keeps free.
inline constexpr int kSpectrumBaseline = 240;
inline constexpr int kSpectrumHeight = 50;

// One key of the piano octave, with its label `nom` and two frames:
// kUnlit and kLit.
class PianoKey : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr int kUnlit = 1;
    static constexpr int kLit = 2;

    PianoKey(bool black, QSizeF size, QGraphicsItem* parent = nullptr);

    platform::TextField* nom;

    void gotoFrame(int frame);
    int currentFrame() const { return m_frame; }
    bool black() const { return m_black; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    bool m_black;
    int m_frame = kUnlit;
};

// The piano picture of one octave, C to B.
class PianoOctave : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr int kKeys = 12;

    explicit PianoOctave(QGraphicsItem* parent = nullptr);

    PianoKey* TDO;
    PianoKey* TDOD;
    PianoKey* TRE;
    PianoKey* TRED;
    PianoKey* TMI;
    PianoKey* TFA;
    PianoKey* TFAD;
    PianoKey* TSOL;
    PianoKey* TSOLD;
    PianoKey* TLA;
    PianoKey* TLAD;
    PianoKey* TSI;

    // Key k, 0 (C) to 11 (B).
    PianoKey* key(int k) const { return m_keys[static_cast<std::size_t>(k)]; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    std::array<PianoKey*, kKeys> m_keys{};
};

// The fixed scale `barre` under the needle: in tune at its centre, the
// neighbouring notes half-way out at either end.
class NeedleScale : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr qreal kHalfWidth = 200;
    static constexpr qreal kHeight = 60;

    explicit NeedleScale(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// The needle `cursor`: x pixels right of the scale's centre (left when
// negative).
class Needle : public QGraphicsObject
{
    Q_OBJECT

public:
    Needle(qreal originX, QGraphicsItem* parent = nullptr);

    void setNeedleX(int x);
    int needleX() const { return m_x; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    qreal m_origin;
    int m_x = 0;
};

// The tuner screen: readouts, piano octave, Start and Stop, the settings
// and the full-screen button. The band under the piano stays free for the
// spectrum, and x ≥ 440 beside the readouts for the level bar.
class TunerSmall : public platform::View
{
    Q_OBJECT

public:
    explicit TunerSmall(QGraphicsItem* parent = nullptr);

    // Captions, set in the UI language on entry.
    platform::TextField* txtnote;
    platform::TextField* txtoctave;
    platform::TextField* txtdisplay;
    platform::TextField* txtspectre;
    platform::TextField* txtecho;
    platform::TextField* txtfreq;
    platform::TextField* txtdesfreq;
    platform::TextField* txtstartstop;
    platform::TextField* txtoptions;
    platform::TextField* txtrefresh;
    platform::TextField* txtreffreq;
    platform::TextField* txtlangue;
    platform::TextField* txtinstrument;
    platform::TextField* txtfast;
    platform::TextField* txtaccurate;

    // Readouts.
    platform::TextField* temps;
    platform::TextField* octaveText;
    platform::TextField* mps;
    platform::TextField* freqRe;
    PianoOctave* pianoC;

    platform::SymbolButton* bstart;
    platform::SymbolButton* bstop;
    platform::PushButton* fullscreen;

    // Settings.
    platform::Stepper* basisFreq;
    platform::Stepper* refreshRate;
    platform::DropDownBox* instrument;
    platform::DropDownBox* inter;
    platform::CheckBox* dieseBemol;
    platform::TextField* dieseBemolText;
    platform::CheckBox* echoSuppr;
    platform::CheckBox* autoMicLevel;
    platform::TextField* gainAutoText;
    platform::Slider* sliderMicGain;
    platform::Slider* accuracy;
};

// The full-screen view, over the tuner screen and below the module bar:
// the note large, its neighbours, the needle over its scale, the
// reference, Start and Stop and the close button.
class TunerBig : public platform::View
{
    Q_OBJECT

public:
    explicit TunerBig(QGraphicsItem* parent = nullptr);

    platform::Backdrop* backdrop;
    platform::TextField* txtreffreq;
    platform::TextField* txtbasisFreq;
    platform::TextField* temps;
    platform::TextField* temps2;
    platform::TextField* noteprec;
    platform::TextField* notesuiv;
    NeedleScale* barre;
    Needle* cursor;
    platform::SymbolButton* bstart;
    platform::SymbolButton* bstop;
    platform::PushButton* quitfullscreen;
};

} // namespace tuner
