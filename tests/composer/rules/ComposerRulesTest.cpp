/*
 * Checks the composer's rules as plain functions: each test walks a table of inputs and expected
 * results, with no stage, synthesizer or fixture. The tables pin down where a key lands in the
 * note table, how octaves and the reference step and stop, and how numbers become text and back.
 * Extreme, missing and out-of-range inputs sit beside the ordinary ones. SCOPED_TRACE puts the
 * current row into a failure message, so a broken rule can be traced to its case.
 */
#include "composer/ComposerRules.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace composer;

// The expected rows follow 12 * octave + key - 12, counted from A0 as row 0: octave 4 with key 3
// gives 48 + 3 - 12 = 39. A result outside 0 to 87 means no row, as for octave 0 with key 11,
// which gives -1.
TEST(ComposerRules, KeyStrikesItsRowOrNothing)
{
    struct Case
    {
        int octave;
        int key;
        std::optional<int> row;
    };
    // The two extreme octaves guard against overflow. Were 12 * octave to wrap round in 32 bits,
    // the smallest int would give 0, and key 14 would then land on row 2 instead of on nothing.
    const std::vector<Case> cases = {
        {4, 3, 39},   // C4, MIDI 60
        {4, 12, 48},  // A4, MIDI 69
        {0, 3, std::nullopt},
        {0, 11, std::nullopt},
        {0, 12, 0},   // A0
        {0, 14, 2},
        {8, 3, 87},   // C8
        {8, 4, std::nullopt},
        {6, 27, 87},  // full screen's last key at its top octave
        {1, 3, 3},
        {-2, 14, std::nullopt},
        {std::numeric_limits<int>::max(), 3, std::nullopt},
        {std::numeric_limits<int>::min(), 14, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "octave " << c.octave << " key " << c.key);
        EXPECT_EQ(keyRow(c.octave, c.key), c.row);
    }
}

// The one-octave keyboard goes from 0 to 8 and the full screen from 1 to 6. A step that would
// leave the range, or lead further away from it, keeps the octave; a step back towards the range
// is taken even if it ends outside, as 8 to 7 on the full screen.
TEST(ComposerRules, OctaveStepsWithinItsRange)
{
    struct Case
    {
        bool fullScreen;
        int octave;
        int delta;
        int stepped;
        const char* caption;
        // Empty when the step is refused, so the caption promises no octave that a press would not
        // reach.
        const char* leadsTo;
    };
    const std::vector<Case> cases = {
        {false, 4, +1, 5, "4 middle", "5"},
        {false, 8, +1, 8, "8 triple top", ""},
        {false, 0, -1, 0, "0 triple pedal", ""},
        {false, 1, -1, 0, "1 double pedal", "0"},
        {true, 6, +1, 6, "6 top", ""},
        {true, 1, -1, 1, "1 double pedal", ""},
        {true, 8, -1, 7, "8 triple top", "7"},
        // Outside the range (a hand-edited file): towards it, with no name.
        {false, 12, -1, 11, "12 ", "11"},
        {false, 12, +1, 12, "12 ", ""},
        {false, -3, +1, -2, "-3 ", "-2"},
        {false, -3, -1, -3, "-3 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.octave << (c.delta > 0 ? " up" : " down")
                                        << (c.fullScreen ? " full screen" : ""));
        const OctaveRange range = octaveRange(c.fullScreen);
        EXPECT_EQ(stepOctave(c.octave, c.delta, range), c.stepped);
        EXPECT_EQ(octaveCaption(c.octave), QString::fromUtf8(c.caption));
        EXPECT_EQ(octaveStepCaption(c.octave, c.delta, c.delta, range), QString::fromUtf8(c.leadsTo));
    }
}

// Reading and range are separate rules: -12.5 is read as a number although it cannot be played. An
// empty optional marks text that is refused whole, so "440Hz" does not count as 440.
TEST(ComposerRules, FrequencyFieldReadsPlainDecimals)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"440", 440},       {" 261.63 ", 261.63}, {"+5", 5},     {"-12.5", -12.5}, {"5.", 5},
        {".5", 0.5},        {"25000", 25000},     {"440Hz", {}}, {"", {}},         {"  ", {}},
        {"nan", {}},        {"inf", {}},          {"1e3", {}},   {"4,5", {}},      {"0x10", {}},
        {"4 40", {}},       {".", {}},            {"+-3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFrequency(QString::fromUtf8(c.text)), c.value);
    }
    // Both limits belong to the playable range.
    for (double hz : {5.0, 440.0, 25000.0})
        EXPECT_TRUE(playableFrequency(hz)) << hz;
    // NaN fails every comparison, so a rule written as "below 5 or above 25000 is refused" would
    // let it through.
    for (double hz : {4.99, 25000.5, -440.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(playableFrequency(hz)) << hz;
}

// Trailing zeros are dropped along with a bare point, hence "32.7" and "440". The value 26.875 is
// exact in binary, so that row tests a true half and not a rounding error near one.
TEST(ComposerRules, FrequencyTextInHundredthsHalvesUp)
{
    struct Case
    {
        double hz;
        const char* text;
    };
    const std::vector<Case> cases = {
        {440, "440"},
        {261.6255653005986, "261.63"},  // C4 at 440
        {27.5, "27.5"},
        {26.875, "26.88"},              // A0 at 430: a half, rounded up
        {4186.009044809578, "4186.01"}, // C8 at 440
        {32.70319566257483, "32.7"},
        {0.004, "0"},
        {5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(frequencyText(c.hz), QString::fromUtf8(c.text));
    }
}

// Ball positions count from the middle of the line, so the volume is x / width + 0.5: 65 / 260 +
// 0.5 = 0.75. The right end is the exception: it reads 0.99, while a volume of 1 still puts the
// ball at 130.
TEST(ComposerRules, VolumeAndReference)
{
    // The ball on a line 260 wide.
    EXPECT_DOUBLE_EQ(sliderVolume(-130, 260), 0);
    EXPECT_DOUBLE_EQ(sliderVolume(0, 260), 0.5);
    EXPECT_DOUBLE_EQ(sliderVolume(65, 260), 0.75);
    EXPECT_DOUBLE_EQ(sliderVolume(130, 260), 0.99);
    EXPECT_DOUBLE_EQ(volumeBallX(1, 260), 130);
    EXPECT_DOUBLE_EQ(volumeBallX(0.25, 260), -65);

    // The reference moves by half a hertz and stays put at 430 and 445.
    EXPECT_DOUBLE_EQ(stepReference(440, +1), 440.5);
    EXPECT_DOUBLE_EQ(stepReference(445, +1), 445);
    EXPECT_DOUBLE_EQ(stepReference(430, -1), 430);
    EXPECT_DOUBLE_EQ(stepReference(430.5, -1), 430);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One stored number is put through both entry rules. A value out of range falls back to the
    // default, not to the nearer limit: 429.5 becomes 440, not 430.
    struct Stored
    {
        double stored;
        double volume;
        double reference;
    };
    const std::vector<Stored> stored = {
        {nan, 1, 440}, {inf, 1, 440}, {-0.5, 1, 440}, {0.5, 0.5, 440}, {1, 1, 440},
        {430, 1, 430}, {445, 1, 445}, {429.5, 1, 440}, {445.5, 1, 440}, {437.5, 1, 437.5},
    };
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.stored);
        EXPECT_DOUBLE_EQ(enteredVolume(s.stored), s.volume);
        EXPECT_DOUBLE_EQ(enteredReference(s.stored), s.reference);
    }
}

// Names carry a two-digit year and zero-padded fields, so the year 2100 is written as 00.
TEST(ComposerRules, RecordingNamesAndRoom)
{
    struct Case
    {
        QDateTime when;
        const char* name;
    };
    const std::vector<Case> cases = {
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), "260307_090503_partition.mid"},
        {QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)), "091231_235959_partition.mid"},
        {QDateTime(QDate(2100, 1, 1), QTime(0, 0, 0)), "000101_000000_partition.mid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordingFileName(c.when), QString::fromLatin1(c.name));
    EXPECT_EQ(getYYMMDD(cases[0].when), QStringLiteral("260307"));
    EXPECT_EQ(getHHMMSS(cases[0].when), QStringLiteral("090503"));

    // Exactly 1000 is not yet enough room.
    EXPECT_FALSE(roomToRecord(1000));
    EXPECT_TRUE(roomToRecord(1001));
    EXPECT_FALSE(roomToRecord(-1));

    // The gap is cut to whole units, 500.9 to 500, and a backward or NaN gap counts as 0. A huge
    // one must be limited before it becomes an integer, because converting a double that does not
    // fit is undefined in C++.
    EXPECT_EQ(pressGap(1500.9, 1000), 500);
    EXPECT_EQ(pressGap(1000, 1500), 0);
    EXPECT_EQ(pressGap(std::numeric_limits<double>::quiet_NaN(), 0), 0);
    EXPECT_GT(pressGap(1e300, 0), qint64{699050666});
}

} // namespace
