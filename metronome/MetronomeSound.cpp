/*
 * Starts, stops and shows the metronome's beat. penduleStart takes one of two paths: a muted run
 * or the digital timbre goes through _metro and beatChannel, with a lamp that metronomeRender
 * polls; a timbre known to synthTimbre becomes a looping sequence for _driver, whose beats reach
 * _onBeat. silenceMetronome undoes either path, for a stop and for a restart. It reads timbre and
 * mute again to choose what to stop, so it has to run before either changes.
 */
#include "app/Quavorel.h"
#include "metronome/MetronomeViews.h"
#include "metronome/Timbres.h"
#include "platform/runtime/Clock.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Handlers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMetronome, "quavorel.metronome", QtWarningMsg)

using platform::attach;
using platform::detach;

// The metronome's sound: the click generator for the digital timbre and
// for a muted run, the synthesizer for the other timbres, and the lamps.

namespace {

constexpr double kSecondsPerPeriodBeats = 120;

} // namespace

void Quavorel::penduleStart()
{
    note(QStringLiteral("penduleStart"));
    // A second start restarts: one stream, one beat subscription.
    if (metroStarted)
        silenceMetronome();
    // Set after the restart branch, because silenceMetronome clears it.
    metroStarted = true;
    _metro.setOrdinateur(ordinateur);
    if (ordinateur)
        _startTime = static_cast<double>(platform::clockMs());

    const bool digital = timbre == QLatin1String("digital");
    if (mute || digital) {
        // Muted (desktops only), the click generator plays silence and
        // still times the lamp.
        if (!beatChannel) {
            // Built on the first muted or digital start and kept; later starts reuse it.
            beatChannel = metronomeOutput();
            _metro.setSound(beatChannel.get());
        }
        metroSmall->display->show();
        if (mute)
            _metro.setForce(0);
        // A period holds two beats: 2 s gives 120 / 2 = 60 beats per minute.
        _metro.setTempo(kSecondsPerPeriodBeats / periode);
        _metro.setMesure(mesure);
        _metro.setAccent(beatAccent);
        _metro.setMIndex(0);
        _metro.setMPhase(0);
        _metro.setMDecay(1);
        _metro.playBeat();
    } else if (const std::optional<metronome::SynthTimbre> synth = metronome::synthTimbre(timbre)) {
        if (ordinateur)
            attach(_driver, &platform::SynthEngine::beatReached, this, &Quavorel::_onBeat);
        _s1 = _driver->compileSequence(metronome::sequenceText(*synth, beatAccent, beatNb, mesure));
        // A missing voice is only logged; the sequence is still played.
        if (const platform::SynthVoice* voice = presets.voice(synth->category, synth->voice))
            _driver->setSequenceVoice(_s1, 0, *voice);
        else
            qCWarning(lcMetronome) << "no voice" << synth->voice << "in" << synth->category;
        _driver->playSequence(_s1);
    }

    if (ordinateur)
        timerPendule.start();
}

void Quavorel::penduleStop()
{
    note(QStringLiteral("penduleStop"));
    silenceMetronome();
}

void Quavorel::silenceMetronome()
{
    if (ordinateur) {
        metroSmall->aiguille->setRotation(0);
        timerPendule.stop();
    }
    metroStarted = false;
    // Detached before the lamps are hidden, since a beat handled after that would show one again.
    detach(_driver, &platform::SynthEngine::beatReached, this, &Quavorel::_onBeat);
    if (timbre == QLatin1String("digital") || mute) {
        _metro.stopBeat();
        metroSmall->display->hide();
    } else {
        _driver->stopOutput();
    }
    metroSmall->LED2->hide();
    metroSmall->LED3->hide();
}

void Quavorel::_onBeat()
{
    metronome::MetroSmall* v = metroSmall;
    for (metronome::Lamp* lamp : {v->LED2, v->LED3})
        lamp->setPos(metronome::kLampX, metronome::kLampY);
    // One flag drives both lamps, so exactly one is visible: going from false to true shows LED2
    // and hides LED3.
    _metro.allume = !_metro.allume;
    v->LED2->setVisible(_metro.allume);
    v->LED3->setVisible(!_metro.allume);
}

void Quavorel::metronomeRender()
{
    if (!_metro.isPlaying() || !beatChannel)
        return;
    // An empty result leaves the lamp's colour as it is.
    if (const std::optional<bool> lit = _metro.lampDue(beatChannel->framesPlayed()))
        metroSmall->display->LED->setColour(*lit ? metronome::MetronomeDisplay::clair
                                                 : metronome::MetronomeDisplay::sombre);
}
