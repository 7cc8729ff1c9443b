#pragma once

#include "utils/Note.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The writer of a recording: a Standard MIDI File of format 1 with two
// tracks at 192 ticks per quarter note and 120 beats per minute. The first
// track holds the song's name, a text, the time and key signatures and the
// tempo; the second the port, the program, volume and pan and, per note, a
// note-on and, its length later, a note-off, so the notes stand end to end.
// Multi-byte numbers are big-endian, and no event uses running status.
//
// Plain C++; the write is synchronous and is either whole on disk or absent.
class MidiFile
{
public:
    static constexpr int EOT_LENGTH = 4;
    static constexpr int TRACK_NAME_LENGTH = 4;
    static constexpr int beats_per_minute = 120;
    static constexpr int tempo_midi = 60'000'000 / beats_per_minute;
    static constexpr std::array<std::uint8_t, 3> tempo = {
        static_cast<std::uint8_t>(tempo_midi >> 16), static_cast<std::uint8_t>((tempo_midi >> 8) & 0xFF),
        static_cast<std::uint8_t>(tempo_midi & 0xFF)};
    static constexpr int pulses_per_quarter_note = 24 * 8;

    // The largest number a variable-length quantity holds in its four bytes.
    static constexpr std::uint32_t kLargestQuantity = 0x0FFFFFFF;

    // `canal` is the General MIDI program of the recording.
    explicit MidiFile(std::int32_t canal);

    std::int32_t instrument_channel() const { return _instrument_channel; }
    void set_instrument_channel(std::int32_t program) { _instrument_channel = program; }

    // The whole file for these notes, in press order.
    std::vector<std::uint8_t> bytes(const std::vector<Note>& notes) const;

    struct WriteResult
    {
        bool written = false;
        // What failed, for the caller's trace; empty when written.
        std::string error;
    };

    // Writes the file at `path` (replacing one of that name): the bytes go to
    // a temporary file beside it, which takes the name only once every byte
    // is on disk. A failure leaves the temporary file removed and `path`
    // as it was.
    WriteResult write(const std::string& path, const std::vector<Note>& notes) const;

private:
    std::int32_t _instrument_channel;
};

// A length in milliseconds as ticks at 120 beats per minute and 192 ticks a
// quarter note (0.384 ticks a millisecond), to the nearest tick; below 0
// is 0, and beyond the largest four-byte quantity is that quantity.
std::uint32_t millisecondsToTicks(std::int64_t ms);

// Appends value (at most MidiFile::kLargestQuantity) as a variable-length
// quantity: 7-bit groups, most significant first, every byte but the last
// with its top bit set.
void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);
