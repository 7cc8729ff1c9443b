#include "platform/runtime/AudioServer.h"
#include "platform/sound/SampleOutput.h"
#include "tests/support/Isolated.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SilentServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {

using namespace platform;

// Fills every block with silence and counts what it handed out.
class QuietSource final : public SampleSource
{
public:
    void samplesWanted(float* block, int frames, std::int64_t) override
    {
        std::fill(block, block + static_cast<std::ptrdiff_t>(frames) * kStereoChannels, 0.0f);
        given += frames;
    }
    std::int64_t given = 0;
};

// Counts what the loop-back source hears.
class CountingRecorder final : public LoopBackRecorder
{
public:
    std::size_t heard = 0;

protected:
    void received(std::span<const float> samples) override { heard += samples.size(); }
};

// Waits up to `ms` for `done`, running the event loop.
template <class Done>
bool waitFor(int ms, const Done& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// The sound server dies while the output plays and a recorder listens:
// the stream goes on, on the silent timer, and stopping, starting again
// and closing stay quiet; so does stopping the recorder.
TEST(SampleOutputServerFaults, GoesOnSilentlyAfterTheServerDies)
{
    isolated::expectClean(30, [] {
        PrivatePulse pulse;
        ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
        CountingRecorder recorder;
        ASSERT_TRUE(recorder.start());
        auto output = createSampleOutput(SampleOutput::Slicing::SinkSlices);
        QuietSource source;
        output->start(&source);
        ASSERT_TRUE(output->hasDevice());
        ASSERT_TRUE(waitFor(3000, [&] { return output->framesPlayed() > kBlockFrames && recorder.heard > 0; }))
            << "the private server does not play or record";

        pulse.kill();
        EXPECT_TRUE(waitFor(3000, [&] { return !output->hasDevice(); }));
        EXPECT_TRUE(output->isRunning());
        const std::int64_t atLoss = source.given;
        EXPECT_TRUE(waitFor(1000, [&] { return source.given > atLoss + kBlockFrames; }));
        recorder.stop();

        output->stop();
        output->start(&source);
        EXPECT_TRUE(output->isRunning());
        EXPECT_FALSE(output->hasDevice());
        EXPECT_TRUE(waitFor(1000, [&] { return output->framesWritten() > kBlockFrames; }));
        output->stop();
        output.reset();
        settleSoundOutputs();
    });
}

// A sound server that takes the connection and never answers: the output
// finds no device within the probe's limit, where Qt alone would wait for
// good, and runs on its silent timer.
TEST(SampleOutputServerFaults, WedgedServerPlaysSilently)
{
    isolated::expectClean(15, [] {
        SilentServer silent;
        ASSERT_TRUE(silent.listening());
        silent.pointHere();
        auto output = createSampleOutput();
        QuietSource source;
        QElapsedTimer waited;
        waited.start();
        output->start(&source);
        EXPECT_LT(waited.elapsed(), kAudioServerWaitMs + 1000);
        EXPECT_TRUE(output->isRunning());
        EXPECT_FALSE(output->hasDevice());
        EXPECT_TRUE(waitFor(1000, [&] { return source.given >= 4 * kBlockFrames; }));
        output->stop();
        settleSoundOutputs();
    });
}

} // namespace
