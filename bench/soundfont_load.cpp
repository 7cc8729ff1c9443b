// SoundFont load time (the engine's background load, from construction
// until the synthesizer is ready) and the resident memory it adds.

#include "bench/BenchSupport.h"
#include "platform/sound/FluidSynthEngine.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using namespace platform;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    // The second field of statm is the resident set in pages, so 25600 pages of 4096 bytes give
    // 100 MB. A failed read yields 0 instead.
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void SoundFontLoad(benchmark::State& state)
{
    SynthEngineOptions options;
    options.soundFontPath = bench::kSoundFonts[static_cast<std::size_t>(state.range(0))];
    if (!QFileInfo(options.soundFontPath).isReadable()) {
        state.SkipWithError("SoundFont not installed");
        return;
    }
    double added = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        // Built inside the loop so that each iteration pays for a load of its own, and destroyed
        // before the next one starts.
        FluidSynthEngine engine(options, FluidSynthEngine::Mode::Offline);
        if (!engine.waitForSoundFont()) {
            state.SkipWithError("SoundFont did not load");
            return;
        }
        // Keeps the largest growth, because a later iteration may reuse memory the process already
        // holds and so show less.
        added = std::max(added, residentMegabytes() - before);
    }
    state.counters["resident_MB"] = added;
}

// Wall-clock time is needed because the load runs in the background, outside this thread's CPU
// time.
BENCHMARK(SoundFontLoad)->Arg(0)->Arg(1)->ArgName("font")->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithApplication(argc, argv);
}
