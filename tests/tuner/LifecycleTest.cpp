#include "TunerTest.h"

#include "harmonica/HarmonicaViews.h"

#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"

#include <QAbstractButton>

using platform::Frame;
using tunertest::TunerTest;

namespace {

// Shown on its view, whether or not the view itself shows.
bool shows(const QGraphicsItem* item)
{
    return item->parentItem() ? item->isVisibleTo(item->parentItem()) : item->isVisible();
}

} // namespace

// Entering shows the stopped tuner; Start and Stop, by a release over the
// buttons, open the microphone and run both timers, then bring back the
// stopped screen with its readouts, keys and layers empty.
TEST_F(TunerTest, StartAndStopOnEitherView)
{
    start();
    enterTuner();
    EXPECT_TRUE(shows(q->tunerSmall));
    EXPECT_FALSE(shows(q->tunerBig));
    EXPECT_TRUE(shows(small().bstart));
    EXPECT_FALSE(shows(small().bstop));
    EXPECT_FALSE(q->timer.running());
    EXPECT_FALSE(q->timerMic.running());
    EXPECT_EQ(runtime.frameRate(), 25);

    click(centreOf(small().bstart));
    EXPECT_EQ(micRequests, 1);
    ASSERT_NE(mic, nullptr);
    EXPECT_FALSE(mic->loopBack());
    EXPECT_TRUE(mic->useEchoSuppression());
    EXPECT_EQ(mic->silenceLevel(), 10);
    EXPECT_EQ(mic->silenceTimeout(), 4000);
    EXPECT_EQ(mic->gain(), 60);
    EXPECT_TRUE(mic->capturingNow);
    EXPECT_TRUE(q->timer.running());
    EXPECT_TRUE(q->timerMic.running());
    for (const platform::SymbolButton* b : {small().bstart, big().bstart}) {
        EXPECT_FALSE(shows(b));
        EXPECT_EQ(b->frame(), Frame::Unselected);
    }
    EXPECT_TRUE(shows(small().bstop));
    EXPECT_TRUE(shows(big().bstop));

    // One tick of a tone: readouts, a lit key, both layers drawn.
    hearA4();
    EXPECT_EQ(small().temps->text(), QStringLiteral("A"));
    EXPECT_EQ(litKey(), 9);
    EXPECT_TRUE(q->_buffer.empty());
    EXPECT_FALSE(q->myBar2->isEmpty());
    EXPECT_FALSE(q->myBar3->isEmpty());

    // Stop from the full-screen view.
    q->mouseClick_fullscreen();
    mic->deliver(tunertest::sine(440, 0.3, 1000));
    big().bstop->gotoFrame(Frame::Selected);
    click(centreOf(big().bstop));
    settle();
    EXPECT_FALSE(q->timer.running());
    EXPECT_FALSE(q->timerMic.running());
    EXPECT_FALSE(mic->capturingNow);
    EXPECT_EQ(litKey(), -1);
    EXPECT_TRUE(shows(small().bstart));
    EXPECT_FALSE(shows(big().bstop));
    EXPECT_EQ(small().bstop->frame(), Frame::Unselected);
    EXPECT_EQ(big().bstop->frame(), Frame::Unselected);
    for (const platform::TextField* readout : {small().mps, small().temps, small().octaveText, small().freqRe,
                                               big().temps, big().temps2, big().noteprec, big().notesuiv})
        EXPECT_EQ(readout->text(), QString());
    EXPECT_TRUE(q->myBar2->isEmpty());
    EXPECT_TRUE(q->myBar3->isEmpty());
    EXPECT_TRUE(q->_buffer.empty());

    // Hovering lights the button on both views.
    q->bstart_OVER();
    EXPECT_EQ(big().bstart->frame(), Frame::Selected);
    q->bstart_RELEASE_OUTSIDE();
    EXPECT_EQ(small().bstart->frame(), Frame::Unselected);
}

// Leaving while running stops everything but keeps the readouts, which
// the next entry still shows; BACK leaves and then ends the system.
TEST_F(TunerTest, LeavingKeepsTheReadoutsAndBackEnds)
{
    start();
    enterTuner();
    q->mouseClick_bstart();
    hearA4();
    q->mouseClick_fullscreen();
    small().instrument->open();
    mic->deliver(tunertest::sine(440, 0.3, 100));

    q->switch_module(3);
    settle();
    EXPECT_FALSE(q->timer.running());
    EXPECT_FALSE(q->timerMic.running());
    EXPECT_FALSE(mic->capturingNow);
    EXPECT_TRUE(q->_buffer.empty());
    EXPECT_FALSE(small().instrument->isOpen());
    EXPECT_FALSE(q->tunerFullScreen);
    EXPECT_FALSE(shows(q->tunerSmall));
    EXPECT_FALSE(shows(q->tunerBig));
    EXPECT_TRUE(q->myBar2->isEmpty());
    EXPECT_TRUE(q->myBar3->isEmpty());
    EXPECT_EQ(litKey(), -1);

    enterTuner();
    EXPECT_EQ(small().temps->text(), QStringLiteral("A"));
    EXPECT_FALSE(shows(q->tunerBig));
    EXPECT_TRUE(shows(small().bstart));
    // Leaving unwired Start: only the entry wired it again, once.
    click(centreOf(small().bstart));
    EXPECT_EQ(micRequests, 2);

    QTest::keyClick(&stage, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(steps.contains(QStringLiteral("stop_tuner")));
    EXPECT_EQ(steps.filter(QStringLiteral("quitter")).size(), 1);
    EXPECT_EQ(steps.filter(QStringLiteral("write_config")).size(), 0);
    EXPECT_EQ(runtime.exits, 1);
    EXPECT_FALSE(q->timer.running());
}

// Without a microphone Start still runs both timers and shows Stop; no
// level bar is drawn and every tick only unlights the keys.
TEST_F(TunerTest, WithoutMicrophone)
{
    noMicrophone = true;
    start();
    enterTuner();
    q->mouseClick_bstart();
    EXPECT_EQ(q->mic, nullptr);
    EXPECT_TRUE(q->timer.running());
    EXPECT_TRUE(q->timerMic.running());
    EXPECT_TRUE(shows(small().bstop));
    small().pianoC->TDO->gotoFrame(tuner::PianoKey::kLit);
    q->timerMicHandler();
    q->timerHandler();
    q->sliderMicGain_change();
    EXPECT_TRUE(q->myBar2->isEmpty());
    EXPECT_EQ(litKey(), -1);
    q->mouseClick_bstop();
    EXPECT_FALSE(q->timer.running());
    EXPECT_TRUE(shows(small().bstart));
    q->switch_module(0);
    settle();
    EXPECT_FALSE(shows(q->tunerSmall));
}

// The analysis tick reads the newest block and drops what came before it;
// a short tick shifts the block, so a tone that stops is gone from it after
// one block of silence; Start begins with a silent block.
TEST_F(TunerTest, AnalysisTickTakesTheNewestBlock)
{
    start({{QStringLiteral("accuracyFFT"), QStringLiteral("12")}});
    enterTuner();
    q->mouseClick_bstart();
    // A tone that must never be heard, then 4096 samples of A5.
    mic->deliver(tunertest::sine(1500, 0.3, 8000));
    mic->deliver(tunertest::sine(880, 0.3, 4096));
    q->timerHandler();
    EXPECT_TRUE(q->_buffer.empty());
    EXPECT_EQ(small().temps->text(), QStringLiteral("A"));
    EXPECT_EQ(small().octaveText->text(), QStringLiteral("5"));
    // 1000 samples of silence leave 3096 of the tone in the block.
    mic->deliver(std::vector<float>(1000, 0.0f));
    q->timerHandler();
    EXPECT_EQ(small().temps->text(), QStringLiteral("A"));
    // Stop and Start: the tone left in the block is not heard again.
    q->mouseClick_bstop();
    q->mouseClick_bstart();
    mic->deliver(std::vector<float>(1000, 0.0f));
    q->timerHandler();
    EXPECT_EQ(small().temps->text(), QString()) << "a Start clears the block";
    mic->deliver(tunertest::sine(880, 0.3, 4096));
    q->timerHandler();
    EXPECT_EQ(small().temps->text(), QStringLiteral("A"));
    for (int tick = 0; tick < 4; ++tick) {
        mic->deliver(std::vector<float>(1024, 0.0f));
        q->timerHandler();
    }
    EXPECT_EQ(small().temps->text(), QString()) << "one block of silence in four ticks";
    // Samples that are not finite count as 0: a whole block of them is
    // silence, and nothing is named.
    mic->deliver(tunertest::sine(880, 0.3, 4096));
    q->timerHandler();
    mic->deliver(std::vector<float>(4096, std::numeric_limits<float>::quiet_NaN()));
    q->timerHandler();
    EXPECT_EQ(small().temps->text(), QString());
    EXPECT_TRUE(std::isnan(q->maFreq));
}

// The full-screen buttons act on the press; the release that follows lands
// on the other view and does nothing there.
TEST_F(TunerTest, FullScreenOpensAndClosesOnThePress)
{
    start();
    enterTuner();
    big().noteprec->setText(QStringLiteral("G"));
    click(centreOf(small().fullscreen));
    EXPECT_TRUE(q->tunerFullScreen);
    EXPECT_TRUE(shows(q->tunerBig));
    EXPECT_TRUE(shows(q->tunerSmall));
    EXPECT_EQ(big().noteprec->text(), QString());
    EXPECT_FALSE(q->timer.running());

    click(centreOf(big().quitfullscreen));
    EXPECT_FALSE(q->tunerFullScreen);
    EXPECT_FALSE(shows(q->tunerBig));
    EXPECT_FALSE(q->timer.running());

    // The same handlers serve the harmonica's screen.
    q->switch_module(4);
    settle();
    q->mouseClick_fullscreen();
    EXPECT_TRUE(shows(q->harmoBig));
    EXPECT_FALSE(shows(q->harmoSmall));
    EXPECT_FALSE(q->tunerFullScreen);
    q->mouseClick_quitfullscreen();
    EXPECT_FALSE(shows(q->harmoBig));
    EXPECT_TRUE(shows(q->harmoSmall));
}

// Entering the full screen while the tuner runs takes the level bar and the
// spectrum off at once, not at the next tick; the readouts stay.
TEST_F(TunerTest, FullScreenClearsTheBarAndSpectrumAtOnce)
{
    start();
    enterTuner();
    q->mouseClick_bstart();
    hearA4();
    ASSERT_FALSE(q->myBar2->isEmpty());
    ASSERT_FALSE(q->myBar3->isEmpty());
    click(centreOf(small().fullscreen));
    EXPECT_TRUE(q->tunerFullScreen);
    EXPECT_TRUE(q->myBar2->isEmpty());
    EXPECT_TRUE(q->myBar3->isEmpty());
    EXPECT_EQ(big().temps->text(), QStringLiteral("A"));
    EXPECT_TRUE(q->timer.running());
}

// The help button leaves the tuner for its help page and comes back to a
// stopped tuner.
TEST_F(TunerTest, HelpPageTogglesFromTheTuner)
{
    start();
    enterTuner();
    q->mouseClick_bstart();
    q->onHelp();
    settle();
    EXPECT_EQ(q->currentModule, QStringLiteral("helpTuner"));
    EXPECT_FALSE(shows(q->tunerSmall));
    EXPECT_FALSE(q->timer.running());
    q->onHelp();
    settle();
    EXPECT_EQ(q->currentModule, QStringLiteral("tuner"));
    EXPECT_TRUE(shows(q->tunerSmall));
    EXPECT_TRUE(shows(small().bstart));
    EXPECT_FALSE(q->timer.running());
}

// Escape first closes an open drop-down or pick list, and nothing else;
// with no list open it is BACK again and ends the system from the tuner.
TEST_F(TunerTest, EscapeClosesAnOpenListFirst)
{
    start();
    enterTuner();
    const auto listShown = [this](PickListId list) {
        const platform::View* container = q->listContainer(list);
        return container && container->isVisible();
    };
    const auto escape = [this] {
        QTest::keyClick(&stage, Qt::Key_Escape);
        settle();
    };

    for (platform::DropDownBox* box : {small().instrument, small().inter}) {
        box->open();
        settle();
        ASSERT_TRUE(box->isOpen());
        EXPECT_EQ(platform::DropDownBox::openBox(), box);
        escape();
        EXPECT_FALSE(box->isOpen());
        EXPECT_EQ(platform::DropDownBox::openBox(), nullptr);
        EXPECT_EQ(runtime.exits, 0);
        EXPECT_EQ(q->currentModule, QStringLiteral("tuner"));
    }

    QTest::keyClick(&stage, Qt::Key_Menu);
    settle();
    ASSERT_TRUE(listShown(PickListId::Module));
    escape();
    EXPECT_FALSE(listShown(PickListId::Module));
    EXPECT_EQ(runtime.exits, 0);
    EXPECT_TRUE(shows(q->tunerSmall));
    EXPECT_TRUE(steps.filter(QStringLiteral("stop_tuner")).isEmpty());

    escape();
    EXPECT_TRUE(steps.contains(QStringLiteral("stop_tuner")));
    EXPECT_EQ(runtime.exits, 1);
}

// A pick list with a close button: Escape closes it as the button would,
// so that the button it locked opens the list again.
TEST_F(TunerTest, EscapeClosesAPickListAsItsCloseButtonWould)
{
    start();
    platform::PictureButton opener(QStringLiteral("none"), QSizeF(200, 50));
    platform::attach(&opener, &platform::PictureButton::released, q.get(), &Quavorel::b_intrumentCategoryC_UP);
    q->b_intrumentCategoryC = &opener;
    const auto openCategories = [&opener] {
        Q_EMIT opener.released(&opener);
        settle();
    };
    openCategories();
    const platform::View* container = q->listContainer(PickListId::Category);
    ASSERT_TRUE(container && container->isVisible());
    QTest::keyClick(&stage, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(container->isVisible());
    EXPECT_EQ(runtime.exits, 0);
    openCategories();
    EXPECT_TRUE(container->isVisible()) << "the button stayed locked";
    q.reset();
}

// A key pressed while a stepper has the focus still reaches the device-key
// handler, also when the window's own handler is detached.
TEST_F(TunerTest, SteppersPassTheirKeysOn)
{
    for (const bool toReference : {true, false}) {
        SCOPED_TRACE(toReference ? "reference stepper" : "refresh stepper");
        start();
        enterTuner();
        platform::Stepper* stepper = toReference ? small().basisFreq : small().refreshRate;
        click(centreOf(stepper->bplus));
        ASSERT_EQ(stage.scene()->focusItem(), stepper);
        q->stageFocusListenerOut();
        steps.clear();
        QTest::keyClick(&stage, Qt::Key_Escape);
        settle();
        EXPECT_EQ(steps.filter(QStringLiteral("stop_tuner")).size(), 1);
        EXPECT_EQ(steps.filter(QStringLiteral("quitter")).size(), 1);
    }
}
