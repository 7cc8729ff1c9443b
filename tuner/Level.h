#pragma once

#include <QRect>

#include <optional>

// The level tick's rules: the level bar beside the tuner screen and the
// automatic gain that steers the microphone towards a band of levels.
namespace tuner {

inline constexpr int level_ini = 60;          // the gain every Start sets, and the band's lower edge
inline constexpr int kLevelBand = 5;          // the band is level_ini to level_ini + 5
inline constexpr int kGainStepUp = 1;         // rise slowly …
inline constexpr int kGainStepDown = 5;       // … and fall five times as fast, so a loud note never clips long
inline constexpr int DELAY_LENGTH = 4000;     // silence time-out handed to the microphone, ms
inline constexpr int kSilenceLevel = 10;      // on the 0-100 activity scale
inline constexpr int kMaxLevel = 100;

// The bar rises from its bottom edge at (446, 175) of the main view, one
// pixel per level, 9 pixels wide.
inline constexpr int kLevelBarLeft = 446;
inline constexpr int kLevelBarBottom = 175;
inline constexpr int kLevelBarWidth = 9;
inline constexpr unsigned kLevelBarColour = 0x3399FF;

// The gain to ask for after one level tick (adjustMic): +1 below the band,
// unchanged inside it, −5 above. Signed: it may ask for 101 or for −5…−1,
// and the microphone holds its gain within 0 to 100.
int autoGain(int currentGain, int level);

// The bar's rectangle for a level; a level of 0 (or a bad reading below it)
// gives an empty rectangle, which draws nothing, and one above 100 stands at
// 100.
QRect levelBarRect(int level);

// What one level tick does with the level read from the microphone.
struct LevelTick
{
    QRect bar;                // empty: no bar this tick
    std::optional<int> gain;  // the gain to ask for, when automatic gain acts
};
// The bar is drawn only outside the full-screen view; automatic gain acts in
// both views while its box is ticked.
LevelTick levelTick(int level, int currentGain, bool fullScreen, bool autoGainOn);

// The manual gain slider: with the ball at x from the line's centre on a
// line of width w, p = (w/2 + x)/w and the gain is 100 − round(100·p), halves
// up: 100 at the line's start, 50 in the middle, 0 at its end. x is held on
// the line; a line of no width gives the middle.
int sliderGain(double x, double w);

} // namespace tuner
