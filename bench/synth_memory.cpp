// Resident memory with the users' SoundFont (FluidR3), in megabytes:
//  - app_2s_MB: the application itself (app/quavorel, offscreen, a fresh
//    home), read from /proc/<pid>/status two seconds after its start;
//  - inproc_2s_MB: the same controller, stage and engine built in this
//    process, two seconds after the process started;
//  - inproc_ten_voices_MB: then after ten voices of the bank have each
//    played a note, every one still selected on a channel;
//  - inproc_ten_voices_rest_MB: the same, two seconds later, once the
//    worker has let its second copy of the preset tables go;
//  - qt_only_MB: this process before the engine exists (Qt, the stage and
//    the controller's share), for what stands in the way of a lower figure.

#include "app/Quavorel.h"
#include "bench/BenchSupport.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/stage/Stage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

namespace {

using namespace platform;

const QString kApplication = QStringLiteral(QUAVOREL_BINARY_DIR "/app/quavorel");
constexpr int kSettleMs = 2000;
constexpr int kNoteMs = 300;

QElapsedTimer g_sinceStart;

double residentMegabytes(const QString& status)
{
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

double applicationAfterTwoSeconds()
{
    if (!QFileInfo::exists(kApplication))
        return 0;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(QProcess::nullDevice());
    app.start(kApplication, {});
    if (!app.waitForStarted())
        return 0;
    QThread::msleep(kSettleMs);
    const double mb = residentMegabytes(QStringLiteral("/proc/%1/status").arg(app.processId()));
    app.kill();
    app.waitForFinished();
    return mb;
}

void ResidentMemory(benchmark::State& state)
{
    if (!QFileInfo(kUserSoundFont).isReadable()) {
        state.SkipWithError("fluid-soundfont-gm is not installed");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir documents;
        QStandardPaths::setTestModeEnabled(true);
        files::setDocumentsFolderOverride(documents.path());
        Runtime runtime;
        Stage stage;
        stage.resize(Stage::kWidth, Stage::kHeight);
        stage.show();
        pumpFor(50);
        state.counters["qt_only_MB"] = residentMegabytes(QStringLiteral("/proc/self/status"));

        FluidSynthEngine engine({.soundFontPath = kUserSoundFont}, FluidSynthEngine::Mode::RealTime);
        std::optional<Quavorel> quavorel(std::in_place, stage, runtime, engine);
        pumpFor(std::max<int>(0, kSettleMs - static_cast<int>(g_sinceStart.elapsed())));
        state.counters["inproc_2s_MB"] = residentMegabytes(QStringLiteral("/proc/self/status"));

        engine.waitForSoundFont();
        engine.startOutput();
        const VoiceBank bank;
        const int programs[] = {0, 11, 19, 24, 33, 40, 48, 56, 73};
        for (int p : programs) {
            engine.startNote(60, *bank.voice(VoiceBank::kMidi, p));
            pumpFor(kNoteMs);
        }
        engine.startNote(38, *bank.voice(VoiceBank::kMidiDrum, 14));
        pumpFor(kNoteMs);
        state.counters["inproc_ten_voices_MB"] = residentMegabytes(QStringLiteral("/proc/self/status"));
        pumpFor(kSettleMs);
        state.counters["inproc_ten_voices_rest_MB"] = residentMegabytes(QStringLiteral("/proc/self/status"));
        engine.releaseAllNotes();
        engine.stopOutput();
        quavorel.reset();
        files::setDocumentsFolderOverride(std::nullopt);
    }
    state.counters["app_2s_MB"] = applicationAfterTwoSeconds();
}

BENCHMARK(ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    g_sinceStart.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quavorel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    settleSoundOutputs();
    return 0;
}
