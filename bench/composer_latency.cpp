// Click-to-sound latency on the composer screen through the whole
// application: a mouse press on a key of the one-octave keyboard, through
// the stage, the controller and the synthesizer, to the note's first
// audible frame being played by the sink of a private PulseAudio
// (its played-position clock), over 100 presses.
//
// Voice: claves, whose hard attack makes the onset the note's own.

#include "app/Quavorel.h"
#include "bench/BenchSupport.h"
#include "composer/ComposerViews.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/sound/OfflineRenderer.h"
#include "platform/stage/Stage.h"
#include "tests/support/PrivatePulse.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

constexpr int kPresses = 100;
// A key number, not an index: the bank lookup and the controller's voice field both take it less
// kFirstDrumKey.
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

// Runs the event loop by hand for at least ms milliseconds, so that timers and queued events are
// served; the short sleep keeps the wait from spinning a core.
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
    QTemporaryDir documents;
    QStandardPaths::setTestModeEnabled(true);
    files::setDocumentsFolderOverride(documents.path());
    const int drumCategory = 1;
    const VoiceBank bank;
    const SynthVoice voice = *bank.voice(VoiceBank::kMidiDrum, kClavesKey - VoiceBank::kFirstDrumKey);
    // Frames from note-on to the first audible one, as rendered offline.
    OfflineRenderer offline(kTestSoundFont);
    offline.engine().startOutput();
    offline.engine().startNote(60, voice);
    offline.render(kBlockFrames);
    // The note starts before anything is rendered, so this frame index is also the delay from
    // note-on. The threshold is 60 dB below a full scale of 1.0.
    const std::int64_t attack = offline.firstFrameAbove(1e-3f);

    std::vector<double> latencies;
    for (auto _ : state) {
        SynthEngineOptions options;
        options.soundFontPath = kTestSoundFont;
        FluidSynthEngine engine(options, FluidSynthEngine::Mode::RealTime);
        // Waited for here so that loading does not fall into the first latencies.
        engine.waitForSoundFont();
        BenchRuntime runtime;
        Stage stage;
        stage.resize(Stage::kWidth, Stage::kHeight);
        stage.show();
        (void)QTest::qWaitForWindowExposed(&stage);
        // Declared after the stage, runtime and engine it is given, so it is destroyed before
        // them.
        Quavorel q(stage, runtime, engine);
        q.ordinateur = true;
        // This must select the voice rendered offline above, since attack is added to its note-on
        // frames.
        q.MIDIgroupCIndex = drumCategory;
        q.MIDInameCIndex = kClavesKey - VoiceBank::kFirstDrumKey;
        q.switch_module(2);
        engine.setLogging(true);
        pumpFor(600);
        composer::KeyPicture* key = q.geneSmall->TNOTE(3);
        const QPoint at = stage.mapFromScene(key->sceneBoundingRect().center() + QPointF(0, 60));
        // As 7 and 20 share no factor, the extra wait takes each value from 0 to 19 ms once in 20
        // presses, five times in 100.
        for (int k = 0; k < kPresses; ++k) {
            // Spread the presses over the sink's period.
            pumpFor(200 + (k * 7) % 20);
            // Emptied before each press, so that the first NoteOn found belongs to this press.
            engine.clearLog();
            QElapsedTimer clock;
            clock.start();
            QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, at);
            const auto started = std::find_if(engine.log().begin(), engine.log().end(), [](const auto& entry) {
                return entry.kind == FluidSynthEngine::LogEntry::Kind::NoteOn;
            });
            // A press with no logged note adds no latency, but the button is still released for
            // the next one.
            if (started == engine.log().end()) {
                QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, at);
                continue;
            }
            // With a note-on at frame 10,000 and an attack of 12, first is 10,012; the wait ends
            // when framesHeard reaches 10,013, as a count above the index means that frame has
            // been played.
            const std::int64_t first = started->sample + attack;
            // Stays -1 if the frame is not played within a second; the press is then left out of
            // the figures.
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
            pumpFor(100);
        }
        q.switch_module(0);
        pumpFor(200);
    }
    state.counters["median_ms"] = latencies.empty() ? -1 : bench::median(latencies);
    state.counters["worst_ms"] = latencies.empty() ? -1 : *std::max_element(latencies.begin(), latencies.end());
    // Counts the presses that were heard, so it can be below kPresses.
    state.counters["presses"] = static_cast<double>(latencies.size());
    // Cleared while the temporary folder still exists; the folder is removed on return.
    files::setDocumentsFolderOverride(std::nullopt);
    settleSoundOutputs();
}

// One iteration already holds all the presses; the reported time includes setup and waits, so the
// latencies are in the counters.
BENCHMARK(ComposerClickToSound)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, which reads it; a platform named by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    settleSoundOutputs();
    return 0;
}
