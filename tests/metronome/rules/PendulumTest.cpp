/*
 * Checks the arithmetic of the pendulum without a stage or sound: tempo names, the conversions
 * between weight height, swing and tempo, rounding, and the guards on typed and stored numbers. A
 * swing carries a period and a pulsation, and the conversions are tested in both directions so
 * that a tempo survives the trip to a weight position and back. The tables probe both sides of the
 * limits, along with NaN, infinity and text that is not a number.
 */
#include "metronome/Pendulum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each name starts at its lower bound; the one below it ends just short.
TEST(TempoNames, ChangeAtTheirLowerBounds)
{
    const struct
    {
        double bpm;
        const char* name;
    } cases[] = {{-5, "Largo"},         {40, "Largo"},         {59.9, "Largo"},      {60, "Larghetto"},
                 {65.99, "Larghetto"}, {66, "Adagio"},         {75.9, "Adagio"},     {76, "Andante"},
                 {107.9, "Andante"},   {108, "Moderato"},      {119.99, "Moderato"}, {120, "Allegro"},
                 {167.9, "Allegro"},   {168, "Presto"},        {199.9, "Presto"},    {200, "Prestissimo"},
                 {208, "Prestissimo"}, {1e9, "Prestissimo"}};
    for (const auto& c : cases)
        EXPECT_EQ(metronome::tempoName(c.bpm), QString::fromLatin1(c.name)) << c.bpm;
    // NaN belongs to no range and gets no name. Qt treats null and empty strings as equal, so
    // either would pass.
    EXPECT_EQ(metronome::tempoName(kNaN), QString());
}

// Weight heights in pixels to tempo, from the worked examples: the shown
// tempo is whole, the period stays unrounded.
TEST(PendulumModel, HeightGivesTempo)
{
    const struct
    {
        double px;
        double unrounded;
        double shown;
    } cases[] = {{37, 208.436, 208}, {200, 124.928, 125}, {250, 98.488, 98}, {360, 40.213, 40}, {0, 220.95, 221}};
    for (const auto& c : cases) {
        const metronome::Swing swing = metronome::swingOfHeight(c.px);
        // One period holds two beats, which is why the tempo is 120 / periode and not 60 /
        // periode. The tolerance leaves room for the rounding of the table's figures.
        EXPECT_NEAR(120 / swing.periode, c.unrounded, 5e-3) << c.px;
        EXPECT_DOUBLE_EQ(metronome::shownTempo(swing), c.shown) << c.px;
        EXPECT_NEAR(swing.periode * swing.pulsation, 2 * std::numbers::pi, 1e-12) << c.px;
    }
}

// Tempo to weight position, from the worked examples, and back again.
TEST(PendulumModel, TempoPlacesTheWeightAndComesBack)
{
    const struct
    {
        double bpm;
        double position;
    } cases[] = {{40, -360.34}, {60, -324.85}, {100, -247.08}, {100.5, -246.12},
                 {120, -209.16}, {160, -135.82}, {208, -38.10}};
    for (const auto& c : cases) {
        const metronome::Swing swing = metronome::swingOfTempo(c.bpm);
        // A beat is half a cycle, or pi radians: 60 per minute gives a pulsation of pi per second
        // and a period of 2 seconds.
        EXPECT_DOUBLE_EQ(swing.pulsation, std::numbers::pi * c.bpm / 60) << c.bpm;
        EXPECT_DOUBLE_EQ(swing.periode, 120 / c.bpm) << c.bpm;
        const double y = metronome::weightPosition(swing.pulsation);
        EXPECT_NEAR(y, c.position, 0.005) << c.bpm;
        // Positions are negative where heights are positive, so the sign is flipped on the way
        // back: 60 places the weight at -324.85, and a height of 324.85 returns 60.
        const metronome::Swing back = metronome::swingOfHeight(-y);
        EXPECT_NEAR(120 / back.periode, c.bpm, 1e-9) << c.bpm;
    }
    // Above about 232.2 per minute no height gives the tempo.
    EXPECT_TRUE(std::isnan(metronome::weightPosition(metronome::swingOfTempo(240).pulsation)));
    // A pulsation of zero means no swing at all, so no height fits it either.
    EXPECT_TRUE(std::isnan(metronome::weightPosition(0)));
}

// 2/(b/60) taken literally gives 147 a period a hair short, and the click
// 17,999 frames; 120/b keeps it whole.
TEST(PendulumModel, WholeTempoGivesAWholeBeat)
{
    for (int b = 40; b <= 208; ++b) {
        // The tempo is recovered from the period on purpose, since a rounding error in the period
        // would surface here.
        const double tempo = 120 / metronome::swingOfTempo(b).periode;
        // 2,646,000 is 60 x 44,100, the frames in a minute. Tempos that do not divide it are
        // passed over, because their beat is not a whole number of frames.
        if (2'646'000 % b == 0) {
            // The floor forgives nothing: for 147 the quotient must reach 18,000, as anything a
            // hair below it drops to 17,999.
            EXPECT_EQ(std::floor(2'646'000.0 / tempo), 2'646'000 / b) << b;
        }
    }
}

TEST(PendulumModel, RoundsHalvesUp)
{
    EXPECT_EQ(metronome::roundHalfUp(22.5), 23);
    EXPECT_EQ(metronome::roundHalfUp(22.499), 22);
    // Halves go towards positive infinity, so -0.5 becomes 0 and not -1.
    EXPECT_EQ(metronome::roundHalfUp(-0.5), 0);
    EXPECT_EQ(metronome::roundHalfUp(208.5), 209);
}

// What Play reads from the tempo field.
TEST(TempoText, ReadsDecimalNumbersOnly)
{
    const struct
    {
        const char* typed;
        // No value means the text is not a number. Blank text is different: it reads as 0, which
        // clampTempo then raises to 40.
        std::optional<double> value;
    } cases[] = {{"250", 250},     {"12", 12},        {"", 0},          {"   ", 0},        {"100.5", 100.5},
                 {" 1e2 ", 100},   {"1E+2", 100},     {"+5", 5},        {"-7", -7},        {"5.", 5},
                 {".5", 0.5},      {"abc", std::nullopt}, {"12abc", std::nullopt}, {"0x10", std::nullopt},
                 {"inf", std::nullopt}, {"nan", std::nullopt}, {"1 2", std::nullopt}, {"1,5", std::nullopt},
                 {"e5", std::nullopt}};
    for (const auto& c : cases) {
        const std::optional<double> read = metronome::readTempoText(QString::fromLatin1(c.typed));
        // Comparing presence first makes it safe to dereference both values below.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.typed << '"';
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << '"' << c.typed << '"';
        }
    }
    // An exponent past the doubles is a number, and clamps to the top.
    const std::optional<double> huge = metronome::readTempoText(u"1e999");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(metronome::clampTempo(*huge), 208);
}

TEST(TempoText, ClampsAndGuards)
{
    const struct
    {
        double in;
        double clamped;
        double stored;
    } cases[] = {{250, 208, 208}, {12, 40, 40}, {0, 40, 40},        {100.5, 100.5, 100.5},
                 {40, 40, 40},    {208, 208, 208}, {10'000, 208, 208}, {-3, 40, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(metronome::clampTempo(c.in), c.clamped) << c.in;
        EXPECT_EQ(metronome::storedTempo(c.in), c.stored) << c.in;
    }
    // NaN has no nearest bound, so it falls back to 60. Infinity does the same and does not go to
    // 208, as the finite 10,000 does.
    EXPECT_EQ(metronome::storedTempo(kNaN), 60);
    EXPECT_EQ(metronome::storedTempo(std::numeric_limits<double>::infinity()), 60);

    const struct
    {
        double in;
        double out;
    } bars[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {12, 12}, {0, 4}, {13, 4}, {2.5, 4}, {-2, 4}, {kNaN, 4}};
    for (const auto& c : bars)
        EXPECT_EQ(metronome::storedBar(c.in), c.out) << c.in;
}

} // namespace
