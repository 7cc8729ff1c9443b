#pragma once

#include <QString>

#include <fluidsynth/types.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Everything that reads the SoundFont file, on a thread of its own: the
// SoundFont's load at start, then the samples of each preset the engine is
// about to use.
//
// With dynamic sample loading a preset's samples are read when a channel
// selects it, in the selecting thread. The engine's synthesizer is played
// on the event thread, so it selects only presets whose samples are already
// in: a second synthesizer here, which never plays, selects a preset on one
// of its channels first ("pins" it), which reads the samples into
// FluidSynth's sample cache; the engine's own select then finds them there.
//
// The handle never waits for the thread: destroying it abandons the work,
// and the thread, which shares its state, frees what it made when it ends.
// A file that never answers (a FIFO, a stalled mount) keeps only that
// thread waiting.
class SoundFontWorker
{
public:
    struct Loaded {
        fluid_settings_t* settings = nullptr;
        fluid_synth_t* synth = nullptr;
        int fontId = -1;
        long long milliseconds = 0;
        bool ok() const { return synth != nullptr && fontId >= 0; }
    };
    // Frees a loaded synthesizer and its settings.
    static void release(Loaded& loaded);

    struct Pinned {
        int pin;
        int bank;
        int program;
        bool ok;
    };

    static constexpr int kPins = 16;

    // Shared by the handle and the thread; lives as long as either.
    struct State;

    // Starts loading `path` into a synthesizer made from `settings`, which
    // the worker owns from now. `ready` is called on the worker thread when
    // something can be taken, never after the handle is destroyed; it must
    // only post to the event thread.
    SoundFontWorker(const QString& path, fluid_settings_t* settings, std::function<void()> ready);
    ~SoundFontWorker();
    SoundFontWorker(const SoundFontWorker&) = delete;
    SoundFontWorker& operator=(const SoundFontWorker&) = delete;

    // The loaded synthesizer, once; empty until the load has ended.
    std::unique_ptr<Loaded> takeLoaded();
    // Selects bank:program on pin channel `pin` (0..kPins-1) of the worker's
    // synthesizer, dropping what that pin held; false in the result when the
    // SoundFont has no such preset.
    void pin(int pin, int bank, int program);
    // Drops every pin, and with them the worker's synthesizer; presets a
    // channel of the engine selected stay in.
    void dropPins();
    // The pins done since the last call.
    std::vector<Pinned> takePinned();
    // Blocks until the load and every pin asked for are done (offline
    // rendering, tests). Never call it in real time.
    void waitIdle();

    // Worker threads not yet ended, in this process.
    static int threadsRunning();

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
