#pragma once

#include "platform/sound/SampleOutput.h"
#include "platform/sound/SequenceScheduler.h"
#include "platform/sound/SoundFontWorker.h"
#include "platform/sound/SynthEffects.h"
#include "platform/sound/SynthEngine.h"

#include <QTimer>

#include <fluidsynth/types.h>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

// SynthEngine over FluidSynth. In real time it renders into a sample
// output in the sink's own slices; offline it renders only when asked, for
// tests and benchmarks, and then a sample counts as heard once rendered.
//
// Only the presets in use are in memory. A note on a preset whose samples
// are not in yet waits for them: a live note sounds as soon as they are, a
// sequence starts once every voice it plays is in (a voice changed while it
// plays sounds from its first note after that). Offline rendering first
// waits for every load asked for, so what it renders is as if every preset
// were always in.
class FluidSynthEngine final : public SynthEngine, private SampleSource
{
    Q_OBJECT

public:
    enum class Mode { RealTime, Offline };

    struct LogEntry {
        enum class Kind { NoteOn, NoteOff, NoteNotice, BeatNotice };
        Kind kind;
        std::int64_t sample; // stream position
        int channel = -1;
        int key = -1;        // the key FluidSynth was given
        int note = -1;       // the note as written (notices)
        int velocity = 0;
    };

    FluidSynthEngine(const SynthEngineOptions& options, Mode mode, QObject* parent = nullptr);
    ~FluidSynthEngine() override;

    SynthSequence compileSequence(const QString& text) override;
    void clearSequence() override;
    void startOutput() override;
    void playSequence(const SynthSequence& sequence) override;
    void stopOutput() override;
    void setMasterVolume(double volume) override;
    void setEffectSlot(int slot, const SynthEffect& effect) override;
    void setSequenceVoice(const SynthSequence& sequence, int slot, const SynthVoice& voice) override;
    void startNote(int note, const SynthVoice& voice) override;
    void releaseNote(int note) override;
    void releaseAllNotes() override;

    // Waits for the SoundFont load begun at construction and every preset
    // load asked for since; true once the SoundFont is loaded.
    bool waitForSoundFont();
    bool soundFontLoaded() const { return m_synth != nullptr; }
    QString soundFontPath() const { return m_soundFontPath; }

    // Offline only: renders the next `frames` frames (interleaved stereo)
    // in slices of at most the block length, then emits their notices.
    void renderOffline(float* out, int frames);
    std::int64_t renderedFrames() const { return m_clock; }
    // Frames of the stream heard so far, by the output's played-position
    // clock (offline: rendered).
    std::int64_t framesHeard() const;
    bool outputRunning() const { return m_running; }
    int liveNoteCount() const { return static_cast<int>(m_live.size()); }
    int soundingVoiceCount() const;

    // Every note-on, note-off and notice with its stream position.
    void setLogging(bool on) { m_logging = on; }
    const std::vector<LogEntry>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }

    // Whether a note of `voice` would sound at once, its preset's samples
    // being in memory.
    bool voiceReady(const SynthVoice& voice) const;

    // The SoundFont the application uses: FluidR3 when installed, else any
    // installed SoundFont; empty when there is none.
    static QString findSoundFont();
    // `preferred` when it is a readable regular file (or a link to one),
    // else the first such *.sf2 or *.sf3 of `folders` by name.
    static QString findSoundFont(const QString& preferred, const QStringList& folders);

private:
    struct ChannelSetup {
        int bank = 0;
        int program = 0;
        bool drumKit = false;
        int coarseTune = 0;
        std::vector<GeneratorSetting> generators;
        bool operator==(const ChannelSetup&) const = default;
    };
    struct Channel {
        std::optional<ChannelSetup> setup;
        int active = 0;
        std::uint64_t lastUse = 0;
    };
    struct Sounding {
        int channel = -1;
        int key = -1;
    };
    struct LiveNote {
        int note;
        SynthVoice voice;
        Sounding sounding;
        // Waiting for the SoundFont or the preset's samples.
        bool waiting = false;
    };
    struct Pin {
        int bank = -1;
        int program = -1;
        bool ready = false;
        std::uint64_t lastUse = 0;
    };
    struct Preset {
        int bank;
        int program;
        bool operator==(const Preset&) const = default;
    };
    struct Notice {
        std::int64_t sample;
        bool beat;
        int note;
    };

    void samplesWanted(float* block, int frames, std::int64_t position) override;
    void render(float* out, int frames);
    void synthWrite(float* out, int frames);
    void applyEvent(const SequenceScheduler::Event& e);
    void silenceAll();
    void deliverNotices(std::int64_t heardFrames);
    void adoptWork();
    void adoptLoaded(SoundFontWorker::Loaded& loaded);
    bool presetReady(const Preset& preset) const;
    bool presetOnChannel(const Preset& preset) const;
    void dropIdlePins();
    bool preparePreset(const Preset& preset);
    bool prepareSequence();
    Sounding sound(const SynthVoice& voice, int note, int velocity, bool live,
                   bool* waiting = nullptr);
    void release(Sounding& s);
    int channelFor(const ChannelSetup& setup, bool live);
    void configure(int channel, const ChannelSetup& setup);
    SynthVoice lineVoice(const SequenceNote& note) const;
    void addLog(LogEntry::Kind kind, std::int64_t sample, int channel, int key, int note,
                int velocity);

    const Mode m_mode;
    SynthEngineOptions m_options;
    QString m_soundFontPath;
    std::unique_ptr<SoundFontWorker> m_worker;
    std::array<Pin, SoundFontWorker::kPins> m_pins;
    QTimer m_pinTimer;
    fluid_synth_t* m_synth = nullptr;
    fluid_settings_t* m_settings = nullptr;
    int m_fontId = -1;
    std::int64_t m_synthFrames = 0;

    std::unique_ptr<SampleOutput> m_output;
    QTimer m_noticeTimer;
    bool m_running = false;
    std::int64_t m_clock = 0;

    SynthSequence m_pending;
    std::shared_ptr<SynthSequence::Data> m_playing;
    std::optional<SequenceScheduler> m_scheduler;
    std::int64_t m_sequenceStart = 0;
    // The sequence waits for its voices' samples.
    bool m_sequenceHeld = false;
    std::unordered_map<int, Sounding> m_sequenceNotes;
    std::vector<LiveNote> m_live;
    std::vector<Channel> m_channels;
    std::uint64_t m_useCounter = 0;

    EffectChain m_effects;
    double m_volume = 1.0;
    std::deque<Notice> m_notices;
    bool m_logging = false;
    std::vector<LogEntry> m_log;
    std::vector<float> m_scratch;
};

} // namespace platform
