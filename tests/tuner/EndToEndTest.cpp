#include "TunerTest.h"

#include "tests/support/PrivatePulse.h"

#include <QElapsedTimer>
#include <QProcess>

using tunertest::TunerTest;

namespace {

constexpr int kPlayRate = 44100;
constexpr int kPlaySeconds = 4;
constexpr qint64 kWaitMs = 10000;
constexpr qint64 kEmptyWithinMs = 3000;

} // namespace

// With a real microphone: a 440 Hz tone played into the private sound
// server's sink comes back through its loop-back source, and the started
// tuner names A4 within a few seconds. Once the tone stops, the readouts
// are empty within 3 s at the default analysis size and refresh, though
// each tick brings only a third of a block. (One test: Qt's audio stays
// with the first server a process meets.)
TEST_F(TunerTest, NamesAToneFromTheMicrophoneUntilItStops)
{
    PrivatePulse pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    start();
    q->defaultMicrophone = &platform::openDefaultMicrophone;
    enterTuner();
    ASSERT_EQ(q->resolution, 65536);

    QProcess player;
    player.start(QStringLiteral("pacat"),
                 {QStringLiteral("--playback"), QStringLiteral("--device=ci_sink"),
                  QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kPlayRate),
                  QStringLiteral("--channels=1")});
    ASSERT_TRUE(player.waitForStarted(5000));
    const std::vector<float> tone = tunertest::sine(440.0, 0.4, kPlayRate * kPlaySeconds);
    player.write(reinterpret_cast<const char*>(tone.data()), static_cast<qint64>(tone.size() * sizeof(float)));
    player.closeWriteChannel();

    q->mouseClick_bstart();
    ASSERT_NE(q->mic, nullptr) << "the private server offers no microphone";
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitMs
           && !(small().temps->text() == QLatin1String("A") && small().octaveText->text() == QLatin1String("4")))
        QTest::qWait(50);
    EXPECT_EQ(small().temps->text(), QStringLiteral("A")) << "after " << waited.elapsed() << " ms";
    EXPECT_EQ(small().octaveText->text(), QStringLiteral("4"));
    EXPECT_EQ(small().freqRe->text(), QStringLiteral("440 Hz"));
    EXPECT_EQ(litKey(), 9);

    // The player ends once the server has played its last sample.
    ASSERT_TRUE(player.waitForFinished(static_cast<int>(kWaitMs)));
    QElapsedTimer silent;
    silent.start();
    while (silent.elapsed() < 2 * kEmptyWithinMs && !small().temps->text().isEmpty())
        QTest::qWait(20);
    EXPECT_EQ(small().temps->text(), QString());
    EXPECT_EQ(small().mps->text(), QString());
    EXPECT_EQ(litKey(), -1);
    EXPECT_LE(silent.elapsed(), kEmptyWithinMs) << "the note stayed after the tone stopped";

    q->mouseClick_bstop();
    q.reset();
}
