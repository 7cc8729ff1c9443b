#include "tuner/Level.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct GainCase
{
    int gain;
    int level;
    int asked;
};

// The band is 60 to 65 inclusive; below it the gain creeps up by one, above
// it falls by five. The rule may ask past either end (the microphone holds
// 0..100), and must stay signed: 3 − 5 is −2, never a wrapped 4294967294.
TEST(AutoGain, StepsTowardsTheBand)
{
    const GainCase cases[] = {{60, 59, 61}, {60, 60, 60}, {60, 65, 60}, {60, 66, 55}, {60, 0, 61},
                              {100, 0, 101}, {100, 59, 101}, {3, 70, -2}, {0, 100, -5}, {0, 30, 1},
                              {42, 63, 42}};
    for (const GainCase& c : cases)
        EXPECT_EQ(tuner::autoGain(c.gain, c.level), c.asked) << "gain " << c.gain << ", level " << c.level;
}

struct BarCase
{
    int level;
    QRect bar;
};

// The bar's bottom edge stands at (446, 175): level 100 covers rows 75 to
// 174; a level outside 0..100 is drawn as its nearest end, never downwards.
TEST(LevelBar, RisesOnePixelPerLevel)
{
    const BarCase cases[] = {{0, {}},
                             {1, QRect(446, 174, 9, 1)},
                             {60, QRect(446, 115, 9, 60)},
                             {100, QRect(446, 75, 9, 100)},
                             {130, QRect(446, 75, 9, 100)},
                             {-4, {}}};
    for (const BarCase& c : cases) {
        EXPECT_EQ(tuner::levelBarRect(c.level), c.bar) << c.level;
        EXPECT_EQ(tuner::levelBarRect(c.level).isEmpty(), c.level <= 0) << c.level;
    }
    EXPECT_EQ(tuner::levelBarRect(100).bottom(), 174);
    EXPECT_EQ(tuner::levelBarRect(100).right(), 454);
}

struct TickCase
{
    bool fullScreen;
    bool autoGainOn;
    bool drawsBar;
    bool adjusts;
};

// Full screen hides the bar but automatic gain keeps working; an unticked
// box leaves the gain alone in either view.
TEST(LevelTick, BarAndGainFollowViewAndBox)
{
    const TickCase cases[] = {{false, true, true, true}, {true, true, false, true},
                              {false, false, true, false}, {true, false, false, false}};
    for (const TickCase& c : cases) {
        const tuner::LevelTick tick = tuner::levelTick(70, 60, c.fullScreen, c.autoGainOn);
        EXPECT_EQ(!tick.bar.isEmpty(), c.drawsBar) << c.fullScreen << c.autoGainOn;
        EXPECT_EQ(tick.gain.has_value(), c.adjusts) << c.fullScreen << c.autoGainOn;
        if (c.adjusts) {
            EXPECT_EQ(*tick.gain, 55);
        }
        if (c.drawsBar) {
            EXPECT_EQ(tick.bar, QRect(446, 105, 9, 70));
        }
    }
}

struct SliderCase
{
    double x;
    double w;
    int gain;
};

// The ball at the line's start gives 100, in the middle 50, at its end 0,
// rounding to the nearest step; a ball held past the ends counts as at
// them, and a line of no width cannot divide by zero.
TEST(GainSlider, PositionToGain)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const SliderCase cases[] = {{-100.0, 200.0, 100}, {0.0, 200.0, 50},   {100.0, 200.0, 0},
                                {-50.0, 200.0, 75},   {-50.4, 200.0, 75}, {30.6, 200.0, 35},
                                {-99.6, 200.0, 100},  {99.6, 200.0, 0},   {-300.0, 200.0, 100}, {300.0, 200.0, 0},
                                {5.0, 0.0, 50},       {kNaN, 200.0, 50},  {0.0, kNaN, 50}};
    for (const SliderCase& c : cases)
        EXPECT_EQ(tuner::sliderGain(c.x, c.w), c.gain) << "x " << c.x << ", w " << c.w;
}

} // namespace
