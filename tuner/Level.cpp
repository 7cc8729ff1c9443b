/*
 * Works out what one microphone level asks for, the bar to draw and the gain to request, and turns
 * a slider position into a manual gain. Each function depends on its arguments alone, so storing
 * and applying the results is left to the caller.
 */
#include "tuner/Level.h"

#include <algorithm>
#include <cmath>

namespace tuner {

int autoGain(int currentGain, int level)
{
    if (level < level_ini)
        return currentGain + kGainStepUp;
    // Both edges belong to the band: 60 and 65 leave the gain alone, 59 raises it by 1 and 66
    // lowers it by 5.
    if (level > level_ini + kLevelBand)
        return currentGain - kGainStepDown;
    return currentGain;
}

QRect levelBarRect(int level)
{
    const int height = std::clamp(level, 0, kMaxLevel);
    if (height == 0)
        return {};
    return {kLevelBarLeft, kLevelBarBottom - height, kLevelBarWidth, height};
}

LevelTick levelTick(int level, int currentGain, bool fullScreen, bool autoGainOn)
{
    LevelTick tick;
    if (!fullScreen)
        tick.bar = levelBarRect(level);
    if (autoGainOn)
        tick.gain = autoGain(currentGain, level);
    return tick;
}

int sliderGain(double x, double w)
{
    constexpr int kFullScale = 100;
    double p = 0.5;
    if (w > 0.0 && std::isfinite(w) && std::isfinite(x)) {
        const double half = w / 2.0;
        p = (half + std::clamp(x, -half, half)) / w;
    }
    // With w = 200 and x = 50, p is 150/200 = 0.75 and the gain is 100 − 75 = 25.
    return kFullScale - static_cast<int>(std::floor(kFullScale * p + 0.5));
}

} // namespace tuner
