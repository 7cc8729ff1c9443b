#include "TunerTest.h"

#include "harmonica/HarmonicaViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"
#include "tuner/Estimation.h"

#include <QCheckBox>

#include <algorithm>

using tunertest::TunerTest;

namespace {

bool allZero(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; });
}

} // namespace

// The analysis timer runs at the refresh interval but at least every
// 50 ms, the level timer at the shorter of that and one block.
TEST_F(TunerTest, TimerRulesOnEntry)
{
    struct Case
    {
        int refresh;
        int bits;
        double analysis;
        double level;
    };
    const Case cases[] = {
        {0, 16, 50, 50},           {500, 16, 500, 500},     {2000, 16, 2000, 1486.077097505669},
        {2000, 12, 2000, 92.87981859410431}, {5000, 12, 5000, 92.87981859410431}, {500, 12, 500, 92.87981859410431},
        {1000, 14, 1000, 371.51927437641723},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refresh * 100 + c.bits);
        start({{QStringLiteral("refreshRateS"), QString::number(c.refresh)},
               {QStringLiteral("accuracyFFT"), QString::number(c.bits)}});
        EXPECT_EQ(q->timer.delay(), 500);  // until the tuner is entered
        enterTuner();
        EXPECT_DOUBLE_EQ(q->timerDelay, c.analysis);
        EXPECT_DOUBLE_EQ(q->timerMicDelay, c.level);
        EXPECT_EQ(q->timer.delay(), static_cast<int>(std::lround(c.analysis)));
        EXPECT_EQ(q->timerMic.delay(), static_cast<int>(std::lround(c.level)));
        EXPECT_EQ(q->resolution, 1 << c.bits);
        q.reset();
    }
}

// Which events apply the rules: every refresh press (at a bound too) and
// Stop apply both; an analysis-size change only the level delay; Start
// and leaving neither.
TEST_F(TunerTest, TimerRulesFollowTheirEvents)
{
    start({{QStringLiteral("refreshRateS"), QStringLiteral("5000")}});
    enterTuner();
    q->refreshRateS = 2000;  // as if changed behind the tuner's back
    q->mouseClick_bstart();
    EXPECT_EQ(q->timer.delay(), 5000);
    EXPECT_TRUE(q->timer.running());
    q->mouseClick_bstop();
    EXPECT_EQ(q->timer.delay(), 2000);
    EXPECT_EQ(q->timerMic.delay(), 1486);

    q->refreshRateS = 5000;
    q->refreshRate_inc();
    EXPECT_EQ(q->refreshRateS, 5000);
    EXPECT_EQ(q->timer.delay(), 5000);

    q->refreshRateS = 300;
    small().accuracy->setBallX(-small().accuracy->lineWidth() / 2);
    q->accuracy_change();
    EXPECT_EQ(q->timer.delay(), 5000);
    EXPECT_DOUBLE_EQ(q->timerMicDelay, 4096 / 44.1);

    q->switch_module(0);
    settle();
    EXPECT_EQ(q->timer.delay(), 5000);
}

// The two steppers inside and at their bounds: the reference rebuilds the
// note table on every press, the refresh re-applies the delays.
TEST_F(TunerTest, Steppers)
{
    struct ReferenceCase
    {
        double from;
        bool up;
        double to;
        const char* text;
    };
    const ReferenceCase references[] = {
        {440, true, 440.5, "440.5"}, {440, false, 439.5, "439.5"}, {445, true, 445, "445"},
        {430, false, 430, "430"},    {444.5, true, 445, "445"},
    };
    start();
    enterTuner();
    for (const ReferenceCase& c : references) {
        SCOPED_TRACE(c.from * 10 + c.up);
        q->referenceNote = c.from;
        small().basisFreq->txt->setText(QStringLiteral("unchanged"));
        q->international = QStringLiteral("german");  // seen only when the table is rebuilt
        c.up ? q->basisFreq_inc() : q->basisFreq_dec();
        EXPECT_DOUBLE_EQ(q->referenceNote, c.to);
        EXPECT_DOUBLE_EQ(q->notes[48].frequency, c.to);
        EXPECT_EQ(q->tunerNoteText(49), QStringLiteral("Ais"));
        const bool moved = c.from != c.to;
        EXPECT_EQ(small().basisFreq->txt->text(), moved ? QString::fromLatin1(c.text) : QStringLiteral("unchanged"));
        if (moved) {
            EXPECT_EQ(big().txtbasisFreq->text(), QString::fromLatin1(c.text) + QStringLiteral(" Hz"));
        }
        q->international = QStringLiteral("english");
    }

    struct RefreshCase
    {
        int from;
        bool up;
        int to;
        const char* text;
        int delay;
    };
    const RefreshCase refreshes[] = {
        {5000, true, 5000, "5", 5000}, {500, false, 0, "0", 50}, {0, false, 0, "0", 50},
        {1000, true, 1500, "1.5", 1500}, {4500, true, 5000, "5", 5000},
    };
    for (const RefreshCase& c : refreshes) {
        SCOPED_TRACE(c.from * 10 + c.up);
        q->refreshRateS = c.from;
        q->timer.setDelay(1);
        c.up ? q->refreshRate_inc() : q->refreshRate_dec();
        EXPECT_EQ(q->refreshRateS, c.to);
        EXPECT_EQ(small().refreshRate->txt->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(q->timer.delay(), c.delay);
    }

    // The buttons act on a release over them.
    q->referenceNote = 440;
    click(centreOf(small().basisFreq->bplus));
    EXPECT_DOUBLE_EQ(q->referenceNote, 440.5);
    click(centreOf(small().refreshRate->bmoins));
    EXPECT_EQ(q->refreshRateS, 4500);
}

// The analysis-size slider: p along the line gives 12 + round(4p), halves
// up; the ball snaps to its step and everything is rebuilt for the new N,
// even when the size did not change.
TEST_F(TunerTest, AnalysisSizeFromTheSlider)
{
    struct Case
    {
        double p;
        int bits;
    };
    const Case cases[] = {{0, 12},     {0.12, 12}, {0.125, 13}, {0.375, 14}, {0.5, 14},
                          {0.625, 15}, {0.875, 16}, {1, 16},    {0.374, 13}};
    start();
    enterTuner();
    q->mouseClick_bstart();
    platform::Slider& slider = *small().accuracy;
    const double w = slider.lineWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        mic->deliver(tunertest::sine(440, 0.3, 2000));
        q->timerHandler();
        ASSERT_FALSE(allZero(q->analysis.source()));
        slider.setBallX(c.p * w - w / 2);
        q->accuracy_change();
        const int n = 1 << c.bits;
        EXPECT_EQ(q->accuracyFFT, c.bits);
        EXPECT_EQ(q->resolution, n);
        EXPECT_DOUBLE_EQ(q->facteur, 44100.0 / n);
        EXPECT_EQ(q->analysis.source().size(), static_cast<std::size_t>(n));
        EXPECT_EQ(q->analysis.u().size(), static_cast<std::size_t>(n / 2));
        EXPECT_TRUE(allZero(q->analysis.source()));
        EXPECT_DOUBLE_EQ(slider.ballX(), (c.bits - 12) / 4.0 * w - w / 2);
        EXPECT_DOUBLE_EQ(q->timerMicDelay, std::min(500.0, n / 44.1));
        EXPECT_EQ(q->timerDelay, 500);
    }
}

// The slider taken by the pointer: the press starts the drag, the release
// anywhere ends it; a click on the line without a drag counts too.
TEST_F(TunerTest, SlidersFollowThePointer)
{
    start();
    enterTuner();
    platform::Slider& slider = *small().accuracy;
    const QPointF ball = centreOf(slider.ball);
    const QPoint from = stage.mapFromScene(ball);
    QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(stage.viewport(), stage.mapFromScene(ball + QPointF(-1000, 0)));
    QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(QPointF(200, 790)));
    EXPECT_EQ(q->accuracyFFT, 12);
    EXPECT_EQ(q->resolution, 4096);
    EXPECT_DOUBLE_EQ(slider.ballX(), -slider.lineWidth() / 2);
    // After the release the pointer no longer moves the ball.
    QTest::mouseMove(stage.viewport(), from);
    EXPECT_DOUBLE_EQ(slider.ballX(), -slider.lineWidth() / 2);

    const QRectF line = slider.ligneball->boundingRect();
    click(slider.ligneball->mapToScene(QPointF(line.width() * 0.9, line.center().y())));
    EXPECT_EQ(q->accuracyFFT, 12);

    // The manual gain: 100 at the line's start, 50 in the middle, 0 at the
    // end, on the open microphone only.
    small().autoMicLevel->checkBox()->click();
    EXPECT_FALSE(q->autoMic);
    ASSERT_TRUE(small().sliderMicGain->isVisible());
    q->sliderMicGain_change();  // before any Start: nothing to set
    q->mouseClick_bstart();
    platform::Slider& gain = *small().sliderMicGain;
    struct GainCase
    {
        double p;
        int gain;
    };
    for (const GainCase c : {GainCase{0, 100}, GainCase{0.5, 50}, GainCase{1, 0}}) {
        gain.setBallX(c.p * gain.lineWidth() - gain.lineWidth() / 2);
        const QPointF at = centreOf(gain.ball);
        QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(at));
        QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(QPointF(240, 500)));
        EXPECT_EQ(mic->gain(), c.gain) << c.p;
    }
    // The next Start sets 60 again, the ball staying where it was.
    q->mouseClick_bstop();
    q->mouseClick_bstart();
    EXPECT_EQ(mic->gain(), 60);
}

// Stored values out of range, as a hand-edited file may hold them, are
// held to what the controls can show.
TEST_F(TunerTest, StoredValuesOutOfRange)
{
    struct Case
    {
        const char* name;
        const char* text;
        int bits;
        int analysisDelay;
        double reference;
        int instrumentRow;
        int namingRow;
    };
    const Case cases[] = {
        {"accuracyFFT", "14.5", 15, 500, 440, 0, 1},   {"accuracyFFT", "3", 12, 500, 440, 0, 1},
        {"accuracyFFT", "nan", 16, 500, 440, 0, 1},    {"accuracyFFT", "40", 16, 500, 440, 0, 1},
        {"accuracyFFT", "-inf", 16, 500, 440, 0, 1},   {"refreshRateS", "-100", 16, 50, 440, 0, 1},
        {"refreshRateS", "7000", 16, 5000, 440, 0, 1}, {"referenceNote", "450", 16, 500, 445, 0, 1},
        {"referenceNote", "nan", 16, 500, 440, 0, 1},  {"referenceNote", "12", 16, 500, 430, 0, 1},
        {"instrumentS", "9", 16, 500, 440, 6, 1},      {"instrumentS", "-2", 16, 500, 440, 0, 1},
        {"international", "spanish", 16, 500, 440, 0, 1}, {"international", "russian", 16, 500, 440, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        start({{QString::fromLatin1(c.name), QString::fromLatin1(c.text)}});
        enterTuner();
        EXPECT_EQ(q->resolution, 1 << c.bits);
        EXPECT_EQ(q->analysis.source().size(), static_cast<std::size_t>(1 << c.bits));
        EXPECT_EQ(q->timer.delay(), c.analysisDelay);
        EXPECT_DOUBLE_EQ(q->referenceNote, c.reference);
        EXPECT_EQ(small().instrument->selectedIndex(), c.instrumentRow);
        EXPECT_EQ(small().inter->selectedIndex(), c.namingRow);
        // Every control still works from there.
        q->refreshRate_inc();
        q->basisFreq_inc();
        EXPECT_LE(q->refreshRateS, 5000);
        EXPECT_LE(q->referenceNote, 445);
        q.reset();
    }
}

// The box changed on the harmonica before the tuner was ever shown: the
// tuner screen shows the choice when first entered.
TEST_F(TunerTest, SharpFlatFromTheHarmonicaReachesTheTunerFirstEnteredAfter)
{
    start();
    ASSERT_TRUE(q->modeDiese);
    q->switch_module(4);
    settle();
    q->harmoSmall->dieseBemol->setSelected(false);
    q->dieseBemol_change();
    EXPECT_FALSE(q->modeDiese);
    enterTuner();
    EXPECT_FALSE(small().dieseBemol->selected());
    EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♭"));
}

// The sharp/flat box, shared with the harmonica screen: on the tuner it
// keeps the transposition; on the harmonica it rebuilds without it and
// stops what plays first.
TEST_F(TunerTest, SharpFlatBoxOnBothScreens)
{
    start({{QStringLiteral("instrumentS"), QStringLiteral("6")}});
    enterTuner();
    EXPECT_TRUE(small().dieseBemol->selected());
    EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♯"));
    small().dieseBemol->checkBox()->click();
    EXPECT_FALSE(q->modeDiese);
    EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♭"));
    EXPECT_EQ(q->recognize(392.0), 48);
    EXPECT_EQ(q->tunerNoteText(48), QStringLiteral("A"));
    EXPECT_EQ(q->tunerNoteText(49), QStringLiteral("B♭"));

    struct Case
    {
        bool playing;
        bool stopped;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.playing);
        q->switch_module(4);
        settle();
        steps.clear();
        q->harmoSmall->dieseBemol->setSelected(true);
        q->is_Playing = c.playing;
        q->dieseBemol_change();
        EXPECT_DOUBLE_EQ(q->notes[48].frequency, 440.0);
        EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♯"));
        EXPECT_EQ(steps.contains(QStringLiteral("harmoScaleStop")), c.stopped);
        EXPECT_TRUE(steps.contains(QStringLiteral("update_harmo_layout")));
        q->is_Playing = false;
    }
    enterTuner();
    EXPECT_TRUE(small().dieseBemol->selected());
}

// Echo suppression reaches the microphone at the next Start; automatic
// gain acts from the next level tick, and its box swaps the slider and the
// caption.
TEST_F(TunerTest, EchoAndAutomaticGain)
{
    start();
    enterTuner();
    EXPECT_TRUE(small().echoSuppr->selected());
    EXPECT_TRUE(small().autoMicLevel->selected());
    EXPECT_FALSE(small().sliderMicGain->isVisible());
    EXPECT_EQ(small().gainAutoText->text(), QStringLiteral("Auto. Gain"));
    q->mouseClick_bstart();
    small().echoSuppr->checkBox()->click();
    EXPECT_TRUE(q->echo);
    EXPECT_TRUE(mic->useEchoSuppression());
    q->mouseClick_bstop();
    q->mouseClick_bstart();
    EXPECT_FALSE(mic->useEchoSuppression());

    mic->deliver(std::vector<float>(4096, 0.0f));
    q->timerMicHandler();
    EXPECT_EQ(mic->gain(), 61);
    small().autoMicLevel->checkBox()->click();
    EXPECT_FALSE(q->autoMic);
    EXPECT_TRUE(small().sliderMicGain->isVisible());
    EXPECT_EQ(small().gainAutoText->text(), QStringLiteral("User def. Gain"));
    q->timerMicHandler();
    EXPECT_EQ(mic->gain(), 61);
}

// No setting is written by its handler: the file changes at the next
// write, here a module switch.
TEST_F(TunerTest, SettingsReachTheFileAtTheNextWrite)
{
    start();
    enterTuner();
    const QString before = storedText();
    q->basisFreq_inc();
    q->refreshRate_inc();
    small().instrument->setSelectedIndex(6);
    q->instrument_change();
    small().inter->setSelectedIndex(0);
    q->inter_change();
    small().echoSuppr->checkBox()->click();
    small().autoMicLevel->checkBox()->click();
    small().dieseBemol->checkBox()->click();
    small().accuracy->setBallX(0);
    q->accuracy_change();
    settle();
    EXPECT_EQ(storedText(), before);

    q->switch_module(0);
    settle();
    const QString after = storedText();
    for (const char* element :
         {"<referenceNote>440.5</referenceNote>", "<refreshRateS>1000</refreshRateS>", "<instrumentS>6</instrumentS>",
          "<international>french</international>", "<echo>true</echo>", "<autoMic>false</autoMic>",
          "<modeDiese>false</modeDiese>", "<accuracyFFT>14</accuracyFFT>"})
        EXPECT_TRUE(after.contains(QString::fromLatin1(element))) << element;
}
