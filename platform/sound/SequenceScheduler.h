#pragma once

#include "platform/sound/SequenceCompiler.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace platform {

// Walks a compiled sequence in time order: note-offs, note-ons and beats
// at sample positions counted from the sequence's start.
//
// Positions come from absolute ticks (intro, then pass after pass of the
// loop), never from summed durations, so the loop cannot drift however
// long it plays; a position that falls between two samples rounds half up.
class SequenceScheduler
{
public:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

    struct Event {
        enum class Kind { NoteOff, NoteOn, Beat };
        Kind kind = Kind::Beat;
        std::int64_t sample = 0;
        const SequenceNote* note = nullptr; // null for a beat
        // The same for a note's on and off, distinct between the notes of
        // one pass; a pass's note-off always comes before the next pass's
        // note-on of the same note.
        int noteId = -1;
        std::int64_t pass = 0;
    };

    explicit SequenceScheduler(std::shared_ptr<const CompiledSequence> program,
                               int sampleRate = 44100);

    // Sample of the next event, kNever when the sequence has ended.
    std::int64_t nextSample() const { return m_next.sample; }
    bool finished() const { return m_next.sample == kNever; }
    // The next event; the one after it becomes next.
    Event pop();

    std::int64_t sampleOfTick(std::int64_t tick) const;

private:
    Event peekNote() const;
    Event peekBeat() const;
    void advance();

    std::shared_ptr<const CompiledSequence> m_program;
    std::int64_t m_numerator = 1;
    std::int64_t m_denominator = 1;
    bool m_inLoop = false;
    size_t m_index = 0;
    std::int64_t m_pass = 0;
    std::int64_t m_beat = 0;
    Event m_next;
};

} // namespace platform
