/*
 * Checks what the synthesizer is told to play for a timbre. A name is looked up with synthTimbre,
 * and the result is combined with accent, tempo and bar into a sequence text that must match
 * character for character, as must the voice's category and number. The beat length inside that
 * text is also tested by itself.
 */
#include "metronome/Timbres.h"

#include <gtest/gtest.h>

namespace {

// The texts as the worked examples and the hand-rounded beat lengths give
// them (22.5 rounds up to 23; 100.5 gives 35.82, so 36).
TEST(SynthTimbres, SequenceTextAndVoice)
{
    const struct
    {
        const char* timbre;
        int accent;
        double bpm;
        double bar;
        // The number before the dollar sign is the beat in sixtieths, and one note follows per
        // beat of the bar. With the accent the first is a g, written one octave number lower:
        // glock in three would change from o6ccc to o5go6cc.
        const char* text;
        const char* category;
        int voice;
    } cases[] = {
        {"wood", 1, 60, 4, "#TMODE{fps=60}; %t v128 %6@0 t60$o4go5ccc", "midi.drum", 52},
        {"wood", 0, 60, 4, "#TMODE{fps=60}; %t v128 %6@0 t60$o5cccc", "midi.drum", 52},
        {"glock", 0, 120, 3, "#TMODE{fps=60}; %t v128 %6@0 t30$o6ccc", "midi", 9},
        {"glock", 1, 208, 2, "#TMODE{fps=60}; %t v128 %6@0 t17$o5go6c", "midi", 9},
        {"agogo", 1, 160, 3, "#TMODE{fps=60}; %t v128 %6@0 t23$o5go6cc", "midi", 113},
        {"classic", 0, 100.5, 4, "#TMODE{fps=60}; %t v128 %6@0 t36$o6cccc", "percussion", 27},
        {"wood", 1, 98, 2, "#TMODE{fps=60}; %t v128 %6@0 t37$o4go5c", "midi.drum", 52},
        {"classic", 1, 40, 1, "#TMODE{fps=60}; %t v128 %6@0 t90$o5go6", "percussion", 27},
        {"agogo", 0, 200, 12, "#TMODE{fps=60}; %t v128 %6@0 t18$o6cccccccccccc", "midi", 113},
    };
    for (const auto& c : cases) {
        const std::optional<metronome::SynthTimbre> timbre = metronome::synthTimbre(QString::fromLatin1(c.timbre));
        ASSERT_TRUE(timbre.has_value()) << c.timbre;
        EXPECT_EQ(metronome::sequenceText(*timbre, c.accent, c.bpm, c.bar), QString::fromLatin1(c.text));
        EXPECT_EQ(timbre->category, QString::fromLatin1(c.category)) << c.timbre;
        EXPECT_EQ(timbre->voice, c.voice) << c.timbre;
    }
    // The match is case-sensitive, and digital has no entry here although it is a timbre.
    for (const char* other : {"digital", "", "Wood", "foo"})
        EXPECT_FALSE(metronome::synthTimbre(QString::fromLatin1(other)).has_value()) << other;
}

// The synthesizer beats at 3600 / n per minute, n whole.
TEST(SynthTimbres, BeatInSixtiethsOfASecond)
{
    const struct
    {
        double bpm;
        // Whole sixtieths make near tempos coincide: 206 and 208 both give 17, so both sound at
        // about 211.8 per minute.
        int n;
    } cases[] = {{40, 90}, {60, 60}, {96, 38}, {100.5, 36}, {120, 30}, {160, 23}, {206, 17}, {208, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(metronome::framesPerBeat(c.bpm), c.n) << c.bpm;
}

} // namespace
