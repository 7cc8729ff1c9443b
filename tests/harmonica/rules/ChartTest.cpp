/*
 * Checks the rules behind the harmonica chart without a screen: which cells belong to a scale,
 * which frame each shows, how a scale is spelled and which notes light or sound a cell. Keys are
 * semitones from C, so 7 is G, and cells run from 0 to 41 across ten holes. Tapping and lighting
 * are two directions of one mapping, tapNote from cell to note and litCells from note to cells,
 * and are tested against each other. Scale marks are likewise tested against the spelled note
 * names.
 */
#include "harmonica/HarmonicaModel.h"
#include "harmonica/Scales.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace harmonica;

NoteTable table(const char* international, bool sharp)
{
    NoteTable notes;
    buildNoteTable(notes, La440, QString::fromLatin1(international), sharp);
    return notes;
}

std::vector<int> cellsInScale(int harp, int song, int scale)
{
    std::vector<int> cells;
    for (int cell = 0; cell < kCells; ++cell)
        if (inScale(harp, song, scale, cell))
            cells.push_back(cell);
    return cells;
}

TEST(HarmonicaChart, BluesInGOnACHarmonica)
{
    // Both cells of a doubled note are listed, such as 6 and 10 for G.
    const std::vector<int> expected = {1,  2,  3,  6,  8,  9,  10, 12, 16, 17, 18, 21,
                                       22, 23, 26, 28, 31, 32, 34, 35, 37, 39, 41};
    EXPECT_EQ(cellsInScale(0, 7, 0), expected);
}

TEST(HarmonicaChart, FramesByKind)
{
    // The frame each cell shows in the scale, cell 0 to 41, hole by hole.
    const char* frames = "3223" "32234" "322345" "3223" "322" "3223" "223" "3223" "3223" "43223";
    // kindFrame depends on the cell alone; chartFrame puts the out-of-scale frame in its place
    // when the scale lacks the note.
    for (int cell = 0; cell < kCells; ++cell)
        EXPECT_EQ(kindFrame(cell), frames[cell] - '0') << cell;
    // C harmonica, G blues: cell 14 (a step-and-a-half bend on G♯) is out,
    // cell 37 (a whole-step bend on A♯) is in.
    EXPECT_EQ(chartFrame(0, 7, 0, 14), kFrameOutOfScale);
    EXPECT_EQ(chartFrame(0, 7, 0, 37), kFrameWholeStep);
    EXPECT_EQ(chartFrame(0, 7, 0, 1), kFrameNatural);
    EXPECT_EQ(chartFrame(0, 7, 0, 3), kFrameSemitoneOff);
    EXPECT_EQ(chartFrame(0, 7, 0, 0), kFrameOutOfScale);
    // F minor pentatonic (F A♭ B♭ C E♭) holds cell 14's A♭.
    EXPECT_EQ(chartFrame(0, 5, 2, 14), kFrameStepAndHalf);
}

TEST(HarmonicaChart, EveryKeyAndScaleMarksByShownNameAndStaysInTheTable)
{
    // Independent of the pitch arithmetic: a cell is in the scale when its
    // shown name is the shown name of a degree.
    for (bool sharp : {true, false}) {
        const NoteTable notes = table("german", sharp);
        for (int harp = 0; harp < 12; ++harp)
            for (int song = 0; song < 12; ++song)
                for (int scale = 0; scale < kScales; ++scale) {
                    const ScaleSpelling spelling = spellScale(song, scale, 4, sharp, notes, QStringLiteral("german"));
                    // The spelled notes start with a space, which would otherwise count as an
                    // empty first degree.
                    const QStringList degrees = spelling.notes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    ASSERT_EQ(degrees.size(), scaleSize(scale));
                    for (int cell = 0; cell < kCells; ++cell) {
                        const int row = cellRow(harp, cell);
                        ASSERT_LE(row, 87);
                        const bool byName = degrees.contains(shownName(notes[static_cast<std::size_t>(row)],
                                                                       QStringLiteral("german")));
                        // ASSERT ends the test at the first mismatch, which the message names by
                        // harmonica, song key, scale and cell.
                        ASSERT_EQ(inScale(harp, song, scale, cell), byName)
                            << harp << " " << song << " " << scale << " " << cell;
                    }
                    // Each pair is one note found in two cells, so the marks must agree whatever
                    // the key and scale.
                    for (auto [a, b] : {std::pair{4, 14}, {6, 10}, {9, 16}, {32, 35}})
                        ASSERT_EQ(inScale(harp, song, scale, a), inScale(harp, song, scale, b));
                }
    }
    // The B harmonica's last cell reaches row 87 exactly, so the bound checked above is tight.
    EXPECT_EQ(cellRow(11, 41), 87);
}

TEST(HarmonicaChart, ScaleNotesAndBodies)
{
    struct Case {
        int song, scale, octave;
        const char* international;
        bool sharp;
        const char16_t* notes;
        const char* body;
    };
    // The body keeps to the sequence letters whatever the display language: German B is written b-
    // and H is written b. The octave rises where the scale passes C, so from G in octave 4 the C
    // is o5c, and a scale starting on B in octave 8 runs into o9.
    const Case cases[] = {
        {7, 0, 4, "english", true, u" G A♯ C C♯ D F", "l4o4go4a+o5co5c+o5do5f"},
        {7, 0, 4, "english", false, u" G B♭ C D♭ D F", "l4o4go4b-o5co5d-o5do5f"},
        {2, 3, 4, "german", true, u" D E Fis G A H Cis", "l4o4do4eo4f+o4go4ao4bo5c+"},
        {5, 3, 4, "german", false, u" F G A B C D E", "l4o4fo4go4ao4b-o5co5do5e"},
        {7, 3, 4, "french", true, u" Sol La Si Do Ré Mi Fa♯", "l4o4go4ao4bo5co5do5eo5f+"},
        {11, 0, 4, "english", true, u" B D E F F♯ A", "l4o4bo5do5eo5fo5f+o5a"},
        {11, 0, 8, "english", true, u" B D E F F♯ A", "l4o8bo9do9eo9fo9f+o9a"},
        {7, 0, 0, "english", true, u" G A♯ C C♯ D F", "l4o0go0a+o1co1c+o1do1f"},
        {0, 1, 0, "english", true, u" C D E G A", "l4o0co0do0eo0go0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const ScaleSpelling s =
            spellScale(c.song, c.scale, c.octave, c.sharp, table(c.international, c.sharp),
                       QString::fromLatin1(c.international));
        EXPECT_EQ(s.notes, QString::fromUtf16(c.notes));
        EXPECT_EQ(s.body, QString::fromLatin1(c.body));
    }
}

TEST(HarmonicaLighting, NotesLightTheirCells)
{
    struct Case {
        int harp, song, written, correction;
        std::pair<int, int> lit;
    };
    // Groove lighting corrects by song key - 7, the scale's by 0.
    const Case cases[] = {
        {0, 7, 55, 0, {6, 10}},  {0, 7, 48, 0, {1, -1}},  {0, 7, 50, 0, {2, -1}},
        {0, 7, 53, 0, {8, -1}},  {0, 7, 54, 0, {7, -1}},  {0, 0, 55, -7, {1, -1}},
        {0, 0, 48, -7, {-1, -1}}, {0, 0, 50, -7, {-1, -1}}, {7, 2, 55, -5, {6, 10}},
        {0, 7, 67, 0, {23, -1}}, {0, 7, 58, 0, {12, -1}}, {0, 7, 60, 0, {9, 16}},
        {0, 7, 61, 0, {18, -1}}, {0, 7, 62, 0, {17, -1}}, {0, 7, 65, 0, {21, -1}},
        {0, 7, 77, 0, {32, 35}}, {0, 7, 56, 0, {4, 14}},  {0, 7, 85, 0, {41, -1}},
        {0, 7, 86, 0, {-1, -1}}, {11, 7, 47, 0, {1, -1}}, {6, 7, 54, 0, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.harp << " " << c.written << " " << c.correction);
        EXPECT_EQ(litCells(c.harp, c.written, c.correction), c.lit);
    }
}

TEST(HarmonicaTaps, TappedNoteIsTheLitNoteAndOctavesMoveIt)
{
    for (int harp = 0; harp < 12; ++harp)
        for (int cell = 0; cell < kCells; ++cell) {
            const std::optional<int> tapped = tapNote(harp, 4, cell);
            // At octave 4 each cell has a note on all twelve harmonicas.
            ASSERT_TRUE(tapped);
            const auto [first, second] = litCells(harp, *tapped, 0);
            // A note found in two cells lights both, so the tapped cell may be either of the pair.
            EXPECT_TRUE(first == cell || second == cell) << harp << " " << cell;
            EXPECT_EQ(tapNote(harp, 5, cell), *tapped + 12);
        }
    EXPECT_EQ(tapNote(0, 5, 1), 60);
    // The G harmonica lies below the C one: 48 + 7 - 12 = 43.
    EXPECT_EQ(tapNote(7, 4, 1), 43);

    auto sounding = [](int octave) {
        std::set<int> cells;
        for (int cell = 0; cell < kCells; ++cell)
            if (tapNote(0, octave, cell))
                cells.insert(cell);
        return cells;
    };
    // An empty result marks a note outside the playable range. Octave 8 leaves four cells: cell 2
    // reaches 50 + 48 = 98, while cell 8 would reach 101.
    std::set<int> octave0{9};
    for (int cell = 15; cell < kCells; ++cell)
        octave0.insert(cell);
    EXPECT_EQ(sounding(0), octave0);
    EXPECT_EQ(sounding(8), (std::set<int>{0, 1, 2, 3}));
}

} // namespace
