/*
 * Renders held keys and compiled sequences to interleaved stereo floats through one FluidSynth
 * synthesizer, whose SoundFont and presets a worker reads in the background. Notes from both
 * sources go through sound(), which waits for the preset, picks a MIDI channel and strikes the
 * key; render() cuts its blocks at sequence events and adds effects and volume. The sample output
 * pulls blocks in real time, while offline the caller asks for them. Beat and note notices are
 * queued with their frame number and sent once that frame has been heard. Notes are accepted only
 * after startOutput(), and m_clock, the count of rendered frames, times everything.
 */
#include "platform/sound/FluidSynthEngine.h"
#include "platform/sound/SoundLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// Split by kLiveChannels: live notes use channels 0 to 39, sequence notes 40 to 63.
constexpr int kMidiChannels = 64;
// Live notes and sequence notes never share a channel, so a sequence's
// note-off can never end a held key of the same pitch.
constexpr int kLiveChannels = 40;
constexpr int kPolyphony = 256;
// FluidSynth's default of 0.2 leaves General MIDI presets very quiet.
constexpr double kSynthGain = 0.5;
constexpr int kLiveVelocity = 100;
constexpr int kLowestKey = 0;
// Serves as the upper limit for velocities too, which share the 0 to 127 range of MIDI keys.
constexpr int kHighestKey = 127;
// How far a fixed-key sound may be shifted in pitch.
constexpr int kMaxFixedKeyShift = 48;
// FluidSynth renders in blocks of this many frames; a note-on takes effect
// at the next block.
constexpr int kFluidBlock = 64;
// How often the played position is compared with the queued notices; a notice can come about this
// much later than its sound.
constexpr int kNoticeTickMs = 4;
// Pins kept this long after the last one came in, so that voices asked for
// together (a chord, a sequence's slots) share one worker synthesizer; its
// second copy of the preset tables is worth more than the 50 ms it takes to
// make again.
constexpr int kPinLingerMs = 250;
constexpr int kGeneratorCoarseTune = 51;

const char* const kPreferredSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* const kSoundFontFolders[] = {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3"};

void fluidLog(int level, const char* message, void*)
{
    // FluidSynth's levels grow with decreasing severity, so this takes in panics, errors and
    // warnings.
    if (level <= FLUID_WARN)
        qCWarning(lcSound) << "FluidSynth:" << message;
    else
        qCDebug(lcSound) << "FluidSynth:" << message;
}

void routeFluidLog()
{
    static std::once_flag once;
    // FluidSynth keeps its log functions per process, not per synthesizer, so one registration
    // serves all engines.
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, fluidLog, nullptr);
    });
}

} // namespace

namespace {

// A FIFO or a device would block the load for ever (and, read to its end,
// would never end at all): only regular files are SoundFonts.
bool usableSoundFont(const QString& path)
{
    // The overload with an error code returns false for a missing or unreachable path, where the
    // other would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path.toStdString(), error) && QFileInfo(path).isReadable();
}

} // namespace

QString FluidSynthEngine::findSoundFont()
{
    QStringList folders;
    for (const char* folder : kSoundFontFolders)
        folders << QString::fromLatin1(folder);
    return findSoundFont(QString::fromLatin1(kPreferredSoundFont), folders);
}

// The preferred file wins if usable; otherwise the first usable file counts, by folder order and
// then by name, so the choice is the same on each start. Empty when nothing is found.
QString FluidSynthEngine::findSoundFont(const QString& preferred, const QStringList& folders)
{
    if (usableSoundFont(preferred))
        return preferred;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& file : files) {
            if (usableSoundFont(dir.filePath(file)))
                return dir.filePath(file);
        }
    }
    return {};
}

// Returns before the SoundFont is loaded: m_synth stays null until adoptWork() takes over the
// worker's result, and the engine renders silence until then. Without a readable SoundFont there
// is no worker either, so both pointers are checked before use.
FluidSynthEngine::FluidSynthEngine(const SynthEngineOptions& options, Mode mode, QObject* parent)
    : SynthEngine(parent),
      m_mode(mode),
      m_options(options),
      m_channels(kMidiChannels),
      m_effects(kSampleRate)
{
    routeFluidLog();
    if (m_options.blockFrames < 1 || m_options.blockFrames > kBlockFrames) {
        qCWarning(lcSound) << "synthesizer block of" << m_options.blockFrames
                           << "frames not supported; using" << kBlockFrames;
        m_options.blockFrames = kBlockFrames;
    }
    if (m_options.channels != kStereoChannels) {
        qCWarning(lcSound) << "synthesizer with" << m_options.channels
                           << "channels not supported; using stereo";
        m_options.channels = kStereoChannels;
    }
    // Receives the frames that silenceAll() renders only to throw away.
    m_scratch.resize(static_cast<size_t>(kBlockFrames) * kStereoChannels);
    m_soundFontPath = m_options.soundFontPath.isEmpty() ? findSoundFont() : m_options.soundFontPath;
    if (m_soundFontPath.isEmpty()) {
        qCWarning(lcSound) << "no General MIDI SoundFont installed: the synthesizer stays silent";
    } else if (!QFileInfo(m_soundFontPath).isReadable()) {
        qCWarning(lcSound) << "SoundFont" << m_soundFontPath
                           << "cannot be read: the synthesizer stays silent";
    } else {
        // Loading a SoundFont takes a tenth of a second, and a file that
        // never answers takes for ever: never on the event thread.
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
        fluid_settings_setint(settings, "synth.midi-channels", kMidiChannels);
        fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
        fluid_settings_setnum(settings, "synth.gain", kSynthGain);
        // Only the presets in use: FluidR3 whole is 170 MB.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        // Our own effects follow; FluidSynth's would leave tails we cannot
        // clear and a floor of noise in the silence.
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // Queued, so adoptWork() runs from this object's event loop whichever thread reports the
        // work, and Qt drops the call if the engine is destroyed first.
        m_worker = std::make_unique<SoundFontWorker>(m_soundFontPath, settings, [this] {
            QMetaObject::invokeMethod(this, [this] { adoptWork(); }, Qt::QueuedConnection);
        });
    }

    m_pinTimer.setSingleShot(true);
    m_pinTimer.setInterval(kPinLingerMs);
    connect(&m_pinTimer, &QTimer::timeout, this, [this] { dropIdlePins(); });

    // Offline mode has no output and no notice timer: renderOffline() does the work of both.
    if (m_mode == Mode::RealTime) {
        m_output = createSampleOutput(SampleOutput::Slicing::SinkSlices);
        m_noticeTimer.setTimerType(Qt::PreciseTimer);
        m_noticeTimer.setInterval(kNoticeTickMs);
        connect(&m_noticeTimer, &QTimer::timeout, this,
                [this] { deliverNotices(framesHeard()); });
    }
}

FluidSynthEngine::~FluidSynthEngine()
{
    // The output goes first because it pulls its samples from this engine and would otherwise
    // reach a synthesizer already freed.
    m_noticeTimer.stop();
    if (m_output != nullptr)
        m_output->stop();
    // Abandons a load still running, without waiting for it; a load that
    // ended but was never adopted is freed with it.
    m_worker.reset();
    // The synthesizer still refers to its settings, so it must be deleted before them.
    if (m_synth != nullptr)
        delete_fluid_synth(m_synth);
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

// Blocks until the worker is idle, then adopts the result directly instead of waiting for the
// queued call. False means that the engine will stay silent, for want of a file or because loading
// failed.
bool FluidSynthEngine::waitForSoundFont()
{
    if (m_worker != nullptr) {
        m_worker->waitIdle();
        adoptWork();
    }
    return m_synth != nullptr;
}

// The one place where the worker's results enter the engine. It takes a loaded synthesizer first,
// then marks finished pins as ready, and only then retries the notes and the sequence that were
// waiting for them.
void FluidSynthEngine::adoptWork()
{
    if (m_worker == nullptr)
        return;
    if (const std::unique_ptr<SoundFontWorker::Loaded> loaded = m_worker->takeLoaded())
        adoptLoaded(*loaded);
    bool changed = false;
    for (const SoundFontWorker::Pinned& p : m_worker->takePinned()) {
        Pin& pin = m_pins[static_cast<size_t>(p.pin)];
        // A pin given to another preset since it was asked for.
        if (pin.bank != p.bank || pin.program != p.program)
            continue;
        // A preset the SoundFont lacks is ready too: selecting it reads
        // nothing, it only fails.
        pin.ready = true;
        changed = true;
    }
    if (!changed || m_synth == nullptr)
        return;
    // Restarts the linger time, so pins that arrive one after another are dropped together after
    // the last.
    m_pinTimer.start();
    // sound() clears the waiting mark when it strikes the note and sets it again if this key's
    // preset is still loading, so the key gets another try next time.
    for (LiveNote& n : m_live) {
        if (n.waiting)
            n.sounding = sound(n.voice, n.note, kLiveVelocity, true, &n.waiting);
    }
    // The held sequence starts from the present clock, not from when it was asked for. Asked for
    // at frame 10,000 and ready at 14,000, it plays its first beat at 14,000 instead of hurrying
    // through 4,000 frames of overdue events.
    if (m_sequenceHeld && prepareSequence()) {
        m_sequenceHeld = false;
        m_sequenceStart = m_clock;
    }
}

void FluidSynthEngine::adoptLoaded(SoundFontWorker::Loaded& loaded)
{
    if (!loaded.ok()) {
        qCWarning(lcSound) << "SoundFont" << m_soundFontPath
                           << "did not load: the synthesizer stays silent";
        SoundFontWorker::release(loaded);
        return;
    }
    qCDebug(lcSound) << "SoundFont" << m_soundFontPath << "loaded in" << loaded.milliseconds << "ms";
    // Ownership moves to the engine; the pointers left behind are null, so the loaded result no
    // longer refers to what the destructor here will free.
    m_settings = std::exchange(loaded.settings, nullptr);
    m_synth = std::exchange(loaded.synth, nullptr);
    m_fontId = loaded.fontId;
    // Counts what this synthesizer has rendered, from its creation on, because silenceAll()
    // derives FluidSynth's position within its block from it.
    m_synthFrames = 0;
    // Keys held while the SoundFont loaded sound once their presets are in;
    // a sequence that played silently meanwhile asks for its voices.
    for (LiveNote& n : m_live)
        n.sounding = sound(n.voice, n.note, kLiveVelocity, true, &n.waiting);
    // The result is ignored on purpose: this sequence is already keeping time and is not held
    // back. Notes that fall due before their preset is in are skipped.
    if (m_playing != nullptr)
        prepareSequence();
}

// Ready means that selecting the preset reads nothing from disk, either because the worker has it
// pinned or because one of the channels already uses it.
bool FluidSynthEngine::presetReady(const Preset& preset) const
{
    for (const Pin& pin : m_pins) {
        if (pin.ready && pin.bank == preset.bank && pin.program == preset.program)
            return true;
    }
    return presetOnChannel(preset);
}

bool FluidSynthEngine::presetOnChannel(const Preset& preset) const
{
    // Selected on one of our channels: its samples are in.
    return std::any_of(m_channels.begin(), m_channels.end(), [&](const Channel& c) {
        return c.setup.has_value() && c.setup->bank == preset.bank
               && c.setup->program == preset.program;
    });
}

// Drops the pins all together or not at all: a single one still needed keeps the others too and
// starts another linger period. Samples of presets selected on a channel stay in without a pin.
void FluidSynthEngine::dropIdlePins()
{
    bool inUse = false;
    for (const Pin& pin : m_pins) {
        // A negative bank marks an unused pin.
        if (pin.bank < 0)
            continue;
        inUse = true;
        const bool loading = !pin.ready;
        // A voice of the playing sequence not struck yet still needs its pin.
        const bool awaited = m_playing != nullptr && !presetOnChannel({pin.bank, pin.program});
        if (loading || awaited) {
            m_pinTimer.start();
            return;
        }
    }
    if (!inUse)
        return;
    m_pins.fill({});
    m_worker->dropPins();
}

// True when the preset can be selected at once. Otherwise it asks the worker for it and returns
// false, and the answer comes back through adoptWork(). Asking again while it loads finds the same
// pin and starts no second load.
bool FluidSynthEngine::preparePreset(const Preset& preset)
{
    Pin* free = nullptr;
    for (Pin& pin : m_pins) {
        if (pin.bank == preset.bank && pin.program == preset.program) {
            pin.lastUse = ++m_useCounter;
            if (pin.ready)
                return true;
            // The pin is still loading, but a channel may have the preset already.
            return presetReady(preset);
        }
        // A pin still loading is never taken over.
        const bool loading = pin.bank >= 0 && !pin.ready;
        // Among the pins that may be taken, picks the one used longest ago.
        if (!loading && (free == nullptr || pin.lastUse < free->lastUse))
            free = &pin;
    }
    if (presetReady(preset))
        return true;
    // Nothing is queued in this case. A held key keeps its waiting mark and asks again when
    // adoptWork() next finds a pin ready.
    if (free == nullptr) {
        qCWarning(lcSound) << "too many presets loading at once; preset" << preset.bank << ":"
                           << preset.program << "stays silent for now";
        return false;
    }
    *free = {preset.bank, preset.program, false, ++m_useCounter};
    // The pin's index travels with the request and comes back with the answer; bank and program go
    // along so that adoptWork() can tell an answer for an earlier preset of the same pin.
    m_worker->pin(static_cast<int>(free - m_pins.data()), preset.bank, preset.program);
    return false;
}

// Needs m_playing to be set. Asks for the presets of both the intro and the loop, so that the loop
// does not have to wait when it is reached.
bool FluidSynthEngine::prepareSequence()
{
    bool ready = true;
    for (const SequenceSection* section : {&m_playing->program->intro, &m_playing->program->loop}) {
        for (const SequenceNote& n : section->notes) {
            // sound() never strikes such notes, so their presets are not worth loading.
            if (n.velocity <= 0)
                continue;
            const SynthVoice voice = lineVoice(n);
            // The &= does not short-circuit: the remaining voices are requested even after one was
            // found missing, and they load in the same round.
            ready &= preparePreset({voice.bank, voice.program});
        }
    }
    return ready;
}

// Only looks: unlike preparePreset(), it starts no load.
bool FluidSynthEngine::voiceReady(const SynthVoice& voice) const
{
    return m_synth != nullptr && presetReady({voice.bank, voice.program});
}

// The result also becomes the pending sequence, which the next startOutput() plays. Text that does
// not compile is logged, and its error stays in the returned program.
SynthSequence FluidSynthEngine::compileSequence(const QString& text)
{
    auto data = std::make_shared<SynthSequence::Data>();
    data->program = std::make_shared<const CompiledSequence>(compileSequenceText(text));
    if (!data->program->valid)
        qCWarning(lcSound) << "sequence refused" << data->program->error << "in" << text;
    m_pending = SynthSequence(std::move(data));
    return m_pending;
}

void FluidSynthEngine::clearSequence()
{
    m_pending = SynthSequence();
}

// Starting again while running cuts what sounds and plays the pending sequence from its beginning.
// The pending sequence is not used up, so each later start plays it again.
void FluidSynthEngine::startOutput()
{
    silenceAll();
    // The clock goes back to 0 only along with a fresh stream. A running output goes on counting
    // its positions, and the sequence is then placed at the current frame.
    if (m_mode == Mode::RealTime && !m_output->isRunning()) {
        m_clock = 0;
        m_output->start(this);
    }
    if (m_pending.isValid()) {
        m_playing = m_pending.data();
        m_scheduler.emplace(m_playing->program, kSampleRate);
        m_sequenceStart = m_clock;
        // Before the SoundFont is in, the sequence keeps its time silently.
        m_sequenceHeld = m_synth != nullptr && !prepareSequence();
    }
    m_running = true;
}

void FluidSynthEngine::playSequence(const SynthSequence& sequence)
{
    m_pending = sequence;
    startOutput();
}

// Leaves the pending sequence in place; clearSequence() is what forgets it.
void FluidSynthEngine::stopOutput()
{
    silenceAll();
    m_noticeTimer.stop();
    if (m_output != nullptr)
        m_output->stop();
    m_running = false;
}

// Cuts all sound at once, with no release phase, and forgets held keys, the playing sequence and
// notices not yet sent. Channels keep their setups, so the next note of a known voice needs no new
// preset selection.
void FluidSynthEngine::silenceAll()
{
    m_playing.reset();
    m_scheduler.reset();
    m_sequenceHeld = false;
    m_sequenceNotes.clear();
    m_live.clear();
    m_notices.clear();
    for (Channel& c : m_channels)
        c.active = 0;
    if (m_synth != nullptr) {
        // Channel -1 addresses all channels.
        fluid_synth_all_sounds_off(m_synth, -1);
        // What FluidSynth already rendered of its current block still holds
        // the old voices; throw it away so the next frame is silent.
        const int rendered = static_cast<int>(m_synthFrames % kFluidBlock);
        // With 1,000 frames rendered, 1000 % 64 = 40 frames of the current block are used up;
        // writing the other 24 brings the count to 1,024, a block boundary. m_clock does not move,
        // as these frames are never played.
        if (rendered != 0) {
            const int rest = kFluidBlock - rendered;
            fluid_synth_write_float(m_synth, rest, m_scratch.data(), 0, 2, m_scratch.data(), 1, 2);
            m_synthFrames += rest;
        }
    }
    m_effects.clear();
}

void FluidSynthEngine::setMasterVolume(double volume)
{
    // Clamping would let a NaN through, since comparisons with it are false, so it is refused here
    // and the old volume stays.
    if (!std::isfinite(volume)) {
        qCWarning(lcSound) << "master volume" << volume << "ignored";
        return;
    }
    m_volume = std::clamp(volume, 0.0, 1.0);
}

void FluidSynthEngine::setEffectSlot(int slot, const SynthEffect& effect)
{
    if (!m_effects.setSlot(slot, effect))
        qCWarning(lcSound) << "effect for slot" << slot << "ignored";
}

void FluidSynthEngine::setSequenceVoice(const SynthSequence& sequence, int slot,
                                        const SynthVoice& voice)
{
    if (sequence.data() == nullptr)
        return;
    if (slot < 0 || slot >= kVoiceSlots) {
        qCWarning(lcSound) << "voice slot" << slot << "does not exist";
        return;
    }
    // Handles to the same sequence share this data, so a change also reaches the sequence being
    // played: lineVoice() reads the slot at each note-on, while notes already sounding keep their
    // voice.
    sequence.data()->voices[static_cast<size_t>(slot)] = voice;
    if (sequence.data() == m_playing && m_synth != nullptr)
        preparePreset({voice.bank, voice.program});
}

void FluidSynthEngine::startNote(int note, const SynthVoice& voice)
{
    if (!m_running) {
        qCDebug(lcSound) << "note" << note << "ignored: the output is stopped";
        return;
    }
    // Recorded as waiting even without a synthesizer, so that a key pressed during loading sounds
    // later if it is still held. Releasing it earlier removes the entry, and it never sounds.
    LiveNote n{note, voice, {}, true};
    if (m_synth != nullptr)
        n.sounding = sound(voice, note, kLiveVelocity, true, &n.waiting);
    m_live.push_back(std::move(n));
}

// Ends all held entries of this pitch, whatever their voice, including one started twice. They get
// a note-off and fade by their preset's release, unlike the cut in silenceAll().
void FluidSynthEngine::releaseNote(int note)
{
    auto held = [note](const LiveNote& n) { return n.note == note; };
    for (LiveNote& n : m_live) {
        if (held(n))
            release(n.sounding);
    }
    std::erase_if(m_live, held);
}

void FluidSynthEngine::releaseAllNotes()
{
    for (LiveNote& n : m_live)
        release(n.sounding);
    m_live.clear();
}

// In real time this lags behind m_clock by the audio rendered but not yet played; offline, a
// rendered frame counts as heard.
std::int64_t FluidSynthEngine::framesHeard() const
{
    if (m_mode == Mode::Offline || m_output == nullptr)
        return m_clock;
    return m_output->framesPlayed();
}

int FluidSynthEngine::soundingVoiceCount() const
{
    return m_synth != nullptr ? fluid_synth_get_active_voice_count(m_synth) : 0;
}

// Strikes one note and returns the channel and key needed to end it, or an empty Sounding when
// nothing was struck. `waiting` is set only if the preset is not in yet; a note that can never
// sound leaves it false, so it is not retried.
FluidSynthEngine::Sounding FluidSynthEngine::sound(const SynthVoice& voice, int note, int velocity,
                                                   bool live, bool* waiting)
{
    if (waiting != nullptr)
        *waiting = false;
    ChannelSetup setup{voice.bank, voice.program, voice.drumKit, 0, voice.generators};
    int key = note + voice.transpose;
    // A fixed-key voice always strikes the same key and reaches its pitch by tuning the channel:
    // untransposed, a note 3 above kFixedKeyReference gives a coarse tune of 3, and one 50 above
    // is limited to 48.
    if (voice.key >= 0) {
        key = voice.key;
        setup.coarseTune = std::clamp(note + voice.transpose - kFixedKeyReference,
                                      -kMaxFixedKeyShift, kMaxFixedKeyShift);
    }
    // Notes outside the keyboard are kept (their notices still come) but
    // not sounded.
    if (m_synth == nullptr || key < kLowestKey || key > kHighestKey || velocity <= 0)
        return {};
    // Selecting a preset whose samples are not in would read them here, on
    // the event thread: ask the worker and wait.
    if (!preparePreset({setup.bank, setup.program})) {
        if (waiting != nullptr)
            *waiting = true;
        return {};
    }
    // Comes after the readiness check because channelFor() may select the preset.
    const int channel = channelFor(setup, live);
    fluid_synth_noteon(m_synth, channel, key, std::min(velocity, kHighestKey));
    ++m_channels[static_cast<size_t>(channel)].active;
    addLog(LogEntry::Kind::NoteOn, m_clock, channel, key, note, velocity);
    return {channel, key};
}

// Does nothing for a note that was never struck. Clearing the Sounding at the end makes a second
// release harmless to the channel's count.
void FluidSynthEngine::release(Sounding& s)
{
    if (s.channel < 0 || m_synth == nullptr)
        return;
    fluid_synth_noteoff(m_synth, s.channel, s.key);
    Channel& c = m_channels[static_cast<size_t>(s.channel)];
    c.active = std::max(0, c.active - 1);
    // Counted from the release, so the channel that fell silent last is reused last and its fading
    // tail has the most time to ring out.
    c.lastUse = ++m_useCounter;
    addLog(LogEntry::Kind::NoteOff, m_clock, s.channel, s.key, -1, 0);
    s = {};
}

// Prefers a channel already set up the same way, then the idle one used longest ago, and takes a
// busy one only when there is neither. Live and sequence notes each search their own range.
int FluidSynthEngine::channelFor(const ChannelSetup& setup, bool live)
{
    const int first = live ? 0 : kLiveChannels;
    const int last = live ? kLiveChannels : kMidiChannels;
    int idle = -1;
    int oldest = first;
    for (int ch = first; ch < last; ++ch) {
        Channel& c = m_channels[static_cast<size_t>(ch)];
        // Generators and coarse tune act on the whole channel, so only notes with an equal setup
        // can share one, and they may do so while others still sound on it.
        if (c.setup == setup) {
            c.lastUse = ++m_useCounter;
            return ch;
        }
        if (c.active == 0 && (idle < 0 || c.lastUse < m_channels[static_cast<size_t>(idle)].lastUse))
            idle = ch;
        if (c.lastUse < m_channels[static_cast<size_t>(oldest)].lastUse)
            oldest = ch;
    }
    int ch = idle;
    if (ch < 0) {
        // Every channel holds notes of other voices: take the one used
        // longest ago and cut what it still plays.
        ch = oldest;
        fluid_synth_all_sounds_off(m_synth, ch);
        m_channels[static_cast<size_t>(ch)].active = 0;
        // The cut notes must lose their channel here; otherwise their later release would send a
        // note-off to the voice that has taken it over.
        auto onChannel = [ch](const Sounding& s) { return s.channel == ch; };
        for (LiveNote& n : m_live) {
            if (onChannel(n.sounding))
                n.sounding = {};
        }
        std::erase_if(m_sequenceNotes, [&](const auto& entry) { return onChannel(entry.second); });
    }
    configure(ch, setup);
    m_channels[static_cast<size_t>(ch)].lastUse = ++m_useCounter;
    return ch;
}

void FluidSynthEngine::configure(int channel, const ChannelSetup& setup)
{
    Channel& c = m_channels[static_cast<size_t>(channel)];
    // Generator values belong to the channel and outlast a preset change, so those of the former
    // setup are set back to 0 before the new ones are applied.
    if (c.setup.has_value()) {
        for (const GeneratorSetting& g : c.setup->generators)
            fluid_synth_set_gen(m_synth, channel, static_cast<int>(g.generator), 0.0f);
    }
    fluid_synth_set_channel_type(m_synth, channel,
                                 setup.drumKit ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    // A missing preset is only logged. The setup is recorded all the same, so further notes of
    // this voice find the channel without selecting again.
    if (fluid_synth_program_select(m_synth, channel, m_fontId, setup.bank, setup.program)
        != FLUID_OK) {
        qCWarning(lcSound) << "SoundFont has no preset" << setup.bank << ":" << setup.program;
    }
    for (const GeneratorSetting& g : setup.generators)
        fluid_synth_set_gen(m_synth, channel, static_cast<int>(g.generator), g.amount);
    // Written even when it is 0, to undo the shift a fixed-key voice may have left on this
    // channel.
    fluid_synth_set_gen(m_synth, channel, kGeneratorCoarseTune, static_cast<float>(setup.coarseTune));
    c.setup = setup;
}

// A voice set for the slot wins; without one the note's module decides the default. Needs
// m_playing to be set.
SynthVoice FluidSynthEngine::lineVoice(const SequenceNote& note) const
{
    const auto& slot = m_playing->voices[static_cast<size_t>(note.slot)];
    if (slot.has_value())
        return *slot;
    return note.module == LineModule::HarmonicaLine ? VoiceBank::harmonicaLineVoice()
                                                    : VoiceBank::defaultLineVoice();
}

void FluidSynthEngine::applyEvent(const SequenceScheduler::Event& e)
{
    // The event's time on the engine's clock, which is what its notice is later compared against.
    const std::int64_t at = m_sequenceStart + e.sample;
    switch (e.kind) {
    case SequenceScheduler::Event::Kind::Beat:
        m_notices.push_back({at, true, 0});
        break;
    case SequenceScheduler::Event::Kind::NoteOn: {
        const SequenceNote& n = *e.note;
        // Queued whether or not the note can sound, and with the written pitch; the synthesizer
        // gets the sounding one.
        if (m_playing->program->noteNotices)
            m_notices.push_back({at, false, n.written});
        // If the same id is still sounding, it is ended first: overwriting its entry would lose
        // the channel and key needed for its note-off.
        auto old = m_sequenceNotes.find(e.noteId);
        if (old != m_sequenceNotes.end()) {
            release(old->second);
            m_sequenceNotes.erase(old);
        }
        const Sounding s = sound(lineVoice(n), n.sounding, n.velocity, false);
        // Notes that were not struck leave no entry, and their note-off then finds nothing to do.
        if (s.channel >= 0)
            m_sequenceNotes[e.noteId] = s;
        break;
    }
    case SequenceScheduler::Event::Kind::NoteOff: {
        auto it = m_sequenceNotes.find(e.noteId);
        if (it != m_sequenceNotes.end()) {
            release(it->second);
            m_sequenceNotes.erase(it);
        }
        break;
    }
    }
}

void FluidSynthEngine::synthWrite(float* out, int frames)
{
    // Silence instead of nothing: the caller's clock keeps running, so a sequence stays in time
    // while the SoundFont loads.
    if (m_synth == nullptr) {
        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kStereoChannels, 0.0f);
        return;
    }
    // Left goes to the even and right to the odd positions of one interleaved buffer.
    fluid_synth_write_float(m_synth, frames, out, 0, 2, out, 1, 2);
    m_synthFrames += frames;
}

// Renders in stretches that end at the next sequence event. At clock 1,000 with 512 frames wanted
// and an event at 1,300, it writes 300 frames, applies the event, then writes the other 212. While
// the sequence is held, its events wait and the block is rendered in one piece.
void FluidSynthEngine::render(float* out, int frames)
{
    const std::int64_t end = m_clock + frames;
    int done = 0;
    while (done < frames) {
        std::int64_t until = end;
        if (m_scheduler.has_value() && !m_sequenceHeld) {
            // Takes all events due by now, so that notes of a chord start together; what remains
            // lies ahead, and each stretch has at least one frame.
            while (!m_scheduler->finished() && m_sequenceStart + m_scheduler->nextSample() <= m_clock)
                applyEvent(m_scheduler->pop());
            if (!m_scheduler->finished())
                until = std::min(until, m_sequenceStart + m_scheduler->nextSample());
        }
        const int n = static_cast<int>(until - m_clock);
        synthWrite(out + static_cast<std::ptrdiff_t>(done) * kStereoChannels, n);
        done += n;
        m_clock += n;
    }
    // Notices wait for the played-position clock; the timer runs only
    // while some are queued.
    if (m_mode == Mode::RealTime && !m_notices.empty() && !m_noticeTimer.isActive())
        m_noticeTimer.start();
    m_effects.process(out, frames);
    const auto volume = static_cast<float>(m_volume);
    // Volume comes after the effects, so their tails follow it too. Values that are not finite
    // become 0 before they can reach the device.
    for (int i = 0; i < frames * kStereoChannels; ++i) {
        const float v = out[i] * volume;
        out[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
}

void FluidSynthEngine::samplesWanted(float* block, int frames, std::int64_t position)
{
    // The output's count decides: the clock follows it, so that notices match the position
    // framesPlayed() reports.
    if (position != m_clock)
        m_clock = position;
    while (frames > 0) {
        // Renders at most blockFrames at a time: with 64, a request for 150 frames becomes 64, 64
        // and 22.
        const int n = std::min(frames, m_options.blockFrames);
        render(block, n);
        block += static_cast<std::ptrdiff_t>(n) * kStereoChannels;
        frames -= n;
    }
}

void FluidSynthEngine::renderOffline(float* out, int frames)
{
    if (m_mode != Mode::Offline)
        return;
    // Offline, time is ours: once the SoundFont is in, render as if every
    // preset were always in.
    if (m_synth != nullptr) {
        m_worker->waitIdle();
        adoptWork();
    }
    while (frames > 0) {
        const int n = std::min(frames, m_options.blockFrames);
        // Looked at anew for each piece, because a slot called by deliverNotices() may have
        // stopped the output. Time runs on while stopped.
        if (m_running) {
            render(out, n);
        } else {
            std::fill(out, out + static_cast<std::ptrdiff_t>(n) * kStereoChannels, 0.0f);
            m_clock += n;
        }
        out += static_cast<std::ptrdiff_t>(n) * kStereoChannels;
        frames -= n;
        deliverNotices(m_clock);
    }
}

void FluidSynthEngine::deliverNotices(std::int64_t heardFrames)
{
    // A slot may stop or restart the output, which empties the queue.
    while (!m_notices.empty() && m_notices.front().sample < heardFrames) {
        // Copied and removed before the signal, since a slot that empties the queue would leave a
        // reference dangling.
        const Notice n = m_notices.front();
        m_notices.pop_front();
        if (n.beat) {
            addLog(LogEntry::Kind::BeatNotice, n.sample, -1, -1, -1, 0);
            Q_EMIT beatReached();
        } else {
            addLog(LogEntry::Kind::NoteNotice, n.sample, -1, -1, n.note, 0);
            Q_EMIT noteStarted(n.note);
        }
    }
    // Nothing left to watch for; render() starts the timer again when new notices are queued.
    if (m_notices.empty())
        m_noticeTimer.stop();
}

void FluidSynthEngine::addLog(LogEntry::Kind kind, std::int64_t sample, int channel, int key,
                              int note, int velocity)
{
    if (m_logging)
        m_log.push_back({kind, sample, channel, key, note, velocity});
}

std::unique_ptr<SynthEngine> createSynthEngine(const SynthEngineOptions& options, QObject* parent)
{
    return std::make_unique<FluidSynthEngine>(options, FluidSynthEngine::Mode::RealTime, parent);
}

} // namespace platform
