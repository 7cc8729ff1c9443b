// The composer screen through the whole application.
//
// ComposerClickToSound: click-to-sound latency. A mouse press on a key of
// the one-octave keyboard goes through the stage, the controller and the
// synthesizer; the figure is the time until the sink of a private
// PulseAudio has played the note's first audible frame (its played-position
// clock), over 100 presses. The voice is claves, whose hard attack makes the
// onset the note's own.
//
// ComposerResident: resident memory with the composer screen shown and a
// key struck, with the tests' small SoundFont (argument 0) and the users'
// one (argument 1). Run one argument per process, so that neither figure
// carries the other's pages:
//   bench_composer --benchmark_filter=ComposerResident/0
//   bench_composer --benchmark_filter=ComposerResident/1

#include "app/Quavorel.h"
#include "bench/BenchSupport.h"
#include "composer/ComposerViews.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/sound/OfflineRenderer.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Stage.h"
#include "tests/support/PrivatePulse.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

constexpr int kPresses = 100;
constexpr int kClavesKey = 75;

// A runtime that never ends the process.
class BenchRuntime : public Runtime
{
public:
    void exitApp() override {}
    QString versionText() const override { return QStringLiteral("LNX bench"); }

protected:
    void inhibitScreenSaver(bool) override {}
};

// A shown stage with a documents folder of its own.
struct Screen
{
    Screen()
    {
        QStandardPaths::setTestModeEnabled(true);
        files::setDocumentsFolderOverride(documents.path());
        stage.resize(Stage::kWidth, Stage::kHeight);
        stage.show();
        (void)QTest::qWaitForWindowExposed(&stage);
    }
    ~Screen() { files::setDocumentsFolderOverride(std::nullopt); }

    QTemporaryDir documents;
    BenchRuntime runtime;
    Stage stage;
};

void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

void ComposerClickToSound(benchmark::State& state)
{
    PrivatePulse pulse;
    if (!pulse.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("no private PulseAudio: ") + pulse.error()));
        return;
    }
    const int drumCategory = 1;
    const VoiceBank bank;
    const SynthVoice voice = *bank.voice(VoiceBank::kMidiDrum, kClavesKey - VoiceBank::kFirstDrumKey);
    // Frames from note-on to the first audible one, as rendered offline.
    OfflineRenderer offline(kTestSoundFont);
    offline.engine().startOutput();
    offline.engine().startNote(60, voice);
    offline.render(kBlockFrames);
    const std::int64_t attack = offline.firstFrameAbove(1e-3f);

    std::vector<double> latencies;
    int unstarted = 0;
    int unheard = 0;
    for (auto _ : state) {
        SynthEngineOptions options;
        options.soundFontPath = kTestSoundFont;
        FluidSynthEngine engine(options, FluidSynthEngine::Mode::RealTime);
        engine.waitForSoundFont();
        Screen screen;
        Stage& stage = screen.stage;
        Quavorel q(stage, screen.runtime, engine);
        q.ordinateur = true;
        q.MIDIgroupCIndex = drumCategory;
        q.MIDInameCIndex = kClavesKey - VoiceBank::kFirstDrumKey;
        q.switch_module(2);
        engine.setLogging(true);
        pumpFor(600);
        composer::KeyPicture* key = q.geneSmall->TNOTE(3);
        const QPoint at = stage.mapFromScene(key->sceneBoundingRect().center() + QPointF(0, 60));
        for (int k = 0; k < kPresses; ++k) {
            // Spread the presses over the sink's period.
            pumpFor(200 + (k * 7) % 20);
            engine.clearLog();
            QElapsedTimer clock;
            clock.start();
            QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, at);
            const auto started = std::find_if(engine.log().begin(), engine.log().end(), [](const auto& entry) {
                return entry.kind == FluidSynthEngine::LogEntry::Kind::NoteOn;
            });
            if (started == engine.log().end()) {
                ++unstarted;
                QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, at);
                continue;
            }
            const std::int64_t first = started->sample + attack;
            double heard = -1;
            while (clock.elapsed() < 1000) {
                QCoreApplication::processEvents();
                if (engine.framesHeard() > first) {
                    heard = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                    break;
                }
                QThread::usleep(100);
            }
            QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, at);
            if (heard >= 0)
                latencies.push_back(heard);
            else
                ++unheard;
            pumpFor(100);
        }
        q.switch_module(0);
        pumpFor(200);
    }
    state.counters["median_ms"] = latencies.empty() ? -1 : bench::median(latencies);
    state.counters["worst_ms"] = latencies.empty() ? -1 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["presses"] = static_cast<double>(latencies.size());
    // Presses that started no note, and notes not played within a second.
    state.counters["unstarted"] = unstarted;
    state.counters["unheard"] = unheard;
    settleSoundOutputs();
}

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

void ComposerResident(benchmark::State& state)
{
    const QString soundFont = bench::kSoundFonts[static_cast<std::size_t>(state.range(0))];
    if (!QFileInfo(soundFont).isReadable()) {
        state.SkipWithError(qPrintable(soundFont + QStringLiteral(" is not installed")));
        return;
    }
    double resident = -1;
    for (auto _ : state) {
        SynthEngineOptions options;
        options.soundFontPath = soundFont;
        const auto engine = createSynthEngine(options);
        Screen screen;
        Stage& stage = screen.stage;
        Quavorel q(stage, screen.runtime, *engine);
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
}

BENCHMARK(ComposerClickToSound)->Iterations(1)->Unit(benchmark::kMillisecond);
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
    settleSoundOutputs();
    return 0;
}
