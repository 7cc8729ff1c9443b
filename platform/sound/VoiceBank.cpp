/*
 * Builds the catalogue of selectable voices from constant tables: General MIDI programs, drum
 * keys, percussion sounds and basses. The constructor fills one category after another through
 * programVoice() and drumVoice(), and category() and voice() then look entries up by key and
 * index. A voice's index is its place in its table, so reordering rows changes what a given index
 * selects. The two line voices are built on request instead of being looked up, and the harmonica
 * one also serves as the base of the tapped voice that closes the bass category.
 */
#include "platform/sound/VoiceBank.h"

#include <iterator>

namespace platform {

namespace {

// In General MIDI SoundFonts the percussion kits sit in bank 128, apart from the melodic programs
// in bank 0.
constexpr int kDrumBank = 128;
constexpr int kStandardKit = 0;
// Keys 24 to 87 inclusive make 64 voices.
constexpr int kDrumVoices = 64;
constexpr int kOctave = 12;
// Programs count from 0 here, so this matches entry 22 of the name table below, "Harmonica".
constexpr int kHarmonicaProgram = 22;

// The position is the program number sent to the synthesizer, so a row added or moved gives the
// later names the wrong sound.
constexpr const char* kGeneralMidiNames[] = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)",
    "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar",
    "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

// Drum keys 24 to 87. The first three have no sound in the General MIDI
// kits installed here; they keep their place so voice i stays key 24 + i.
constexpr const char* kDrumNames[] = {
    "Drum Key 24", "Drum Key 25", "Drum Key 26",
    "High Q", "Slap", "Scratch Push", "Scratch Pull", "Sticks", "Square Click",
    "Metronome Click", "Metronome Bell",
    "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
    "Electric Snare", "Low Floor Tom", "Closed Hi-Hat", "High Floor Tom", "Pedal Hi-Hat",
    "Low Tom", "Open Hi-Hat", "Low-Mid Tom", "Hi-Mid Tom", "Crash Cymbal 1", "High Tom",
    "Ride Cymbal 1", "Chinese Cymbal", "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell",
    "Crash Cymbal 2", "Vibraslap", "Ride Cymbal 2", "Hi Bongo", "Low Bongo", "Mute Hi Conga",
    "Open Hi Conga", "Low Conga", "High Timbale", "Low Timbale", "High Agogo", "Low Agogo",
    "Cabasa", "Maracas", "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro",
    "Claves", "Hi Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica", "Mute Triangle",
    "Open Triangle", "Shaker", "Jingle Bell", "Belltree", "Castanets", "Mute Surdo",
    "Open Surdo",
};

// Keys of the single percussion sounds; index 27 is the metronome click.
constexpr int kPercussionKeys[] = {
    35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    51, 54, 56, 60, 63, 65, 67, 69, 70, 75, 76, 33, 34, 31, 81, 85,
};
// Percussion sounds at their own pitch on "o6c", where the metronome
// writes its beats.
constexpr int kPercussionTranspose = -kOctave;

// One bass voice. The name is free text and need not match the program's General MIDI name:
// "Guitar Bass" is program 24, the nylon guitar, an octave down.
struct BassEntry {
    const char* name;
    int program;
    int transpose;
};

// Instruments that normally sound higher are moved down by an octave; those already in the low
// range stay at 0. New rows shift the tapped harmonica that follows the table, which the assertion
// on its index catches.
constexpr BassEntry kBassEntries[] = {
    {"Acoustic Bass", 32, 0},
    {"Electric Bass (finger)", 33, 0},
    {"Electric Bass (pick)", 34, 0},
    {"Fretless Bass", 35, 0},
    {"Slap Bass 1", 36, 0},
    {"Slap Bass 2", 37, 0},
    {"Synth Bass 1", 38, 0},
    {"Synth Bass 2", 39, 0},
    {"Contrabass", 43, 0},
    {"Cello", 42, 0},
    {"Tuba", 58, 0},
    {"Trombone", 57, 0},
    {"Bassoon", 70, 0},
    {"Baritone Sax", 67, 0},
    {"Timpani", 47, 0},
    {"Pizzicato Bass", 45, -kOctave},
    {"Pedal Organ", 19, -kOctave},
    {"Bass + Lead", 87, 0},
    {"Piano Bass", 0, -kOctave},
    {"Harp Bass", 46, -kOctave},
    {"Guitar Bass", 24, -kOctave},
    {"Organ Bass", 18, -kOctave},
    {"Brass Bass", 61, -kOctave},
};
// The constructor turns array positions into program numbers 0 to 127, so a missing or extra name
// must stop the build.
static_assert(std::size(kGeneralMidiNames) == 128);
// The drum loop runs to kDrumVoices and would read past a shorter table.
static_assert(std::size(kDrumNames) == kDrumVoices);
// Guarantees that the metronome's index exists, though not that it still holds key 33; that
// depends on the order of the keys.
static_assert(std::size(kPercussionKeys) >= VoiceBank::kMetronomeClickVoice + 1);
// The tapped harmonica is appended after the 23 table rows, so its index must equal the table's
// size, 23.
static_assert(std::size(kBassEntries) == VoiceBank::kHarmonicaTapVoice);

// A tapped hole holds briefly, then fades within about two seconds instead
// of droning until the next stop.
constexpr float kTapSustainAttenuation = 1440.0f;
// SoundFont envelope times are in timecents, where 1200 is a factor of two: -1200 halves the decay
// time.
constexpr float kTapDecayShorter = -1200.0f;

// A kit holds a different instrument on each key, so the key, not the program, tells these voices
// apart.
SynthVoice drumVoice(const char* name, int key, int transpose)
{
    SynthVoice v;
    v.name = QString::fromLatin1(name);
    v.bank = kDrumBank;
    v.program = kStandardKit;
    v.drumKit = true;
    v.key = key;
    v.transpose = transpose;
    return v;
}

// Bank, key and the drum flag keep the defaults of SynthVoice.
SynthVoice programVoice(const QString& name, int program, int transpose)
{
    SynthVoice v;
    v.name = name;
    v.program = program;
    v.transpose = transpose;
    return v;
}

} // namespace

VoiceBank::VoiceBank()
{
    VoiceCategory midi{kMidi, {}};
    for (int p = 0; p < static_cast<int>(std::size(kGeneralMidiNames)); ++p)
        midi.voices.push_back(programVoice(QString::fromLatin1(kGeneralMidiNames[p]), p, 0));

    VoiceCategory drums{kMidiDrum, {}};
    // Voice 11, for example, is key 35, "Acoustic Bass Drum".
    for (int i = 0; i < kDrumVoices; ++i)
        drums.voices.push_back(drumVoice(kDrumNames[i], kFirstDrumKey + i, 0));

    VoiceCategory percussion{kPercussion, {}};
    // Names are borrowed from the drum table by key: 33 - 24 = 9 gives "Metronome Click". A key
    // added to the list must lie within 24 to 87, or this reads outside the table. The
    // transposition brings a written 72 to 60.
    for (int key : kPercussionKeys)
        percussion.voices.push_back(
            drumVoice(kDrumNames[key - kFirstDrumKey], key, kPercussionTranspose));

    VoiceCategory bass{kBass, {}};
    for (const BassEntry& e : kBassEntries)
        bass.voices.push_back(programVoice(QString::fromLatin1(e.name), e.program, e.transpose));
    // A copy of the line voice, so program and octave shift stay in step with it; the name and the
    // envelope generators are what differ.
    SynthVoice tap = harmonicaLineVoice();
    tap.name = QStringLiteral("Harmonica (tap)");
    tap.generators = {{VoiceGenerator::SustainVolEnv, kTapSustainAttenuation},
                      {VoiceGenerator::DecayVolEnv, kTapDecayShorter}};
    // Must come after the table rows, as its index is fixed by the assertion above.
    bass.voices.push_back(tap);

    m_categories = {std::move(midi), std::move(drums), std::move(percussion), std::move(bass)};
}

// Returns a pointer into the bank's own storage, so it must not outlive the bank. An unknown key
// gives null.
const VoiceCategory* VoiceBank::category(const VoiceKey& key) const
{
    for (const VoiceCategory& c : m_categories) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

// Null covers both an unknown category and an index outside it, negative ones included, so callers
// can pass an unchecked index but must test the result.
const SynthVoice* VoiceBank::voice(const VoiceKey& key, int index) const
{
    const VoiceCategory* c = category(key);
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->voices.size()))
        return nullptr;
    return &c->voices[static_cast<size_t>(index)];
}

// A written 60 therefore sounds as 72.
SynthVoice VoiceBank::harmonicaLineVoice()
{
    // The harmonica writes its notes an octave below the pitch its chart
    // names; its voices put the octave back.
    return programVoice(QStringLiteral("Harmonica"), kHarmonicaProgram, kOctave);
}

// Name and program both come from the first General MIDI entry, so this equals voice 0 of the MIDI
// category.
SynthVoice VoiceBank::defaultLineVoice()
{
    return programVoice(QString::fromLatin1(kGeneralMidiNames[0]), 0, 0);
}

} // namespace platform
