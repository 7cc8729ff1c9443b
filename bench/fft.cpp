// FFT_Ketra against FFTW's REDFT10 with a measured plan (FFTW_MEASURE), at
// the tuner's analysis sizes. Both run in turn within each iteration, so that
// a busy machine slows them alike; the counters give the medians and their
// ratio. The FFT_Ketra time includes setData, the copy into its block that
// the tuner's chain makes on every tick.

#include "bench/BenchSupport.h"
#include "platform/runtime/SampleRate.h"
#include "utils/FFT_Ketra.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using bench::Clock;
using bench::median;
using bench::microseconds;

// A tone with a few partials and a little deterministic hiss.
std::vector<double> testBlock(int n)
{
    std::vector<double> block(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / platform::kSampleRate;
        block[static_cast<std::size_t>(i)] = 0.4 * std::sin(2 * std::numbers::pi * 440 * t) +
                                             0.1 * std::sin(2 * std::numbers::pi * 880 * t) +
                                             0.01 * ((i * 7919) % 1000 / 500.0 - 1.0);
    }
    return block;
}

void FftKetraOverFftwMeasured(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double* in = fftw_alloc_real(static_cast<std::size_t>(n));
    double* out = fftw_alloc_real(static_cast<std::size_t>(n));
    fftw_plan plan = fftw_plan_r2r_1d(n, in, out, FFTW_REDFT10, FFTW_MEASURE);
    const std::vector<double> block = testBlock(n);
    std::copy(block.begin(), block.end(), in);
    FFT_Ketra fft(n);

    std::vector<double> ketra;
    std::vector<double> fftw;
    for (auto _ : state) {
        const auto start = Clock::now();
        fft.setData(block).calcDCT();
        benchmark::DoNotOptimize(fft.re.data());
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        ketra.push_back(microseconds(middle - start));
        fftw.push_back(microseconds(end - middle));
    }
    const double ketraMedian = median(ketra);
    const double fftwMedian = median(fftw);
    state.counters["FFT_Ketra_us"] = ketraMedian;
    state.counters["FFTW_us"] = fftwMedian;
    state.counters["ratio"] = fftwMedian > 0.0 ? ketraMedian / fftwMedian : 0.0;

    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}

} // namespace

BENCHMARK(FftKetraOverFftwMeasured)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
