/*
 * Plays sound through the platform's output into a test sound server, records it back from the
 * server's loop-back source, and measures the recording. The fixture starts the recorder before a
 * test body plays anything, so positions are frame counts since recording began. The tests find
 * the onset with a threshold, then derive their measuring windows from it, which keeps the
 * output's and capture's delay out of the results. One test drives the synthesizer; the other two
 * play a plain tone, once in whole blocks and once in the sink's slices.
 */
#include "platform/sound/FluidSynthEngine.h"
#include "platform/sound/SampleOutput.h"
#include "tests/platform/sound/SoundTestServer.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/SoundFonts.h"
#include "utils/Tone.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

using namespace platform;

// Peak limit for silence, ten times below the 1e-3 that counts as an onset.
constexpr double kSilence = 1e-4;

// Everything the loop-back source heard, kept whole.
class Capture : public LoopBackRecorder
{
public:
    // Two interleaved samples make one frame.
    std::int64_t frames() const { return static_cast<std::int64_t>(m_samples.size()) / 2; }

    // Covers both channels. The range is clipped to what was recorded, so peak(-5, 10) reads
    // samples 0 to 19, and an empty range gives 0, which would pass as silence.
    double peak(std::int64_t from, std::int64_t to) const
    {
        double p = 0;
        for (std::int64_t i = std::max<std::int64_t>(0, from) * 2; i < std::min(to, frames()) * 2; ++i)
            p = std::max(p, std::fabs(static_cast<double>(m_samples[static_cast<size_t>(i)])));
        return p;
    }

    double rms(std::int64_t from, std::int64_t to) const
    {
        double e = 0;
        std::int64_t n = 0;
        for (std::int64_t i = std::max<std::int64_t>(0, from) * 2; i < std::min(to, frames()) * 2; ++i, ++n)
            e += m_samples[static_cast<size_t>(i)] * m_samples[static_cast<size_t>(i)];
        // n counts samples, not frames, so the mean is taken over both channels.
        return n > 0 ? std::sqrt(e / static_cast<double>(n)) : 0.0;
    }

    // Runs of at least four frames near zero: a steady sine has at most one
    // such frame at each zero crossing, so each run is a gap.
    int gaps(std::int64_t from, std::int64_t to) const
    {
        int gaps = 0;
        int run = 0;
        for (std::int64_t f = std::max<std::int64_t>(0, from); f < std::min(to, frames()); ++f) {
            run = std::fabs(m_samples[static_cast<size_t>(2 * f)]) < 1e-3 ? run + 1 : 0;
            // Adds one as a run reaches its fourth frame, so a run of ten still counts as a single
            // gap.
            gaps += run == 4;
        }
        return gaps;
    }

    // First frame whose first channel exceeds the threshold, or -1 if there is none.
    std::int64_t firstAbove(double threshold) const
    {
        for (std::int64_t f = 0; f < frames(); ++f) {
            if (std::fabs(m_samples[static_cast<size_t>(2 * f)]) > threshold)
                return f;
        }
        return -1;
    }

protected:
    void received(std::span<const float> samples) override
    {
        // Kept in arrival order, since the readers above find a frame f at index 2 * f.
        m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    }

private:
    std::vector<float> m_samples;
};

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto missing = SoundTestServer::privatePulseMissing())
            GTEST_SKIP() << *missing;
        ASSERT_TRUE(capture.start()) << "the loop-back source does not record";
        // Gives the recording a lead-in from before the test plays.
        QTest::qWait(300);
    }

    void TearDown() override { SoundTestServer::settle(); }

    Capture capture;
};

TEST_F(EndToEnd, SequenceIsHeardThroughTheSinkAndStopsAtOnce)
{
    if (!QFileInfo(kTestSoundFont).isReadable())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    SynthEngineOptions options;
    options.soundFontPath = kTestSoundFont;
    FluidSynthEngine engine(options, FluidSynthEngine::Mode::RealTime);
    ASSERT_TRUE(engine.waitForSoundFont());
    int beats = 0;
    int notes = 0;
    bool offThread = false;
    QObject::connect(&engine, &SynthEngine::beatReached, [&] {
        ++beats;
        // Connected without a receiver object, the lambda runs in the emitting thread, so this
        // shows where the signal was emitted.
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    QObject::connect(&engine, &SynthEngine::noteStarted, [&](int) { ++notes; });

    const std::int64_t before = capture.frames();
    EXPECT_LT(capture.peak(0, before), kSilence) << "the server is silent before we play";
    const SynthSequence s = engine.compileSequence(
        QStringLiteral("#TMODE{fps=60}; %t v128 %6@0 t30$o5cegc"));
    engine.setSequenceVoice(s, 0, *VoiceBank().voice(VoiceBank::kMidi, 19));
    engine.playSequence(s);
    QTest::qWait(1500);
    const std::int64_t playing = capture.frames();
    engine.stopOutput();
    QTest::qWait(1200);
    capture.stop();

    // Beats at 0, 0.5 and 1 s were heard; the one at 1.5 s was stopped.
    EXPECT_GE(beats, 3);
    // The stop falls close to the fourth beat at 1.5 s, so that beat may still get through.
    EXPECT_LE(beats, 4);
    EXPECT_EQ(notes, beats);
    EXPECT_FALSE(offThread);

    const std::int64_t onset = capture.firstAbove(1e-3);
    ASSERT_GE(onset, 0) << "nothing was heard";
    // Allows a tenth of a second of slack.
    EXPECT_GE(onset, before - kSampleRate / 10);
    // The organ holds every note for its beat: sound throughout.
    const std::int64_t window = kSampleRate / 20;
    int loud = 0;
    int windows = 0;
    for (std::int64_t f = onset; f + window < playing; f += window, ++windows)
        loud += capture.rms(f, f + window) > 0.005;
    EXPECT_GE(windows, 15);
    // Integer arithmetic: of 15 windows, 13 must be loud.
    EXPECT_GE(loud, windows * 9 / 10);
    // Half a second after the stop, whatever the capture's own delay, silence.
    const std::int64_t quiet = playing + kSampleRate / 2;
    // Without these frames the peak below would cover little or nothing and pass unearned. The 1.2
    // s wait leaves about 0.45 s for delay beyond the 0.75 s needed.
    ASSERT_GT(capture.frames(), quiet + kSampleRate / 4);
    EXPECT_LT(capture.peak(quiet, capture.frames()), kSilence);
}

TEST_F(EndToEnd, ToneIsHeardAtItsLevel)
{
    const auto output = createSampleOutput(SampleOutput::Slicing::WholeBlocks);
    Tone tone(440, 0.25, output.get());
    tone.playMusic();
    ASSERT_TRUE(output->hasDevice());
    QTest::qWait(1000);
    tone.stopMusic();
    QTest::qWait(300);
    capture.stop();

    const std::int64_t onset = capture.firstAbove(1e-3);
    ASSERT_GE(onset, 0);
    // Skips the first 100 ms, so the start of the tone does not affect the level.
    const std::int64_t from = onset + kSampleRate / 10;
    const std::int64_t to = from + kSampleRate / 2;
    ASSERT_LT(to, capture.frames());
    EXPECT_NEAR(capture.peak(from, to), 0.25, 0.25 * 0.02);
    // A sine's RMS is its amplitude over √2, here about 0.177, give or take 0.005.
    EXPECT_NEAR(capture.rms(from, to), 0.25 / std::sqrt(2.0), 0.25 * 0.02);
}

// The synthesizer's way through the sink, in the sink's own slices, plays a
// steady tone without a dropout once the output has settled on its buffer:
// a server that underruns at the short delay gets a longer one.
TEST_F(EndToEnd, SlicedSteadyToneHasNoGaps)
{
    {
        // Declared before the tone, which is handed its bare pointer, so it is destroyed after it.
        const auto output = createSampleOutput(SampleOutput::Slicing::SinkSlices);
        Tone tone(441, 0.5, output.get());
        tone.playMusic();
        ASSERT_TRUE(output->hasDevice());
        QTest::qWait(7000);
        tone.stopMusic();
    }
    QTest::qWait(300);
    capture.stop();

    const std::int64_t onset = capture.firstAbove(1e-2);
    ASSERT_GE(onset, 0) << "nothing was heard";
    // Its last three seconds but the end.
    const std::int64_t from = onset + 3 * kSampleRate + kSampleRate / 2;
    // Measures from 3.5 s to 6.5 s after the onset, leaving about half a second before the stop at
    // 7 s.
    const std::int64_t to = from + 3 * kSampleRate;
    ASSERT_LT(to, capture.frames()) << "the tone was not heard for long enough";
    EXPECT_EQ(capture.gaps(from, to), 0);
}

} // namespace
