/*
 * Checks the sequence texts for grooves and scales, first as exact strings and then by compiling
 * them and examining the notes. grooveBody and spellScale give a body, sequenceText puts the
 * header with the tempo before it, and compileSequenceText turns the whole into notes and a loop.
 * Grooves are written in G and moved to the song key by kt, whereas scales are written in their
 * own key. The sweeps cover each groove and scale, so a slip shows even where no exact string is
 * listed.
 */
#include "harmonica/Grooves.h"
#include "harmonica/HarmonicaModel.h"
#include "harmonica/Scales.h"
#include "platform/sound/SequenceCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace harmonica;

TEST(HarmonicaGrooves, ShippedSettingsTextByteForByte)
{
    EXPECT_EQ(sequenceText(60, grooveBody(0, 7, 4)),
              QStringLiteral("#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t60$kt0[o4l6gl12g]16o4[l6cl12c]8[o4l6gl12g]8"
                             "[o4l6dl12d]4[o4l6cl12c]4[o4l6gl12g]7 o4l12ff+g"));
}

// The number after t is 3600 / tempo, rounded to a whole: 3600 / 96 = 37.5 gives 38, and 3600 /
// 208 = 17.3 gives 17.
TEST(HarmonicaGrooves, HeaderCarriesTheBeatInSixtiethsHalvesUp)
{
    const std::pair<double, const char*> cases[] = {
        {40, "t90$"}, {60, "t60$"}, {96, "t38$"}, {100.5, "t36$"}, {120, "t30$"}, {208, "t17$"},
    };
    for (const auto& [tempo, tail] : cases)
        EXPECT_EQ(sequenceText(tempo, QString()),
                  QStringLiteral("#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 ") + QString::fromLatin1(tail))
            << tempo;
}

TEST(HarmonicaGrooves, PlaceholdersAtTheEndsOfTheRanges)
{
    // The kt value is song key - 7, from -7 for C to 4 for B. Groove 12 at octave 3 uses both
    // octave marks, o3 and the next one up, o4. Indexes 15 and -1, just outside the grooves, give
    // an empty body.
    EXPECT_EQ(grooveBody(1, 0, 0), QStringLiteral("kt-7l4[o0g]16o0[c]8[o0g]8[o0d]4[o0c]4[o0g]8"));
    EXPECT_EQ(grooveBody(13, 11, 8), QStringLiteral("kt4l1o8go9do9[c]2o8go9do8go9c"));
    EXPECT_EQ(grooveBody(12, 7, 3), QStringLiteral("kt0l4[o3g]4o4[d]4[o4c]8[o3g]4[o4d]4[o3g]4[o4c]4"));
    EXPECT_EQ(grooveBody(15, 7, 4), QString());
    EXPECT_EQ(grooveBody(-1, 7, 4), QString());
}

// What each groove is, in words rather than in its text: its bars and the
// root each bar starts on ("'" an octave up).
struct GrooveShape {
    int bars;
    const char* roots;
};
const GrooveShape kShapes[kGrooves] = {
    {12, "G G G G C C G G D C G G"}, {12, "G G G G C C G G D C G G"}, {12, "G G G G C C G G D C G G"},
    {12, "G G G G C C G G D C G G"}, {12, "G G G G C C G G D C G G"}, {12, "G G G G C C G G D C G G"},
    {12, "G C G G C C G G D C G G"}, {12, "G C G G C C G G D C G G"}, {12, "G C G G C C G G D C G G"},
    {12, "G C G G C C G G D C G G"}, {12, "G C G G C C G G D C G G"}, {8, "G D' C' C' G D' G C'"},
    {8, "G D' C' C' G D' G C'"},     {8, "G D' C' C' G D' G C'"},     {16, "G G G G C C G G D C D C D C G G"},
};

// For octave 4, G is 12 * 4 + 7 = 55 and D' is 12 * 5 + 2 = 62. A letter other than C or D counts
// as G, which suits the three roots used in the shapes.
int rootNote(const QString& name, int octave)
{
    const int pc = name.at(0) == QLatin1Char('C') ? 0 : name.at(0) == QLatin1Char('D') ? 2 : 7;
    return 12 * (octave + (name.endsWith(QLatin1Char('\'')) ? 1 : 0)) + pc;
}

TEST(HarmonicaGrooves, EveryGrooveCompilesToItsBarsRootsAndKey)
{
    constexpr std::int64_t kBar = 4 * platform::kTicksPerQuarter;
    // Song keys 0 and 11 give the widest shifts, -7 and 4, and 7 gives none.
    for (int groove = 0; groove < kGrooves; ++groove)
        for (int song : {0, 7, 11})
            for (int octave : {0, 4, 8}) {
                SCOPED_TRACE(testing::Message() << "groove " << groove << " song " << song << " octave " << octave);
                const platform::CompiledSequence s =
                    platform::compileSequenceText(sequenceText(96, grooveBody(groove, song, octave)));
                ASSERT_TRUE(s.valid) << s.error.toStdString();
                EXPECT_TRUE(s.noteNotices);
                EXPECT_EQ(s.beatUnits, 38);
                ASSERT_TRUE(s.looping);
                // The text has $ before the first note, so the notes belong to the loop and the
                // intro is empty.
                EXPECT_TRUE(s.intro.notes.empty());
                const GrooveShape& shape = kShapes[groove];
                EXPECT_EQ(s.loop.ticks, shape.bars * kBar);

                const QStringList roots = QString::fromLatin1(shape.roots).split(QLatin1Char(' '));
                for (int bar = 0; bar < shape.bars; ++bar) {
                    // Takes the first note at or after the bar line, relying on the notes being in
                    // order of start. The equality below then fails when a bar opens with a rest
                    // or a held note.
                    const auto first =
                        std::find_if(s.loop.notes.begin(), s.loop.notes.end(),
                                     [&](const platform::SequenceNote& n) { return n.startTick >= bar * kBar; });
                    ASSERT_NE(first, s.loop.notes.end());
                    EXPECT_EQ(first->startTick, bar * kBar) << "bar " << bar + 1;
                    EXPECT_EQ(first->written, rootNote(roots.at(bar), octave)) << "bar " << bar + 1;
                }
                for (const platform::SequenceNote& n : s.loop.notes) {
                    // With song key 11, a written 55 sounds as 55 + 11 - 7 = 59.
                    ASSERT_EQ(n.sounding, n.written + song - 7);
                    // Written around the octave: C of it up to F of the next.
                    ASSERT_GE(n.written, 12 * octave);
                    ASSERT_LE(n.written, 12 * octave + 17);
                }
            }
}

TEST(HarmonicaGrooves, EveryScaleBodyCompilesInEveryKeyAndOctave)
{
    NoteTable notes;
    buildNoteTable(notes, La440, u"english", false);
    for (int scale = 0; scale < kScales; ++scale)
        for (int song = 0; song < 12; ++song)
            for (int octave = 0; octave <= kHighestOctave; ++octave) {
                const ScaleSpelling spelling = spellScale(song, scale, octave, false, notes, QStringLiteral("english"));
                const platform::CompiledSequence s = platform::compileSequenceText(sequenceText(208, spelling.body));
                ASSERT_TRUE(s.valid) << spelling.body.toStdString();
                ASSERT_EQ(static_cast<int>(s.loop.notes.size()), scaleSize(scale));
                // Each degree becomes one note and the first is the root: B at octave 8 is 12 * 8
                // + 11 = 107.
                EXPECT_EQ(s.loop.notes.front().written, 12 * octave + song);
                // Scale texts carry no kt, so no shift separates written from sounding.
                for (const platform::SequenceNote& n : s.loop.notes)
                    ASSERT_EQ(n.sounding, n.written);
            }
}

} // namespace
