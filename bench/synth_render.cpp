// Render cost of the synthesizer with 16 sounding FluidSynth voices and the
// three effect slots, offline on one core. The counter rt_percent is the
// CPU time spent per second of sound, in percent of one core.

#include "bench/BenchSupport.h"
#include "platform/sound/OfflineRenderer.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <vector>

namespace {

using namespace platform;

constexpr int kVoices = 16;

// Args: SoundFont index, low-pass engaged (0: open, as the composer sets it).
void SynthRender(benchmark::State& state)
{
    const QString& font = bench::kSoundFonts[static_cast<std::size_t>(state.range(0))];
    if (!QFileInfo(font).isReadable()) {
        state.SkipWithError("SoundFont not installed");
        return;
    }
    OfflineRenderer renderer(font);
    FluidSynthEngine& engine = renderer.engine();
    engine.setEffectSlot(0, state.range(1) != 0 ? LowPassFilter{0.8, 0.3} : LowPassFilter{1, 0});
    engine.setEffectSlot(1, StereoDelay{200, 0.2, false});
    engine.setEffectSlot(2, StereoChorus{20, 0.2, 4, 20});
    engine.startOutput();
    // A sustained voice, so the count holds for the whole run.
    const SynthVoice organ = *VoiceBank().voice(VoiceBank::kMidi, 19);
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * kStereoChannels);
    for (int note = 48; engine.soundingVoiceCount() < kVoices && note < 96; ++note) {
        engine.startNote(note, organ);
        engine.renderOffline(block.data(), 64);
    }
    engine.renderOffline(block.data(), kBlockFrames);
    const int voices = engine.soundingVoiceCount();

    for (auto _ : state) {
        engine.renderOffline(block.data(), kBlockFrames);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = voices;
    state.counters["voices_at_end"] = engine.soundingVoiceCount();
    state.counters["rt_percent"] = benchmark::Counter(
        static_cast<double>(kBlockFrames) / kSampleRate / 100.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(SynthRender)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"font", "lowpass"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithApplication(argc, argv);
}
