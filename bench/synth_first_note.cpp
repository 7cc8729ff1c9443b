// First note of a voice never used before: the engine runs in real time
// (on the silent timer when there is no sound device), and for each preset
// of the bank, fresh in this engine, a live note is started.
//  - pause:0 tries the 128 programs and the drum kit one after another, so
//    the worker's synthesizer stays made;
//  - pause:1 waits half a second between voices (a user choosing a voice,
//    then playing), every 8th program, so the worker makes its
//    synthesizer again for each.
//
//  - delay_*: from startNote until FluidSynth is given the note-on, i.e.
//    until the worker has read the preset's samples and the event thread
//    has taken them (add FluidSynth's next 64-frame block and the sink's
//    own latency for the time to the ear);
//  - event_call_max_ms: the longest single event-loop pass while waiting,
//    the startNote call itself included: what the event thread was held.
// The SoundFont file is in the page cache after the first run.

#include "bench/BenchSupport.h"
#include "platform/sound/FluidSynthEngine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

constexpr double kGiveUpMs = 5000;
constexpr double kPauseUs = 500000;

bool struck(const FluidSynthEngine& engine)
{
    return std::any_of(engine.log().begin(), engine.log().end(), [](const auto& e) {
        return e.kind == FluidSynthEngine::LogEntry::Kind::NoteOn;
    });
}

void FirstNoteOfANewVoice(benchmark::State& state)
{
    SynthEngineOptions options;
    options.soundFontPath = bench::kSoundFonts[static_cast<std::size_t>(state.range(0))];
    if (!QFileInfo(options.soundFontPath).isReadable()) {
        state.SkipWithError("SoundFont not installed");
        return;
    }
    std::vector<double> delays;
    std::vector<double> calls;
    for (auto _ : state) {
        FluidSynthEngine engine(options, FluidSynthEngine::Mode::RealTime);
        if (!engine.waitForSoundFont()) {
            state.SkipWithError("SoundFont did not load");
            return;
        }
        engine.setLogging(true);
        engine.startOutput();
        const VoiceBank bank;
        const bool pause = state.range(1) != 0;
        std::vector<SynthVoice> voices;
        for (int p = 0; p < 128; p += pause ? 8 : 1)
            voices.push_back(*bank.voice(VoiceBank::kMidi, p));
        voices.push_back(*bank.voice(VoiceBank::kMidiDrum, 14));
        for (const SynthVoice& voice : voices) {
            if (engine.voiceReady(voice))
                continue;
            engine.clearLog();
            const auto start = bench::Clock::now();
            engine.startNote(60, voice);
            double longest = bench::microseconds(bench::Clock::now() - start) / 1000;
            while (!struck(engine) && bench::microseconds(bench::Clock::now() - start) / 1000 < kGiveUpMs) {
                const auto pass = bench::Clock::now();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                longest = std::max(longest, bench::microseconds(bench::Clock::now() - pass) / 1000);
                if (!struck(engine))
                    QThread::usleep(50);
            }
            if (!struck(engine)) {
                state.SkipWithError("a note never sounded");
                return;
            }
            delays.push_back(bench::microseconds(bench::Clock::now() - start) / 1000);
            calls.push_back(longest);
            engine.releaseAllNotes();
            if (pause) {
                const auto rest = bench::Clock::now();
                while (bench::microseconds(bench::Clock::now() - rest) < kPauseUs) {
                    QCoreApplication::processEvents();
                    QThread::usleep(1000);
                }
            }
        }
        engine.stopOutput();
    }
    state.counters["voices"] = static_cast<double>(delays.size());
    state.counters["delay_median_ms"] = bench::median(delays);
    state.counters["delay_max_ms"] = *std::max_element(delays.begin(), delays.end());
    state.counters["event_call_median_ms"] = bench::median(calls);
    state.counters["event_call_max_ms"] = *std::max_element(calls.begin(), calls.end());
}

BENCHMARK(FirstNoteOfANewVoice)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"font", "pause"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The silent timer serves the engine: no sound server is asked.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quavorel-bench");
    return bench::runWithApplication(argc, argv);
}
