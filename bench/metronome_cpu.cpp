// CPU use of the running metronome on a desktop, as a fraction of one core:
// the whole process (event thread, sound threads) over 20 s of wall time,
// with the controller on the offscreen platform, the screen drawn at 30
// frames a second and the sound played through a private PulseAudio.
//   /0: the metronome screen shown, stopped (the baseline);
//   /1: the digital timbre at 120 per minute, the arm swinging;
//   /2: the wood timbre at 120 per minute, the arm swinging.

#include "app/Quavorel.h"
#include "bench/BenchSupport.h"
#include "metronome/MetronomeViews.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Stage.h"
#include "tests/support/PrivatePulse.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr int kSeconds = 20;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(1000);
    }
}

void MetronomeRunning(benchmark::State& state)
{
    static PrivatePulse pulse;
    if (!pulse.running() && !pulse.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("no private PulseAudio: ") + pulse.error()));
        return;
    }
    QTemporaryDir documents;
    platform::files::setDocumentsFolderOverride(documents.path());
    platform::SynthEngineOptions options;
    options.soundFontPath = bench::kSoundFonts[0];
    const auto engine = platform::createSynthEngine(options);
    platform::Stage stage;
    platform::Runtime runtime;
    stage.resize(platform::Stage::kWidth, platform::Stage::kHeight);
    stage.show();
    auto q = std::make_unique<Quavorel>(stage, runtime, *engine);
    // The window's first display brings up the first screen; the
    // metronome comes after it.
    pump(1500);
    q->ordinateur = true;
    q->timerPendule.setDelay(30);
    q->beatNb = 120;
    q->timbre = state.range(0) == 2 ? QStringLiteral("wood") : QStringLiteral("digital");
    q->switch_module(3);
    pump(500);
    if (state.range(0) > 0)
        q->metroPlay_onClick();
    pump(1000);

    double fraction = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double before = cpuSeconds();
        pump(kSeconds * 1000);
        fraction = (cpuSeconds() - before) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_fraction_of_core"] = fraction;
    state.counters["frame_rate"] = runtime.frameRate();
    state.counters["on_metronome"] = q->metroSmall->isVisible() ? 1 : 0;
    q->penduleStop();
    pump(300);
    q.reset();
    platform::settleSoundOutputs();
    platform::files::setDocumentsFolderOverride(std::nullopt);
}

BENCHMARK(MetronomeRunning)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithScreens(argc, argv);
}
