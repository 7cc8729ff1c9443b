#pragma once

#include <cstdint>

// One recorded key press: its MIDI note number and how long it lasts, in
// whole milliseconds.
class Note
{
public:
    Note(std::int32_t midi_note_number, double duration);

    std::int32_t midi_note_number() const { return _midi_note_number; }
    void set_midi_note_number(std::int32_t number) { _midi_note_number = number; }

    std::int32_t duration() const { return _duration; }
    // Keeps the whole milliseconds; a length below 0 is 0, and one beyond
    // the 32-bit range is held at its top (about 24 days).
    void set_duration(double duration);

private:
    std::int32_t _midi_note_number;
    std::int32_t _duration = 0;
};
