#include "app/Captions.h"
#include "app/PreferencesFile.h"
#include "app/Quavorel.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "metronome/Pendulum.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "platform/stage/SymbolButton.h"
#include "platform/stage/TextField.h"

#include <array>
#include <cmath>

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

// The metronome's screen: tempo entry, the pendulum model and its swing,
// the bar table and the option boxes. The sound is in MetronomeSound.cpp.

namespace {

// Phones do not swing the pendulum, so one frame a second is enough.
constexpr int kPhoneRate = 1;
constexpr int kTimbreRows = 4;
constexpr int kTimbreRowHeight = 30;
constexpr double kMsPerSecond = 1000;

struct Bar
{
    const char16_t* caption;
    const char16_t* beats;
    const char16_t* texte;
};

// The compound bars of 6, 9 and 12 count 2, 3 and 4 beats.
constexpr std::array<Bar, 24> kBars = {{
    {u"2:1", u"2", u"2:1"},     {u"2:2 (¢)", u"2", u"2:2"}, {u"2:4", u"2", u"2:4"},
    {u"2:8", u"2", u"2:8"},     {u"3:1", u"3", u"3:1"},     {u"3:2", u"3", u"3:2"},
    {u"3:4", u"3", u"3:4"},     {u"3:8", u"3", u"3:8"},     {u"4:1", u"4", u"4:1"},
    {u"4:2", u"4", u"4:2"},     {u"4:3", u"4", u"4:3"},     {u"4:4 (C)", u"4", u"4:4 (C)"},
    {u"6:2", u"2", u"6:2"},     {u"6:4", u"2", u"6:4"},     {u"6:8", u"2", u"6:8"},
    {u"6:16", u"2", u"6:16"},   {u"9:2", u"3", u"9:2"},     {u"9:4", u"3", u"9:4"},
    {u"9:8", u"3", u"9:8"},     {u"9:16", u"3", u"9:16"},   {u"12:2", u"4", u"12:2"},
    {u"12:4", u"4", u"12:4"},   {u"12:8", u"4", u"12:8"},   {u"12:16", u"4", u"12:16"},
}};
constexpr int kDefaultBarRow = 11;

// Where the weight may slide: x stays 0 in the arm's frame, and the
// weight's bottom from 37 px above the pivot up to the arm's top less the
// weight's own height.
QRectF weightBounds(const metronome::MetroSmall& view)
{
    const qreal highest = -(metronome::kArmLength - view.curseur->pictureSize().height());
    return {0, highest, 0, metronome::kLowestWeight - highest};
}

// Attaches (on) or detaches (off) one handler.
template <typename Sender, typename Signal, typename Slot>
void link(bool on, const Sender* sender, Signal signal, const Quavorel* q, Slot slot)
{
    if (on)
        attach(sender, signal, q, slot);
    else
        detach(sender, signal, q, slot);
}

// The screen's handlers, wired at entry and unwired at exit: the weight,
// the body and the arm, Play and Stop with their hover frames, and the
// accent and mute boxes.
void wireScreen(Quavorel* q, bool on)
{
    metronome::MetroSmall* v = q->metroSmall;
    link(on, v->curseur, &PictureButton::pressed, q, &Quavorel::dragstart);
    link(on, v->curseur, &PictureButton::released, q, &Quavorel::dragstop);
    link(on, v->tronome, &PictureButton::pressed, q, &Quavorel::penduleStopEvent);
    link(on, v->aiguille, &PictureButton::pressed, q, &Quavorel::penduleStopEvent);
    link(on, v->metroPlay, &PictureButton::released, q, &Quavorel::metroPlay_onClick);
    link(on, v->metroPlay, &PictureButton::over, q, &Quavorel::metroPlay_OVER);
    link(on, v->metroPlay, &PictureButton::out, q, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    link(on, v->metroPlay, &PictureButton::releasedOutside, q, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    link(on, v->metroStop, &PictureButton::released, q, &Quavorel::penduleStopEvent);
    link(on, v->metroStop, &PictureButton::over, q, &Quavorel::metroStop_OVER);
    link(on, v->metroStop, &PictureButton::out, q, &Quavorel::metroStop_RELEASE_OUTSIDE);
    link(on, v->metroStop, &PictureButton::releasedOutside, q, &Quavorel::metroStop_RELEASE_OUTSIDE);
    link(on, v->beatAccentG, &platform::CheckBox::changed, q, &Quavorel::beatAccentG_change);
    link(on, v->beatAccentG, &platform::Control::keyDown, q, &Quavorel::_onKeyDown);
    // Phones have no mute box, no swing and no lamp.
    const bool desktop = on && q->ordinateur;
    link(desktop, v->muteG, &platform::CheckBox::changed, q, &Quavorel::muteG_change);
    link(desktop, v->muteG, &platform::Control::keyDown, q, &Quavorel::_onKeyDown);
    link(desktop, &q->timerPendule, &platform::IntervalTimer::tick, q, &Quavorel::timerPenduleHandler);
    link(desktop, &q->runtime(), &platform::Runtime::render, q, &Quavorel::metronomeRender);
}

// During a drag the weight follows every pointer move, and any release
// ends it.
void followPointer(Quavorel* q, bool on)
{
    link(on, &q->stage(), &platform::Stage::pointerMoved, q, &Quavorel::penduleSlide);
    link(on, &q->stage(), &platform::Stage::pointerReleased, q, &Quavorel::dragstop);
}

} // namespace

void Quavorel::buildMetronomeViews()
{
    metroSmall = new metronome::MetroSmall;
    m_stage.place(metroSmall, metronome::kScreenX, metronome::kScreenY);
    metroSmall->hide();
    b_mesureC = metroSmall->b_mesureC;
    LED2 = metroSmall->LED2;
    LED3 = metroSmall->LED3;
    metronomeOutput = [] { return platform::createSampleOutput(); };
}

void Quavorel::init_metronom()
{
    note(QStringLiteral("init_metronom"));
    metroSmall->show();

    if (!areConstantListCreated) {
        mesureC_constantes.clear();
        for (const Bar& bar : kBars)
            mesureC_constantes.append({QStringLiteral("<font size=\"16\">") + QString::fromUtf16(bar.caption) +
                                           QStringLiteral("</font>"),
                                       QString::fromUtf16(bar.beats), QString::fromUtf16(bar.texte)});
        areConstantListCreated = true;
    }
    // A hand-edited file may hold anything; nothing below may divide by it.
    beatNb = metronome::storedTempo(beatNb);
    mesure = metronome::storedBar(mesure);
    const int barRow = mesureIndex >= 0 && mesureIndex < mesureC_constantes.size() ? mesureIndex : kDefaultBarRow;

    metroSmall->txtaccent->setText(inLanguage(language, u"    : first beat accentuation",
                                              u"    : accentuation premier temps", u"    : erster Schlag betont"));
    metroSmall->txtmuet->setText(inLanguage(language, u": mute", u": muet", u": stumm"));
    metroSmall->texte->setText(inLanguage(language, u"Bar: ", u"Mesure: ", u"Taktart: ") +
                               mesureC_constantes.at(barRow).texte);
    init_module();

    _metro.setOrdinateur(ordinateur);
    if (ordinateur) {
        runtime().setFrameRate(HighRate);
        LED2->hide();
        LED3->hide();
    } else {
        runtime().setFrameRate(kPhoneRate);
    }

    metronome::MetroSmall* v = metroSmall;
    wireScreen(this, true);
    v->metroStop->show();
    attach(v->b_mesureC, &PictureButton::released, this, &Quavorel::b_list_mesureC_UP);

    v->beat->setText(numberToText(beatNb));
    calcul(beatNb, QStringLiteral("texte"));

    v->beatAccentG->setSelected(beatAccent == 1);

    if (ordinateur) {
        v->muteG->setSelected(mute);
        v->muteG->show();
        v->txtmuet->show();
    } else {
        v->muteG->hide();
        v->txtmuet->hide();
        mute = false;
    }

    attach(v->timbreG, &platform::DropDownBox::changed, this, &Quavorel::timbreG_change);
    attach(v->timbreG, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    v->timbreG->setVisibleRows(kTimbreRows);
    v->timbreG->setRowHeight(kTimbreRowHeight);
    v->timbreG->setFieldFormat(textFormatBLANC);
    v->timbreG->setRowFormat(cbFmt);
    v->timbreG->setSelectedIndex(timbreIndex);

    metroStarted = false;

    // Phones have no beat lamp.
    v->display->LED->setVisible(ordinateur);
    if (ordinateur)
        _metro.afficheLED();
    v->display->setVisible(timbre == QLatin1String("digital"));
}

void Quavorel::stop_metronom()
{
    note(QStringLiteral("stop_metronom"));
    silenceMetronome();
    _metro.stopBeat();
    metroSmall->display->hide();
    // A drag cut short by leaving ends here, without starting anything.
    stage().stopDrag();
    followPointer(this, false);

    wireScreen(this, false);

    metroSmall->hide();
    LED2->hide();
    LED3->hide();
    detach(_driver, &platform::SynthEngine::beatReached, this, &Quavorel::_onBeat);
    // A bar chosen over another screen would start a sound nothing there
    // can stop.
    goCloseMesureC();
    if (quit)
        quitter();
}

void Quavorel::calcul(double value, const QString& mode)
{
    if (mode == QLatin1String("curseur")) {
        const metronome::Swing swing = metronome::swingOfHeight(value);
        if (!std::isfinite(swing.periode))
            return;
        beatNb = metronome::shownTempo(swing);
        pulsation = swing.pulsation;
        periode = swing.periode;
        metroSmall->beat->setText(numberToText(beatNb));
    } else if (mode == QLatin1String("texte")) {
        const metronome::Swing swing = metronome::swingOfTempo(metronome::storedTempo(value));
        pulsation = swing.pulsation;
        periode = swing.periode;
        const double y = metronome::weightPosition(pulsation);
        if (std::isfinite(y))
            metroSmall->curseur->setPos(0, y);
    }
}

QString Quavorel::tempo(double b) const
{
    return metronome::tempoName(b);
}

void Quavorel::metroPlay_onClick()
{
    metroSmall->metroPlay->gotoFrame(Frame::Selected);
    const std::optional<double> typed = metronome::readTempoText(metroSmall->beat->text());
    if (!typed) {
        metroSmall->beat->setText(QString());
    } else {
        const double value = metronome::clampTempo(*typed);
        if (value != *typed) {
            const QString shown = numberToText(value);
            metroSmall->beat->setText(shown);
            harmoSmall->beat->setText(shown);
        }
        beatNb = value;
        calcul(beatNb, QStringLiteral("texte"));
        if (!metroStarted) {
            penduleStart();
        } else {
            penduleStop();
            penduleStart();
        }
    }
    metroSmall->metroPlay->gotoFrame(Frame::Unselected);
}

void Quavorel::penduleStopEvent()
{
    penduleStop();
    metroSmall->metroStop->gotoFrame(Frame::Unselected);
}

void Quavorel::metroPlay_OVER()
{
    metroSmall->metroPlay->gotoFrame(Frame::Selected);
}

void Quavorel::metroStop_OVER()
{
    metroSmall->metroStop->gotoFrame(Frame::Selected);
}

void Quavorel::metroPlay_RELEASE_OUTSIDE()
{
    metroSmall->metroPlay->gotoFrame(Frame::Unselected);
}

void Quavorel::metroStop_RELEASE_OUTSIDE()
{
    metroSmall->metroStop->gotoFrame(Frame::Unselected);
}

void Quavorel::dragstart()
{
    // The press on the weight is a press on the arm too; the arm comes
    // upright first, so the weight does not jump when the drag begins.
    penduleStopEvent();
    timerPendule.stop();
    _metro.stopBeat();
    metroStarted = false;
    metroSmall->display->hide();
    stage().startDrag(metroSmall->curseur, weightBounds(*metroSmall));
    followPointer(this, true);
}

void Quavorel::penduleSlide()
{
    calcul(std::abs(metroSmall->curseur->y()), QStringLiteral("curseur"));
    metroSmall->tempoText->setText(tempo(beatNb));
}

// A release over the weight and the release that ends the drag are one
// release: whichever hears it first ends the drag, the other no longer
// listens.
void Quavorel::dragstop()
{
    stage().stopDrag();
    followPointer(this, false);
    metroSmall->aiguille->setRotation(0);
    penduleStart();
}

void Quavorel::timerPenduleHandler()
{
    // With the click generator the arm keeps time with the clicks as they
    // are heard, not with what is written ahead into the output.
    const double t = _metro.isPlaying() && beatChannel
                         ? static_cast<double>(beatChannel->framesPlayed()) * kMsPerSecond / platform::kSampleRate
                         : static_cast<double>(platform::clockMs()) - _startTime;
    metroSmall->aiguille->setRotation(ampli * std::sin(pulsation * t / kMsPerSecond));
}

void Quavorel::timbreG_change()
{
    penduleStop();
    timbre = metroSmall->timbreG->selectedValue();
    timbreIndex = metroSmall->timbreG->selectedIndex();
    penduleStart();
}

void Quavorel::beatAccentG_change()
{
    penduleStop();
    const bool ticked = metroSmall->beatAccentG->selected();
    beatAccent = ticked ? 1 : 0;
    metroSmall->b_mesureC->setVisible(ticked);
    write_config();
    penduleStart();
}

void Quavorel::muteG_change()
{
    penduleStop();
    mute = metroSmall->muteG->selected();
    _metro.setForce(mute ? 0 : force);
    penduleStart();
}
