// Key-to-sound latency of the synthesizer through the real QAudioSink, on a
// private PulseAudio whose sink is looped back to a source.
//
// For each of 100 notes, from the startNote call:
//  - played_*: until the sink's played-position clock (processedUSecs) passes
//    the note's first audible frame (its note-on frame plus the onset the
//    same voice shows offline); this is the figure the notices also use;
//  - captured_*: until that frame comes back on the loop-back source, each
//    captured frame dated by the arrival of its chunk less the frames after
//    it, so it includes the loop-back's own delay;
//  - loopback_*: captured less played, note by note: the loop-back's own
//    delay, which says how far the played-position clock can be trusted.

#include "bench/BenchSupport.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/sound/OfflineRenderer.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace platform;

constexpr int kNotes = 100;
constexpr float kThreshold = 1e-3f;

QElapsedTimer g_clock;

double nowMs()
{
    return static_cast<double>(g_clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop for `ms`, so the sink and the source are served.
void pump(double ms)
{
    const double until = nowMs() + ms;
    while (nowMs() < until) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

// The left channel of what the loop-back source heard, with the arrival
// time of each chunk.
class Capture : public LoopBackRecorder
{
public:
    std::int64_t frames() const { return static_cast<std::int64_t>(m_left.size()); }

    // The first frame from `from` on above the threshold, or -1.
    std::int64_t onset(std::int64_t from) const
    {
        for (std::int64_t f = from; f < frames(); ++f) {
            if (std::fabs(m_left[static_cast<size_t>(f)]) > kThreshold)
                return f;
        }
        return -1;
    }

    // When frame f would have arrived had its chunk come the moment the
    // frame was recorded.
    double timeOf(std::int64_t f) const
    {
        for (const Chunk& c : m_chunks) {
            if (f < c.end)
                return c.arrivedMs - static_cast<double>(c.end - 1 - f) * 1000.0 / kSampleRate;
        }
        return -1;
    }

protected:
    void received(std::span<const float> samples) override
    {
        const std::size_t n = samples.size() / kStereoChannels;
        for (std::size_t i = 0; i < n; ++i)
            m_left.push_back(samples[kStereoChannels * i]);
        if (n > 0)
            m_chunks.push_back({frames(), nowMs()});
    }

private:
    struct Chunk
    {
        std::int64_t end;
        double arrivedMs;
    };

    std::vector<float> m_left;
    std::vector<Chunk> m_chunks;
};

// −1 for no notes, like worst().
double median(const std::vector<double>& v)
{
    return v.empty() ? -1 : bench::median(v);
}

double worst(const std::vector<double>& v)
{
    return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

// Frames from note-on to the first audible frame of `voice`, offline.
std::int64_t offlineOnset(const SynthVoice& voice, int note)
{
    OfflineRenderer r(kTestSoundFont);
    r.engine().startOutput();
    r.engine().startNote(note, voice);
    r.render(kBlockFrames);
    return r.firstFrameAbove(kThreshold);
}

void KeyToSound(benchmark::State& state)
{
    PrivatePulse pulse;
    if (!pulse.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("no private PulseAudio: ") + pulse.error()));
        return;
    }
    const VoiceBank bank;
    // Claves: a hard attack, so the onset is the note's own.
    const SynthVoice voice = *bank.voice(VoiceBank::kMidiDrum, 75 - VoiceBank::kFirstDrumKey);
    const int note = kFixedKeyReference;
    const std::int64_t attack = offlineOnset(voice, note);

    std::vector<double> played;
    std::vector<double> captured;
    std::vector<double> loopback;
    for (auto _ : state) {
        Capture capture;
        if (!capture.start()) {
            state.SkipWithError("the loop-back source does not record");
            return;
        }
        SynthEngineOptions options;
        options.soundFontPath = kTestSoundFont;
        auto engine = std::make_unique<FluidSynthEngine>(options, FluidSynthEngine::Mode::RealTime);
        engine->waitForSoundFont();
        engine->setLogging(true);
        engine->startOutput();
        pump(600);
        for (int k = 0; k < kNotes; ++k) {
            // Spread the presses over the sink's 20 ms period.
            pump(200 + (k * 7) % 20);
            const std::int64_t from = capture.frames();
            engine->clearLog();
            const double pressed = nowMs();
            engine->startNote(note, voice);
            if (engine->log().empty())
                continue;
            // FluidSynth starts the note within its next 64 frames: the
            // estimate may be early by up to 1.5 ms.
            const std::int64_t first = engine->log().front().sample + attack;
            QElapsedTimer waited;
            waited.start();
            double heard = -1;
            while (waited.elapsed() < 1000) {
                QCoreApplication::processEvents();
                if (engine->framesHeard() > first) {
                    heard = nowMs();
                    break;
                }
                QThread::usleep(100);
            }
            pump(120);
            engine->releaseNote(note);
            pump(60);
            const std::int64_t f = capture.onset(from);
            if (heard < 0 || f < 0)
                continue;
            played.push_back(heard - pressed);
            captured.push_back(capture.timeOf(f) - pressed);
            loopback.push_back(captured.back() - played.back());
        }
        engine->stopOutput();
        pump(200);
        capture.stop();
        engine.reset();
    }
    state.counters["played_median_ms"] = median(played);
    state.counters["played_worst_ms"] = worst(played);
    state.counters["captured_median_ms"] = median(captured);
    state.counters["captured_worst_ms"] = worst(captured);
    state.counters["loopback_median_ms"] = median(loopback);
    state.counters["loopback_worst_ms"] = worst(loopback);
    state.counters["notes"] = static_cast<double>(played.size());
    settleSoundOutputs();
}

BENCHMARK(KeyToSound)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_clock.start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    settleSoundOutputs();
    return 0;
}
