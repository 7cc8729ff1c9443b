#include "MetronomeTest.h"

#include "platform/sound/VoiceBank.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"

#include <cmath>

namespace metronometest {
namespace {

// Which sound each timbre starts and stops: the click generator for the
// digital one, the synthesizer with its text and voice for the others,
// nothing for an unknown timbre; a stop leaves the other sound alone.
TEST_F(MetronomeTest, TimbresRouteStartAndStop)
{
    const platform::VoiceBank bank;
    const struct
    {
        const char* timbre;
        const char* text;  // after "#TMODE{fps=60}; %t v128 %6@0 "
        QString voice;
    } cases[] = {{"wood", "t60$o4go5ccc", bank.voice(platform::VoiceBank::kMidiDrum, 52)->name},
                 {"glock", "t60$o5go6ccc", bank.voice(platform::VoiceBank::kMidi, 9)->name},
                 {"agogo", "t60$o5go6ccc", bank.voice(platform::VoiceBank::kMidi, 113)->name},
                 {"classic", "t60$o5go6ccc", bank.voice(platform::VoiceBank::kPercussion, 27)->name}};
    start();
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timbre);
        q->timbre = QString::fromLatin1(c.timbre);
        synth.calls.clear();
        q->metroPlay_onClick();
        EXPECT_EQ(synth.calls,
                  QStringList({QStringLiteral("compileSequence #TMODE{fps=60}; %t v128 %6@0 ") +
                                   QString::fromLatin1(c.text),
                               QStringLiteral("setSequenceVoice 0 ") + c.voice, QStringLiteral("playSequence")}));
        EXPECT_FALSE(clicking());
        synth.calls.clear();
        q->penduleStopEvent();
        EXPECT_EQ(synth.calls, QStringList({QStringLiteral("stopOutput")}));
    }

    q->timbre = QStringLiteral("digital");
    synth.calls.clear();
    q->metroPlay_onClick();
    EXPECT_TRUE(clicking());
    EXPECT_TRUE(v().display->isVisible());
    q->penduleStopEvent();
    EXPECT_FALSE(clicking());
    EXPECT_FALSE(v().display->isVisible());
    EXPECT_TRUE(synth.calls.isEmpty());

    q->timbre = QStringLiteral("foo");
    q->metroPlay_onClick();
    EXPECT_TRUE(q->metroStarted);
    EXPECT_FALSE(clicking());
    EXPECT_TRUE(synth.calls.isEmpty());
}

// A change of timbre while running stops the old sound and starts the new.
TEST_F(MetronomeTest, TimbreChangeSwapsTheSounds)
{
    start();
    enter();
    q->metroPlay_onClick();
    ASSERT_TRUE(clicking());
    v().timbreG->setSelectedIndex(1);
    Q_EMIT v().timbreG->changed(v().timbreG);
    EXPECT_FALSE(clicking());
    EXPECT_TRUE(synth.calls.contains(QStringLiteral("playSequence")));
    EXPECT_FALSE(synth.calls.contains(QStringLiteral("stopOutput")));
    synth.calls.clear();
    v().timbreG->setSelectedIndex(2);
    Q_EMIT v().timbreG->changed(v().timbreG);
    EXPECT_EQ(synth.calls, QStringList({QStringLiteral("stopOutput")}));
    EXPECT_TRUE(clicking());
}

// Muted on a desktop: the click generator runs silent in every timbre,
// the lamp still flashes, the synthesizer is never asked; unmuting gives
// the stored volume back.
TEST_F(MetronomeTest, MuteRunsSilentClicks)
{
    start({{QStringLiteral("timbre"), QStringLiteral("wood")}, {QStringLiteral("timbreIndex"), QStringLiteral("0")}});
    enter();
    v().muteG->setSelected(true);
    Q_EMIT v().muteG->changed(v().muteG);
    EXPECT_FALSE(synth.calls.contains(QStringLiteral("playSequence")));
    ASSERT_TRUE(clicking());
    EXPECT_TRUE(q->timerPendule.running());
    const std::vector<float> wave = out->pull(30);
    for (const float s : wave)
        ASSERT_EQ(s, 0.0f);
    out->played = 44'100;
    Q_EMIT runtime.render();
    EXPECT_EQ(v().display->LED->colour(), metronome::MetronomeDisplay::clair);

    v().muteG->setSelected(false);
    Q_EMIT v().muteG->changed(v().muteG);
    EXPECT_FALSE(q->mute);
    EXPECT_DOUBLE_EQ(q->_metro.force(), 0.9);
    EXPECT_FALSE(clicking());
    EXPECT_TRUE(synth.calls.contains(QStringLiteral("playSequence")));
}

// The digital lamp follows what has been heard, not what was written.
TEST_F(MetronomeTest, DigitalLampFollowsThePlayedPosition)
{
    start();
    enter();
    q->metroPlay_onClick();
    Q_EMIT runtime.render();
    EXPECT_EQ(v().display->LED->colour(), metronome::MetronomeDisplay::sombre);
    out->pull(25);  // past the second beat's start, at 44,100
    out->played = 44'099;
    Q_EMIT runtime.render();
    EXPECT_EQ(v().display->LED->colour(), metronome::MetronomeDisplay::sombre);
    out->played = 44'100;
    Q_EMIT runtime.render();
    EXPECT_EQ(v().display->LED->colour(), metronome::MetronomeDisplay::clair);
    out->played = 44'100 + 4001;
    Q_EMIT runtime.render();
    EXPECT_EQ(v().display->LED->colour(), metronome::MetronomeDisplay::sombre);
}

// The synthesizer's lamps alternate one beat each, and go with the stop.
TEST_F(MetronomeTest, SynthLampsAlternate)
{
    start();
    enter();
    q->timbre = QStringLiteral("glock");
    q->metroPlay_onClick();
    EXPECT_FALSE(v().LED2->isVisible());
    EXPECT_FALSE(v().LED3->isVisible());
    const bool lit[] = {true, false, true, false};
    for (const bool second : lit) {
        synth.beatReached();
        EXPECT_EQ(v().LED2->isVisible(), second);
        EXPECT_EQ(v().LED3->isVisible(), !second);
        EXPECT_EQ(v().LED2->pos(), QPointF(240, 119));
    }
    q->penduleStopEvent();
    EXPECT_FALSE(v().LED2->isVisible());
    EXPECT_FALSE(v().LED3->isVisible());
    synth.beatReached();
    EXPECT_FALSE(v().LED2->isVisible());
    EXPECT_FALSE(v().LED3->isVisible());
}

// A start on a running metronome restarts it: one stream, one beat
// subscription, the bar from its first beat.
TEST_F(MetronomeTest, SecondStartNeverDoubles)
{
    start();
    enter();
    q->penduleStart();
    out->pull(30);
    q->penduleStart();
    EXPECT_EQ(out->starts, 2);
    EXPECT_EQ(out->stops, 1);
    EXPECT_EQ(q->_metro.mIndex(), 0);
    EXPECT_EQ(q->_metro.mPosition(), 44'100);
    q->penduleStop();
    EXPECT_FALSE(clicking());

    q->timbre = QStringLiteral("agogo");
    q->penduleStart();
    q->penduleStart();
    EXPECT_EQ(synth.calls.count(QStringLiteral("playSequence")), 2);
    EXPECT_EQ(synth.calls.count(QStringLiteral("stopOutput")), 1);
    synth.beatReached();
    EXPECT_TRUE(v().LED2->isVisible());
    synth.beatReached();
    EXPECT_TRUE(v().LED3->isVisible());
}

// A hand-edited file cannot bring a beat of zero, infinite or NaN length.
TEST_F(MetronomeTest, StoredValuesOutOfRangeAreGuarded)
{
    const struct
    {
        const char* tempo;
        const char* bar;
        double beatNb;
        double mesure;
        std::int32_t beatFrames;
    } cases[] = {{"0", "4", 40, 4, 66'150},      {"NaN", "0", 60, 4, 44'100}, {"", "2.5", 40, 4, 66'150},
                 {"10000", "3", 208, 3, 12'721}, {"-5", "12", 40, 12, 66'150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tempo);
        start({{QStringLiteral("beatNb"), QString::fromLatin1(c.tempo)},
               {QStringLiteral("mesure"), QString::fromLatin1(c.bar)}});
        enter();
        EXPECT_DOUBLE_EQ(q->beatNb, c.beatNb);
        EXPECT_DOUBLE_EQ(q->mesure, c.mesure);
        EXPECT_TRUE(std::isfinite(v().curseur->y()));
        q->dragstop();
        ASSERT_TRUE(clicking());
        EXPECT_EQ(q->_metro.mPosition(), c.beatFrames);
        q->timbre = QStringLiteral("wood");
        synth.calls.clear();
        q->timbreG_change();
        q->timbre = QStringLiteral("wood");
        q->penduleStop();
        q->penduleStart();
        ASSERT_FALSE(synth.calls.isEmpty());
        EXPECT_FALSE(synth.calls.join(u' ').contains(QStringLiteral("Inf")));
        EXPECT_FALSE(synth.calls.join(u' ').contains(QStringLiteral("NaN")));
    }
}

} // namespace
} // namespace metronometest
