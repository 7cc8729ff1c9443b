#include "MetronomeTest.h"

#include "platform/sound/FluidSynthEngine.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SoundFonts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace metronometest {
namespace {

constexpr std::int64_t kBeatAt120 = 22'050;
constexpr float kOnset = 0.02f;
constexpr float kQuiet = 1e-3f;
constexpr double kSilence = 1e-4;

// The left channel of what the loop-back source heard.
class Capture : public LoopBackRecorder
{
public:
    std::int64_t frames() const { return static_cast<std::int64_t>(left.size()); }

    // Where each click starts: a burst rising out of a quiet stretch.
    std::vector<std::int64_t> clicks(std::int64_t from = 0) const
    {
        std::vector<std::int64_t> at;
        std::int64_t quietSince = from;
        for (std::int64_t f = from; f < frames(); ++f) {
            const float x = std::fabs(left[static_cast<std::size_t>(f)]);
            if (x > kOnset && f - quietSince > 2000)
                at.push_back(f);
            if (x > kQuiet)
                quietSince = f;
        }
        return at;
    }

    // Zero crossings in the first 400 frames of a click: about 21 at
    // 1175 Hz, 14 at 784 Hz.
    int crossings(std::int64_t from) const
    {
        int n = 0;
        for (std::int64_t f = from; f + 1 < from + 400 && f + 1 < frames(); ++f)
            n += (left[static_cast<std::size_t>(f)] < 0) != (left[static_cast<std::size_t>(f + 1)] < 0);
        return n;
    }

    double peak(std::int64_t from, std::int64_t to) const
    {
        double p = 0;
        for (std::int64_t f = std::max<std::int64_t>(from, 0); f < std::min(to, frames()); ++f)
            p = std::max(p, static_cast<double>(std::fabs(left[static_cast<std::size_t>(f)])));
        return p;
    }

    std::vector<float> left;

protected:
    void received(std::span<const float> samples) override
    {
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
            left.push_back(samples[i]);
    }
};

// Through the real sink and back: the digital clicks at 120 per minute come
// 22,050 frames apart with the accent on every fourth, a synthesizer timbre
// sounds, and Stop is silent.
TEST_F(MetronomeTest, ClicksAreHeardOnTimeThroughTheSoundServer)
{
    PrivatePulse pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    start({{QStringLiteral("beatNb"), QStringLiteral("120")}});
    q->metronomeOutput = [] { return platform::createSampleOutput(); };
    enter();
    Capture capture;
    ASSERT_TRUE(capture.start()) << "the loop-back source does not record";
    QTest::qWait(300);

    q->metroPlay_onClick();
    ASSERT_TRUE(q->beatChannel->hasDevice());
    QTest::qWait(4700);
    q->penduleStopEvent();
    const std::int64_t stopped = capture.frames();
    QTest::qWait(1000);

    const std::vector<std::int64_t> at = capture.clicks();
    ASSERT_GE(at.size(), 8u);
    // A stall of the shared machine can hold the sink back for a moment,
    // which only ever delays a click; the stream itself keeps its grid.
    std::size_t exact = 0;
    for (std::size_t k = 1; k < at.size(); ++k) {
        EXPECT_GE(at[k] - at[k - 1], kBeatAt120) << "click " << k;
        exact += at[k] - at[k - 1] == kBeatAt120;
    }
    EXPECT_GE(4 * exact, 3 * (at.size() - 1));
    for (std::size_t k = 0; k < at.size(); ++k)
        EXPECT_EQ(capture.crossings(at[k]) > 18, k % 4 == 0) << "click " << k;
    const std::int64_t quiet = stopped + platform::kSampleRate / 2;
    ASSERT_GT(capture.frames(), quiet + platform::kSampleRate / 4);
    EXPECT_LT(capture.peak(quiet, capture.frames()), kSilence);

    if (!QFileInfo(kTestSoundFont).isReadable()) {
        capture.stop();
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    }
    q.reset();
    platform::SynthEngineOptions options;
    options.soundFontPath = kTestSoundFont;
    platform::FluidSynthEngine engine(options, platform::FluidSynthEngine::Mode::RealTime);
    ASSERT_TRUE(engine.waitForSoundFont());
    q = std::make_unique<Quavorel>(stage, runtime, engine);
    settle();
    q->switch_module(3);
    q->timbre = QStringLiteral("wood");
    const std::int64_t before = capture.frames();
    q->metroPlay_onClick();
    QTest::qWait(1600);
    q->penduleStopEvent();
    const std::int64_t synthStopped = capture.frames();
    QTest::qWait(1000);
    capture.stop();
    // A knock in every half second after the first.
    const std::int64_t first = before + static_cast<std::int64_t>(
        std::find_if(capture.left.begin() + before, capture.left.end(), [](float x) { return std::fabs(x) > kOnset; }) -
        (capture.left.begin() + before));
    for (std::int64_t beat = 0; beat < 3; ++beat)
        EXPECT_GT(capture.peak(first + beat * kBeatAt120, first + (beat + 1) * kBeatAt120), 0.01) << beat;
    EXPECT_LT(capture.peak(synthStopped + platform::kSampleRate / 2, capture.frames()), kSilence);
    q.reset();
    platform::settleSoundOutputs();
}

} // namespace
} // namespace metronometest
