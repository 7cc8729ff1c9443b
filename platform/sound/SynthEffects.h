#pragma once

#include "platform/sound/SynthEngine.h"

#include <array>
#include <vector>

namespace platform {

// The effects after the synthesizer: our own small DSP on the stereo mix,
// so the tails are ours to clear and the sound does not depend on what a
// SoundFont asks of FluidSynth's reverb and chorus.

class LowPassStage
{
public:
    void configure(const LowPassFilter& params, int sampleRate);
    void process(float* interleaved, int frames);
    void clear();

private:
    bool m_bypass = true;
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    struct State {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::array<State, 2> m_state{};
};

class DelayStage
{
public:
    void configure(const StereoDelay& params, int sampleRate);
    void process(float* interleaved, int frames);
    void clear();

private:
    std::array<std::vector<float>, 2> m_line;
    size_t m_pos = 0;
    float m_feedback = 0;
    bool m_pingPong = false;
};

class ChorusStage
{
public:
    void configure(const StereoChorus& params, int sampleRate);
    void process(float* interleaved, int frames);
    void clear();

private:
    std::array<std::vector<float>, 2> m_line;
    size_t m_pos = 0;
    double m_delay = 0; // samples
    double m_depth = 0; // samples, peak to peak
    float m_feedback = 0;
    float m_mix = 0;
    double m_phase = 0;
    double m_phaseStep = 0;
};

class EffectChain
{
public:
    explicit EffectChain(int sampleRate = 44100) : m_sampleRate(sampleRate) {}

    // False, with nothing changed, for a slot that does not exist or a
    // value that is not finite. Setting the kind a slot already holds keeps
    // its tail.
    bool setSlot(int slot, const SynthEffect& effect);
    const SynthEffect& slot(int slot) const { return m_slots.at(static_cast<size_t>(slot)); }

    void process(float* interleaved, int frames);
    // Silences every tail at once.
    void clear();

private:
    int m_sampleRate;
    std::array<SynthEffect, kEffectSlots> m_slots{};
    std::array<LowPassStage, kEffectSlots> m_lowPass{};
    std::array<DelayStage, kEffectSlots> m_delay{};
    std::array<ChorusStage, kEffectSlots> m_chorus{};
};

} // namespace platform
