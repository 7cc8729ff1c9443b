#include "ComposerTest.h"

#include "harmonica/HarmonicaViews.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <cmath>
#include <limits>

using composertest::ComposerTest;

namespace {

int count(const QStringList& steps, const char* step)
{
    return static_cast<int>(steps.count(QString::fromLatin1(step)));
}

} // namespace

// The octave buttons on both composer views and on the harmonica screen:
// the range, the captions, what every press does and what only a change
// does.
TEST_F(ComposerTest, OctaveButtonsStepWithinTheirRange)
{
    struct Case
    {
        const char* screen;  // "composer", "full screen" or "harmonica"
        int octave;
        int delta;
        int after;
        const char* caption;
        const char* plus;
        const char* minus;
        const char* bigSecond;  // full screen's second octave; "" elsewhere
    };
    const Case cases[] = {
        {"composer", 4, +1, 5, "5 treble", "6", "4", ""},
        {"composer", 8, +1, 8, "8 triple top", "", "7", ""},
        {"composer", 7, +1, 8, "8 triple top", "", "7", ""},
        {"composer", 0, -1, 0, "0 triple pedal", "1", "", ""},
        {"composer", 1, -1, 0, "0 triple pedal", "1", "", ""},
        {"full screen", 5, +1, 6, "6 top", "", "5", "7 double top"},
        {"full screen", 6, +1, 6, "6 top", "", "5", "7 double top"},
        {"full screen", 1, -1, 1, "1 double pedal", "3", "", "2 pedal"},
        {"harmonica", 4, +1, 5, "5 treble", "6", "4", ""},
        {"harmonica", 8, +1, 8, "8 triple top", "", "7", ""},
        {"harmonica", 0, -1, 0, "0 triple pedal", "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.octave << (c.delta > 0 ? " up" : " down"));
        const QString screen = QString::fromLatin1(c.screen);
        start();
        if (screen == QLatin1String("harmonica")) {
            q->switch_module(4);
        } else if (screen == QLatin1String("full screen")) {
            q->mouseClick_fullscreenG();
        }
        q->octave_actu = c.octave;
        q->writeOctaveCaptions();
        steps.clear();
        // On the harmonica screen its own button comes; a composer button,
        // unwired there, stands in.
        platform::PictureButton* button = c.delta > 0 ? static_cast<platform::PictureButton*>(big().octaSup)
                                                      : static_cast<platform::PictureButton*>(small().octaInf);
        q->octa_OVER(button);
        EXPECT_EQ(button->frame(), platform::Frame::Selected);
        if (c.delta > 0)
            q->octaSup_onClick(button);
        else
            q->octaInf_onClick(button);
        EXPECT_EQ(button->frame(), platform::Frame::Unselected);
        EXPECT_EQ(q->octave_actu, c.after);
        EXPECT_EQ(small().octaveG->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(q->harmoSmall->octaveG->text(), QString::fromLatin1(c.caption));
        const bool full = screen == QLatin1String("full screen");
        const composer::GeneBig& b = big();
        EXPECT_EQ(full ? b.octaveGplus->text() : small().octaveGplus->text(), QString::fromLatin1(c.plus));
        EXPECT_EQ(full ? b.octaveGmoins->text() : small().octaveGmoins->text(), QString::fromLatin1(c.minus));
        if (full) {
            EXPECT_EQ(b.octaveG1->text(), QString::fromLatin1(c.caption));
            EXPECT_EQ(b.octaveG2->text(), QString::fromLatin1(c.bigSecond));
        }
        const bool changed = c.after != c.octave;
        EXPECT_EQ(count(steps, "update_groove"), changed && screen == QLatin1String("harmonica") ? 1 : 0);
        EXPECT_EQ(count(steps, "update_harmo_layout"), 1);
        EXPECT_EQ(count(steps, "write_config"), 1);
    }
}

// A stored octave outside 0 to 8 steps towards the range and has no name.
TEST_F(ComposerTest, StoredOctaveOutsideTheRange)
{
    start([](Quavorel& q) { q.octave_actu = 12; });
    EXPECT_EQ(small().octaveG->text(), QStringLiteral("12 "));
    clickKey(small().TNOTE(3));
    EXPECT_TRUE(noteCalls().isEmpty());
    q->octaInf_onClick(small().octaInf);
    EXPECT_EQ(q->octave_actu, 11);
    q->octaSup_onClick(small().octaSup);
    EXPECT_EQ(q->octave_actu, 11);
}

// Play starts the tone only for a number from 5 to 25000; Stop ends it.
TEST_F(ComposerTest, PlayReadsTheFrequencyField)
{
    struct Case
    {
        const char* text;
        bool plays;
    };
    const Case cases[] = {
        {"5", true}, {"25000", true}, {" 440.5 ", true}, {"4.99", false}, {"25000.5", false},
        {"440Hz", false}, {"", false}, {"nan", false}, {"inf", false}, {"-440", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        start([](Quavorel& q) { q.amplitudeG = 0.5; });
        small().freqgen->setText(QString::fromLatin1(c.text));
        clickButton(small().synthePlay);
        EXPECT_EQ(q->tone.isPlaying(), c.plays);
        EXPECT_EQ(toneOutput->isRunning(), c.plays);
        EXPECT_EQ(buttons(), c.plays ? QStringLiteral("busy") : QStringLiteral("idle"));
        EXPECT_EQ(small().synthePlay->frame(), platform::Frame::Unselected);
        if (c.plays) {
            EXPECT_DOUBLE_EQ(q->tone.frequency(), composer::parseFrequency(QString::fromLatin1(c.text)).value());
            EXPECT_DOUBLE_EQ(q->tone.amplitude(), 0.5);
            // A key sounds with the tone; Stop ends both.
            clickKey(small().TNOTE(5));
            EXPECT_TRUE(q->tone.isPlaying());
            clickButton(small().syntheStop);
            EXPECT_FALSE(q->tone.isPlaying());
            EXPECT_EQ(buttons(), QStringLiteral("idle"));
        }
    }
}

// The field takes what is typed on the stage, and Play plays it.
TEST_F(ComposerTest, TypedFrequencyPlays)
{
    start();
    small().freqgen->setText(QString());
    small().freqgen->setFocus();
    QTest::keyClicks(&stage, QStringLiteral("523.25"));
    EXPECT_EQ(small().freqgen->text(), QStringLiteral("523.25"));
    clickButton(small().synthePlay);
    EXPECT_TRUE(q->tone.isPlaying());
    EXPECT_DOUBLE_EQ(q->tone.frequency(), 523.25);
}

// The hover frames of Play, Stop and Record show on both views at once.
TEST_F(ComposerTest, HoverFramesShowOnBothViews)
{
    start();
    for (platform::PictureButton* b : {static_cast<platform::PictureButton*>(big().syntheRecord),
                                       static_cast<platform::PictureButton*>(small().synthePlay)}) {
        Q_EMIT b->over(b);
        const bool record = b == big().syntheRecord;
        EXPECT_EQ(small().syntheRecord->frame() == platform::Frame::Selected, record);
        EXPECT_EQ(big().syntheRecord->frame() == platform::Frame::Selected, record);
        EXPECT_EQ(big().synthePlay->frame() == platform::Frame::Selected, !record);
        Q_EMIT b->out(b);
        EXPECT_EQ(small().syntheRecord->frame(), platform::Frame::Unselected);
        EXPECT_EQ(big().synthePlay->frame(), platform::Frame::Unselected);
    }
}

// The volume slider's ends and middle reach the synthesizer and the tone;
// the ball starts where the stored volume puts it.
TEST_F(ComposerTest, VolumeSliderSetsSynthesizerAndTone)
{
    struct Case
    {
        double x;  // from the line's centre, in halves of its width
        double volume;
    };
    const Case cases[] = {{-1, 0}, {0, 0.5}, {0.5, 0.75}, {1, 0.99}, {2, 0.99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        start();
        platform::Slider* slider = small().volumeG;
        EXPECT_DOUBLE_EQ(slider->ballX(), slider->lineWidth() / 2) << "stored volume 1 puts the ball at the right end";
        const double w = slider->lineWidth();
        const QPointF centre = slider->mapToScene(QPointF(platform::Slider::kBallRadius + w / 2, platform::Slider::kBallRadius));
        const QPointF ball = slider->ball->sceneBoundingRect().center();
        QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(ball));
        QTest::mouseMove(stage.viewport(), stage.mapFromScene(centre + QPointF(c.x * w / 2, 30)));
        QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(centre + QPointF(c.x * w / 2, 30)));
        EXPECT_NEAR(q->amplitudeG, c.volume, 0.01);
        EXPECT_TRUE(synth.calls.contains(QStringLiteral("setMasterVolume %1").arg(q->amplitudeG)));
        EXPECT_DOUBLE_EQ(q->tone.amplitude(), q->amplitudeG);
        q->switch_module(2);
        EXPECT_NEAR(slider->ballX(), -w / 2 + q->amplitudeG * w, 1e-9);
    }
}

// The reference stepper holds 430 to 445 and rebuilds the table at every
// press; a hand-edited value is taken as 440 at entry.
TEST_F(ComposerTest, ReferenceStepperAndStoredValues)
{
    start([](Quavorel& q) { q.referenceNoteG = 445; });
    small().basisFreqG->bplus->released(small().basisFreqG->bplus);
    EXPECT_EQ(q->referenceNoteG, 445);
    EXPECT_EQ(small().basisFreqG->txt->text(), QStringLiteral("445"));
    q->basisFreqG_dec();
    EXPECT_EQ(small().basisFreqG->txt->text(), QStringLiteral("444.5"));
    EXPECT_DOUBLE_EQ(q->notes[48].frequency, 444.5);

    start([](Quavorel& q) { q.referenceNoteG = 430; });
    q->basisFreqG_dec();
    EXPECT_EQ(q->referenceNoteG, 430);
    q->octave_actu = 4;
    clickKey(small().TNOTE(12));
    EXPECT_EQ(small().freqgen->text(), QStringLiteral("430"));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    start([&](Quavorel& q) {
        q.referenceNoteG = nan;
        q.amplitudeG = nan;
    });
    EXPECT_EQ(q->referenceNoteG, 440);
    EXPECT_EQ(q->amplitudeG, 1);
    EXPECT_EQ(small().freqgen->text(), QStringLiteral("440"));
    EXPECT_EQ(small().basisFreqG->txt->text(), QStringLiteral("440"));
}

// The reference stepper passes the device keys on: a press on it gives it
// focus, and BACK then ends the system once, also while the window's own
// key handler is detached by a focus-out.
TEST_F(ComposerTest, ReferenceStepperPassesKeysOn)
{
    for (const bool windowHandler : {true, false}) {
        SCOPED_TRACE(windowHandler ? "window handler attached" : "window handler detached");
        start();
        clickButton(small().basisFreqG->bplus);
        ASSERT_EQ(stage.scene()->focusItem(), small().basisFreqG);
        if (!windowHandler)
            q->stageFocusListenerOut();
        steps.clear();
        QTest::keyClick(&stage, Qt::Key_Escape);
        EXPECT_EQ(count(steps, "stop_generator"), 1);
        EXPECT_EQ(count(steps, "quitter"), 1);
    }
}

// Full screen jumps to octave 4 with both views' captions and the range 1
// to 6; leaving it keeps 4 and the composer screen's range is 0 to 8 again.
TEST_F(ComposerTest, FullScreenOnAndOff)
{
    start([](Quavorel& q) { q.octave_actu = 2; });
    q->language = QStringLiteral("de");
    q->switch_module(2);
    EXPECT_EQ(small().fullscreenG->label(), QStringLiteral("Vollbild"));
    small().fullscreenG->button()->pressed();
    EXPECT_TRUE(big().isVisible());
    EXPECT_EQ(q->octave_actu, 4);
    EXPECT_EQ(big().octaveG1->text(), QStringLiteral("4 middle"));
    EXPECT_EQ(big().octaveG2->text(), QStringLiteral("5 treble"));
    EXPECT_EQ(big().octaveGplus->text(), QStringLiteral("6"));
    EXPECT_EQ(big().octaveGmoins->text(), QStringLiteral("3"));
    clickKey(big().T(29));
    EXPECT_EQ(noteCalls(), (QStringList{QStringLiteral("releaseAllNotes"), QStringLiteral("startNote 84")}));

    q->octave_actu = 2;
    big().quitfullscreen->button()->pressed();
    EXPECT_FALSE(big().isVisible());
    EXPECT_EQ(q->octave_actu, 4);
    EXPECT_EQ(small().octaveG->text(), QStringLiteral("4 middle"));
    EXPECT_FALSE(q->geneFullScreen);

    // Leaving in full screen ends it.
    q->mouseClick_fullscreenG();
    q->switch_module(2);
    EXPECT_FALSE(q->geneFullScreen);
    EXPECT_FALSE(big().isVisible());
    q->octave_actu = 8;
    q->octaSup_onClick(small().octaSup);
    EXPECT_EQ(q->octave_actu, 8);
}

// The chord box leaves and enters again in the other mode.
TEST_F(ComposerTest, ChordBoxRestartsInTheOtherMode)
{
    start();
    clickKey(small().TNOTE(3));
    ASSERT_EQ(buttons(), QStringLiteral("busy"));
    small().accordG->checkBox()->click();
    EXPECT_TRUE(q->accord);
    EXPECT_EQ(count(steps, "stop_generator"), 1);
    EXPECT_EQ(count(steps, "init_generator"), 1);
    EXPECT_EQ(buttons(), QStringLiteral("idle"));
    EXPECT_TRUE(small().accordG->selected());
    synth.calls.clear();
    clickKey(small().TNOTE(3));
    EXPECT_TRUE(noteCalls().isEmpty());
    small().accordG->checkBox()->click();
    EXPECT_FALSE(q->accord);
    clickKey(small().TNOTE(3));
    EXPECT_EQ(noteCalls().size(), 2);
}
