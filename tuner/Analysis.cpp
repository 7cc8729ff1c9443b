#include "app/Quavorel.h"

#include "platform/mic/MicrophoneInput.h"
#include "platform/stage/DrawingLayer.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Palette.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "tuner/Estimation.h"
#include "tuner/Level.h"
#include "tuner/TunerViews.h"

#include <QColor>
#include <QRect>

#include <cmath>

using platform::attach;
using platform::detach;

namespace {

const QColor kSpectrumColour = platform::kAccentColour;
const QColor kMarkerColour(0xFF, 0x00, 0x00);
const QColor kLevelColour{QRgb(tuner::kLevelBarColour)};
constexpr int kBarPen = 2;
constexpr int kMarkerPen = 1;
// The spectrum shows 0 to about 2100 Hz: M = round(4200·N/2/44100) values.
constexpr double kSpectrumSpanHz = 2100.0;

// The four markers under the recognised note: its octave below, itself and
// its second and third harmonics, each with its own height.
struct Marker
{
    double multiple;
    int height;
};
constexpr Marker kMarkers[] = {{0.5, 20}, {1.0, 50}, {2.0, 30}, {3.0, 10}};

constexpr int kLowestRow = 0;
constexpr int kPitchClassOfRow0 = 9;  // A0 lights the A key

// Rounding of the displays: halves go up.
int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// A rectangle outlined with a pen of `pen` pixels, as the layer's pixels
// show it without antialiasing: the outline reaches pen/2 outside the edge.
// Thin rectangles (the spectrum's bars and markers) come out solid.
void outlineRect(platform::DrawingLayer& layer, int x, int y, int w, double h, int pen, const QColor& colour)
{
    const QRect outer(x - pen / 2, y - pen / 2, w + pen, roundHalfUp(h) + pen);
    const QRect inner = outer.adjusted(pen, pen, -pen, -pen);
    if (inner.isEmpty()) {
        layer.fillRect(outer, colour);
        return;
    }
    layer.fillRect(QRect(outer.left(), outer.top(), outer.width(), pen), colour);
    layer.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), pen), colour);
    layer.fillRect(QRect(outer.left(), inner.top(), pen, inner.height()), colour);
    layer.fillRect(QRect(inner.right() + 1, inner.top(), pen, inner.height()), colour);
}

} // namespace

// --- Capture and level

void Quavorel::initMic()
{
    delete mic;
    mic = defaultMicrophone ? defaultMicrophone().release() : nullptr;
    if (!mic)
        return;
    mic->setParent(this);
    mic->setLoopBack(false);
    mic->setUseEchoSuppression(!echo);
    mic->setSilenceLevel(tuner::kSilenceLevel, tuner::DELAY_LENGTH);
    mic->setRate(platform::MicrophoneInput::kRateKHz);
    mic->setGain(tuner::level_ini);
    connect(mic, &platform::MicrophoneInput::samplesArrived, this, &Quavorel::micSampleDataHandler,
            Qt::UniqueConnection);
}

void Quavorel::unsubscribeMic()
{
    if (mic)
        disconnect(mic, &platform::MicrophoneInput::samplesArrived, this, &Quavorel::micSampleDataHandler);
}

void Quavorel::micSampleDataHandler(const QList<float>& block)
{
    _buffer.insert(_buffer.end(), block.begin(), block.end());
}

int Quavorel::getActivityLevel() const
{
    return mic ? mic->inputLevel() : 0;
}

void Quavorel::setGain(int gain)
{
    if (mic)
        mic->setGain(gain);
}

void Quavorel::adjustMic(int currentGain, int level)
{
    setGain(tuner::autoGain(currentGain, level));
}

void Quavorel::timerMicHandler()
{
    if (!mic)
        return;
    const int g = getActivityLevel();
    myBar2->clear();
    if (!tunerFullScreen) {
        const QRect bar = tuner::levelBarRect(g);
        if (!bar.isEmpty())
            myBar2->fillRect(bar, kLevelColour);
    }
    if (tunerSmall->autoMicLevel->selected())
        adjustMic(mic->gain(), g);
}

void Quavorel::sliderMicGain_drag()
{
    platform::Slider* slider = tunerSmall->sliderMicGain;
    m_stage.startDrag(slider->ball, slider->dragBounds());
    attach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::sliderMicGain_change);
}

void Quavorel::sliderMicGain_change()
{
    m_stage.stopDrag();
    detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::sliderMicGain_change);
    const platform::Slider* slider = tunerSmall->sliderMicGain;
    // Not stored, and the ball stays: the next Start sets level_ini again.
    setGain(tuner::sliderGain(slider->ballX(), slider->lineWidth()));
}

// --- Analysis

void Quavorel::timerHandler()
{
    deactiveTouche();
    const TickResult tick = analysis.analyse(_buffer, notes);
    if (!tick.analysed)
        return;
    maFreq = tick.maFreq;
    update_display(tick.row);
    if (tick.row >= 0 && !tunerFullScreen)
        trace_spectre();
    else
        myBar3->clear();
    // Whatever came beyond one block is dropped with the rest.
    _buffer.clear();
}

double Quavorel::detection_FFT()
{
    maFreq = analysis.detection_FFT();
    return maFreq;
}

int Quavorel::recognize(double f) const
{
    return recognizeNote(notes, f);
}

// --- Displays

void Quavorel::clearTunerReadouts()
{
    for (platform::TextField* readout : {tunerSmall->mps, tunerSmall->temps, tunerBig->temps, tunerBig->temps2,
                                         tunerSmall->octaveText, tunerSmall->freqRe, tunerBig->noteprec,
                                         tunerBig->notesuiv})
        readout->setText(QString());
}

QString Quavorel::tunerNoteText(int row) const
{
    return shownName(notes[static_cast<std::size_t>(row)], international);
}

void Quavorel::deactiveTouche()
{
    for (int key = 0; key < tuner::PianoOctave::kKeys; ++key)
        tunerSmall->pianoC->key(key)->gotoFrame(tuner::PianoKey::kUnlit);
}

void Quavorel::activeTouche(int row)
{
    // The key of the row's pitch class, whatever the naming: a non-negative
    // modulus, so A0 (row 0) lights A.
    const int key = (row + kPitchClassOfRow0) % tuner::PianoOctave::kKeys;
    tunerSmall->pianoC->key(key)->gotoFrame(tuner::PianoKey::kLit);
}

void Quavorel::update_display(int row)
{
    const int lastRow = static_cast<int>(notes.size()) - 1;
    if (row < kLowestRow || row > lastRow) {
        clearTunerReadouts();
        return;
    }
    const NoteEntry& entry = notes[static_cast<std::size_t>(row)];
    activeTouche(row);
    H0 = entry.frequency;
    tunerSmall->mps->setText(numberToText(maFreq) + QLatin1Char(' ') + unit);
    const QString name = tunerNoteText(row);
    tunerSmall->temps->setText(name);
    tunerBig->temps->setText(name);
    tunerBig->temps2->setText(name);
    tunerSmall->octaveText->setText(QString::number(entry.octave));
    tunerSmall->freqRe->setText(numberToText(roundToTenth(entry.frequency)) + QLatin1Char(' ') + unit);
    if (!tunerFullScreen)
        return;
    if (row > kLowestRow)
        tunerBig->noteprec->setText(tunerNoteText(row - 1));
    if (row < lastRow)
        tunerBig->notesuiv->setText(tunerNoteText(row + 1));

    // The needle: 200 pixels is half-way to the neighbour on that side, in
    // steps of 2; no neighbour on that side leaves it at 0.
    const double a = roundToTenth(entry.frequency);
    int x = 0;
    if (maFreq > a) {
        if (row < lastRow) {
            const double b = roundToTenth(notes[static_cast<std::size_t>(row + 1)].frequency);
            x = 2 * roundHalfUp(200 * (maFreq - a) / (b - a));
        }
    } else if (row > kLowestRow) {
        const double c = roundToTenth(notes[static_cast<std::size_t>(row - 1)].frequency);
        x = -2 * roundHalfUp(200 * (a - maFreq) / (a - c));
    }
    tunerBig->cursor->setNeedleX(x);
}

void Quavorel::trace_spectre()
{
    myBar3->clear();
    const std::span<const double> u = analysis.u();
    const double largest = analysis.largestIntensity();
    maxi = largest > 0 ? largest : 1;
    const int shown = roundHalfUp(kSpectrumSpanHz * resolution / platform::kSampleRate);
    const double pixelsPerValue = static_cast<double>(platform::Stage::kWidth) / shown;
    for (int i = 0; i < shown && i < static_cast<int>(u.size()); ++i) {
        outlineRect(*myBar3, roundHalfUp(i * pixelsPerValue), tuner::kSpectrumBaseline, 1,
                    u[static_cast<std::size_t>(i)] * tuner::kSpectrumHeight / maxi, kBarPen, kSpectrumColour);
    }
    for (const Marker& marker : kMarkers) {
        // One past the view's right edge is drawn off it, clipped.
        const double value = marker.multiple * H0 / facteur;
        outlineRect(*myBar3, roundHalfUp(value * pixelsPerValue), tuner::kSpectrumBaseline, 1, marker.height,
                    kMarkerPen, kMarkerColour);
    }
}
