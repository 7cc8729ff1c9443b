// Click timing of the metronome's digital timbre at 120 per minute over
// two minutes, through the real QAudioSink on a private PulseAudio whose
// sink is looped back to a source:
//  - generated_drift_frames: the last click in the generated stream against
//    the first one plus whole beats of 22,050 frames;
//  - interval_spread_ms / interval_worst_ms: click-to-click intervals heard
//    on the loop-back, max − min, and the worst distance from 500 ms;
//  - last_click_drift_ms: the last heard click against the first one plus
//    whole beats.

#include "bench/BenchSupport.h"
#include "platform/sound/SampleOutput.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"
#include "utils/Metronome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

using namespace platform;

constexpr double kTempo = 120;
constexpr std::int64_t kBeat = 22'050;
constexpr int kSeconds = 120;
constexpr float kOnset = 0.02f;
constexpr float kQuiet = 1e-3f;
constexpr std::int64_t kQuietFrames = 2000;

// Finds click starts in a stream of left-channel samples, fed in pieces.
class OnsetFinder
{
public:
    void feed(const float* interleaved, std::size_t frames)
    {
        for (std::size_t i = 0; i < frames; ++i, ++m_frame) {
            const float x = std::fabs(interleaved[2 * i]);
            if (x > kOnset && m_frame - m_quietSince > kQuietFrames)
                onsets.push_back(m_frame);
            if (x > kQuiet)
                m_quietSince = m_frame;
        }
    }

    std::vector<std::int64_t> onsets;

private:
    std::int64_t m_frame = 0;
    std::int64_t m_quietSince = -kQuietFrames - 1;
};

// The generator, with an eye on what it writes.
class WatchedClicks final : public SampleSource
{
public:
    explicit WatchedClicks(Metronome& metro) : m_metro(metro) {}

    void samplesWanted(float* block, int frames, std::int64_t position) override
    {
        m_metro.samplesWanted(block, frames, position);
        written.feed(block, static_cast<std::size_t>(frames));
    }

    OnsetFinder written;

private:
    Metronome& m_metro;
};

class Capture : public LoopBackRecorder
{
public:
    OnsetFinder heard;

protected:
    void received(std::span<const float> samples) override
    {
        heard.feed(samples.data(), samples.size() / kStereoChannels);
    }
};

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
}

void ClicksAt120(benchmark::State& state)
{
    PrivatePulse pulse;
    if (!pulse.start()) {
        state.SkipWithError(qPrintable(QStringLiteral("no private PulseAudio: ") + pulse.error()));
        return;
    }
    std::vector<std::int64_t> heard;
    std::vector<std::int64_t> written;
    for (auto _ : state) {
        Capture capture;
        if (!capture.start()) {
            state.SkipWithError("the loop-back source does not record");
            return;
        }
        pump(300);
        // As the controller makes it, and as its start sets it.
        Metronome metro(4, kTempo, 0, 1, 0, 1175, 784, 1, 0.9, true);
        metro.playBeat();
        WatchedClicks watched(metro);
        const auto output = createSampleOutput(SampleOutput::Slicing::WholeBlocks);
        output->start(&watched);
        pump(kSeconds * 1000);
        output->stop();
        pump(500);
        capture.stop();
        heard = capture.heard.onsets;
        written = watched.written.onsets;
    }
    if (heard.size() < 2 || written.empty()) {
        state.SkipWithError("no clicks were heard");
        return;
    }
    std::int64_t shortest = kBeat * 10;
    std::int64_t longest = 0;
    for (std::size_t k = 1; k < heard.size(); ++k) {
        shortest = std::min(shortest, heard[k] - heard[k - 1]);
        longest = std::max(longest, heard[k] - heard[k - 1]);
    }
    const double msPerFrame = 1000.0 / kSampleRate;
    const auto beats = static_cast<std::int64_t>(heard.size()) - 1;
    state.counters["clicks_heard"] = static_cast<double>(heard.size());
    state.counters["clicks_written"] = static_cast<double>(written.size());
    state.counters["generated_drift_frames"] =
        static_cast<double>(written.back() - written.front() - static_cast<std::int64_t>(written.size() - 1) * kBeat);
    state.counters["interval_spread_ms"] = static_cast<double>(longest - shortest) * msPerFrame;
    state.counters["interval_worst_ms"] =
        static_cast<double>(std::max(longest - kBeat, kBeat - shortest)) * msPerFrame;
    state.counters["last_click_drift_ms"] =
        static_cast<double>(heard.back() - heard.front() - beats * kBeat) * msPerFrame;
    settleSoundOutputs();
}

BENCHMARK(ClicksAt120)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    settleSoundOutputs();
    return 0;
}
