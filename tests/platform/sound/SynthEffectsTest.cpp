/*
 * Sends known signals through an EffectChain and checks what comes out. Buffers are interleaved
 * stereo, with frame i at 2 * i and 2 * i + 1, and process() rewrites them in place. An impulse
 * shows when and how strongly a copy returns, a sine shows the gain at one frequency, and a silent
 * buffer brings out what the chain still holds, since its state runs on between calls until
 * clear().
 */
#include "platform/sound/SynthEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

using namespace platform;

constexpr int kRate = 44100;

std::vector<float> impulse(int frames, bool left = true, bool right = true)
{
    std::vector<float> b(static_cast<size_t>(frames) * 2, 0.0f);
    b[0] = left ? 1.0f : 0.0f;
    b[1] = right ? 1.0f : 0.0f;
    return b;
}

std::vector<float> sine(double hz, int frames)
{
    std::vector<float> b(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        b[2 * i] = b[2 * i + 1] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
    return b;
}

// Covers both channels from fromFrame to the end, so a caller can leave out the start, where a
// filter is still settling. fromFrame must lie below the frame count, or the divisor is 0.
double rms(const std::vector<float>& b, int fromFrame)
{
    double e = 0;
    for (size_t i = static_cast<size_t>(fromFrame) * 2; i < b.size(); ++i)
        e += b[i] * b[i];
    return std::sqrt(e / static_cast<double>(b.size() - static_cast<size_t>(fromFrame) * 2));
}

TEST(SynthEffects, DelayRepeatsAfterItsTimeAtItsFeedback)
{
    struct Case {
        bool pingPong;
        // (frame, left, right) that must sound; everything else is silent.
        std::vector<std::tuple<int, float, float>> taps;
    };
    // 200 ms at 44100 Hz is 8820 frames, and each echo is 0.2 times the one before: 0.2, 0.04,
    // 0.008. With ping-pong an impulse on the left echoes left, right, left. The fourth echo, at
    // 35280, would fall outside the 30000 frames.
    const Case cases[] = {
        {false, {{0, 1.0f, 0.0f}, {8820, 0.2f, 0.0f}, {17640, 0.04f, 0.0f}, {26460, 0.008f, 0.0f}}},
        {true, {{0, 1.0f, 0.0f}, {8820, 0.2f, 0.0f}, {17640, 0.0f, 0.04f}, {26460, 0.008f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pingPong);
        EffectChain chain(kRate);
        ASSERT_TRUE(chain.setSlot(1, StereoDelay{200, 0.2, c.pingPong}));
        std::vector<float> b = impulse(30000, true, false);
        chain.process(b.data(), 30000);
        std::vector<float> expected(b.size(), 0.0f);
        for (const auto& [frame, l, r] : c.taps) {
            expected[static_cast<size_t>(frame) * 2] = l;
            expected[static_cast<size_t>(frame) * 2 + 1] = r;
        }
        for (size_t i = 0; i < b.size(); ++i)
            ASSERT_NEAR(b[i], expected[i], 1e-6) << "frame " << i / 2;
    }
}

TEST(SynthEffects, ChorusAddsASweptCopyAroundItsDelay)
{
    EffectChain chain(kRate);
    ASSERT_TRUE(chain.setSlot(2, StereoChorus{20, 0.2, 4, 20}));
    std::vector<float> b = impulse(4000);
    chain.process(b.data(), 4000);
    EXPECT_FLOAT_EQ(b[0], 1.0f);
    // 20 ms +- 2 ms.
    const int early = 18 * kRate / 1000 - 2;
    const int late = 22 * kRate / 1000 + 2;
    float wetL = 0;
    float wetR = 0;
    // Starts at 1 because frame 0 holds the dry impulse. Nothing may sound before frame 791, which
    // is 18 ms less two frames of slack.
    for (int i = 1; i < 4000 && i < 2 * late; ++i) {
        if (i < early) {
            ASSERT_EQ(b[2 * i], 0.0f) << i;
            ASSERT_EQ(b[2 * i + 1], 0.0f) << i;
        } else if (i <= late) {
            // Interpolation can spread the copy over neighbouring frames, so the window is summed
            // and no single sample is compared.
            wetL += b[2 * i];
            wetR += b[2 * i + 1];
        }
    }
    EXPECT_NEAR(wetL, 0.2f, 2e-3) << "an interpolated copy keeps the mix level";
    EXPECT_NEAR(wetR, 0.2f, 2e-3);
}

TEST(SynthEffects, LowPassIsOpenAtFullCutoffAndCutsAboveItsFrequency)
{
    EffectChain open(kRate);
    ASSERT_TRUE(open.setSlot(0, LowPassFilter{1, 0}));
    std::vector<float> noise = sine(15000, 2048);
    const std::vector<float> dry = noise;
    open.process(noise.data(), 2048);
    // Compared exactly: at cutoff 1 the samples must pass through unchanged, even at 15 kHz.
    EXPECT_EQ(noise, dry);

    // Half way on the log scale: 20 Hz x 1000^0.5, about 632 Hz.
    struct Case {
        double hz;
        double minGain;
        double maxGain;
    };
    // Well below the cutoff the level stays, at the cutoff it is near 0.7, and at 6000 Hz, over
    // nine times higher, almost nothing is left.
    const Case cases[] = {{100, 0.95, 1.05}, {632, 0.6, 0.8}, {6000, 0.0, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EffectChain chain(kRate);
        ASSERT_TRUE(chain.setSlot(0, LowPassFilter{0.5, 0}));
        std::vector<float> b = sine(c.hz, 22050);
        // Input and output are measured over the same second half, a quarter of a second, once the
        // filter has settled.
        const double in = rms(b, 11025);
        chain.process(b.data(), 22050);
        const double gain = rms(b, 11025) / in;
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SynthEffects, ClearSilencesEveryTailAndResettingKeepsIt)
{
    EffectChain chain(kRate);
    ASSERT_TRUE(chain.setSlot(0, LowPassFilter{0.7, 0.5}));
    ASSERT_TRUE(chain.setSlot(1, StereoDelay{200, 0.2, false}));
    ASSERT_TRUE(chain.setSlot(2, StereoChorus{20, 0.2, 4, 20}));
    std::vector<float> b = sine(440, 4096);
    chain.process(b.data(), 4096);

    // The same settings again, as at every composer entry: the echo stays.
    ASSERT_TRUE(chain.setSlot(1, StereoDelay{200, 0.2, false}));
    // This silence covers frames 4096 to 12915. The first echo of the sine falls at 8820 to 12915,
    // so it is heard here if setting the slot again kept the delay line.
    std::vector<float> tail(static_cast<size_t>(8820) * 2, 0.0f);
    chain.process(tail.data(), 8820);
    EXPECT_GT(rms(tail, 0), 1e-3);

    chain.clear();
    // Longer than two delay times, 17640 frames, so an echo left behind would show up.
    std::vector<float> after(static_cast<size_t>(20000) * 2, 0.0f);
    chain.process(after.data(), 20000);
    for (float v : after)
        ASSERT_EQ(v, 0.0f);
}

TEST(SynthEffects, RefusesSlotsThatDoNotExistAndValuesThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EffectChain chain(kRate);
    // Gives slot 1 a good value first, so that the checks after the refusals can show it was not
    // replaced.
    ASSERT_TRUE(chain.setSlot(1, StereoDelay{200, 0.2, false}));
    EXPECT_FALSE(chain.setSlot(-1, LowPassFilter{}));
    EXPECT_FALSE(chain.setSlot(kEffectSlots, LowPassFilter{}));
    EXPECT_FALSE(chain.setSlot(0, LowPassFilter{nan, 0}));
    EXPECT_FALSE(chain.setSlot(1, StereoDelay{inf, 0.2, false}));
    EXPECT_FALSE(chain.setSlot(1, StereoDelay{200, nan, false}));
    EXPECT_FALSE(chain.setSlot(2, StereoChorus{20, 0.2, 4, nan}));
    EXPECT_TRUE(std::holds_alternative<StereoDelay>(chain.slot(1)));
    EXPECT_EQ(std::get<StereoDelay>(chain.slot(1)).delayMs, 200);

    // Feedback is held below 1, so even a hand-made value decays.
    ASSERT_TRUE(chain.setSlot(1, StereoDelay{10, 50, false}));
    std::vector<float> b = impulse(441 * 400);
    chain.process(b.data(), 441 * 400);
    EXPECT_LT(std::fabs(b[b.size() - 2]), 1e-3);
    // With a feedback of 50 taken as given, the 23rd of these 10 ms echoes would already exceed
    // the range of a float.
    for (float v : b)
        ASSERT_TRUE(std::isfinite(v));
}

} // namespace
