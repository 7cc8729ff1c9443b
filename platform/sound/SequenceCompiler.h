#pragma once

#include "platform/sound/SynthEngine.h"
#include "platform/sound/VoiceBank.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Sequence text -> notes in integer ticks. Pure: no synthesizer, no clock.

inline constexpr std::int64_t kTicksPerQuarter = 960;
inline constexpr std::int64_t kTicksPerWhole = 4 * kTicksPerQuarter;

// How a line finds its voice ("%6", "%11").
enum class LineModule : int {
    SlotVoices = 6,
    HarmonicaLine = 11,
};

struct SequenceNote {
    std::int64_t startTick = 0; // from the start of its section
    std::int64_t lengthTicks = 0;
    int written = 0;  // as written, before "kt"
    int sounding = 0; // after "kt"
    int velocity = 0; // MIDI velocity; 0 sounds nothing
    int slot = 0;
    LineModule module = LineModule::SlotVoices;
};

struct TimelineEntry {
    enum class Kind { NoteOff, NoteOn };
    std::int64_t tick = 0;
    Kind kind = Kind::NoteOn;
    int note = 0; // index into the section's notes
};

struct SequenceSection {
    std::vector<SequenceNote> notes;
    // Note-offs before note-ons at the same tick, so that a repeated pitch
    // is struck again rather than cut.
    std::vector<TimelineEntry> timeline;
    std::int64_t ticks = 0;
};

struct CompiledSequence {
    bool valid = false;
    QString error;
    int framesPerSecond = 60;
    int beatUnits = 60;
    bool noteNotices = false;
    SequenceSection intro; // before "$"; everything when there is no "$"
    SequenceSection loop;  // after "$", repeated until the output stops
    bool looping = false;
};

CompiledSequence compileSequenceText(const QString& text);

struct SynthSequence::Data {
    std::shared_ptr<const CompiledSequence> program;
    std::array<std::optional<SynthVoice>, kVoiceSlots> voices;
};

} // namespace platform
