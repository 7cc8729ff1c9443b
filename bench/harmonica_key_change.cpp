// One key change on the harmonica screen: the chart redrawn and the groove
// rebuilt and compiled, as every combo choice does, on the controller with
// the real synthesizer (offline, so no sound device is opened).
#include "app/Quavorel.h"
#include "harmonica/HarmonicaModel.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/stage/Stage.h"
#include "tests/support/SoundFonts.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class QuietRuntime : public platform::Runtime
{
protected:
    void inhibitScreenSaver(bool) override {}
};

void BM_HarmonicaKeyChange(benchmark::State& state)
{
    QTemporaryDir documents;
    QStandardPaths::setTestModeEnabled(true);
    platform::files::setDocumentsFolderOverride(documents.path());
    platform::SynthEngineOptions options;
    options.soundFontPath = kTestSoundFont;
    platform::FluidSynthEngine engine(options, platform::FluidSynthEngine::Mode::Offline);
    QuietRuntime runtime;
    platform::Stage stage;
    {
        Quavorel q(stage, runtime, engine);
        q.switch_module(4);
        q.rythmeS = static_cast<int>(state.range(0));
        int song = 0;
        for (auto _ : state) {
            song = (song + 5) % 12;
            q.tonalityS = song;
            q.positionS = harmonica::positionOf(q.harmonicaS, song);
            q.update_harmo_layout();
            q.update_groove();
        }
        state.SetLabel(state.range(0) == 3 ? "walking swing groove (192 notes)" : "swing groove (97 notes)");
    }
    platform::files::setDocumentsFolderOverride(std::nullopt);
}
BENCHMARK(BM_HarmonicaKeyChange)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
