// One whole analysis tick at the largest block (copy of the captured samples,
// transform, intensities, estimate, recognition) against the transform alone
// (setData and calcDCT), timed in turn within each iteration; the counters
// give the medians and their ratio.

#include "bench/BenchSupport.h"
#include "app/NoteTable.h"
#include "tuner/Estimation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kBits = 16;

using bench::Clock;
using bench::median;
using bench::microseconds;

// The application's own table, as the tuner reads it.
NoteTable noteTable()
{
    NoteTable notes;
    buildNoteTable(notes, La440, u"english", true);
    return notes;
}

// A sung A4 with its octave and a little deterministic hiss.
std::vector<float> capturedBlock(int n)
{
    std::vector<float> block(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / platform::kSampleRate;
        block[static_cast<std::size_t>(i)] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 440 * t) +
                                                                0.1 * std::sin(2 * std::numbers::pi * 880 * t) +
                                                                0.01 * ((i * 7919) % 1000 / 500.0 - 1.0));
    }
    return block;
}

void AnalysisTickOverTransform(benchmark::State& state)
{
    const int n = 1 << kBits;
    const NoteTable notes = noteTable();
    const std::vector<float> captured = capturedBlock(n);
    const std::vector<double> block(captured.begin(), captured.end());
    FrequencyEstimator estimator(n);
    FFT_Ketra fft(n);

    std::vector<double> tick;
    std::vector<double> transform;
    int row = -1;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Through a constant: handed to DoNotOptimize, which may change it,
        // the variable itself came back undefined with GCC.
        const int found = estimator.analyse(captured, notes).row;
        benchmark::DoNotOptimize(found);
        row = found;
        const auto middle = Clock::now();
        fft.setData(block).calcDCT();
        benchmark::DoNotOptimize(fft.re.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        tick.push_back(microseconds(middle - start));
        transform.push_back(microseconds(end - middle));
    }
    if (row != kReferenceRow)
        state.SkipWithError("the test block was not read as A4");
    const double tickMedian = median(tick);
    const double transformMedian = median(transform);
    state.counters["tick_us"] = tickMedian;
    state.counters["transform_us"] = transformMedian;
    state.counters["ratio"] = transformMedian > 0.0 ? tickMedian / transformMedian : 0.0;
}

} // namespace

BENCHMARK(AnalysisTickOverTransform)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
