/*
 * Checks the tuner's 88-row note table: frequencies, MIDI numbers, octaves and the names shown in
 * each naming system. The tables come from buildNoteTable, either directly or through built(),
 * which starts from an empty one. Transposition is a separate step before that:
 * transposedReference shifts the reference pitch and the table is then built on the result, so the
 * row names stay put while the frequencies move. shownName turns a finished row into the text a
 * musician reads.
 */
#include "app/NoteTable.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Half a unit of the last digit for expected values given to three decimals: 261.626 accepts
// 261.6255 to 261.6265.
constexpr double kThreeDecimals = 0.0005;

// The reference must already be transposed, because buildNoteTable is told nothing about the
// instrument.
NoteTable built(double ref, const QString& international = QStringLiteral("english"),
                bool modeDiese = true)
{
    NoteTable notes;
    buildNoteTable(notes, ref, international, modeDiese);
    return notes;
}

// The instrument moves the reference by whole semitones and the rows follow. F takes 440 down
// seven, 440 * 2^(-7/12) = 293.665, while Eb goes up three to 523.251. A text that names no
// instrument, such as "zz" or the empty one, leaves the reference alone.
TEST(NoteTable, FrequenciesFollowTheReferenceAndTheTransposition)
{
    struct Case
    {
        double reference;
        const char16_t* instrument;  // tuner transposition; "C" is none
        int row;
        double hz;
    };
    const Case cases[] = {
        {440, u"C", 0, 27.5},       {440, u"C", 3, 32.703},    {440, u"C", 39, 261.626},
        {440, u"C", 49, 466.164},   {440, u"C", 87, 4186.009}, {430, u"C", 0, 26.875},
        {445, u"C", 87, 4233.577},  {440, u"Bb", 48, 391.995}, {440, u"F", 48, 293.665},
        {440, u"Eb", 48, 523.251},  {440, u"D", 48, 493.883},  {440, u"G", 48, 329.628},
        {440, u"A", 48, 369.994},   {440, u"zz", 48, 440},     {440, u"", 48, 440},
        {430, u"Bb", 48, 383.086},  {430, u"Eb", 48, 511.359},
    };
    for (const Case& c : cases) {
        const NoteTable notes = built(transposedReference(c.reference, QStringView(c.instrument)));
        EXPECT_NEAR(notes[static_cast<std::size_t>(c.row)].frequency, c.hz, kThreeDecimals)
            << c.reference << " " << QString::fromUtf16(c.instrument).toStdString() << " row "
            << c.row;
    }
}

// Row j lies j - 48 semitones from the reference, so at 440 row 0 is 440 * 2^(-48/12) = 27.5. The
// reference row is compared exactly, since it must hold the given value without rounding; the 1e-9
// elsewhere allows for floating-point differences.
TEST(NoteTable, EveryRowMatchesEqualTemperamentAndHoldsTheReferenceExactly)
{
    for (const double ref : {430.0, La440, 445.0, 437.5}) {
        const NoteTable notes = built(ref);
        ASSERT_EQ(notes.size(), static_cast<std::size_t>(tessiture));
        EXPECT_EQ(notes[kReferenceRow].frequency, ref);
        for (int j = 0; j < tessiture; ++j)
            EXPECT_NEAR(notes[static_cast<std::size_t>(j)].frequency,
                        ref * std::exp2((j - kReferenceRow) / 12.0), 1e-9)
                << "row " << j;
    }
}

// The MIDI number is the row plus 21 and the octave is that number / 12 - 1 in whole numbers. Rows
// start at A but the octave steps at C: row 2 is 23 and gives 0, row 3 is 24 and gives 1.
TEST(NoteTable, MidiNumbersAndOctavesCountFromC)
{
    const NoteTable notes = built(La440);
    const struct
    {
        int row, midi, octave;
    } cases[] = {{0, 21, 0}, {2, 23, 0}, {3, 24, 1}, {38, 59, 3}, {39, 60, 4},
                 {48, 69, 4}, {50, 71, 4}, {51, 72, 5}, {86, 107, 7}, {87, 108, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(notes[static_cast<std::size_t>(c.row)].midiNumber, c.midi) << "row " << c.row;
        EXPECT_EQ(notes[static_cast<std::size_t>(c.row)].octave, c.octave) << "row " << c.row;
    }
}

// One octave from A as a musician reads it on the screens, in every naming
// system and form; German shows its names alone.
TEST(NoteTable, ShownNamesOfOneOctaveInEachSystem)
{
    // An unknown system, "klingon" or the empty text, falls back to the English names and still
    // follows the sharp or flat form.
    const struct
    {
        const char* international;
        bool modeDiese;
        const char* octave;
    } cases[] = {
        {"english", true, "A A♯ B C C♯ D D♯ E F F♯ G G♯"},
        {"english", false, "A B♭ B C D♭ D E♭ E F G♭ G A♭"},
        {"french", true, "La La♯ Si Do Do♯ Ré Ré♯ Mi Fa Fa♯ Sol Sol♯"},
        {"french", false, "La Si♭ Si Do Ré♭ Ré Mi♭ Mi Fa Sol♭ Sol La♭"},
        {"german", true, "A Ais H C Cis D Dis E F Fis G Gis"},
        {"german", false, "A B H C Des D Es E F Ges G As"},
        {"russian", true, "ля ля♯ си До До♯ ре ре♯ ми фа фа♯ соль соль♯"},
        {"russian", false, "ля си♭ си До ре♭ ре ми♭ ми фа соль♭ соль ля♭"},
        {"klingon", true, "A A♯ B C C♯ D D♯ E F F♯ G G♯"},
        {"", false, "A B♭ B C D♭ D E♭ E F G♭ G A♭"},
    };
    for (const auto& c : cases) {
        const QString international = QString::fromUtf8(c.international);
        const NoteTable notes = built(La440, international, c.modeDiese);
        // Rows 36 to 47 and 48 to 59 name the same classes.
        for (const int first : {36, 48}) {
            QStringList shown;
            for (int j = first; j < first + 12; ++j)
                shown << shownName(notes[static_cast<std::size_t>(j)], international);
            EXPECT_EQ(shown.join(u' ').toStdString(), c.octave)
                << c.international << (c.modeDiese ? " sharps" : " flats");
        }
    }
}

// German names already contain the alteration, yet the row stores the sign as well. Whether the
// sign is shown depends on the system passed to shownName, not on the one the table was built
// with, which is why a German "B" read as English comes out as B♭.
TEST(NoteTable, GermanRowsStillCarryTheSign)
{
    const NoteTable sharps = built(La440, QStringLiteral("german"), true);
    const NoteTable flats = built(La440, QStringLiteral("german"), false);
    EXPECT_EQ(sharps[1].noteName, u"Ais");
    EXPECT_EQ(sharps[1].accidental, u"\u266F");
    EXPECT_EQ(flats[1].noteName, u"B");
    EXPECT_EQ(flats[1].accidental, u"\u266D");
    EXPECT_EQ(flats[2].accidental, u"");
    EXPECT_EQ(shownName(flats[1], u"english"), u"B\u266D");
}

// The second build works on a filled table, so it must neither append to the 88 rows nor let a
// sounding flag survive from before.
TEST(NoteTable, RebuildReplacesEveryRowAndClearsSounding)
{
    NoteTable notes;
    buildNoteTable(notes, La440, u"english", true);
    for (NoteEntry& n : notes)
        n.sounding = true;
    buildNoteTable(notes, 430, u"russian", false);
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(tessiture));
    for (const NoteEntry& n : notes)
        EXPECT_FALSE(n.sounding);
    EXPECT_EQ(notes[kReferenceRow].frequency, 430);
    EXPECT_EQ(notes[1].noteName, u"си");
    EXPECT_EQ(notes[1].accidental, u"\u266D");
}

TEST(NoteTable, TranspositionWritesTheInstrumentsNameOverTheSoundingPitch)
{
    // A B-flat instrument's written A sounds the G a whole tone below.
    const NoteTable notes = built(transposedReference(La440, u"Bb"));
    EXPECT_EQ(notes[kReferenceRow].noteName, u"A");
    // Row 46 is two semitones under the reference row: 440 * 2^(-2/12) = 391.995.
    EXPECT_NEAR(notes[kReferenceRow].frequency, built(La440)[46].frequency, 1e-9);
    EXPECT_EQ(instrumentTransposition(u"bb"), 0);  // the list's texts are exact
}

} // namespace
