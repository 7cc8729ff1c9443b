#include "TunerTest.h"

#include "platform/runtime/AudioServer.h"
#include "platform/stage/SymbolButton.h"
#include "tests/support/Isolated.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SilentServer.h"

#include <QElapsedTimer>

using tunertest::TunerTest;

// With a real microphone: the sound server dies while the tuner listens.
// Stop, Start again (now with no server to capture from) and leaving the
// tuner go on quietly, and the tuner names nothing after the loss.
TEST_F(TunerTest, SurvivesTheSoundServerGoingWhileListening)
{
    isolated::expectClean(60, [this] {
        PrivatePulse pulse;
        ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
        start();
        q->defaultMicrophone = &platform::openDefaultMicrophone;
        enterTuner();

        click(centreOf(small().bstart));
        ASSERT_NE(q->mic, nullptr) << "the private server offers no microphone";
        bool captured = false;
        QObject::connect(
            q->mic, &platform::MicrophoneInput::samplesArrived, q.get(), [&] { captured = true; },
            Qt::SingleShotConnection);
        QElapsedTimer waited;
        waited.start();
        while (!captured && waited.elapsed() < 8000)
            QTest::qWait(20);
        ASSERT_TRUE(captured) << "nothing captured before the loss";

        pulse.kill();
        // Time for Qt to notice the lost connection and give up the stream.
        QTest::qWait(500);
        click(centreOf(small().bstop));
        QTest::qWait(200);
        EXPECT_FALSE(q->timer.running());

        click(centreOf(small().bstart));
        QTest::qWait(500);
        EXPECT_TRUE(q->timer.running());
        ASSERT_NE(q->mic, nullptr);
        EXPECT_TRUE(q->mic->capturing());
        EXPECT_EQ(small().temps->text(), QString());
        click(centreOf(small().bstop));
        click(centreOf(small().bstart));
        QTest::qWait(200);

        q->switch_module(0);
        QTest::qWait(200);
        EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
        EXPECT_FALSE(q->timer.running());
        q.reset();
        QTest::qWait(200);
    });
}

// A sound server that takes the connection and never answers: Start
// finds no microphone within the probe's limit and the tuner runs on
// without one, as with no sound device at all.
TEST_F(TunerTest, RunsWithoutMicrophoneWhenTheServerNeverAnswers)
{
    isolated::expectClean(30, [this] {
        SilentServer silent;
        ASSERT_TRUE(silent.listening());
        silent.pointHere();
        start();
        q->defaultMicrophone = &platform::openDefaultMicrophone;
        enterTuner();
        QElapsedTimer waited;
        waited.start();
        click(centreOf(small().bstart));
        EXPECT_LT(waited.elapsed(), platform::kAudioServerWaitMs + 1000);
        EXPECT_EQ(q->mic, nullptr);
        EXPECT_TRUE(q->timer.running());
        QTest::qWait(200);
        click(centreOf(small().bstop));
        EXPECT_FALSE(q->timer.running());
        q->switch_module(0);
        EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
        q.reset();
    });
}
