/*
 * Ties the tuner screen's settings to the controller's stored values. On entry setUpTunerSettings
 * brings those values into range, attaches the handlers and shows the values on the controls;
 * unwireTunerSettings detaches the same handlers on leaving. Reference, instrument, naming and
 * sign changes rebuild the notes, a refresh step resets both timers, and the accuracy slider
 * resizes the analysis. applyLevelDelay reads timerDelay and resolution, so both must be current
 * before it runs.
 */
#include "app/Quavorel.h"
#include "harmonica/HarmonicaViews.h"

#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"
#include "tuner/Estimation.h"
#include "tuner/TunerViews.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>

using platform::attach;
using platform::detach;
using platform::PictureButton;

namespace {

// The stepper and the clamp on entry share these bounds. A step of a half is exact in binary, so
// repeated steps gather no rounding error: 430 to 445 is 30 steps.
constexpr double kMinReference = 430;
constexpr double kMaxReference = 445;
constexpr double kReferenceStep = 0.5;
constexpr int kMaxRefresh = 5000;
constexpr int kRefreshStep = 500;
constexpr int kMinAnalysisDelay = 50;
constexpr double kMsPerSecond = 1000.0;
constexpr int kNamingVisibleRows = 3;
constexpr int kListRowHeight = 33;

// The naming list's rows, values "0" to "3".
constexpr std::array<QStringView, 4> kNamingSystems = {u"french", u"english", u"german", u"russian"};
constexpr int kEnglishRow = 1;

// A name's position in kNamingSystems is also its row in the list. The match is exact, case
// included: "german" gives 2, while "German" is not found and gives row 1.
int namingRow(const QString& international)
{
    const auto it = std::find(kNamingSystems.begin(), kNamingSystems.end(), QStringView(international));
    return it == kNamingSystems.end() ? kEnglishRow : static_cast<int>(it - kNamingSystems.begin());
}

// The reverse of namingRow, fed with a row's value. The range test comes before the table is
// indexed: "3" gives russian, while "4" and "x" both give english.
QString namingSystem(const QString& value)
{
    bool ok = false;
    const int row = value.toInt(&ok);
    if (!ok || row < 0 || row >= static_cast<int>(kNamingSystems.size()))
        return kNamingSystems[kEnglishRow].toString();
    return kNamingSystems[static_cast<std::size_t>(row)].toString();
}

QString signText(bool modeDiese)
{
    return modeDiese ? QStringLiteral("\u266F") : QStringLiteral("\u266D");
}

QString gainText(bool autoMic)
{
    return autoMic ? QStringLiteral("Auto. Gain") : QStringLiteral("User def. Gain");
}

// The reference on the stepper and, with its unit, on the full-screen view.
void showReference(const Quavorel& q)
{
    q.tunerSmall->basisFreq->txt->setText(numberToText(q.referenceNote));
    q.tunerBig->txtbasisFreq->setText(numberToText(q.referenceNote) + QLatin1Char(' ') + q.unit);
}

// The settings' form controls, whose key presses go to the window's handler.
std::array<platform::Control*, 5> keyedControls(const tuner::TunerSmall& s)
{
    return {s.autoMicLevel, s.echoSuppr, s.dieseBemol, s.instrument, s.inter};
}

} // namespace

// --- Entering and leaving

void Quavorel::setUpTunerSettings()
{
    // A hand-edited file may hold anything; the controls never produce
    // these values, so holding them here changes nothing a user set.
    if (!std::isfinite(referenceNote))
        referenceNote = La440;
    // The finite test has to come first: a NaN fails both of clamp's comparisons and would pass
    // through unchanged. A stored 500 becomes 445, a stored 300 becomes 430.
    referenceNote = std::clamp(referenceNote, kMinReference, kMaxReference);
    refreshRateS = std::clamp(refreshRateS, 0, kMaxRefresh);
    instrumentS = std::clamp(instrumentS, 0, kInstrumentCount - 1);
    accuracyFFT = analysisBits(accuracyFFT);

    tuner::TunerSmall* s = tunerSmall;
    attach(s->autoMicLevel, &platform::CheckBox::changed, this, &Quavorel::autoMicLevel_change);
    s->autoMicLevel->setSelected(autoMic);
    s->sliderMicGain->setVisible(!autoMic);
    s->gainAutoText->setText(gainText(autoMic));

    attach(s->echoSuppr, &platform::CheckBox::changed, this, &Quavorel::echoSuppr_change);
    // The box stands for suppression and echo for the opposite, so the value is inverted here and
    // again in echoSuppr_change.
    s->echoSuppr->setSelected(!echo);

    attach(s->dieseBemol, &platform::CheckBox::changed, this, &Quavorel::dieseBemol_change);
    s->dieseBemol->setSelected(modeDiese);
    s->dieseBemolText->setText(signText(modeDiese));

    attach(s->sliderMicGain, &platform::Slider::pressed, this, &Quavorel::sliderMicGain_drag);
    attach(s->sliderMicGain, &platform::Slider::released, this, &Quavorel::sliderMicGain_change);
    attach(s->accuracy, &platform::Slider::pressed, this, &Quavorel::accuracy_drag);
    attach(s->accuracy, &platform::Slider::released, this, &Quavorel::accuracy_change);
    const double w = s->accuracy->lineWidth();
    s->accuracy->setBallX((accuracyFFT - kMinAnalysisBits) / (kMaxAnalysisBits - kMinAnalysisBits) * w - w / 2);

    attach(s->basisFreq->bmoins, &PictureButton::released, this, &Quavorel::basisFreq_dec);
    attach(s->basisFreq->bplus, &PictureButton::released, this, &Quavorel::basisFreq_inc);
    showReference(*this);

    attach(s->refreshRate->bmoins, &PictureButton::released, this, &Quavorel::refreshRate_dec);
    attach(s->refreshRate->bplus, &PictureButton::released, this, &Quavorel::refreshRate_inc);
    s->refreshRate->txt->setText(numberToText(refreshRateS / kMsPerSecond));

    for (platform::DropDownBox* list : {s->instrument, s->inter}) {
        list->setFieldFormat(textFormatBLANC);
        list->setRowFormat(cbFmt);
        list->setRowHeight(kListRowHeight);
    }
    s->instrument->setVisibleRows(kInstrumentCount);
    s->inter->setVisibleRows(kNamingVisibleRows);
    attach(s->instrument, &platform::DropDownBox::changed, this, &Quavorel::instrument_change);
    s->instrument->setSelectedIndex(instrumentS);
    attach(s->inter, &platform::DropDownBox::changed, this, &Quavorel::inter_change);
    s->inter->setSelectedIndex(namingRow(international));

    for (platform::Control* control : keyedControls(*s))
        attach(control, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    for (platform::Stepper* stepper : {s->basisFreq, s->refreshRate})
        attach(stepper, &platform::Stepper::keyDown, this, &Quavorel::_onKeyDown);
}

// Undoes setUpTunerSettings attach by attach, so a handler added there needs its detach here.
void Quavorel::unwireTunerSettings()
{
    tuner::TunerSmall* s = tunerSmall;
    // A drag the user had not finished ends with the screen, unheard.
    const bool accuracyDragged =
        disconnect(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::accuracy_change);
    // disconnect returns true only when it removed a connection. accuracy_drag connects the
    // stage's release for the length of a drag, so true means that a ball was still held and
    // stopDrag has to let it go.
    const bool gainDragged =
        disconnect(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::sliderMicGain_change);
    if (accuracyDragged || gainDragged)
        m_stage.stopDrag();

    detach(s->autoMicLevel, &platform::CheckBox::changed, this, &Quavorel::autoMicLevel_change);
    detach(s->echoSuppr, &platform::CheckBox::changed, this, &Quavorel::echoSuppr_change);
    detach(s->dieseBemol, &platform::CheckBox::changed, this, &Quavorel::dieseBemol_change);
    detach(s->sliderMicGain, &platform::Slider::pressed, this, &Quavorel::sliderMicGain_drag);
    detach(s->sliderMicGain, &platform::Slider::released, this, &Quavorel::sliderMicGain_change);
    detach(s->accuracy, &platform::Slider::pressed, this, &Quavorel::accuracy_drag);
    detach(s->accuracy, &platform::Slider::released, this, &Quavorel::accuracy_change);
    detach(s->basisFreq->bmoins, &PictureButton::released, this, &Quavorel::basisFreq_dec);
    detach(s->basisFreq->bplus, &PictureButton::released, this, &Quavorel::basisFreq_inc);
    detach(s->refreshRate->bmoins, &PictureButton::released, this, &Quavorel::refreshRate_dec);
    detach(s->refreshRate->bplus, &PictureButton::released, this, &Quavorel::refreshRate_inc);
    detach(s->instrument, &platform::DropDownBox::changed, this, &Quavorel::instrument_change);
    detach(s->inter, &platform::DropDownBox::changed, this, &Quavorel::inter_change);
    for (platform::Control* control : keyedControls(*s))
        detach(control, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    for (platform::Stepper* stepper : {s->basisFreq, s->refreshRate})
        detach(stepper, &platform::Stepper::keyDown, this, &Quavorel::_onKeyDown);
}

// --- Timer rules and the analysis size

void Quavorel::applyTimerRules()
{
    // A refresh of 0 is allowed and ends at the floor of 50 ms; 500 stays 500. timerDelay is set
    // before applyLevelDelay, which uses it as its upper limit.
    timerDelay = std::max(kMinAnalysisDelay, refreshRateS);
    timer.setDelay(static_cast<int>(std::lround(timerDelay)));
    applyLevelDelay();
}

void Quavorel::applyLevelDelay()
{
    // The level timer takes the shorter of the analysis delay and the time that resolution samples
    // last. The cast to double keeps fractions of a second, which integer division would cut to 0
    // for a block shorter than one second.
    timerMicDelay = std::min(timerDelay, resolution / static_cast<double>(platform::kSampleRate) * kMsPerSecond);
    timerMic.setDelay(static_cast<int>(std::lround(timerMicDelay)));
}

// Takes the size as a power of two: 10 bits give 1024. facteur is fetched again after
// setResolution so that the copy kept here matches the new size. The level delay is not touched,
// so callers follow with applyLevelDelay.
void Quavorel::setAnalysisSize(int bits)
{
    resolution = 1 << bits;
    analysis.setResolution(resolution);
    facteur = analysis.facteur();
}

void Quavorel::applyStoredAnalysisSize()
{
    const int bits = analysisBits(accuracyFFT);
    if ((1 << bits) != resolution) {
        setAnalysisSize(bits);
        applyLevelDelay();
    }
}

// --- Handlers

void Quavorel::basisFreq_inc()
{
    // 440 goes to 440.5, and min stops a stored 444.8 at 445. At the limit the value and its
    // display stay, yet the notes are still rebuilt.
    if (referenceNote < kMaxReference) {
        referenceNote = std::min(kMaxReference, referenceNote + kReferenceStep);
        showReference(*this);
    }
    reCreateNotes();
}

void Quavorel::basisFreq_dec()
{
    if (referenceNote > kMinReference) {
        referenceNote = std::max(kMinReference, referenceNote - kReferenceStep);
        showReference(*this);
    }
    reCreateNotes();
}

void Quavorel::instrument_change()
{
    instrumentS = tunerSmall->instrument->selectedIndex();
    reCreateNotes();
}

void Quavorel::inter_change()
{
    // The piano keys keep their labels until the tuner is entered again.
    international = namingSystem(tunerSmall->inter->selectedValue());
    reCreateNotes();
}

// Shared with the harmonica screen.
void Quavorel::dieseBemol_change()
{
    // Both screens have a sign box, and currentModule decides which one is read. On another module
    // modeDiese keeps its value, and just the captions and notes are refreshed.
    const bool onHarmonica = currentModule == moduleId::kHarmonica;
    if (currentModule == moduleId::kTuner)
        modeDiese = tunerSmall->dieseBemol->selected();
    else if (onHarmonica)
        modeDiese = harmoSmall->dieseBemol->selected();
    // A tuner screen not built yet takes the sign on its first entry.
    if (tunerSmall)
        tunerSmall->dieseBemolText->setText(signText(modeDiese));
    harmoSmall->dieseBemolText->setText(signText(modeDiese));
    if (!onHarmonica) {
        reCreateNotes();
        return;
    }
    createNotes(referenceNote);
    if (is_Playing) {
        harmoScaleStop();
        harmoSmall->grooveStop->gotoFrame(platform::Frame::Unselected);
    }
    update_harmo_layout();
}

void Quavorel::echoSuppr_change()
{
    // Reaches the microphone at the next Start.
    echo = !tunerSmall->echoSuppr->selected();
}

void Quavorel::autoMicLevel_change()
{
    autoMic = tunerSmall->autoMicLevel->selected();
    tunerSmall->sliderMicGain->setVisible(!autoMic);
    tunerSmall->gainAutoText->setText(gainText(autoMic));
}

void Quavorel::refreshRate_inc()
{
    if (refreshRateS < kMaxRefresh)
        refreshRateS = std::min(kMaxRefresh, refreshRateS + kRefreshStep);
    refreshRate_change();
}

void Quavorel::refreshRate_dec()
{
    // Steps down only when a full step is left, so the value can't pass below 0: 500 goes to 0,
    // while a stored 300 stays 300.
    if (refreshRateS >= kRefreshStep)
        refreshRateS -= kRefreshStep;
    refreshRate_change();
}

void Quavorel::refreshRate_change()
{
    tunerSmall->refreshRate->txt->setText(numberToText(refreshRateS / kMsPerSecond));
    applyTimerRules();
}

void Quavorel::accuracy_drag()
{
    // The ball can be let go outside the slider, so the stage's release is attached too for the
    // length of the drag; accuracy_change takes it off again.
    platform::Slider* slider = tunerSmall->accuracy;
    m_stage.startDrag(slider->ball, slider->dragBounds());
    attach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::accuracy_change);
}

void Quavorel::accuracy_change()
{
    // Serves the slider's release and the stage's. If both arrive, the second run finds the ball
    // already on its stop and gets the same size.
    m_stage.stopDrag();
    detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::accuracy_change);
    platform::Slider* slider = tunerSmall->accuracy;
    const double w = slider->lineWidth();
    // ballX counts from the middle of the line, so -w/2 to w/2 becomes 0 to 1. Adding 0.5 before
    // floor picks the nearest stop: with a span of 4, p = 0.6 would give 2.4, then 2.9, then 2.
    // The ball is then moved onto that stop.
    const double p = (w / 2 + slider->ballX()) / w;
    const int span = kMaxAnalysisBits - kMinAnalysisBits;
    const int bits = kMinAnalysisBits + static_cast<int>(std::floor(span * p + 0.5));
    accuracyFFT = bits;
    slider->setBallX(static_cast<double>(bits - kMinAnalysisBits) / span * w - w / 2);
    // Released where it was, it rebuilds all the same.
    setAnalysisSize(bits);
    applyLevelDelay();
}
