/*
 * Compiles short sequence texts and compares the result with notes, lengths and timeline entries
 * worked out by hand. What stands before the $ mark ends up in intro and what follows it in loop;
 * a text without $ has looping false and only an intro. Times are compared in ticks, as fractions
 * of kTicksPerQuarter, so no sample rate enters here. The tables of texts set SCOPED_TRACE, so
 * that a failure names the text it came from.
 */
#include "platform/sound/SequenceCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

constexpr std::int64_t kQuarter = kTicksPerQuarter;
// Length numbers divide this bar of four quarters: l6 is kBar / 6, two thirds of a quarter, and
// l12 is kBar / 12, one third.
constexpr std::int64_t kBar = 4 * kQuarter;

// Gives the pitches as spelled, before kt moves them. An octave adds 12 and c is its lowest note:
// o4c is 48, o4g is 48 + 7 = 55 and o5c is 60.
std::vector<int> written(const SequenceSection& s)
{
    std::vector<int> notes;
    for (const SequenceNote& n : s.notes)
        notes.push_back(n.written);
    return notes;
}

// The repeats give 16 + 8 + 8 + 4 + 4 + 7 = 47 beats of two swung notes, 94 notes in all. The
// closing l12 triplet adds one beat and three notes, which makes 48 beats, or twelve bars, and 97
// notes. The expected values below depend on these counts.
const QString kShippedGroove = QStringLiteral(
    "#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t60$kt0[o4l6gl12g]16o4[l6cl12c]8[o4l6gl12g]8"
    "[o4l6dl12d]4[o4l6cl12c]4[o4l6gl12g]7 o4l12ff+g");

// bar holds the written pitch of each letter and so fixes the loop's length as well: four letters
// must give 4 * kQuarter.
struct MetronomeCase {
    const char* text;
    int beatUnits;
    std::vector<int> bar;
};

TEST(SequenceCompiler, MetronomeBarsLoopOneBeatPerLetter)
{
    const MetronomeCase cases[] = {
        {"#TMODE{fps=60}; %t v128 %6@0 t60$o4go5ccc", 60, {55, 60, 60, 60}},
        {"#TMODE{fps=60}; %t v128 %6@0 t30$o6ccc", 30, {72, 72, 72}},
        {"#TMODE{fps=60}; %t v128 %6@0 t17$o5go6c", 17, {67, 72}},
    };
    for (const MetronomeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CompiledSequence s = compileSequenceText(QString::fromLatin1(c.text));
        ASSERT_TRUE(s.valid) << s.error.toStdString();
        EXPECT_EQ(s.framesPerSecond, 60);
        EXPECT_EQ(s.beatUnits, c.beatUnits);
        EXPECT_TRUE(s.noteNotices);
        EXPECT_TRUE(s.looping);
        // The $ stands before the first letter, so nothing may land in the intro.
        EXPECT_TRUE(s.intro.notes.empty());
        EXPECT_EQ(s.intro.ticks, 0);
        EXPECT_EQ(written(s.loop), c.bar);
        EXPECT_EQ(s.loop.ticks, static_cast<std::int64_t>(c.bar.size()) * kQuarter);
        for (size_t k = 0; k < s.loop.notes.size(); ++k) {
            const SequenceNote& n = s.loop.notes[k];
            // Without an l token a letter lasts a quarter, so the fourth one starts at 3 *
            // kQuarter.
            EXPECT_EQ(n.startTick, static_cast<std::int64_t>(k) * kQuarter);
            EXPECT_EQ(n.lengthTicks, kQuarter);
            EXPECT_EQ(n.sounding, n.written);
            EXPECT_EQ(n.velocity, 127) << "v128 is full velocity";
            EXPECT_EQ(n.slot, 0);
            // Chosen by %6; the groove's %11 gives HarmonicaLine instead.
            EXPECT_EQ(n.module, LineModule::SlotVoices);
        }
    }
}

TEST(SequenceCompiler, ShippedGrooveHasTwelveBarsWithItsRootsAndClosingTriplet)
{
    const CompiledSequence s = compileSequenceText(kShippedGroove);
    ASSERT_TRUE(s.valid) << s.error.toStdString();
    EXPECT_EQ(s.loop.ticks, 12 * kBar);
    EXPECT_EQ(s.loop.notes.size(), 97u);
    // The written root of each bar: G G G G C C G G D C G G.
    const int roots[12] = {55, 55, 55, 55, 48, 48, 55, 55, 50, 48, 55, 55};
    for (int bar = 0; bar < 12; ++bar) {
        const auto first = std::find_if(s.loop.notes.begin(), s.loop.notes.end(),
                                        [&](const SequenceNote& n) { return n.startTick == bar * kBar; });
        // Fatal, because the next line dereferences first, which is end() when no note starts
        // exactly on the bar line.
        ASSERT_NE(first, s.loop.notes.end()) << "bar " << bar;
        EXPECT_EQ(first->written, roots[bar]) << "bar " << bar;
    }
    // Swing: two thirds then one third of a beat.
    EXPECT_EQ(s.loop.notes[0].lengthTicks, 2 * kQuarter / 3);
    EXPECT_EQ(s.loop.notes[1].startTick, 2 * kQuarter / 3);
    EXPECT_EQ(s.loop.notes[1].lengthTicks, kQuarter / 3);
    // The last beat: F, F sharp, G in thirds.
    const std::vector<int> tail = {s.loop.notes[94].written, s.loop.notes[95].written,
                                   s.loop.notes[96].written};
    EXPECT_EQ(tail, (std::vector<int>{53, 54, 55}));
    // Index 94 is the first note after the 47 swung pairs, so it starts where the 48th beat does.
    EXPECT_EQ(s.loop.notes[94].startTick, 12 * kBar - kQuarter);
    for (const SequenceNote& n : s.loop.notes) {
        EXPECT_EQ(n.module, LineModule::HarmonicaLine);
        EXPECT_EQ(n.sounding, n.written) << "kt0";
    }
}

TEST(SequenceCompiler, TranspositionSetsAndNeverAccumulates)
{
    QString text = kShippedGroove;
    text.replace(QStringLiteral("kt0"), QStringLiteral("kt-7"));
    const CompiledSequence s = compileSequenceText(text);
    ASSERT_TRUE(s.valid);
    for (const SequenceNote& n : s.loop.notes)
        EXPECT_EQ(n.sounding, n.written - 7);

    // Each kt replaces the one before it. With c at 48 the second kt2 gives 50 again, where adding
    // up would give 52; kt-3 then holds for both passes of the repeat (45, 45), and kt+1 gives 49.
    const CompiledSequence twice = compileSequenceText(QStringLiteral("kt2 c kt2 c kt-3 [c]2 kt+1 c"));
    ASSERT_TRUE(twice.valid) << twice.error.toStdString();
    std::vector<int> sounding;
    for (const SequenceNote& n : twice.intro.notes)
        sounding.push_back(n.sounding);
    EXPECT_EQ(sounding, (std::vector<int>{50, 50, 45, 45, 49}));
}

struct SpellingCase {
    const char* text;
    std::vector<int> notes;
    std::vector<std::int64_t> lengths;
};

TEST(SequenceCompiler, NotesLengthsRestsAndRepeatsFollowTheState)
{
    // In "[c o5]3" the first c is still in the default octave and gives 48. The o5 after it stays
    // in force, so the second and third pass give 60: a repeat does not restore the state it began
    // with.
    const SpellingCase cases[] = {
        // The letters, then sharps and flats.
        {"o4cdefgab", {48, 50, 52, 53, 55, 57, 59}, std::vector<std::int64_t>(7, kQuarter)},
        {"o4c+d-e-f+g+a-b-", {49, 49, 51, 54, 56, 56, 58}, std::vector<std::int64_t>(7, kQuarter)},
        // A scale body as the chart builds it, octave tokens included.
        {"l4o4go4a+o5co5c+o5do5f", {55, 58, 60, 61, 62, 65}, std::vector<std::int64_t>(6, kQuarter)},
        // A length on a note is for that note only.
        {"l8c c2 c", {48, 48, 48}, {kQuarter / 2, 2 * kQuarter, kQuarter / 2}},
        // Octave and length run on through the passes of a repeat.
        {"[c o5]3", {48, 60, 60}, std::vector<std::int64_t>(3, kQuarter)},
        {"[[c]2d]2", {48, 48, 50, 48, 48, 50}, std::vector<std::int64_t>(6, kQuarter)},
        {"l1 c l24 c", {48, 48}, {4 * kQuarter, kQuarter / 6}},
    };
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CompiledSequence s = compileSequenceText(QString::fromLatin1(c.text));
        ASSERT_TRUE(s.valid) << s.error.toStdString();
        EXPECT_FALSE(s.looping);
        EXPECT_EQ(written(s.intro), c.notes);
        std::vector<std::int64_t> lengths;
        std::int64_t t = 0;
        for (const SequenceNote& n : s.intro.notes) {
            lengths.push_back(n.lengthTicks);
            // t is the end of the note before, so the notes must follow each other without gap or
            // overlap. After the last one it is the length the section must have.
            EXPECT_EQ(n.startTick, t);
            t += n.lengthTicks;
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(s.intro.ticks, t);
    }

    const CompiledSequence rests = compileSequenceText(QStringLiteral("t60$l4gr4r4r4"));
    ASSERT_TRUE(rests.valid);
    // A rest takes time but leaves no note: g and three r4 fill the bar with a single entry.
    EXPECT_EQ(rests.loop.notes.size(), 1u);
    EXPECT_EQ(rests.loop.ticks, kBar);
}

// The order matters when a pitch repeats: if the second g were switched on first, the first g's
// note-off at the same tick could end it. Here the l6 note stops at two thirds of a quarter, just
// where the l12 note starts.
TEST(SequenceCompiler, TimelinePutsNoteOffsBeforeNoteOnsAtOneTick)
{
    const CompiledSequence s = compileSequenceText(QStringLiteral("$l6gl12g"));
    ASSERT_TRUE(s.valid);
    const std::vector<TimelineEntry>& t = s.loop.timeline;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].kind, TimelineEntry::Kind::NoteOn);
    EXPECT_EQ(t[1].tick, t[2].tick);
    EXPECT_EQ(t[1].kind, TimelineEntry::Kind::NoteOff);
    EXPECT_EQ(t[2].kind, TimelineEntry::Kind::NoteOn);
    // The last note-off stays at the loop's end and is not folded back to tick 0, where it would
    // come before its own note-on.
    EXPECT_EQ(t[3].tick, s.loop.ticks);
}

TEST(SequenceCompiler, RefusesWhatLiesOutsideTheLanguage)
{
    // The last entry asks for 999 to the fifth power, about 10^15 notes, from 26 characters, so it
    // has to be refused without being unrolled first.
    const char* refused[] = {
        "#TMODE{fps=60}; t0$c",      // a beat of no length
        "t-60$c",                    // a negative beat
        "tInfinity$c",               // what a non-finite tempo prints
        "tnan$c",
        "t60$",                      // a loop of no length
        "t60$[]4",
        "t60$ kt0",
        "c$c$c",                     // two loop marks
        "[c$]2",                     // a loop mark inside brackets
        "[c",                        // unbalanced
        "c]",
        "[c]",                       // a repeat without its count
        "[c]0",
        "o11c",                      // octave out of range
        "l7c",                       // lengths the tick grid cannot hold
        "l0c",
        "c256",
        "%7",                        // unknown line module
        "%",
        "v129",
        "@16",
        "@0,",
        "k5",
        "c t30 c",                   // a tempo change after the first note
        "t9999999$c",
        "C", "h", "x", "c#", "c.", "<c", "&",
        "#FOO{fps=60};c",
        "#TMODE{fps=0};c",
        "#TMODE{fps=60}c",
        "#TMODE{bpm=60};c",
        "c #TMODE{fps=60};",
        "[[[[[c]999]999]999]999]999", // would unroll beyond any use
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const CompiledSequence s = compileSequenceText(QString::fromLatin1(text));
        EXPECT_FALSE(s.valid);
        EXPECT_FALSE(s.error.isEmpty());
        // A refusal leaves nothing of what was read before the error: "c t30 c" must not keep its
        // first c.
        EXPECT_TRUE(s.intro.notes.empty() && s.loop.notes.empty());
    }
}

TEST(SequenceCompiler, AcceptsBlanksAndSettingsWithoutNotes)
{
    // Valid does not mean audible: an empty text passes too. "t60$r4" is accepted where "t60$" is
    // refused, because the rest gives the loop a length.
    const char* accepted[] = {"", "   ", "#TMODE{fps=60}; %t t60", "t60$r4", " o4 l6 g l12 g "};
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(compileSequenceText(QString::fromLatin1(text)).valid);
    }
}

} // namespace
