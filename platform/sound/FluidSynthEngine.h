#pragma once

#include "platform/sound/SampleOutput.h"
#include "platform/sound/SequenceScheduler.h"
#include "platform/sound/SynthEffects.h"
#include "platform/sound/SynthEngine.h"

#include <QTimer>

#include <fluidsynth/types.h>

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

// SynthEngine over FluidSynth. In real time it renders into a sample
// output in the sink's own slices; offline it renders only when asked, for
// tests and benchmarks, and then a sample counts as heard once rendered.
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

    // Waits for the SoundFont load begun at construction; true once loaded.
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

    // The SoundFont the application uses: FluidR3 when installed, else any
    // installed SoundFont; empty when there is none.
    static QString findSoundFont();

private:
    struct Loaded;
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
    void adoptLoaded();
    Sounding sound(const SynthVoice& voice, int note, int velocity, bool live);
    void release(Sounding& s);
    int channelFor(const ChannelSetup& setup, bool live);
    void configure(int channel, const ChannelSetup& setup);
    SynthVoice lineVoice(const SequenceNote& note) const;
    void addLog(LogEntry::Kind kind, std::int64_t sample, int channel, int key, int note,
                int velocity);

    const Mode m_mode;
    SynthEngineOptions m_options;
    QString m_soundFontPath;
    std::thread m_loader;
    std::mutex m_loadMutex;
    std::unique_ptr<Loaded> m_loaded;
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
