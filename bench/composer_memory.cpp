// Resident memory of the whole application with the composer screen shown
// and a key struck, with the tests' small SoundFont (argument 0) and with
// the users' one (argument 1). Run one argument per process, so neither
// figure carries the other's pages:
//   bench_composer_memory --benchmark_filter=ComposerResident/0
//   bench_composer_memory --benchmark_filter=ComposerResident/1

#include "app/Quavorel.h"
#include "bench/BenchSupport.h"
#include "composer/ComposerViews.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Stage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// VmRSS of this process, in MiB; -1 when it cannot be read.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

class QuietRuntime : public platform::Runtime
{
public:
    void exitApp() override {}
    QString versionText() const override { return QStringLiteral("LNX bench"); }

protected:
    void inhibitScreenSaver(bool) override {}
};

void ComposerResident(benchmark::State& state)
{
    const QString soundFont = bench::kSoundFonts[static_cast<std::size_t>(state.range(0))];
    if (!QFileInfo(soundFont).isReadable()) {
        state.SkipWithError(qPrintable(soundFont + QStringLiteral(" is not installed")));
        return;
    }
    QTemporaryDir documents;
    QStandardPaths::setTestModeEnabled(true);
    platform::files::setDocumentsFolderOverride(documents.path());
    double resident = -1;
    for (auto _ : state) {
        platform::SynthEngineOptions options;
        options.soundFontPath = soundFont;
        const auto engine = platform::createSynthEngine(options);
        QuietRuntime runtime;
        platform::Stage stage;
        stage.resize(platform::Stage::kWidth, platform::Stage::kHeight);
        stage.show();
        (void)QTest::qWaitForWindowExposed(&stage);
        Quavorel q(stage, runtime, *engine);
        q.ordinateur = true;
        q.switch_module(2);
        // The loading happens in the background; give it time, then strike.
        QTest::qWait(3000);
        const QRectF key = q.geneSmall->TNOTE(12)->sceneBoundingRect();
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(key.center() + QPointF(0, 60)));
        QTest::qWait(1000);
        resident = residentMiB();
        q.switch_module(0);
    }
    state.counters["resident_MiB"] = resident;
    platform::files::setDocumentsFolderOverride(std::nullopt);
}

BENCHMARK(ComposerResident)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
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
