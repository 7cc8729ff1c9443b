#pragma once

#include "platform/sound/SampleOutput.h"
#include "tests/support/SoundFonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

// What the benchmark programs share.
namespace bench {

// The SoundFonts a benchmark argument picks: 0 the tests' small one, 1 the
// users' one.
inline const std::array<QString, 2> kSoundFonts = {kTestSoundFont, kUserSoundFont};

using Clock = std::chrono::steady_clock;

inline double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The upper median; 0 for no values.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Runs the benchmarks with an application object, which the engine needs to
// post its SoundFont to the event thread.
inline int runWithApplication(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the benchmarks that drive the screens: with a widget application,
// offscreen unless the environment names a platform, and the sound outputs
// wound down before it goes.
inline int runWithScreens(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::settleSoundOutputs();
    return 0;
}

} // namespace bench
