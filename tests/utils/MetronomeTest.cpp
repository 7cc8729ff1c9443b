#include "utils/Metronome.h"

#include "tests/support/RecordingSampleOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::kBlockFrames;

constexpr double kAccentHz = 1175;
constexpr double kPlainHz = 784;
constexpr double kForce = 0.9;

// The generator as the controller makes it, set for one start.
struct Clicks
{
    Clicks(double tempo, double mesure, int accent, bool desktop = false)
        : metro(4, 60, 0, 1, 0, kAccentHz, kPlainHz, 1, kForce, desktop, &out)
    {
        metro.setTempo(tempo);
        metro.setMesure(mesure);
        metro.setAccent(accent);
        metro.playBeat();
    }

    RecordingSampleOutput out;
    Metronome metro;
};

// Frame j of a beat, from the burst's definition: full level at phase 0,
// falling by 0.9992 a frame.
double closedForm(double force, double hz, std::int64_t j)
{
    return force * std::pow(0.9992, static_cast<double>(j)) *
           std::sin(2 * std::numbers::pi * hz * static_cast<double>(j) / 44100.0);
}

struct WaveCase
{
    double tempo;
    std::int64_t beatFrames;  // ⌊2,646,000 / tempo⌋, worked out by hand
};

// Beat k starts at frame k × ⌊2,646,000 / tempo⌋ and every frame is the
// closed form, across every 2048-frame block edge: tempos typed, and the
// unrounded tempos of the weight dragged to 37 px (208.436) and 250 px
// (98.488).
TEST(MetronomeClicks, EveryFrameIsTheBurstOfItsBeat)
{
    const WaveCase tempos[] = {{40, 66'150},     {60, 44'100},       {100.5, 26'328},  {147, 18'000},
                               {208, 12'721},    {208.436, 12'694},  {98.488, 26'866}};
    for (const WaveCase& t : tempos) {
        for (const double mesure : {2.0, 3.0, 4.0}) {
            for (const int accent : {0, 1}) {
                SCOPED_TRACE(testing::Message() << t.tempo << "/min, bar " << mesure << ", accent " << accent);
                Clicks c(t.tempo, mesure, accent);
                const auto frames = static_cast<std::int64_t>(2 * mesure + 1) * t.beatFrames;
                const std::vector<float> wave = c.out.pull(static_cast<int>(frames / kBlockFrames) + 1);
                double worst = 0;
                for (std::int64_t i = 0; i < frames; ++i) {
                    const std::int64_t k = i / t.beatFrames;
                    const std::int64_t j = i % t.beatFrames;
                    const double hz = accent == 1 && k % static_cast<std::int64_t>(mesure) == 0 ? kAccentHz
                                                                                                  : kPlainHz;
                    const float left = wave[static_cast<std::size_t>(2 * i)];
                    ASSERT_EQ(left, wave[static_cast<std::size_t>(2 * i + 1)]) << "frame " << i;
                    if (j == 0) {
                        ASSERT_EQ(left, 0.0f) << "frame " << i;
                    }
                    worst = std::max(worst, std::abs(left - closedForm(kForce, hz, j)));
                }
                EXPECT_LT(worst, 1e-6);
            }
        }
    }
}

TEST(MetronomeClicks, BeatLengthIsCutToWholeFrames)
{
    const WaveCase tempos[] = {{40, 66'150}, {60, 44'100}, {100.5, 26'328}, {147, 18'000}, {208, 12'721}};
    for (const WaveCase& t : tempos) {
        Clicks c(t.tempo, 4, 1);
        EXPECT_DOUBLE_EQ(c.metro.mDuration(), 2'646'000.0 / t.tempo) << t.tempo;
        EXPECT_EQ(c.metro.mPosition(), t.beatFrames) << t.tempo;
    }
}

// Ten minutes of stream, with the beat starts found in the sound alone (a
// burst rising from a near-silent tail): every click, the last included,
// is where the first one's grid puts it, to the frame.
TEST(MetronomeClicks, NoDriftAfterTenMinutes)
{
    for (const WaveCase& t : {WaveCase{120, 22'050}, WaveCase{147, 18'000}, WaveCase{208, 12'721}}) {
        SCOPED_TRACE(t.tempo);
        Clicks c(t.tempo, 4, 1);
        const std::int64_t frames = 10 * 60 * 44'100;
        std::vector<std::int64_t> found;
        float before = 0;
        float now = 0;
        std::int64_t index = -1;  // of `now`
        while (index + 1 < frames) {
            const std::vector<float> wave = c.out.pull(64);
            for (std::size_t f = 0; f < wave.size() / 2 && index + 1 < frames; ++f) {
                const float next = wave[2 * f];
                if (index >= 0 && now == 0.0f && std::abs(next) > 0.05f && std::abs(before) < 1e-3f)
                    found.push_back(index);
                before = now;
                now = next;
                ++index;
            }
        }
        const std::int64_t beats = (frames - 2) / t.beatFrames + 1;
        ASSERT_EQ(static_cast<std::int64_t>(found.size()), beats);
        for (std::size_t k = 0; k < found.size(); ++k)
            ASSERT_EQ(found[k], static_cast<std::int64_t>(k) * t.beatFrames) << "click " << k;
    }
}

// Every lamp change with the frame it belongs to.
std::vector<std::pair<std::int64_t, bool>> lampChanges(Metronome& metro, std::int64_t frames)
{
    std::vector<std::pair<std::int64_t, bool>> changes;
    for (std::int64_t f = 0; f <= frames; ++f)
        if (const std::optional<bool> lit = metro.lampDue(f))
            changes.emplace_back(f, *lit);
    return changes;
}

// Dark from the start, so the first beat does not flash; lit as each later
// beat is heard; dark again once 4000 frames of it are written.
TEST(MetronomeLamp, FlashesFromTheSecondBeat)
{
    const struct
    {
        double tempo;
        std::int64_t beatFrames;
        std::int64_t darkAfter;  // 4001 frames into a whole beat, 4000 into one with a fraction
    } cases[] = {{60, 44'100, 4001}, {100.5, 26'328, 4000}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.tempo);
        for (const double force : {kForce, 0.0}) {
            Clicks c(t.tempo, 4, 1, true);
            c.metro.setForce(force);
            const std::vector<float> wave = c.out.pull(static_cast<int>(3 * t.beatFrames / kBlockFrames) + 1);
            const std::vector<std::pair<std::int64_t, bool>> expected = {
                {0, false},
                {t.beatFrames, true},
                {t.beatFrames + t.darkAfter, false},
                {2 * t.beatFrames, true},
                {2 * t.beatFrames + t.darkAfter, false},
                {3 * t.beatFrames, true}};
            EXPECT_EQ(lampChanges(c.metro, 3 * t.beatFrames + 10), expected) << "force " << force;
            // Muted: silence to the bit, the lamp as before.
            if (force == 0.0) {
                for (const float v : wave)
                    ASSERT_EQ(v, 0.0f);
            }
        }
    }
    Clicks phone(60, 4, 1, false);
    phone.out.pull(50);
    EXPECT_TRUE(lampChanges(phone.metro, 50 * kBlockFrames).empty());
}

// A second start replaces the stream rather than adding one, and begins
// the bar again; a stop is harmless twice.
TEST(MetronomeStream, StartsOnceAndStopsCleanly)
{
    Clicks c(60, 4, 1);
    EXPECT_EQ(c.out.starts, 1);
    c.out.pull(30);
    c.metro.setMIndex(0);
    c.metro.setMPhase(0);
    c.metro.setMDecay(1);
    c.metro.playBeat();
    EXPECT_EQ(c.out.starts, 2);
    EXPECT_EQ(c.out.stops, 1);
    EXPECT_TRUE(c.out.isRunning());
    EXPECT_EQ(c.metro.mPosition(), 44'100);
    const std::vector<float> wave = c.out.pull(1);
    EXPECT_EQ(wave[0], 0.0f);
    EXPECT_NEAR(wave[2], closedForm(kForce, kAccentHz, 1), 1e-7);

    c.metro.stopBeat();
    c.metro.stopBeat();
    EXPECT_FALSE(c.out.isRunning());
    EXPECT_FALSE(c.metro.isPlaying());
    EXPECT_EQ(c.out.stops, 2);
}

// Nothing plays at a tempo that is not a positive finite number.
TEST(MetronomeStream, RefusesTempoWithoutBeats)
{
    for (const double tempo : {0.0, -60.0, std::nan(""), HUGE_VAL}) {
        Clicks c(tempo, 4, 1);
        EXPECT_FALSE(c.metro.isPlaying()) << tempo;
        EXPECT_EQ(c.out.starts, 0) << tempo;
    }
}

} // namespace
