#include "platform/mic/MicrophoneInput.h"
#include "platform/mic/QtMicrophoneInput.h"
#include "platform/runtime/AudioServer.h"

#include "tests/platform/mic/SignalTools.h"
#include "tests/support/Isolated.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SilentServer.h"

#include <QAudioFormat>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using platform::MicrophoneInput;

namespace {

constexpr int kRate = platform::kSampleRate;
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.5;
constexpr int kPlayRate = 48000;
constexpr int kPlaySeconds = 8;
constexpr int kWaitMs = 8000;

// Each test runs in its own process. With no sound server reachable the
// device has no microphone, and the request must give none.
TEST(QtMicrophone, NoDeviceGivesNone)
{
    QTemporaryDir empty;
    qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
    qputenv("PULSE_SERVER", "unix:" + empty.path().toLocal8Bit() + "/none");
    EXPECT_TRUE(QMediaDevices::audioInputs().isEmpty());
    EXPECT_EQ(platform::openDefaultMicrophone(), nullptr);
}

// Plays a sine into the private server's sink, whose loop-back is the
// default source, for as long as the object lives.
class TonePlayer
{
public:
    bool start()
    {
        m_process.start(QStringLiteral("pacat"),
                        {QStringLiteral("--playback"), QStringLiteral("--device=ci_sink"),
                         QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kPlayRate),
                         QStringLiteral("--channels=1")});
        if (!m_process.waitForStarted(5000))
            return false;
        const std::vector<double> tone = mictest::sine(kToneHz, kToneAmplitude, kPlayRate, kPlayRate * kPlaySeconds);
        m_process.write(mictest::encode(tone, QAudioFormat::Float, 1));
        m_process.closeWriteChannel();
        return true;
    }
    ~TonePlayer()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
};

// Collects what the microphone delivers until one second of the tone has
// come through (a block whose peak shows it), or the wait runs out. The
// subscription ends from inside the sample handler, as a tuner's Stop may.
std::vector<float> captureTone(MicrophoneInput& mic, int* levelSeen)
{
    std::vector<float> samples;
    std::size_t toneStart = 0;
    bool toneHeard = false;
    QEventLoop loop;
    QObject context;
    QMetaObject::Connection subscription;
    subscription = QObject::connect(&mic, &MicrophoneInput::samplesArrived, &context, [&](const QList<float>& block) {
        samples.insert(samples.end(), block.begin(), block.end());
        if (!toneHeard && mictest::peak(block) > kToneAmplitude / 2) {
            toneHeard = true;
            toneStart = samples.size();
        }
        if (toneHeard && samples.size() >= toneStart + kRate) {
            *levelSeen = mic.inputLevel();
            QObject::disconnect(subscription);
            loop.quit();
        }
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Let the stopped source go, from the event loop.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    if (!toneHeard || samples.size() < toneStart + kRate)
        return {};
    return {samples.begin() + static_cast<std::ptrdiff_t>(toneStart),
            samples.begin() + static_cast<std::ptrdiff_t>(toneStart + kRate)};
}

struct CaptureCase
{
    const char* name;
    int rate;  // 0: let the layer choose
    int channels;
    QAudioFormat::SampleFormat sampleFormat;
};

class QtMicrophoneCapture : public ::testing::TestWithParam<CaptureCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pulse.start()) << m_pulse.error().toStdString(); }
    PrivatePulse m_pulse;
};

// End to end: a 440 Hz tone played into the sound server is captured from
// its default source at 440 Hz and at its level, also when the capture is
// forced into 48,000 stereo 16-bit and converted here.
TEST_P(QtMicrophoneCapture, ToneArrivesAtPitchAndLevel)
{
    const CaptureCase c = GetParam();
    std::unique_ptr<MicrophoneInput> mic;
    if (c.rate == 0) {
        mic = platform::openDefaultMicrophone();
    } else {
        QAudioFormat format;
        format.setSampleRate(c.rate);
        format.setChannelCount(c.channels);
        format.setSampleFormat(c.sampleFormat);
        mic = std::make_unique<platform::QtMicrophoneInput>(QMediaDevices::defaultAudioInput(), format);
    }
    ASSERT_NE(mic, nullptr);
    mic->setGain(MicrophoneInput::kUnityGain);
    QAudioFormat captured;
    auto* qt = static_cast<platform::QtMicrophoneInput*>(mic.get());
    QObject::connect(
        qt, &MicrophoneInput::samplesArrived, qt, [&] { captured = qt->captureFormat(); },
        Qt::SingleShotConnection);

    TonePlayer player;
    ASSERT_TRUE(player.start());
    int level = -1;
    const std::vector<float> tone = captureTone(*mic, &level);
    ASSERT_EQ(tone.size(), static_cast<std::size_t>(kRate)) << "no tone captured within " << kWaitMs << " ms";
    EXPECT_FALSE(mic->capturing());
    EXPECT_EQ(mic->inputLevel(), 0);
    if (c.rate != 0) {
        EXPECT_EQ(captured.sampleRate(), c.rate);
        EXPECT_EQ(captured.channelCount(), c.channels);
        EXPECT_EQ(captured.sampleFormat(), c.sampleFormat);
    }
    EXPECT_NEAR(mictest::zeroCrossingHz(tone, kRate), kToneHz, 0.1);
    EXPECT_NEAR(mictest::peak(tone), kToneAmplitude, 0.02);
    EXPECT_NEAR(level, 50, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, QtMicrophoneCapture,
                         ::testing::Values(CaptureCase{"chosen", 0, 1, QAudioFormat::Float},
                                           CaptureCase{"stereo16at48k", 48000, 2, QAudioFormat::Int16}),
                         [](const ::testing::TestParamInfo<CaptureCase>& row) { return std::string(row.param.name); });

} // namespace

namespace {

// The sound server dies while the microphone captures. Qt then deletes
// the capture's device by itself; stopping, starting again and closing
// must go on quietly, with nothing captured after the loss.
TEST(QtMicrophoneServerFaults, StopStartAndCloseAfterTheServerDies)
{
    isolated::expectClean(30, [] {
        PrivatePulse pulse;
        ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
        std::unique_ptr<MicrophoneInput> mic = platform::openDefaultMicrophone();
        ASSERT_NE(mic, nullptr);
        QObject receiver;
        std::size_t received = 0;
        const auto subscribe = [&] {
            QObject::connect(mic.get(), &MicrophoneInput::samplesArrived, &receiver,
                             [&](const QList<float>& block) { received += static_cast<std::size_t>(block.size()); });
        };
        subscribe();
        QElapsedTimer waited;
        waited.start();
        while (received == 0 && waited.elapsed() < kWaitMs)
            QTest::qWait(20);
        ASSERT_GT(received, 0U) << "nothing captured before the loss";

        pulse.kill();
        // Time for Qt to notice the lost connection and give up the stream.
        QTest::qWait(500);
        const std::size_t atLoss = received;

        QObject::disconnect(mic.get(), nullptr, &receiver, nullptr);
        QTest::qWait(100);
        EXPECT_FALSE(mic->capturing());
        subscribe();
        QTest::qWait(300);
        EXPECT_TRUE(mic->capturing());
        EXPECT_EQ(mic->inputLevel(), 0);
        EXPECT_EQ(received, atLoss);
        QObject::disconnect(mic.get(), nullptr, &receiver, nullptr);
        QTest::qWait(100);
        mic.reset();
        QTest::qWait(100);
    });
}

// A sound server that takes the connection and never answers: the
// request gives no microphone, within the probe's limit, where Qt alone
// would wait for good.
TEST(QtMicrophoneServerFaults, WedgedServerGivesNone)
{
    isolated::expectClean(15, [] {
        SilentServer silent;
        ASSERT_TRUE(silent.listening());
        silent.pointHere();
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(platform::openDefaultMicrophone(), nullptr);
        EXPECT_LT(waited.elapsed(), platform::kAudioServerWaitMs + 1000);
    });
}

} // namespace
