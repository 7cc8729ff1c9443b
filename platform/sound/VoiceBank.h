#pragma once

#include <QString>

#include <vector>

namespace platform {

// The synthesizer's preset voices, in categories of a fixed order. Plain
// data with no sound behind it, so the pick lists can be built from it and
// tests can read it; the synthesizer plays a SynthVoice it is handed.
//
// Threading: immutable once built; read it from any thread.

// A category's text key, which is also its display name.
using VoiceKey = QString;

// SoundFont 2 generator numbers that voices adjust.
enum class VoiceGenerator : int {
    DecayVolEnv = 36,   // timecents, added to the preset's decay time
    SustainVolEnv = 37, // centibels of attenuation, added to the preset's sustain
    ReleaseVolEnv = 38, // timecents, added to the preset's release time
};

struct GeneratorSetting {
    VoiceGenerator generator;
    float amount;

    bool operator==(const GeneratorSetting&) const = default;
};

// One playable sound: a SoundFont preset, a key, a transposition and a few
// generator settings.
struct SynthVoice {
    QString name;
    int bank = 0;
    int program = 0;
    bool drumKit = false;
    // The preset key that always sounds (a drum or percussion sound), or -1
    // when the played note chooses the key.
    int key = -1;
    // Semitones added to the played note. For a fixed key, the note shifts
    // the sound's pitch by (note + transpose - kFixedKeyReference).
    int transpose = 0;
    std::vector<GeneratorSetting> generators;

    bool operator==(const SynthVoice&) const = default;
};

// The note at which a fixed-key voice sounds at its own pitch ("o5c").
inline constexpr int kFixedKeyReference = 60;

struct VoiceCategory {
    VoiceKey key;
    std::vector<SynthVoice> voices;
};

class VoiceBank
{
public:
    // "midi": the 128 General MIDI programs in program order.
    static inline const VoiceKey kMidi = QStringLiteral("midi");
    // "midi.drum": voice i is key 24 + i of the General MIDI drum kit.
    static inline const VoiceKey kMidiDrum = QStringLiteral("midi.drum");
    // Single percussion sounds; voice 27 is a metronome click.
    static inline const VoiceKey kPercussion = QStringLiteral("percussion");
    // Bass voices; voice 23 is the harmonica's tap voice.
    static inline const VoiceKey kBass = QStringLiteral("bass");

    static constexpr int kFirstDrumKey = 24;
    static constexpr int kMetronomeClickVoice = 27;
    static constexpr int kHarmonicaTapVoice = 23;

    // The standard bank: "midi", "midi.drum", "percussion", "bass".
    VoiceBank();

    const std::vector<VoiceCategory>& categories() const { return m_categories; }
    // Null when no category has that key.
    const VoiceCategory* category(const VoiceKey& key) const;
    // Null when the category or the index does not exist.
    const SynthVoice* voice(const VoiceKey& key, int index) const;

    // The voice of the harmonica's sequence lines: like the tap voice it
    // sounds an octave above its written notes, but it holds each note for
    // its written length.
    static SynthVoice harmonicaLineVoice();
    // The voice of a line that names no voice of its own.
    static SynthVoice defaultLineVoice();

private:
    std::vector<VoiceCategory> m_categories;
};

} // namespace platform
