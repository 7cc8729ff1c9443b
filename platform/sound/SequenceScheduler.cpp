/*
 * Merges a compiled sequence's note timeline with one beat per quarter note into a single stream
 * of events in sample order. The constructor reduces the tempo to a fraction and loads the first
 * event into m_next. pop() hands that event out, moves the cursor it came from, then has advance()
 * compare the next note with the next beat. Notes and beats keep separate cursors, so taking a
 * beat leaves the place in the timeline alone.
 */
#include "platform/sound/SequenceScheduler.h"

#include <numeric>

namespace platform {

namespace {

int rank(SequenceScheduler::Event::Kind kind)
{
    switch (kind) {
    case SequenceScheduler::Event::Kind::NoteOff:
        return 0;
    case SequenceScheduler::Event::Kind::NoteOn:
        return 1;
    case SequenceScheduler::Event::Kind::Beat:
        return 2;
    }
    return 2;
}

bool before(const SequenceScheduler::Event& a, const SequenceScheduler::Event& b)
{
    if (a.sample != b.sample)
        return a.sample < b.sample;
    return rank(a.kind) < rank(b.kind);
}

} // namespace

SequenceScheduler::SequenceScheduler(std::shared_ptr<const CompiledSequence> program,
                                     int sampleRate)
    : m_program(std::move(program))
{
    // The peek functions read m_program unchecked, so an absent or refused program must end here,
    // already finished.
    if (m_program == nullptr || !m_program->valid) {
        m_next.sample = kNever;
        return;
    }
    // One tick lasts beatUnits / (framesPerSecond * ticksPerQuarter) seconds.
    m_numerator = static_cast<std::int64_t>(sampleRate) * m_program->beatUnits;
    // With 60 beat units, 60 frames per second and 44100 Hz this is 2646000/57600, reduced to
    // 735/16 samples per tick; 960 ticks then make 44100 samples, one second.
    m_denominator = kTicksPerQuarter * m_program->framesPerSecond;
    const std::int64_t g = std::gcd(m_numerator, m_denominator);
    m_numerator /= g;
    m_denominator /= g;
    // pop() changes section only after taking a note event, so an intro without notes has to be
    // skipped here. Its ticks still count in peekNote(), so a rest before the loop keeps its
    // length.
    m_inLoop = m_program->intro.timeline.empty();
    if (m_inLoop && !m_program->looping)
        m_inLoop = false;
    advance();
}

std::int64_t SequenceScheduler::sampleOfTick(std::int64_t tick) const
{
    // Doubling both sides adds the half in integers: tick 1 at 735/16 gives (1470 + 16) / 32 = 46.
    return (2 * tick * m_numerator + m_denominator) / (2 * m_denominator);
}

SequenceScheduler::Event SequenceScheduler::peekNote() const
{
    Event e;
    e.sample = kNever;
    const SequenceSection& s = m_inLoop ? m_program->loop : m_program->intro;
    if (m_index >= s.timeline.size())
        return e;
    const TimelineEntry& t = s.timeline[m_index];
    const std::int64_t base = m_inLoop ? m_program->intro.ticks + m_pass * m_program->loop.ticks : 0;
    e.kind = t.kind == TimelineEntry::Kind::NoteOn ? Event::Kind::NoteOn : Event::Kind::NoteOff;
    e.sample = sampleOfTick(base + t.tick);
    e.note = &s.notes[static_cast<size_t>(t.note)];
    // Loop ids follow the intro's: after three intro notes, loop note 0 has id 3.
    e.noteId = m_inLoop ? static_cast<int>(m_program->intro.notes.size()) + t.note : t.note;
    e.pass = m_inLoop ? m_pass : 0;
    return e;
}

SequenceScheduler::Event SequenceScheduler::peekBeat() const
{
    Event e;
    e.kind = Event::Kind::Beat;
    const std::int64_t tick = m_beat * kTicksPerQuarter;
    const std::int64_t length = m_program->intro.ticks + m_program->loop.ticks;
    // A beat on the closing tick is left out: 1920 ticks give beats at 0 and 960.
    e.sample = (m_program->looping || tick < length) ? sampleOfTick(tick) : kNever;
    return e;
}

void SequenceScheduler::advance()
{
    const Event note = peekNote();
    const Event beat = peekBeat();
    // On a shared sample the note wins, as Beat has the highest rank.
    m_next = before(beat, note) ? beat : note;
    if (note.sample == kNever && beat.sample == kNever)
        m_next.sample = kNever;
}

SequenceScheduler::Event SequenceScheduler::pop()
{
    const Event e = m_next;
    if (e.sample == kNever)
        return e;
    if (e.kind == Event::Kind::Beat) {
        ++m_beat;
    } else {
        ++m_index;
        const SequenceSection& s = m_inLoop ? m_program->loop : m_program->intro;
        if (m_index >= s.timeline.size() && m_program->looping) {
            // Off the end of the intro or of one pass: on to the next pass.
            if (m_inLoop)
                ++m_pass;
            m_inLoop = true;
            m_index = 0;
        }
    }
    advance();
    return e;
}

} // namespace platform
