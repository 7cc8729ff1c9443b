/*
 * Runs the sample output on its silent timer, with no sound server, once for each slicing. It must
 * ask its source for one unbroken run of frames at about the sample rate, fall silent when stopped
 * and begin again at frame 0. The cases skip when the process already took the private server.
 */
#include "platform/sound/SampleOutput.h"
#include "tests/platform/sound/CountingSource.h"
#include "tests/platform/sound/SoundTestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace platform;

class SilentSampleOutput : public ::testing::TestWithParam<SampleOutput::Slicing>
{
protected:
    void SetUp() override
    {
        if (!SoundTestServer::useNone())
            GTEST_SKIP() << "this process already uses a sound server";
    }
};

TEST_P(SilentSampleOutput, ConsumesContiguousBlocksInRealTime)
{
    const auto output = createSampleOutput(GetParam());
    CountingSource source;
    output->start(&source);
    EXPECT_TRUE(output->isRunning());
    EXPECT_FALSE(output->hasDevice());
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(400);
    // The time really waited sets the limits below, since qWait can overrun on a busy machine. At
    // 44,100 frames a second, 0.4 s allows from 15,435 frames less a block to 19,845 plus a block.
    const double seconds = clock.nsecsElapsed() / 1e9;
    const std::int64_t written = output->framesWritten();
    output->stop();

    ASSERT_FALSE(source.requests.empty());
    std::int64_t next = 0;
    for (const auto& r : source.requests) {
        EXPECT_EQ(r.position, next);
        if (GetParam() == SampleOutput::Slicing::WholeBlocks)
            EXPECT_EQ(r.frames, kBlockFrames);
        else
            EXPECT_LE(r.frames, kBlockFrames);
        next += r.frames;
    }
    // Each request began where the one before ended, so the sum of their lengths must equal the
    // count read before the stop.
    EXPECT_EQ(next, written);
    // Real time, give or take a block and the timer's tick.
    EXPECT_GT(written, static_cast<std::int64_t>((seconds - 0.05) * kSampleRate) - kBlockFrames);
    EXPECT_LE(written, static_cast<std::int64_t>((seconds + 0.05) * kSampleRate) + kBlockFrames);
    EXPECT_LE(output->framesPlayed(), written);

    // Stopped: no more requests. Started again: a new stream from 0.
    const size_t requests = source.requests.size();
    QTest::qWait(100);
    EXPECT_EQ(source.requests.size(), requests);
    output->start(&source);
    QTest::qWait(60);
    output->stop();
    // The old size is the index of the second stream's first request; the assert keeps that index
    // in range.
    ASSERT_GT(source.requests.size(), requests);
    EXPECT_EQ(source.requests[requests].position, 0);
}

INSTANTIATE_TEST_SUITE_P(Slicings, SilentSampleOutput,
                         ::testing::Values(SampleOutput::Slicing::WholeBlocks,
                                           SampleOutput::Slicing::SinkSlices),
                         [](const ::testing::TestParamInfo<SampleOutput::Slicing>& slicing) {
                             return slicing.param == SampleOutput::Slicing::WholeBlocks
                                        ? std::string("WholeBlocks")
                                        : std::string("SinkSlices");
                         });

} // namespace
