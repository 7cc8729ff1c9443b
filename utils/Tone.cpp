/*
 * Fills stereo blocks with a sine computed from each frame's stream position. Stream requests and
 * direct pulls both end in generate, which keeps no state between calls. Starting and stopping
 * only drive the attached stream and the playing flag.
 */
#include "utils/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Block values must stay within -1..1 and never be NaN, whatever a
// hand-edited volume says.
double usableAmplitude(double amplitude)
{
    // std::clamp would pass NaN through; infinity also becomes silence here, not 1.
    if (!std::isfinite(amplitude))
        return 0.0;
    return std::clamp(amplitude, 0.0, 1.0);
}

} // namespace

Tone::Tone(double frequency, double amplitude, samples::Stream* sound)
    : _frequency(frequency), _amplitude(amplitude), m_sound(sound)
{
}

Tone::~Tone()
{
    stopMusic();
}

void Tone::setSound(samples::Stream* sound)
{
    // Must run while m_sound still points to the old stream.
    stopMusic();
    m_sound = sound;
}

void Tone::playMusic()
{
    m_playing = true;
    if (m_sound != nullptr)
        m_sound->start(this);
}

void Tone::stopMusic()
{
    if (m_playing && m_sound != nullptr)
        m_sound->stop();
    m_playing = false;
}

void Tone::sineWaveGenerator(float* block, std::int64_t position) const
{
    generate(block, samples::kBlockFrames, position);
}

void Tone::samplesWanted(float* block, int frames, std::int64_t position)
{
    generate(block, frames, position);
}

void Tone::generate(float* block, int frames, std::int64_t position) const
{
    const double f = _frequency;
    const double amplitude = usableAmplitude(_amplitude);
    // The sine of an infinite or NaN phase is NaN, whatever the amplitude, so write silence.
    if (!std::isfinite(f)) {
        std::fill(block, block + static_cast<std::ptrdiff_t>(frames) * samples::kStereoChannels, 0.0f);
        return;
    }
    for (int c = 0; c < frames; ++c) {
        // At 441 Hz, frame 25 gives sin(pi/2), the full amplitude.
        const double v = std::sin(2.0 * std::numbers::pi * f * static_cast<double>(position + c)
                                  / samples::kFrameRate)
                         * amplitude;
        const float sample = static_cast<float>(v);
        block[2 * c] = sample;
        block[2 * c + 1] = sample;
    }
}
