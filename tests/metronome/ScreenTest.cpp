#include "MetronomeTest.h"

#include "app/ListLayouts.h"
#include "harmonica/HarmonicaViews.h"
#include "platform/runtime/Clock.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/SymbolButton.h"
#include "platform/stage/TextField.h"

#include <cmath>
#include <numbers>

namespace metronometest {
namespace {

using platform::Frame;

TEST_F(MetronomeTest, EntryShowsTheStoredSettingsAndStartsNothing)
{
    const struct
    {
        const char* language;
        const char* accent;
        const char* mute;
        const char* bar;
    } cases[] = {{"en", "    : first beat accentuation", ": mute", "Bar: 6:8"},
                 {"fr", "    : accentuation premier temps", ": muet", "Mesure: 6:8"},
                 {"de", "    : erster Schlag betont", ": stumm", "Taktart: 6:8"},
                 {"it", "    : first beat accentuation", ": mute", "Bar: 6:8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        start({{QStringLiteral("language"), QString::fromLatin1(c.language)},
               {QStringLiteral("beatNb"), QStringLiteral("100.5")},
               {QStringLiteral("mesureIndex"), QStringLiteral("14")},
               {QStringLiteral("timbreIndex"), QStringLiteral("1")},
               {QStringLiteral("timbre"), QStringLiteral("glock")}});
        enter();
        EXPECT_TRUE(v().isVisible());
        EXPECT_EQ(v().pos(), QPointF(4, 54));
        EXPECT_EQ(v().txtaccent->text(), QString::fromUtf8(c.accent));
        EXPECT_EQ(v().txtmuet->text(), QString::fromUtf8(c.mute));
        EXPECT_EQ(v().texte->text(), QString::fromUtf8(c.bar));
        EXPECT_EQ(v().beat->text(), QStringLiteral("100.5"));
        EXPECT_NEAR(v().curseur->y(), -246.12, 0.005);
        EXPECT_DOUBLE_EQ(q->periode, 120 / 100.5);
        EXPECT_EQ(v().timbreG->selectedIndex(), 1);
        EXPECT_TRUE(v().beatAccentG->selected());
        EXPECT_TRUE(v().muteG->isVisible());
        EXPECT_FALSE(v().display->isVisible());
        EXPECT_EQ(runtime.frameRate(), 30);
        EXPECT_FALSE(q->metroStarted);
        EXPECT_FALSE(clicking());
        EXPECT_TRUE(synth.calls.isEmpty());
        EXPECT_EQ(q->mesureC_constantes.size(), 24);
        // The name is the one the drawing placed: entry does not write it.
        EXPECT_EQ(v().tempoText->text(), QStringLiteral("Larghetto"));
    }
}

TEST_F(MetronomeTest, BarTableHoldsTheTwentyFourBars)
{
    start();
    enter();
    const auto& rows = q->mesureC_constantes;
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows[0].label, QStringLiteral("<font size=\"16\">2:1</font>"));
    EXPECT_EQ(rows[1].label, QStringLiteral("<font size=\"16\">2:2 (¢)</font>"));
    EXPECT_EQ(rows[1].texte, QStringLiteral("2:2"));
    EXPECT_EQ(rows[11].texte, QStringLiteral("4:4 (C)"));
    const char* beats = "222233334444222233334444";
    for (int r = 0; r < 24; ++r)
        EXPECT_EQ(rows[r].label2, QString(QLatin1Char(beats[r]))) << r;
    EXPECT_EQ(rows[23].texte, QStringLiteral("12:16"));
}

TEST_F(MetronomeTest, PhoneHidesTheMuteBoxAndKeepsTheArmStill)
{
    start({}, false);
    q->mute = true;
    enter();
    EXPECT_FALSE(v().muteG->isVisible());
    EXPECT_FALSE(v().txtmuet->isVisible());
    EXPECT_FALSE(q->mute);
    EXPECT_EQ(runtime.frameRate(), 1);
    q->metroPlay_onClick();
    EXPECT_TRUE(clicking());
    EXPECT_FALSE(q->timerPendule.running());
    EXPECT_FALSE(v().display->LED->isVisible());
    // No lamp on a phone, whatever the synthesizer reports.
    q->timbre = QStringLiteral("wood");
    q->penduleStop();
    q->penduleStart();
    synth.beatReached();
    EXPECT_FALSE(v().LED2->isVisible());
    EXPECT_FALSE(v().LED3->isVisible());
}

// Play reads the field, clamps it, and (re)starts; letters change nothing
// but the field.
TEST_F(MetronomeTest, PlayReadsAndClampsTheTempo)
{
    const struct
    {
        const char* typed;
        double tempo;
        const char* shown;
        const char* harmonica;  // the harmonica's field, "60" before
        double weight;
    } cases[] = {{"250", 208, "208", "208", -38.10},        {"12", 40, "40", "40", -360.34},
                 {"", 40, "40", "40", -360.34},             {"   ", 40, "40", "40", -360.34},
                 {"100.5", 100.5, "100.5", "60", -246.12}, {" 1e2 ", 100, " 1e2 ", "60", -247.08},
                 {"120", 120, "120", "60", -209.16}};
    start();
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        q->harmoSmall->beat->setText(QStringLiteral("60"));
        v().beat->setText(QString::fromLatin1(c.typed));
        q->metroPlay_onClick();
        EXPECT_DOUBLE_EQ(q->beatNb, c.tempo);
        EXPECT_EQ(v().beat->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(q->harmoSmall->beat->text(), QString::fromLatin1(c.harmonica));
        EXPECT_NEAR(v().curseur->y(), c.weight, 0.005);
        EXPECT_TRUE(q->metroStarted);
        ASSERT_TRUE(clicking());
        EXPECT_DOUBLE_EQ(q->_metro.tempo(), c.tempo);
        EXPECT_EQ(v().metroPlay->frame(), Frame::Unselected);
        EXPECT_EQ(v().tempoText->text(), QStringLiteral("Larghetto"));
    }

    // Running at 120: letters empty the field and leave all else.
    const int starts = out->starts;
    v().beat->setText(QStringLiteral("abc"));
    q->metroPlay_onClick();
    EXPECT_EQ(v().beat->text(), QString());
    EXPECT_EQ(q->harmoSmall->beat->text(), QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(q->beatNb, 120);
    EXPECT_NEAR(v().curseur->y(), -209.16, 0.005);
    EXPECT_TRUE(clicking());
    EXPECT_EQ(out->starts, starts);

    // Stopped: still stopped.
    q->penduleStopEvent();
    v().beat->setText(QStringLiteral("abc"));
    q->metroPlay_onClick();
    EXPECT_FALSE(clicking());
    EXPECT_FALSE(q->metroStarted);
    // The tempo reaches the file only with the next switch.
    EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));
}

// Stop, the body and the arm stop; the base does nothing.
TEST_F(MetronomeTest, StopBodyAndArmStop)
{
    start();
    enter();
    for (const QGraphicsItem* item : {static_cast<QGraphicsItem*>(v().metroStop),
                                      static_cast<QGraphicsItem*>(v().tronome),
                                      static_cast<QGraphicsItem*>(v().aiguille)}) {
        q->metroPlay_onClick();
        ASSERT_TRUE(clicking());
        // The arm is pressed below the weight, beside the body's scale.
        const QPointF at = item == v().aiguille ? v().aiguille->mapToScene(0, -20)
                         : item == v().tronome  ? v().tronome->mapToScene(160, 440)
                                                : centreOf(item);
        click(at);
        EXPECT_FALSE(clicking()) << item->toGraphicsObject()->objectName().toStdString();
        EXPECT_FALSE(q->metroStarted);
        EXPECT_EQ(v().metroStop->frame(), Frame::Unselected);
    }
    q->metroPlay_onClick();
    click(v().tronomebase->mapToScene(10, 15));
    EXPECT_TRUE(clicking());
}

// Sliding the weight sets the tempo and its name, whole, while the period
// keeps the pendulum's; the release starts the sound once.
TEST_F(MetronomeTest, DraggingTheWeightSetsTheTempo)
{
    start();
    enter();
    q->metroPlay_onClick();
    const QPointF grip = centreOf(v().curseur);
    press(grip);
    EXPECT_FALSE(clicking());
    EXPECT_FALSE(q->metroStarted);
    EXPECT_FALSE(v().display->isVisible());
    EXPECT_FALSE(q->timerPendule.running());

    // Far past the top: the weight stops at 360 px, which gives 40.
    moveTo(grip + QPointF(60, -600));
    EXPECT_EQ(v().curseur->pos(), QPointF(0, -360));
    EXPECT_DOUBLE_EQ(q->beatNb, 40);
    EXPECT_EQ(v().beat->text(), QStringLiteral("40"));
    EXPECT_EQ(v().tempoText->text(), QStringLiteral("Largo"));

    // Far past the bottom: 37 px, which gives 208, from a period of 208.44.
    moveTo(grip + QPointF(-30, 600));
    EXPECT_EQ(v().curseur->pos(), QPointF(0, -37));
    EXPECT_DOUBLE_EQ(q->beatNb, 208);
    EXPECT_EQ(v().tempoText->text(), QStringLiteral("Prestissimo"));
    EXPECT_NEAR(120 / q->periode, 208.436, 1e-3);

    const int starts = out->starts;
    release(centreOf(v().curseur));
    EXPECT_TRUE(q->metroStarted);
    EXPECT_TRUE(clicking());
    EXPECT_EQ(out->starts, starts + 1);
    EXPECT_NEAR(q->_metro.tempo(), 208.436, 1e-3);
    EXPECT_EQ(q->_metro.mPosition(), 12'694);
    EXPECT_EQ(v().aiguille->rotation(), 0);

    // Moving once released does nothing.
    moveTo(grip + QPointF(0, -300));
    EXPECT_DOUBLE_EQ(q->beatNb, 208);
    EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));
}

// A tap on the weight stops and starts again at the tempo that was set.
TEST_F(MetronomeTest, TapOnTheWeightRestartsAtTheSameTempo)
{
    start({{QStringLiteral("beatNb"), QStringLiteral("100.5")}});
    enter();
    q->metroPlay_onClick();
    const int starts = out->starts;
    click(centreOf(v().curseur));
    EXPECT_TRUE(clicking());
    EXPECT_EQ(out->starts, starts + 1);
    EXPECT_DOUBLE_EQ(q->beatNb, 100.5);
    EXPECT_DOUBLE_EQ(q->periode, 120 / 100.5);
    EXPECT_EQ(q->_metro.mPosition(), 26'328);
}

// A press elsewhere released over the weight starts the metronome too.
TEST_F(MetronomeTest, ReleaseOverTheWeightStarts)
{
    start();
    enter();
    press(QPointF(40, 400));
    release(centreOf(v().curseur));
    EXPECT_TRUE(q->metroStarted);
    EXPECT_TRUE(clicking());
    EXPECT_EQ(out->starts, 1);
    // Once more on a running metronome: restarted, still one stream.
    press(QPointF(40, 400));
    release(centreOf(v().curseur));
    EXPECT_EQ(out->starts, 2);
    EXPECT_EQ(out->stops, 1);
    EXPECT_TRUE(clicking());
}

// The arm swings ±25° about upright, upright at each start and once a beat:
// with the clicks as the output has played them, and by the clock with a
// synthesizer timbre.
TEST_F(MetronomeTest, ArmSwingsInTime)
{
    start();
    enter();
    q->metroPlay_onClick();
    EXPECT_TRUE(q->timerPendule.running());
    EXPECT_EQ(q->timerPendule.delay(), 30);
    const struct
    {
        double ago;
        double degrees;
    } cases[] = {{0, 0}, {500, 25}, {1000, 0}, {1500, -25}, {250, 25 * std::sin(std::numbers::pi / 4)}};

    // Written ahead but not yet heard: the arm waits for the first click,
    // however long ago the start was.
    out->pull(30);
    q->_startTime = static_cast<double>(platform::clockMs()) - 500;
    q->timerPenduleHandler();
    EXPECT_EQ(v().aiguille->rotation(), 0);
    for (const auto& c : cases) {
        out->played = static_cast<std::int64_t>(c.ago * 44.1);
        q->timerPenduleHandler();
        EXPECT_NEAR(v().aiguille->rotation(), c.degrees, 1e-9) << c.ago;
    }

    q->penduleStopEvent();
    q->timbre = QStringLiteral("glock");
    q->metroPlay_onClick();
    const double now = static_cast<double>(platform::clockMs());
    for (const auto& c : cases) {
        q->_startTime = now - c.ago;
        q->timerPenduleHandler();
        // The clock moves on while the test runs: a few ms, under 1°.
        EXPECT_NEAR(v().aiguille->rotation(), c.degrees, 1.0) << c.ago;
    }
    q->penduleStopEvent();
    EXPECT_EQ(v().aiguille->rotation(), 0);
    EXPECT_FALSE(q->timerPendule.running());
}

// Every option change leaves the metronome running; only the accent writes.
TEST_F(MetronomeTest, OptionsRestartTheMetronome)
{
    start();
    enter();
    ASSERT_FALSE(q->metroStarted);

    v().beatAccentG->setSelected(false);
    Q_EMIT v().beatAccentG->changed(v().beatAccentG);
    settle();
    EXPECT_EQ(q->beatAccent, 0);
    EXPECT_FALSE(v().b_mesureC->isVisible());
    EXPECT_TRUE(clicking());
    EXPECT_EQ(q->_metro.accent(), 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("write_config")));
    EXPECT_TRUE(storedTextHas(QStringLiteral("<beatAccent>0</beatAccent>")));

    steps.clear();
    q->penduleStopEvent();
    v().timbreG->setSelectedIndex(0);
    Q_EMIT v().timbreG->changed(v().timbreG);
    EXPECT_EQ(q->timbre, QStringLiteral("wood"));
    EXPECT_EQ(q->timbreIndex, 0);
    EXPECT_TRUE(q->metroStarted);
    EXPECT_FALSE(clicking());
    EXPECT_TRUE(synth.calls.contains(QStringLiteral("playSequence")));
    EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));

    q->penduleStopEvent();
    v().muteG->setSelected(true);
    Q_EMIT v().muteG->changed(v().muteG);
    EXPECT_TRUE(q->mute);
    EXPECT_EQ(q->_metro.force(), 0);
    EXPECT_TRUE(clicking());
    EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));

    // After a restart with no accent, the box is unticked and the bar
    // button shows again.
    start({{QStringLiteral("beatAccent"), QStringLiteral("0")}});
    enter();
    EXPECT_FALSE(v().beatAccentG->selected());
    EXPECT_TRUE(v().b_mesureC->isVisible());
}

// A bar choice restarts at the row's beats and writes; the caption follows.
TEST_F(MetronomeTest, BarChoiceRestarts)
{
    start({{QStringLiteral("language"), QStringLiteral("de")}});
    enter();
    click(centreOf(v().b_mesureC));
    ASSERT_TRUE(q->listContainer(PickListId::Bar)->isVisible());
    q->inputListMesureC_click(14);
    EXPECT_EQ(q->mesure, 2);
    EXPECT_EQ(q->mesureIndex, 14);
    EXPECT_EQ(v().texte->text(), QStringLiteral("Taktart: 6:8"));
    EXPECT_TRUE(clicking());
    EXPECT_EQ(q->_metro.mesure(), 2);
    EXPECT_TRUE(storedTextHas(QStringLiteral("<mesure>2</mesure>")));
}

// Leaving stops everything and closes the bar list, so that no bar chosen
// over another screen can start a sound there.
TEST_F(MetronomeTest, LeavingStopsAndClosesTheBarList)
{
    start();
    enter();
    q->timbre = QStringLiteral("agogo");
    click(centreOf(v().b_mesureC));
    q->inputListMesureC_click(4);
    ASSERT_TRUE(q->metroStarted);
    ASSERT_TRUE(q->listContainer(PickListId::Bar)->isVisible());

    synth.calls.clear();
    q->switch_module(1);
    EXPECT_FALSE(q->metroStarted);
    EXPECT_TRUE(synth.calls.contains(QStringLiteral("stopOutput")));
    EXPECT_FALSE(q->listContainer(PickListId::Bar)->isVisible());
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(q->timerPendule.running());
    synth.beatReached();
    EXPECT_FALSE(v().LED2->isVisible());
    EXPECT_FALSE(v().LED3->isVisible());
    // Unwired: nothing on the hidden screen answers.
    Q_EMIT v().metroPlay->released(v().metroPlay);
    Q_EMIT v().curseur->released(v().curseur);
    Q_EMIT v().beatAccentG->changed(v().beatAccentG);
    Q_EMIT q->timerPendule.tick();
    EXPECT_FALSE(q->metroStarted);

    // Leaving mid-drag ends the drag without a start.
    q->switch_module(3);
    press(centreOf(v().curseur));
    q->switch_module(1);
    release(QPointF(240, 400));
    EXPECT_FALSE(q->metroStarted);
}

TEST_F(MetronomeTest, DeactivationStops)
{
    start();
    enter();
    q->metroPlay_onClick();
    ASSERT_TRUE(clicking());
    runtime.applicationStateChanged(Qt::ApplicationInactive);
    settle();
    EXPECT_FALSE(clicking());
    EXPECT_FALSE(q->metroStarted);
    runtime.applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_FALSE(clicking());
}

} // namespace
} // namespace metronometest
