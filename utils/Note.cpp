/*
 * Converts a floating-point length to the whole milliseconds a note stores, through one setter the
 * constructor shares.
 */
#include "utils/Note.h"

#include <cmath>
#include <limits>

Note::Note(std::int32_t midi_note_number, double duration) : _midi_note_number(midi_note_number)
{
    set_duration(duration);
}

void Note::set_duration(double duration)
{
    constexpr double kLongest = std::numeric_limits<std::int32_t>::max();
    // NaN fails both tests and is 0.
    if (!(duration > 0)) {
        _duration = 0;
        return;
    }
    // Casting an out-of-range double is undefined, so the limit is tested first; 1499.9 becomes
    // 1499.
    _duration = duration >= kLongest ? std::numeric_limits<std::int32_t>::max()
                                     : static_cast<std::int32_t>(std::trunc(duration));
}
