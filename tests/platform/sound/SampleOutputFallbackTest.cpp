// The sample output's fallbacks, with sinks that fail or stall on purpose.
#include "platform/sound/AudioSink.h"
#include "tests/platform/sound/CountingSource.h"
#include "tests/platform/sound/SoundTestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QIODevice>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using namespace platform;

constexpr int kBytesPerFrame = kStereoChannels * static_cast<int>(sizeof(float));
constexpr int kPullTickMs = 10;

enum class Fault {
    None,
    FailsToOpen,
    // Stops with an error after `after` frames.
    FailsWhilePlaying,
    // Stops asking for samples after `after` frames, still claiming to play.
    Stalls,
};

struct SinkPlan {
    Fault fault = Fault::None;
    std::int64_t after = 0;
};

// Reads its device in real time, like a sound server would, and counts
// what it played.
class FakeSink final : public AudioSink
{
public:
    explicit FakeSink(SinkPlan plan) : m_plan(plan)
    {
        m_tick.setInterval(kPullTickMs);
        connect(&m_tick, &QTimer::timeout, this, [this] { pull(); });
    }

    void setBufferSize(qint64) override {}
    void start(QIODevice* device) override
    {
        if (m_plan.fault == Fault::FailsToOpen) {
            m_error = QAudio::OpenError;
            return;
        }
        m_device = device;
        m_state = QAudio::ActiveState;
        m_clock.start();
        m_tick.start();
    }
    void stop() override
    {
        m_tick.stop();
        m_state = QAudio::StoppedState;
    }
    QAudio::State state() const override { return m_state; }
    QAudio::Error error() const override { return m_error; }
    qint64 processedUSecs() const override { return m_read * 1000000 / kSampleRate; }

private:
    void pull()
    {
        const std::int64_t due = m_clock.nsecsElapsed() * kSampleRate / 1000000000;
        std::vector<char> buffer(static_cast<size_t>(kBlockFrames) * kBytesPerFrame);
        while (m_read < due) {
            if (m_plan.fault == Fault::Stalls && m_read >= m_plan.after)
                return;
            if (m_plan.fault == Fault::FailsWhilePlaying && m_read >= m_plan.after) {
                m_tick.stop();
                m_error = QAudio::IOError;
                m_state = QAudio::StoppedState;
                Q_EMIT stateChanged(m_state);
                return;
            }
            const std::int64_t frames = std::min<std::int64_t>(due - m_read, kBlockFrames);
            const qint64 got = m_device->read(buffer.data(), frames * kBytesPerFrame);
            if (got <= 0)
                return;
            m_read += got / kBytesPerFrame;
        }
    }

    const SinkPlan m_plan;
    QIODevice* m_device = nullptr;
    QTimer m_tick;
    QElapsedTimer m_clock;
    QAudio::State m_state = QAudio::StoppedState;
    QAudio::Error m_error = QAudio::NoError;
    std::int64_t m_read = 0;
};

class SampleOutputFallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The output asks the server for its device before it opens a sink.
        if (const auto missing = SoundTestServer::privatePulseMissing())
            GTEST_SKIP() << *missing;
    }

    // An output whose sinks follow `plans` in turn, then play normally.
    std::unique_ptr<SampleOutput> output(std::deque<SinkPlan> plans)
    {
        m_plans = std::move(plans);
        return createSampleOutput(SampleOutput::Slicing::SinkSlices,
                                  [this](const QAudioDevice&, const QAudioFormat&) {
                                      ++opened;
                                      SinkPlan plan;
                                      if (!m_plans.empty()) {
                                          plan = m_plans.front();
                                          m_plans.pop_front();
                                      }
                                      return std::make_unique<FakeSink>(plan);
                                  });
    }

    // Runs the stream for `ms`, sampling the played clock as it goes; the
    // seconds it ran.
    double run(SampleOutput& out, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(5);
            played.push_back(out.framesPlayed());
        }
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }

    static void expectRealTime(std::int64_t frames, double seconds)
    {
        EXPECT_GT(frames, static_cast<std::int64_t>((seconds - 0.1) * kSampleRate) - kBlockFrames);
        EXPECT_LE(frames, static_cast<std::int64_t>((seconds + 0.1) * kSampleRate) + kBlockFrames);
    }

    bool playedNeverGoesBack() const { return std::is_sorted(played.begin(), played.end()); }

    int opened = 0;
    std::vector<std::int64_t> played;
    CountingSource source;

private:
    std::deque<SinkPlan> m_plans;
};

TEST_F(SampleOutputFallback, ADeviceThatFailsGoesOnSilentlyInRealTime)
{
    struct Case {
        const char* name;
        SinkPlan plan;
    };
    const Case cases[] = {
        {"fails to open", {Fault::FailsToOpen, 0}},
        {"fails while playing", {Fault::FailsWhilePlaying, kSampleRate / 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened = 0;
        played.clear();
        source.requests.clear();
        const auto out = output({c.plan});
        out->start(&source);
        const double seconds = run(*out, 700);
        EXPECT_EQ(opened, 1) << "a failed device is not tried again";
        EXPECT_FALSE(out->hasDevice()) << "the silent timer took over";
        EXPECT_TRUE(source.contiguous()) << "the same stream goes on";
        expectRealTime(out->framesWritten(), seconds);
        EXPECT_TRUE(playedNeverGoesBack());
        expectRealTime(played.back(), seconds);
        out->stop();
    }
}

TEST_F(SampleOutputFallback, AStalledDeviceIsReopenedAndThePlayedClockGoesOn)
{
    // The first sink plays a quarter of a second, then asks for nothing more.
    const auto out = output({{Fault::Stalls, kSampleRate / 4}});
    out->start(&source);
    const double seconds = run(*out, 2500);
    EXPECT_EQ(opened, 2) << "reopened once";
    EXPECT_TRUE(out->hasDevice());
    EXPECT_TRUE(source.contiguous()) << "the same stream goes on in the new sink";
    EXPECT_TRUE(playedNeverGoesBack()) << "the played clock must not restart with the new sink";
    // The stall lost about a second of the stream's time; after it the clock
    // runs on from where the stream stood.
    const std::int64_t stalledAt = kSampleRate / 4;
    EXPECT_GT(played.back(), stalledAt + kSampleRate / 2);
    EXPECT_LE(played.back(), out->framesWritten());
    EXPECT_LT(out->framesWritten(), static_cast<std::int64_t>(seconds * kSampleRate) + kBlockFrames);
    out->stop();
}

} // namespace
