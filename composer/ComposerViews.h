#pragma once

#include "platform/stage/PictureButton.h"
#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <QGraphicsObject>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace platform {
class Backdrop;
class CheckBox;
class PushButton;
class Slider;
class Stepper;
class SymbolButton;
class TextInput;
} // namespace platform

// The composer's two views and the pictures only the composer draws. Event
// thread only, like every stage item; every decision is the controller's.
namespace composer {

// A key of the composer's keyboards, with its caption `nom`: frame
// Unselected is dark (frame 1), Selected lit (frame 2). Besides the
// picture notices (a press, the pointer coming over it) it reports touch
// taps, one `tapped` per finger landing on it, while touch taps are on;
// otherwise touches reach it as presses.
class KeyPicture : public platform::PictureButton
{
    Q_OBJECT

public:
    KeyPicture(int keyNumber, bool black, QSizeF size, QGraphicsItem* parent = nullptr);

    platform::TextField* nom;

    // 3 (the C) upwards.
    int keyNumber() const { return m_keyNumber; }
    bool black() const { return m_black; }
    void setTouchTaps(bool on);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    void tapped(platform::PictureButton* key);

protected:
    bool sceneEvent(QEvent* event) override;

private:
    int m_keyNumber;
    bool m_black;
};

// Keys numbered first..first+count-1 from a C, white keys side by side and
// black ones over their boundaries.
class Keyboard : public QGraphicsObject
{
    Q_OBJECT

public:
    Keyboard(int firstKey, int count, QSizeF whiteKey, QSizeF blackKey, const QString& namePrefix,
             int nameOffset, QGraphicsItem* parent = nullptr);

    const std::vector<KeyPicture*>& keys() const { return m_keys; }
    // The key of that number, or none.
    KeyPicture* key(int keyNumber) const;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    int m_firstKey;
    std::vector<KeyPicture*> m_keys;
    QRectF m_rect;
};

// A drawn button of the composer: Record (a red disc) or one of the octave
// arrows, lit in its Selected frame.
class ComposerButton : public platform::PictureButton
{
    Q_OBJECT

public:
    enum class Symbol { Record, OctaveUp, OctaveDown };

    ComposerButton(Symbol symbol, QSizeF size, QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Symbol m_symbol;
};

// A button that opens a pick list and shows the choice in its text child
// `texte`.
class ListButton : public platform::PictureButton
{
    Q_OBJECT

public:
    ListButton(QSizeF size, QGraphicsItem* parent = nullptr);

    platform::TextField* texte;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// The composer screen: the one-octave keyboard TNOTE_3..TNOTE_14 and every
// control.
class GeneSmall : public platform::View
{
    Q_OBJECT

public:
    static constexpr int kFirstKey = 3;
    static constexpr int kKeys = 12;

    explicit GeneSmall(QGraphicsItem* parent = nullptr);

    // Captions in the UI language, written at entry.
    platform::TextField* txtvolume;
    platform::TextField* txtoctave;
    platform::TextField* txtMIDIinstrument;
    platform::TextField* txtrecord;
    platform::TextField* txtfrequence;
    platform::TextField* txtoctaveinf;
    platform::TextField* txtoctavesup;
    platform::TextField* txtoptions;
    platform::TextField* txtaccord;
    platform::TextField* txtreffreq;
    platform::TextField* txtplaystop;

    platform::TextField* octaveG;
    platform::TextField* octaveGplus;
    platform::TextField* octaveGmoins;
    Keyboard* keyboard;

    platform::SymbolButton* synthePlay;
    platform::SymbolButton* syntheStop;
    ComposerButton* syntheRecord;
    ComposerButton* octaSup;
    ComposerButton* octaInf;
    ListButton* b_intrumentCategoryC;
    ListButton* b_intrumentC;

    platform::TextInput* freqgen;
    platform::Stepper* basisFreqG;
    platform::Slider* volumeG;
    platform::CheckBox* accordG;
    platform::PushButton* fullscreenG;

    // TNOTE_m, m from 3 to 14.
    KeyPicture* TNOTE(int m) const { return keyboard->key(m); }
};

// The full-screen view over the composer screen and below the module bar:
// the two-octave keyboard T5..T29 (key numbers 3 to 27) with its own Play,
// Stop, Record and octave buttons.
class GeneBig : public platform::View
{
    Q_OBJECT

public:
    static constexpr int kFirstKey = 3;
    static constexpr int kKeys = 25;
    // The key named Tk has key number k - 2.
    static constexpr int kNameOffset = 2;

    explicit GeneBig(QGraphicsItem* parent = nullptr);

    platform::Backdrop* backdrop;
    platform::TextField* txtplaystop;
    platform::TextField* txtrecord;
    platform::TextField* octaveG1;
    platform::TextField* octaveG2;
    platform::TextField* octaveGplus;
    platform::TextField* octaveGmoins;
    Keyboard* keyboard;

    platform::SymbolButton* synthePlay;
    platform::SymbolButton* syntheStop;
    ComposerButton* syntheRecord;
    ComposerButton* octaSup;
    ComposerButton* octaInf;
    platform::PushButton* quitfullscreen;

    // The key named Tk, k from 5 to 29.
    KeyPicture* T(int k) const { return keyboard->key(k - kNameOffset); }
};

} // namespace composer
