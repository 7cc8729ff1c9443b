/*
 * Loads a SoundFont on a thread of its own and then serves requests to pin presets there, so that
 * the owner does not wait for the disk. Owner and thread share one State under one mutex: requests
 * go in through a queue, and results come back through the take methods after a ready call. The
 * thread is detached and holds its own reference to the State, so destroying the worker does not
 * wait for it; it sees the abandoned flag and cleans up after itself.
 */
#include "platform/sound/SoundFontWorker.h"

#include <fluidsynth.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The pinning synthesizer never plays: one voice, no effects.
constexpr int kPinPolyphony = 1;

std::atomic<int> g_threadsRunning{0};

} // namespace

struct SoundFontWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool abandoned = false;
    bool loading = true;
    // Covers the time when a request has left the queue but is still being worked on without the
    // lock.
    bool busy = false;
    // Called on the worker thread with the mutex held, so it must not call a method of the worker
    // that locks: the mutex is not recursive.
    std::function<void()> ready;
    std::unique_ptr<Loaded> loaded;
    std::deque<Pinned> requests;
    std::vector<Pinned> pinned;

    // Under the lock: tells the engine, while there is one.
    void announce()
    {
        if (!abandoned && ready)
            ready();
    }
};

// The synthesizer goes first, because FluidSynth needs its settings to outlive it.
void SoundFontWorker::release(Loaded& loaded)
{
    if (loaded.synth != nullptr)
        delete_fluid_synth(loaded.synth);
    if (loaded.settings != nullptr)
        delete_fluid_settings(loaded.settings);
    loaded = {};
}

namespace {

void run(const std::shared_ptr<SoundFontWorker::State>& state, const std::string& path,
         fluid_settings_t* settings)
{
    using Loaded = SoundFontWorker::Loaded;
    const auto started = std::chrono::steady_clock::now();
    auto loaded = std::make_unique<Loaded>();
    loaded->settings = settings;
    // From here the settings belong to `loaded` and are freed with it, also when the synthesizer
    // cannot be made.
    loaded->synth = new_fluid_synth(settings);
    if (loaded->synth != nullptr)
        loaded->fontId = fluid_synth_sfload(loaded->synth, path.c_str(), 1);
    // The load selects the first preset on every channel; nothing is in use
    // yet, so let those samples go.
    if (loaded->ok()) {
        for (int ch = 0; ch < fluid_synth_count_midi_channels(loaded->synth); ++ch)
            fluid_synth_unset_program(loaded->synth, ch);
    }
    loaded->milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - started)
                               .count();

    // The pinning synthesizer holds a second copy of the SoundFont's preset
    // tables (12 MB for FluidR3): it is made when a pin is asked for and
    // goes when the pins are dropped.
    fluid_settings_t* pinSettings = nullptr;
    // Touched only by this thread, so it needs no lock.
    fluid_synth_t* pinSynth = nullptr;
    int pinFont = -1;
    auto dropPinSynth = [&] {
        if (pinSynth != nullptr)
            delete_fluid_synth(pinSynth);
        if (pinSettings != nullptr)
            delete_fluid_settings(pinSettings);
        pinSynth = nullptr;
        pinSettings = nullptr;
        pinFont = -1;
    };
    auto makePinSynth = [&] {
        pinSettings = new_fluid_settings();
        // With dynamic loading, samples are loaded when a channel selects their preset. Each pin
        // is one channel and so holds one preset.
        fluid_settings_setint(pinSettings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(pinSettings, "synth.midi-channels", SoundFontWorker::kPins);
        fluid_settings_setint(pinSettings, "synth.polyphony", kPinPolyphony);
        fluid_settings_setint(pinSettings, "synth.reverb.active", 0);
        fluid_settings_setint(pinSettings, "synth.chorus.active", 0);
        pinSynth = new_fluid_synth(pinSettings);
        if (pinSynth != nullptr)
            pinFont = fluid_synth_sfload(pinSynth, path.c_str(), 1);
        if (pinFont >= 0) {
            for (int ch = 0; ch < SoundFontWorker::kPins; ++ch)
                fluid_synth_unset_program(pinSynth, ch);
        }
    };
    // Taken now, because `loaded` may be moved away below and is then null.
    const bool usable = loaded->ok();

    std::unique_lock<std::mutex> lock(state->mutex);
    // The owner went away during the load and can no longer take the result, so the thread frees
    // it.
    if (state->abandoned)
        SoundFontWorker::release(*loaded);
    else
        state->loaded = std::move(loaded);
    // Also reached when the load failed: the result is handed over all the same, and its ok()
    // tells.
    state->loading = false;
    state->announce();
    state->idle.notify_all();

    while (true) {
        state->wake.wait(lock, [&] { return state->abandoned || !state->requests.empty(); });
        if (state->abandoned)
            break;
        SoundFontWorker::Pinned p = state->requests.front();
        state->requests.pop_front();
        state->busy = true;
        // Loading can take long; without the lock, pin() and the take methods do not have to wait
        // for it.
        lock.unlock();
        // A negative pin is the request made by dropPins(). It gets no entry in `pinned` and no
        // ready call.
        if (p.pin < 0) {
            dropPinSynth();
            // The tables are many small blocks, which the allocator would
            // otherwise keep.
            malloc_trim(0);
        } else {
            if (pinSynth == nullptr && usable)
                makePinSynth();
            p.ok = pinFont >= 0
                   && fluid_synth_program_select(pinSynth, p.pin, pinFont, p.bank, p.program)
                          == FLUID_OK;
        }
        lock.lock();
        state->busy = false;
        if (p.pin >= 0) {
            state->pinned.push_back(p);
            state->announce();
        }
        if (state->requests.empty())
            state->idle.notify_all();
    }
    lock.unlock();
    dropPinSynth();
}

} // namespace

SoundFontWorker::SoundFontWorker(const QString& path, fluid_settings_t* settings,
                                 std::function<void()> ready)
    : m_state(std::make_shared<State>())
{
    m_state->ready = std::move(ready);
    // Raised before the thread starts, so threadsRunning() counts it as soon as the constructor
    // returns.
    ++g_threadsRunning;
    // Captures the shared state and copies, not `this`, since the thread may outlive the worker.
    std::thread([state = m_state, file = path.toLocal8Bit().toStdString(), settings] {
        run(state, file, settings);
        --g_threadsRunning;
    }).detach();
}

SoundFontWorker::~SoundFontWorker()
{
    // Moved out under the lock but released after it, so the thread is not held up while the
    // synthesizer is deleted.
    std::unique_ptr<Loaded> loaded;
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->abandoned = true;
        // A ready call in progress holds the mutex, so it has ended by now, and none can follow.
        m_state->ready = nullptr;
        m_state->requests.clear();
        loaded = std::move(m_state->loaded);
    }
    m_state->wake.notify_all();
    if (loaded != nullptr)
        release(*loaded);
}

// Null until the load has ended, and again after the first take. The caller then owns the
// synthesizer and settings; the destructor no longer frees them.
std::unique_ptr<SoundFontWorker::Loaded> SoundFontWorker::takeLoaded()
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return std::move(m_state->loaded);
}

void SoundFontWorker::pin(int pin, int bank, int program)
{
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->requests.push_back({pin, bank, program, false});
    }
    m_state->wake.notify_all();
}

// Goes through the same queue, so pins asked for earlier are served first and then dropped; a
// later pin() builds a new pinning synthesizer.
void SoundFontWorker::dropPins()
{
    pin(-1, 0, 0);
}

// Hands over the answers gathered so far and leaves the list empty, so each is delivered once.
std::vector<SoundFontWorker::Pinned> SoundFontWorker::takePinned()
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return std::exchange(m_state->pinned, {});
}

// Blocks until the load and the queued requests are done. An empty queue alone is not enough, as
// the last request may still be running.
void SoundFontWorker::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->idle.wait(lock, [&] {
        return !m_state->loading && m_state->requests.empty() && !m_state->busy;
    });
}

// Counts threads, not workers: it can stay above zero for a while after the last worker is
// destroyed.
int SoundFontWorker::threadsRunning()
{
    return g_threadsRunning.load();
}

} // namespace platform
