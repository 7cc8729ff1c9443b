/*
 * Checks the harmonica's key arithmetic, range limits and text tables through free functions that
 * take plain values, so no test shares state with another. The first two tests drive choose(),
 * once with hand-worked rows and once over a full sweep against a separately written relation. The
 * next two cover tempo stepping and the clamps that bring stored numbers into range. The rest look
 * at names and captions by language, with English standing in for a language code that has no
 * table.
 */
#include "harmonica/HarmonicaModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace harmonica;

// Semitones above C, so a fifth up is +7 modulo 12: G + 7 = 14, which wraps to D = 2.
constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9;

// One call of choose() and its outcome. HarmoKeys lists harmonica key, song key and position, so
// {C, G, 2} is a C harmonica playing in G in 2nd position.
struct ChoiceCase {
    int mode;
    HarmoKeys start;
    HarmoCombo combo;
    // Counts from 0. For a key choice it is the key itself, for a position it is one less than the
    // position: row 11 means 12th, and 11 fifths above C are 77 semitones, 5 modulo 12, hence F.
    int row;
    HarmoKeys expected;
};

TEST(HarmonicaModel, EachChoiceMovesTheValueItsModeLooksFor)
{
    const ChoiceCase cases[] = {
        // Harmonica known: positions 1st, 3rd, 12th give C, D, F; song E then gives 5th.
        {1, {C, G, 2}, HarmoCombo::Position, 0, {C, C, 1}},
        {1, {C, G, 2}, HarmoCombo::Position, 2, {C, D, 3}},
        {1, {C, G, 2}, HarmoCombo::Position, 11, {C, F, 12}},
        {1, {C, F, 12}, HarmoCombo::Song, E, {C, E, 5}},
        {1, {C, G, 2}, HarmoCombo::Harmonica, D, {D, A, 2}},
        // Song key known: harmonica C gives 2nd, D gives 12th; 3rd gives F.
        {0, {D, G, 5}, HarmoCombo::Harmonica, C, {C, G, 2}},
        {0, {C, G, 2}, HarmoCombo::Harmonica, D, {D, G, 12}},
        {0, {C, G, 2}, HarmoCombo::Position, 2, {F, G, 3}},
        {0, {C, G, 2}, HarmoCombo::Song, E, {A, E, 2}},
        {0, {F, G, 3}, HarmoCombo::Song, D, {C, D, 3}},
        // Any mode but 0 acts as mode 1.
        {5, {C, G, 2}, HarmoCombo::Position, 2, {C, D, 3}},
        // The mode and the blues scheme move nothing, even when the stored
        // values disagree.
        {0, {C, A, 2}, HarmoCombo::Mode, 1, {C, A, 2}},
        {1, {C, A, 2}, HarmoCombo::Schema, 3, {C, A, 2}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " row " << c.row);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(choose(c.start, c.combo, c.row, c.mode), c.expected);
    }
}

TEST(HarmonicaModel, EveryKeyChoiceLeavesTheRelationAndKeepsWhatItShould)
{
    // The relation checked by counting fifths up from the harmonica key,
    // not through the circle table.
    auto related = [](const HarmoKeys& k) {
        int key = k.harmonica;
        // Starts at 1 because 1st position is the harmonica's own key, with no fifth added. C in
        // 3rd takes two steps: 0, 7, then 14 % 12 = 2, which is D.
        for (int step = 1; step < k.position; ++step)
            key = (key + 7) % 12;
        return key == k.song;
    };
    for (int mode : {0, 1})
        for (HarmoCombo combo : {HarmoCombo::Harmonica, HarmoCombo::Song, HarmoCombo::Position})
            for (int harp = 0; harp < 12; ++harp)
                for (int pos = 1; pos <= 12; ++pos)
                    for (int row = 0; row < 12; ++row) {
                        // No start satisfies the relation: that would need 2 * pos to equal 7
                        // modulo 12, and an even number cannot. Harmonica 0 in position 2 gets
                        // song 10 where the relation wants 7. So choose() has to restore the
                        // relation itself and cannot pass by leaving the values alone.
                        const HarmoKeys start{harp, (harp + 5 * pos) % 12, pos};
                        const HarmoKeys after = choose(start, combo, row, mode);
                        // Stops at the first failure, since the sweep makes 10,368 calls and one
                        // mistake could flood the log.
                        ASSERT_TRUE(related(after)) << mode << " " << harp << " " << pos << " " << row;
                        // Mode 0 keeps the song key unless it is chosen; mode 1 the harmonica.
                        if (mode == 0 && combo != HarmoCombo::Song) {
                            EXPECT_EQ(after.song, start.song);
                        }
                        if (mode == 1 && combo != HarmoCombo::Harmonica) {
                            EXPECT_EQ(after.harmonica, start.harmonica);
                        }
                        // The position stays when the chosen key is the one the mode treats as
                        // known (song in mode 0, harmonica in mode 1), because the other key then
                        // moves along. Choosing the other key changes the position instead.
                        if (combo != HarmoCombo::Position && (mode == 0) == (combo == HarmoCombo::Song)) {
                            EXPECT_EQ(after.position, start.position);
                        }
                    }
}

TEST(HarmonicaModel, TempoButtonsStepOverTheMarks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        double from, up, down;
    };
    // A tempo between two marks steps as if it stood on the mark above: 61 gives the same results
    // as 63, up to 66 and down to 60. Beyond the ends, 250 goes to 208 both ways, and 30 steps up
    // to 42 but down to 40.
    const Step steps[] = {
        {60, 63, 58},   {61, 66, 60},   {200, 208, 192}, {208, 208, 200}, {41, 44, 40},
        {63, 66, 60},   {44, 46, 42},   {42, 44, 40},    {40, 42, 40},    {204, 208, 200},
        {250, 208, 208}, {100.5, 108, 100}, {30, 42, 40},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_EQ(tempoUp(s.from), s.up);
        EXPECT_EQ(tempoDown(s.from), s.down);
    }
    // NaN has no place among the marks, so each button gives the end it steps towards.
    EXPECT_EQ(tempoUp(nan), 208);
    EXPECT_EQ(tempoDown(nan), 40);
}

TEST(HarmonicaModel, StoredValuesOutOfRangeComeIntoRange)
{
    EXPECT_EQ(clampKey(-3), 0);
    EXPECT_EQ(clampKey(12), 11);
    EXPECT_EQ(clampKey(5), 5);
    EXPECT_EQ(clampPosition(0), 1);
    EXPECT_EQ(clampPosition(13), 12);
    EXPECT_EQ(clampMode(0), 0);
    // The mode is not cut to the nearest end: whatever is not 0 becomes 1, even -1.
    EXPECT_EQ(clampMode(-1), 1);
    EXPECT_EQ(clampMode(7), 1);
    // The upper limits here and for the groove are the last rows of the name lists, 24 scales and
    // 15 grooves.
    EXPECT_EQ(clampScale(30), 23);
    EXPECT_EQ(clampScale(-1), 0);
    EXPECT_EQ(clampGroove(20), 14);
    EXPECT_EQ(clampTempo(250), 208);
    EXPECT_EQ(clampTempo(0), 40);
    EXPECT_EQ(clampTempo(100.5), 100.5);
    // Values that are not finite fall back to 60, so infinity does not end at 208 as 250 does.
    // Fractions within the range are kept.
    EXPECT_EQ(clampTempo(std::numeric_limits<double>::quiet_NaN()), 60);
    EXPECT_EQ(clampTempo(std::numeric_limits<double>::infinity()), 60);
}

TEST(HarmonicaNames, TablesInEachLanguageAndEnglishForAnyOther)
{
    EXPECT_EQ(languageOf(QStringLiteral("xx")), Language::En);
    EXPECT_EQ(languageOf(QStringLiteral("")), Language::En);
    for (Language l : {Language::En, Language::Fr, Language::De}) {
        EXPECT_EQ(keyNames(l).size(), 12);
        EXPECT_EQ(modeNames(l).size(), 2);
        EXPECT_EQ(positionNames(l).size(), 12);
        EXPECT_EQ(scaleNames(l).size(), 24);
        EXPECT_EQ(grooveNames(l).size(), 15);
    }
    EXPECT_EQ(positionNames(Language::De).front(), QStringLiteral("1."));
    EXPECT_EQ(positionNames(Language::De).back(), QStringLiteral("12."));
    EXPECT_EQ(positionNames(Language::Fr).at(0), QStringLiteral("1ère"));
    EXPECT_EQ(positionNames(Language::En).at(2), QStringLiteral("3rd"));
    EXPECT_EQ(keyNames(Language::De).at(1), QStringLiteral("Cis/Des"));
    // German calls B flat "B" and B natural "H", so rows 10 and 11 are easily swapped.
    EXPECT_EQ(keyNames(Language::De).at(10), QStringLiteral("Ais/B"));
    EXPECT_EQ(keyNames(Language::De).at(11), QStringLiteral("H"));
    EXPECT_EQ(keyNames(Language::Fr).at(2), QStringLiteral("Ré"));
    EXPECT_EQ(keyNames(Language::En).at(6), QStringLiteral("F♯/G♭"));
    // Written as they stand.
    EXPECT_EQ(grooveNames(Language::De).at(14), QStringLiteral("Konstante Noten 16-taktige Blues (Watermelone Man)"));
    EXPECT_EQ(grooveNames(Language::En).at(11), QStringLiteral("Swing rhythm 8-bar blues bars"));
    EXPECT_EQ(modeNames(Language::De).at(0), QStringLiteral("Ich kenne den Tonart & suche die Mundharmo/Position"));
    EXPECT_EQ(scaleNames(Language::De).at(10), QStringLiteral("1. Modus des Moll melodisch abwärts Systems"));
    EXPECT_EQ(harmoCaptions(Language::De).txtoctave, QStringLiteral("Oktave:"));
    EXPECT_EQ(harmoCaptions(languageOf(QStringLiteral("it"))).txtTitle,
              QStringLiteral("Diatonic harmonica layout (Richter-tuned)"));
    // One past the end and one before the start: both give an empty string instead of indexing
    // outside the list.
    EXPECT_EQ(rowOf(scaleNames(Language::En), 24), QString());
    EXPECT_EQ(rowOf(scaleNames(Language::En), -1), QString());
}

TEST(HarmonicaNames, FullScreenCaptions)
{
    const HarmoKeys keys{0, 7, 2};
    const FullScreenCaptions en = fullScreenCaptions(languageOf(QStringLiteral("xx")), keys, 0);
    EXPECT_EQ(en.txtHarmonica, QStringLiteral("Harmonica: C"));
    EXPECT_EQ(en.txtTonality, QStringLiteral("Tonality: G"));
    // The caption writes the number with a dot in all three languages, unlike positionNames(),
    // which has "3rd" in English and "1ère" in French.
    EXPECT_EQ(en.txtPosition, QStringLiteral("Position: 2."));
    EXPECT_EQ(en.txtScale, QStringLiteral("Scale: Blues Scale"));
    // These keys do not fit 12th position, which on a harmonica in 11 gives song key 4. The
    // captions print the values they are handed and derive nothing.
    const FullScreenCaptions fr = fullScreenCaptions(Language::Fr, {11, 10, 12}, 3);
    EXPECT_EQ(fr.txtHarmonica, QStringLiteral("Harmonica: Si"));
    EXPECT_EQ(fr.txtTonality, QStringLiteral("Tonalité: La♯/Si♭"));
    EXPECT_EQ(fr.txtPosition, QStringLiteral("Position: 12."));
    EXPECT_EQ(fr.txtScale, QStringLiteral("Gamme: Gamme Majeure, Mode 1 (de Do) du système Majeur (Mode ionien)"));
    const FullScreenCaptions de = fullScreenCaptions(Language::De, {11, 1, 3}, 1);
    EXPECT_EQ(de.txtHarmonica, QStringLiteral("Mundharmonika: H"));
    EXPECT_EQ(de.txtTonality, QStringLiteral("Tonalität: Cis/Des"));
    EXPECT_EQ(de.txtScale, QStringLiteral("Tonleiter: Dur-Pentatonik Tonleiter"));
}

TEST(CircleNames, CaptionsInEachLanguage)
{
    EXPECT_EQ(circleCaptions(Language::En).txtQuartes, QStringLiteral("Quarts"));
    EXPECT_EQ(circleCaptions(languageOf(QStringLiteral("es"))).txtTitle, QStringLiteral("Circle of fifths"));
    EXPECT_EQ(circleCaptions(Language::Fr).txtOrdreDiese, QStringLiteral("Ordre des Dièses: Fa Do Sol Ré La Mi Si"));
    // The flats run in the reverse order of the sharps, so this is the French line above read
    // backwards, with H for Si.
    EXPECT_EQ(circleCaptions(Language::De).txtOrdreBemol, QStringLiteral("B-Reihenfolge: H E A D G C F"));
    EXPECT_EQ(circleCaptions(Language::De).txtMineur, QStringLiteral("Moll"));
}

} // namespace
