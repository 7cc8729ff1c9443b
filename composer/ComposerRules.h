#pragma once

#include <QString>

#include <array>
#include <optional>

// The composer's rules on plain values: octaves and their names, which
// note-table row a key strikes. No screens, no sound.
namespace composer {

inline constexpr int kLowestOctave = 0;
inline constexpr int kHighestOctave = 8;
// Full screen shows two octaves and the C above them, so it stops earlier.
inline constexpr int kLowestFullScreenOctave = 1;
inline constexpr int kHighestFullScreenOctave = 6;

inline constexpr int kOctaveNames = 9;
// The names of octaves 0 to 8, the same in every UI language.
extern const std::array<QString, kOctaveNames> octaveCName;

// The name of an octave; empty outside 0 to 8, which only a hand-edited
// preferences file can hold.
QString octaveName(int octave);
// The octave caption: the number, a blank and its name ("4 middle").
QString octaveCaption(int octave);

struct OctaveRange
{
    int lo;
    int hi;
};

OctaveRange octaveRange(bool fullScreen);

// One press of an octave button: delta +1 (up) or -1 (down). The octave
// moves only while it lies short of that end of the range, so a value
// outside the range steps towards it.
int stepOctave(int octave, int delta, OctaveRange range);

// The caption of the octave an up (delta > 0) or down button leads to,
// `offset` octaves away; blank at that end of the range.
QString octaveStepCaption(int octave, int offset, int delta, OctaveRange range);

// Keys are numbered 3 (the C) upwards; key m at octave o strikes row
// (o - 1) * 12 + m of the 88-row note table, or nothing outside it.
std::optional<int> keyRow(int octave, int key);

} // namespace composer
