/*
 * Applies low-pass, delay and chorus to an interleaved stereo buffer in place.
 * EffectChain::setSlot() refuses bad values, resets a slot's stages when its kind of effect
 * changes and configures the stage that matches; process() then runs the slots in order, so a
 * later slot works on the output of an earlier one. Delay and chorus keep ring buffers that
 * configure() sizes, and they pass sound through untouched until then. Clearing wipes the sound
 * history but keeps the settings.
 */
#include "platform/sound/SynthEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kLowestCutoffHz = 20.0;
constexpr double kCutoffSpan = 1000.0; // 20 Hz .. 20 kHz
// Keeps the cutoff below half the sample rate, where the filter formula breaks down; at 44100 Hz
// the limit is 19845 Hz.
constexpr double kHighestCutoffShare = 0.45;
// A Q of 1/sqrt(2) is the flattest response without a peak, used at resonance 0.
constexpr double kFlatQ = std::numbers::sqrt2 / 2.0;
constexpr double kHighestQ = 10.0;
constexpr double kMaxDelayMs = 2000.0;
constexpr double kMaxChorusMs = 100.0;
// Staying under 1 in size makes repeats die away. Negative feedback is allowed and flips the sign
// of successive repeats.
constexpr float kMaxFeedback = 0.95f;
constexpr double kChorusRateHz = 0.3;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Below this a decaying feedback line is flushed to zero, so it never
// crawls through denormals.
constexpr float kSilence = 1e-20f;

float flushed(float v)
{
    return std::fabs(v) < kSilence ? 0.0f : v;
}

float clampedFeedback(double feedback)
{
    return std::clamp(static_cast<float>(feedback), -kMaxFeedback, kMaxFeedback);
}

// Rounds to the nearest sample: 200 ms at 44100 Hz is 8820.
size_t samplesOf(double ms, int sampleRate)
{
    return static_cast<size_t>(std::lround(ms * sampleRate / 1000.0));
}

// std::clamp lets NaN through, so the configure methods rely on this check having run first. The
// visitor needs an overload for each kind in SynthEffect.
bool finite(const SynthEffect& effect)
{
    struct Check {
        bool operator()(const std::monostate&) const { return true; }
        bool operator()(const LowPassFilter& e) const
        {
            return std::isfinite(e.cutoff) && std::isfinite(e.resonance);
        }
        bool operator()(const StereoDelay& e) const
        {
            return std::isfinite(e.delayMs) && std::isfinite(e.feedback);
        }
        bool operator()(const StereoChorus& e) const
        {
            return std::isfinite(e.delayMs) && std::isfinite(e.feedback)
                   && std::isfinite(e.depthMs) && std::isfinite(e.mixPercent);
        }
    };
    return std::visit(Check{}, effect);
}

} // namespace

void LowPassStage::configure(const LowPassFilter& params, int sampleRate)
{
    const double cutoff = std::clamp(params.cutoff, 0.0, 1.0);
    const double resonance = std::clamp(params.resonance, 0.0, 1.0);
    // With resonance above 0 the filter runs even when fully open, because its peak is still
    // audible.
    const bool bypass = cutoff >= 1.0 && resonance <= 0.0;
    // Entering bypass drops the history, so that switching the filter on again does not start from
    // stale samples.
    if (bypass && !m_bypass)
        clear();
    m_bypass = bypass;
    if (bypass)
        return;
    // The exponent makes equal steps of cutoff equal musical intervals: 0.5 gives 20 * sqrt(1000),
    // about 632 Hz.
    const double hz = std::min(kLowestCutoffHz * std::pow(kCutoffSpan, cutoff),
                               kHighestCutoffShare * sampleRate);
    const double q = kFlatQ + resonance * (kHighestQ - kFlatQ);
    const double w0 = 2.0 * std::numbers::pi * hz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double cosw = std::cos(w0);
    const double a0 = 1.0 + alpha;
    // Dividing by a0 here saves a division per sample. The b terms stand 1:2:1 and give a gain of
    // 1 at zero frequency, so low notes keep their level.
    m_b0 = (1.0 - cosw) / 2.0 / a0;
    m_b1 = (1.0 - cosw) / a0;
    m_b2 = m_b0;
    m_a1 = -2.0 * cosw / a0;
    m_a2 = (1.0 - alpha) / a0;
}

void LowPassStage::process(float* interleaved, int frames)
{
    if (m_bypass)
        return;
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            State& s = m_state[static_cast<size_t>(ch)];
            const double x = interleaved[2 * i + ch];
            const double y = m_b0 * x + m_b1 * s.x1 + m_b2 * s.x2 - m_a1 * s.y1 - m_a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            // Just the stored history is flushed; the recursion would otherwise feed tiny values
            // back to itself.
            s.y1 = std::fabs(y) < kSilence ? 0.0 : y;
            interleaved[2 * i + ch] = static_cast<float>(y);
        }
    }
}

void LowPassStage::clear()
{
    m_state = {};
}

void DelayStage::configure(const StereoDelay& params, int sampleRate)
{
    // At least one sample, so a delay of 0 ms still has a valid ring position.
    const size_t length = std::max<size_t>(
        1, samplesOf(std::clamp(params.delayMs, 0.0, kMaxDelayMs), sampleRate));
    // The ring length is the delay itself. A changed length discards the tail, while a change of
    // feedback or ping-pong leaves it ringing.
    if (m_line[0].size() != length) {
        for (std::vector<float>& line : m_line)
            line.assign(length, 0.0f);
        m_pos = 0;
    }
    m_feedback = clampedFeedback(params.feedback);
    m_pingPong = params.pingPong;
}

void DelayStage::process(float* interleaved, int frames)
{
    const size_t length = m_line[0].size();
    if (length == 0)
        return;
    for (int i = 0; i < frames; ++i) {
        const float xl = interleaved[2 * i];
        const float xr = interleaved[2 * i + 1];
        // Read before the write below: this cell was filled exactly one ring length ago.
        const float dl = m_line[0][m_pos];
        const float dr = m_line[1][m_pos];
        m_line[0][m_pos] = flushed(xl + m_feedback * (m_pingPong ? dr : dl));
        m_line[1][m_pos] = flushed(xr + m_feedback * (m_pingPong ? dl : dr));
        // The line holds the first sound at full level, so feedback scales the output too: at 0.2
        // the echoes are 0.2, then 0.04. With ping-pong the first echo stays on its own side and
        // the second crosses over.
        interleaved[2 * i] = xl + m_feedback * dl;
        interleaved[2 * i + 1] = xr + m_feedback * dr;
        if (++m_pos == length)
            m_pos = 0;
    }
}

void DelayStage::clear()
{
    for (std::vector<float>& line : m_line)
        std::fill(line.begin(), line.end(), 0.0f);
}

void ChorusStage::configure(const StereoChorus& params, int sampleRate)
{
    const double delayMs = std::clamp(params.delayMs, 0.0, kMaxChorusMs);
    // Limiting the depth to the delay keeps the shortest lag, delay minus half the depth, at no
    // less than half the delay.
    const double depthMs = std::clamp(params.depthMs, 0.0, delayMs);
    // Room for the deepest sweep plus the two samples of interpolation.
    const size_t length = samplesOf(delayMs + depthMs / 2.0, sampleRate) + 3;
    if (m_line[0].size() != length) {
        for (std::vector<float>& line : m_line)
            line.assign(length, 0.0f);
        m_pos = 0;
    }
    m_delay = delayMs * sampleRate / 1000.0;
    m_depth = depthMs * sampleRate / 1000.0;
    m_feedback = clampedFeedback(params.feedback);
    m_mix = static_cast<float>(std::clamp(params.mixPercent, 0.0, 100.0) / 100.0);
    m_phaseStep = kTwoPi * kChorusRateHz / sampleRate;
}

void ChorusStage::process(float* interleaved, int frames)
{
    const size_t length = m_line[0].size();
    if (length == 0)
        return;
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& line = m_line[static_cast<size_t>(ch)];
            // The default 20 ms and 4 ms at 44100 Hz sweep between 793.8 and 970.2 samples. The
            // lower bound avoids the cell about to be overwritten; the upper one leaves room for
            // the older neighbour b.
            const double lag = std::clamp(m_delay + m_depth / 2.0 * std::sin(m_phase + ch * kQuarterTurn),
                                          1.0, static_cast<double>(length - 2));
            const double back = std::floor(lag);
            // The lag falls between two samples, so they are blended: 793.8 takes 0.2 of the
            // sample 793 back and 0.8 of the one 794 back.
            const double frac = lag - back;
            const size_t a = (m_pos + length - static_cast<size_t>(back)) % length;
            const size_t b = (a + length - 1) % length;
            const float wet = static_cast<float>((1.0 - frac) * line[a] + frac * line[b]);
            const float x = interleaved[2 * i + ch];
            line[m_pos] = flushed(x + m_feedback * wet);
            interleaved[2 * i + ch] = x + m_mix * wet;
        }
        // Both channels share position and phase, so these move once per frame, after both sides
        // are written.
        if (++m_pos == length)
            m_pos = 0;
        m_phase += m_phaseStep;
        if (m_phase >= kTwoPi)
            m_phase -= kTwoPi;
    }
}

// The sweep phase is left where it is; only the delayed sound goes.
void ChorusStage::clear()
{
    for (std::vector<float>& line : m_line)
        std::fill(line.begin(), line.end(), 0.0f);
}

bool EffectChain::setSlot(int slot, const SynthEffect& effect)
{
    if (slot < 0 || slot >= kEffectSlots || !finite(effect))
        return false;
    const auto s = static_cast<size_t>(slot);
    // Fresh stages stop an old tail from returning when a kind is chosen again later. The same
    // kind skips this and goes straight to configure().
    if (m_slots[s].index() != effect.index()) {
        m_lowPass[s] = {};
        m_delay[s] = {};
        m_chorus[s] = {};
    }
    m_slots[s] = effect;
    if (const auto* lp = std::get_if<LowPassFilter>(&effect))
        m_lowPass[s].configure(*lp, m_sampleRate);
    else if (const auto* d = std::get_if<StereoDelay>(&effect))
        m_delay[s].configure(*d, m_sampleRate);
    else if (const auto* c = std::get_if<StereoChorus>(&effect))
        m_chorus[s].configure(*c, m_sampleRate);
    return true;
}

void EffectChain::process(float* interleaved, int frames)
{
    // The stored kind picks the stage, not the slot number, so an effect works in whichever slot
    // holds it. An empty slot matches nothing and costs no processing.
    for (size_t s = 0; s < m_slots.size(); ++s) {
        if (std::holds_alternative<LowPassFilter>(m_slots[s]))
            m_lowPass[s].process(interleaved, frames);
        else if (std::holds_alternative<StereoDelay>(m_slots[s]))
            m_delay[s].process(interleaved, frames);
        else if (std::holds_alternative<StereoChorus>(m_slots[s]))
            m_chorus[s].process(interleaved, frames);
    }
}

void EffectChain::clear()
{
    for (LowPassStage& s : m_lowPass)
        s.clear();
    for (DelayStage& s : m_delay)
        s.clear();
    for (ChorusStage& s : m_chorus)
        s.clear();
}

} // namespace platform
