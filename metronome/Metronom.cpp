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

QString inLanguage(const QString& language, const char16_t* en, const char16_t* fr, const char16_t* de)
{
    if (language == QLatin1String("fr"))
        return QString::fromUtf16(fr);
    if (language == QLatin1String("de"))
        return QString::fromUtf16(de);
    return QString::fromUtf16(en);
}

// Where the weight may slide: x stays 0 in the arm's frame, and the
// weight's bottom from 37 px above the pivot up to the arm's top less the
// weight's own height.
QRectF weightBounds(const metronome::MetroSmall& view)
{
    const qreal highest = -(metronome::kArmLength - view.curseur->pictureSize().height());
    return {0, highest, 0, metronome::kLowestWeight - highest};
}

} // namespace

void Quavorel::buildMetronomeViews()
{
    metroSmall = new metronome::MetroSmall;
    m_stage.place(metroSmall, metronome::kScreenX, metronome::kScreenY);
    metroSmall->hide();
    b_mesureC = metroSmall->b_mesureC;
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
        attach(&timerPendule, &platform::IntervalTimer::tick, this, &Quavorel::timerPenduleHandler);
        attach(&runtime(), &platform::Runtime::render, this, &Quavorel::metronomeRender);
        metroSmall->LED2->hide();
        metroSmall->LED3->hide();
    } else {
        runtime().setFrameRate(kPhoneRate);
    }

    metronome::MetroSmall* v = metroSmall;
    attach(v->curseur, &PictureButton::pressed, this, &Quavorel::dragstart);
    attach(v->curseur, &PictureButton::released, this, &Quavorel::dragstop);
    attach(v->tronome, &PictureButton::pressed, this, &Quavorel::penduleStopEvent);
    attach(v->aiguille, &PictureButton::pressed, this, &Quavorel::penduleStopEvent);
    attach(v->metroPlay, &PictureButton::released, this, &Quavorel::metroPlay_onClick);
    attach(v->metroPlay, &PictureButton::over, this, &Quavorel::metroPlay_OVER);
    attach(v->metroPlay, &PictureButton::out, this, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    attach(v->metroPlay, &PictureButton::releasedOutside, this, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    attach(v->metroStop, &PictureButton::released, this, &Quavorel::penduleStopEvent);
    attach(v->metroStop, &PictureButton::over, this, &Quavorel::metroStop_OVER);
    attach(v->metroStop, &PictureButton::out, this, &Quavorel::metroStop_RELEASE_OUTSIDE);
    attach(v->metroStop, &PictureButton::releasedOutside, this, &Quavorel::metroStop_RELEASE_OUTSIDE);
    v->metroStop->show();
    attach(v->b_mesureC, &PictureButton::released, this, &Quavorel::b_list_mesureC_UP);

    v->beat->setText(numberToText(beatNb));
    calcul(beatNb, QStringLiteral("texte"));

    attach(v->beatAccentG, &platform::CheckBox::changed, this, &Quavorel::beatAccentG_change);
    attach(v->beatAccentG, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    v->beatAccentG->setSelected(beatAccent == 1);

    if (ordinateur) {
        attach(v->muteG, &platform::CheckBox::changed, this, &Quavorel::muteG_change);
        attach(v->muteG, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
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
    detach(&m_stage, &platform::Stage::pointerMoved, this, &Quavorel::penduleSlide);
    detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::dragstop);
    if (ordinateur) {
        detach(&timerPendule, &platform::IntervalTimer::tick, this, &Quavorel::timerPenduleHandler);
        detach(&runtime(), &platform::Runtime::render, this, &Quavorel::metronomeRender);
    }

    metronome::MetroSmall* v = metroSmall;
    detach(v->curseur, &PictureButton::pressed, this, &Quavorel::dragstart);
    detach(v->curseur, &PictureButton::released, this, &Quavorel::dragstop);
    detach(v->tronome, &PictureButton::pressed, this, &Quavorel::penduleStopEvent);
    detach(v->aiguille, &PictureButton::pressed, this, &Quavorel::penduleStopEvent);
    detach(v->metroPlay, &PictureButton::released, this, &Quavorel::metroPlay_onClick);
    detach(v->metroPlay, &PictureButton::over, this, &Quavorel::metroPlay_OVER);
    detach(v->metroPlay, &PictureButton::out, this, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    detach(v->metroPlay, &PictureButton::releasedOutside, this, &Quavorel::metroPlay_RELEASE_OUTSIDE);
    detach(v->metroStop, &PictureButton::released, this, &Quavorel::penduleStopEvent);
    detach(v->metroStop, &PictureButton::over, this, &Quavorel::metroStop_OVER);
    detach(v->metroStop, &PictureButton::out, this, &Quavorel::metroStop_RELEASE_OUTSIDE);
    detach(v->metroStop, &PictureButton::releasedOutside, this, &Quavorel::metroStop_RELEASE_OUTSIDE);
    detach(v->beatAccentG, &platform::CheckBox::changed, this, &Quavorel::beatAccentG_change);
    detach(v->beatAccentG, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    detach(v->muteG, &platform::CheckBox::changed, this, &Quavorel::muteG_change);
    detach(v->muteG, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);

    metroSmall->hide();
    metroSmall->LED2->hide();
    metroSmall->LED3->hide();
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
    attach(&m_stage, &platform::Stage::pointerMoved, this, &Quavorel::penduleSlide);
    attach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::dragstop);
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
    detach(&m_stage, &platform::Stage::pointerMoved, this, &Quavorel::penduleSlide);
    detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::dragstop);
    metroSmall->aiguille->setRotation(0);
    penduleStart();
}

void Quavorel::timerPenduleHandler()
{
    const double t = static_cast<double>(platform::clockMs()) - _startTime;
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
