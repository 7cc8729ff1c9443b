/*
 * Generates a stereo click track by pull: starting a stream fixes the beat length and resets the
 * counters, then each request for samples continues from the phase, decay, beat index and
 * countdown left by the previous one. Beat boundaries found while writing also queue lamp changes
 * stamped with stream frames, which the display side drains by the frame it has reached. A tempo
 * set during a stream takes effect at the next start.
 */
#include "utils/Metronome.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// 0.25 × 44100 × 2 × 60 × 2: the frames of one beat at one beat a minute.
constexpr double kFramesPerBeatMinute = 2'646'000.0;
constexpr double kFrameRate = 44100.0;
// Half the level is left after about 866 frames, roughly 20 ms.
constexpr double kDecayPerFrame = 0.9992;
// The lamp goes dark once this many frames of a beat are written.
constexpr double kLampFrames = 4000;

} // namespace

Metronome::Metronome(double mesure, double tempo, double mPhase, double mDecay, int mIndex, double freq1,
                     double freq2, int accent, double force, bool ordinateur, platform::SampleOutput* sound)
    : _tempo(tempo), _mesure(mesure), _mIndex(mIndex), _mPhase(mPhase), _mDecay(mDecay), _freq1(freq1),
      _freq2(freq2), _accent(accent), _force(force), _ordinateur(ordinateur), m_sound(sound)
{
}

Metronome::~Metronome()
{
    stopBeat();
}

void Metronome::setSound(platform::SampleOutput* sound)
{
    // Stops through the old output, so this must come before the pointer is replaced.
    stopBeat();
    m_sound = sound;
}

void Metronome::playBeat()
{
    stopBeat();
    if (!std::isfinite(_tempo) || !(_tempo > 0))
        return;
    _mDuration = kFramesPerBeatMinute / _tempo;
    // At least one frame a beat, whatever the tempo.
    const double whole = std::clamp(std::floor(_mDuration), 1.0, double{std::numeric_limits<std::int32_t>::max()});
    // At tempo 130, 20353.85 becomes 20353 frames.
    m_beatFrames = static_cast<std::int32_t>(whole);
    _mPosition = m_beatFrames;
    m_written = 0;
    m_lampCount = 0;
    m_playing = true;
    if (m_sound != nullptr)
        m_sound->start(this);
    if (_ordinateur)
        afficheLED();
}

void Metronome::stopBeat()
{
    if (m_playing && m_sound != nullptr)
        m_sound->stop();
    m_playing = false;
}

void Metronome::afficheLED()
{
    renderSombre();
}

void Metronome::renderClair()
{
    scheduleLamp(m_written, true);
}

void Metronome::renderSombre()
{
    scheduleLamp(m_written, false);
}

void Metronome::scheduleLamp(std::int64_t frame, bool lit)
{
    // When the ring is full the oldest change is dropped, so the newest is kept.
    if (m_lampCount == kLampChanges) {
        m_lampFirst = (m_lampFirst + 1) % kLampChanges;
        --m_lampCount;
    }
    m_lamp[(m_lampFirst + m_lampCount) % kLampChanges] = {frame, lit};
    ++m_lampCount;
}

std::optional<bool> Metronome::lampDue(std::int64_t playedFrame)
{
    std::optional<bool> due;
    // Relies on changes being queued in ascending frame order; later ones overwrite earlier ones.
    while (m_lampCount > 0 && m_lamp[m_lampFirst].frame <= playedFrame) {
        due = m_lamp[m_lampFirst].lit;
        m_lampFirst = (m_lampFirst + 1) % kLampChanges;
        --m_lampCount;
    }
    return due;
}

void Metronome::sampleData(float* block, int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The sample is taken before the phase advances, so a beat whose phase was reset to 0
        // begins at zero amplitude.
        const double a = std::sin(2 * std::numbers::pi * _mPhase) * _mDecay * _force;
        _mPhase += (_mIndex == 0 && _accent == 1 ? _freq1 : _freq2) / kFrameRate;
        block[2 * i] = static_cast<float>(a);
        block[2 * i + 1] = static_cast<float>(a);
        --_mPosition;
        // A change belongs to the frame after the one written, where the
        // beat it marks is heard.
        const std::int64_t next = m_written + i + 1;
        if (_mPosition <= 0) {
            ++_mIndex;
            if (_mIndex >= _mesure)
                _mIndex = 0;
            _mPhase = 0;
            if (_ordinateur) {
                scheduleLamp(next, true);
                allume = true;
            }
            _mPosition = m_beatFrames;
            _mDecay = 1;
        } else {
            _mDecay *= kDecayPerFrame;
            // The flag limits this to one dark change per beat. In a beat shorter than 4000 frames
            // the condition is never met, so the lamp stays lit.
            if (_ordinateur && allume && _mDuration - _mPosition > kLampFrames) {
                scheduleLamp(next, false);
                allume = false;
            }
        }
    }
    // Advanced only after the loop, because the frame stamps above add i to the block's starting
    // count.
    m_written += frames;
}

void Metronome::samplesWanted(float* block, int frames, std::int64_t)
{
    sampleData(block, frames);
}
