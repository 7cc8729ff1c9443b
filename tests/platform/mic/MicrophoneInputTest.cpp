#include "platform/mic/ActivityMeter.h"
#include "platform/mic/MicrophoneInput.h"

#include "tests/platform/mic/SignalTools.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using platform::ActivityMeter;
using platform::MicrophoneInput;

namespace {

// A device that delivers what the test hands it, on a clock the test sets.
class FakeMic final : public MicrophoneInput
{
public:
    using MicrophoneInput::deliver;
    int starts = 0;
    int stops = 0;
    qint64 now = 0;

protected:
    void startCapture() override { ++starts; }
    void stopCapture() override { ++stops; }
    qint64 nowMs() const override { return now; }
};

class Listener : public QObject
{
public:
    QList<float> received;
    int blocks = 0;
    void take(const QList<float>& block)
    {
        received.append(block);
        ++blocks;
    }
};

std::vector<float> constant(float value, int count)
{
    return std::vector<float>(static_cast<std::size_t>(count), value);
}

struct GainCase
{
    int gain;
    float in;
    float out;
};

// 0 is silent, 50 passes the samples as they are, 100 is ten times; what
// would pass full scale is clipped, as a converter would.
TEST(MicrophoneGain, AppliedToDeliveredSamples)
{
    const GainCase cases[] = {{0, 0.05f, 0.0f},    {50, 0.05f, 0.05f}, {50, -0.3f, -0.3f},
                              {100, 0.05f, 0.5f},  {100, -0.2f, -1.0f}, {100, 0.2f, 1.0f},
                              {25, 0.4f, 0.04f}};
    for (const GainCase& c : cases) {
        FakeMic mic;
        Listener listener;
        QObject::connect(&mic, &MicrophoneInput::samplesArrived, &listener, &Listener::take);
        mic.setGain(c.gain);
        const std::vector<float> in = constant(c.in, 3);
        mic.deliver(in);
        ASSERT_EQ(listener.received.size(), 3);
        EXPECT_NEAR(listener.received[0], c.out, 1e-6) << "gain " << c.gain << ", sample " << c.in;
    }
}

TEST(MicrophoneGain, HeldWithinRange)
{
    const std::pair<int, int> asked[] = {{-5, 0}, {-1, 0}, {0, 0}, {60, 60}, {100, 100}, {101, 100},
                                         {std::numeric_limits<int>::min(), 0},
                                         {std::numeric_limits<int>::max(), 100}};
    FakeMic mic;
    for (const auto& [gain, held] : asked) {
        mic.setGain(gain);
        EXPECT_EQ(mic.gain(), held) << gain;
    }
}

TEST(MicrophoneGain, NonFiniteSamplesAreSilence)
{
    FakeMic mic;
    Listener listener;
    QObject::connect(&mic, &MicrophoneInput::samplesArrived, &listener, &Listener::take);
    mic.setGain(100);
    const float in[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.01f};
    mic.deliver(in);
    ASSERT_EQ(listener.received.size(), 3);
    EXPECT_EQ(listener.received[0], 0.0f);
    EXPECT_EQ(listener.received[1], 0.0f);
    EXPECT_NEAR(listener.received[2], 0.1f, 1e-6);
    EXPECT_EQ(mic.inputLevel(), 10);
}

// The subscription is the connection: the first one starts capture, a
// second unique one changes nothing, and capture stops once the last has
// gone, also when a receiver is destroyed without disconnecting.
TEST(MicrophoneSubscription, CaptureFollowsConnections)
{
    FakeMic mic;
    auto listener = std::make_unique<Listener>();
    EXPECT_FALSE(mic.capturing());
    QObject::connect(&mic, &MicrophoneInput::samplesArrived, listener.get(), &Listener::take,
                     Qt::UniqueConnection);
    QObject::connect(&mic, &MicrophoneInput::samplesArrived, listener.get(), &Listener::take,
                     Qt::UniqueConnection);
    EXPECT_TRUE(mic.capturing());
    EXPECT_EQ(mic.starts, 1);
    mic.deliver(constant(0.1f, 4));
    EXPECT_EQ(listener->blocks, 1);

    QObject::disconnect(&mic, &MicrophoneInput::samplesArrived, listener.get(), &Listener::take);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(mic.stops, 1);
    EXPECT_EQ(mic.inputLevel(), 0);

    QObject::connect(&mic, &MicrophoneInput::samplesArrived, listener.get(), &Listener::take,
                     Qt::UniqueConnection);
    EXPECT_EQ(mic.starts, 2);
    listener.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(mic.stops, 2);
}

TEST(MicrophoneSettings, StoredAsSet)
{
    FakeMic mic;
    mic.setLoopBack(false);
    mic.setUseEchoSuppression(true);
    mic.setSilenceLevel(10, 4000);
    mic.setRate(44);
    EXPECT_FALSE(mic.loopBack());
    EXPECT_TRUE(mic.useEchoSuppression());
    EXPECT_EQ(mic.silenceLevel(), 10);
    EXPECT_EQ(mic.silenceTimeout(), 4000);
    EXPECT_EQ(mic.rate(), 44);
    mic.setRate(22);
    EXPECT_EQ(mic.rate(), 44);
    mic.setSilenceLevel(250, -3);
    EXPECT_EQ(mic.silenceLevel(), 100);
    EXPECT_EQ(mic.silenceTimeout(), 0);
}

// The sound server hands over about 12,600 samples at a time, irregularly;
// the level timer reads every 50 ms. Between bursts the level must hold,
// or automatic gain would see 0 and pump the gain up.
TEST(MicrophoneLevel, HoldsBetweenBurstsAndFallsWhenDeliveryStops)
{
    FakeMic mic;
    Listener listener;
    QObject::connect(&mic, &MicrophoneInput::samplesArrived, &listener, &Listener::take);
    EXPECT_EQ(mic.inputLevel(), 0);  // nothing captured yet

    const std::vector<float> tone = [] {
        std::vector<float> t;
        for (const double x : mictest::sine(440.0, 0.62, 44100, 12600))
            t.push_back(static_cast<float>(x));
        return t;
    }();
    const qint64 burstsAt[] = {1000, 1290, 1500, 1950, 2230, 3100};
    std::size_t next = 0;
    for (mic.now = 1000; mic.now <= 3100; mic.now += 50) {
        while (next < std::size(burstsAt) && burstsAt[next] <= mic.now) {
            mic.deliver(tone);
            ++next;
        }
        EXPECT_EQ(mic.inputLevel(), 62) << "at " << mic.now << " ms";
    }
    mic.now = 3100 + ActivityMeter::kHoldMs;
    EXPECT_EQ(mic.inputLevel(), 62);
    mic.now += 1;
    EXPECT_EQ(mic.inputLevel(), 0);
}

TEST(MicrophoneLevel, FollowsTheGainAndTheNewestSamples)
{
    FakeMic mic;
    Listener listener;
    QObject::connect(&mic, &MicrophoneInput::samplesArrived, &listener, &Listener::take);
    mic.deliver(constant(0.3f, ActivityMeter::kWindow));
    EXPECT_EQ(mic.inputLevel(), 30);
    mic.setGain(100);  // ×10: clipped at full scale
    mic.deliver(constant(0.3f, 10));
    EXPECT_EQ(mic.inputLevel(), 100);
    mic.setGain(50);
    mic.deliver(constant(0.05f, ActivityMeter::kWindow - 1));  // the loud ones still in the window
    EXPECT_EQ(mic.inputLevel(), 100);
    mic.deliver(constant(0.05f, 10));
    EXPECT_EQ(mic.inputLevel(), 5);
}

struct LevelCase
{
    float sample;
    int level;
};

TEST(ActivityLevel, RoundsHalvesUpWithinRange)
{
    const LevelCase cases[] = {{0.0f, 0},    {0.004f, 0},   {0.006f, 1}, {-0.6f, 60}, {0.656f, 66},
                               {0.994f, 99}, {1.0f, 100},   {-1.0f, 100}, {3.0f, 100},
                               {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const LevelCase& c : cases)
        EXPECT_EQ(ActivityMeter::levelOf(c.sample), c.level) << c.sample;
}

// Silence level 10 with a time-out of 4000 ms, as the tuner sets them:
// counted in captured sound, so the bursts' timing does not matter.
TEST(ActivitySilence, StateFollowsLevelAndTimeout)
{
    constexpr int kTimeoutSamples = 4000 * 44100 / 1000;
    struct Step
    {
        float sample;
        int count;
        bool silentAfter;
    };
    const Step steps[] = {
        {0.05f, 44100, true},                 // below 10: never heard anything
        {0.10f, 1, false},                    // level 10 is sound
        {0.09f, kTimeoutSamples - 1, false},  // one sample short of the time-out
        {0.0f, 1, true},
        {0.5f, 100, false},
        {0.0f, 1000, false},
    };
    ActivityMeter meter;
    meter.setSilence(10, 4000);
    EXPECT_TRUE(meter.silent(0));
    for (const Step& s : steps) {
        meter.feed(constant(s.sample, s.count), 0);
        EXPECT_EQ(meter.silent(0), s.silentAfter) << s.sample << " × " << s.count;
    }
    // A stream that stops delivering: silent once the level has fallen and
    // the time-out has passed on top.
    EXPECT_FALSE(meter.silent(ActivityMeter::kHoldMs + 3999));
    EXPECT_TRUE(meter.silent(ActivityMeter::kHoldMs + 4000));
    meter.reset();
    EXPECT_TRUE(meter.silent(0));
    EXPECT_EQ(meter.level(0), 0);
}

} // namespace
