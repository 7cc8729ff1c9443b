#pragma once

#include "app/NoteTable.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

// The chart of a ten-hole Richter-tuned harmonica and its scales: the 42
// cells (blow, draw, bends, overblows, overdraws), which of them a scale
// marks, the scale's notes and sequence body, which cells a sounding note
// lights and what a tapped cell plays. Plain values, no widgets.
namespace harmonica {

inline constexpr int kCells = 42;
// The highest semitone above the hole-1 blow note that a cell plays.
inline constexpr int kHighestCellSemitone = 37;
// Note-table row of C4, where the chart's names start.
inline constexpr int kChartFirstRow = 39;

// Semitones of each cell above the hole-1 blow note, hole by hole.
inline constexpr std::array<int, kCells> trous = {
    3,  0,  2,  1,                // hole 1: overblow, blow, draw, bend
    8,  4,  7,  6,  5,            // hole 2
    12, 7,  11, 10, 9,  8,        // hole 3
    15, 12, 14, 13,               // hole 4
    18, 16, 17,                   // hole 5
    22, 19, 21, 20,               // hole 6
    24, 23, 25,                   // hole 7
    27, 28, 26, 29,               // hole 8
    30, 31, 29, 32,               // hole 9
    34, 35, 36, 33, 37,           // hole 10
};

// Full-screen frames: 1 out of the scale; in it, by the cell's kind.
inline constexpr int kFrameOutOfScale = 1;
inline constexpr int kFrameNatural = 2;
inline constexpr int kFrameSemitoneOff = 3; // half-step bend, overblow, overdraw
inline constexpr int kFrameWholeStep = 4;
inline constexpr int kFrameStepAndHalf = 5;
int kindFrame(int cell);

// Scale degrees in semitones above the tonic: eight entries, the ones past
// the scale's size (and the last) the octave.
using ScaleRow = std::array<int, 8>;
const ScaleRow& intervalles(int scale);
int scaleSize(int scale);

// The note token of pitch class pc (0 = C): "c+"/"d-" and the like.
QString noteToken(int pitchClass, bool sharp);

struct ScaleSpelling
{
    QString notes; // " G A♯ C …": each degree's shown name after a blank
    QString body;  // "l4o4go4a+…": one quarter note per degree
};
// The scale `scale` in song key `tonality` from octave `octave`, named from
// the note table in the naming system `international`.
ScaleSpelling spellScale(int tonality, int scale, int octave, bool sharp, const NoteTable& notes,
                         const QString& international);

// The note-table row a cell's name comes from on a harmonica in `harmonica`.
constexpr int cellRow(int harmonica, int cell)
{
    return kChartFirstRow + harmonica + trous[static_cast<std::size_t>(cell)];
}
bool inScale(int harmonica, int tonality, int scale, int cell);
// The full-screen frame of a cell for that harmonica, song key and scale.
int chartFrame(int harmonica, int tonality, int scale, int cell);

// The hole-1 blow note of a harmonica: C to F♯ from 48 up, G to B from 43.
constexpr int holeOneNote(int harmonica)
{
    return (harmonica <= 6 ? 48 : 36) + harmonica;
}
// The cells lit for a note heard `correction` semitones above its written
// number: the first cell with that pitch and the other of its pair, -1
// for none.
std::pair<int, int> litCells(int harmonica, int writtenNote, int correction);

// What a tap on `cell` plays at octave `octave`; nothing when it falls
// outside the 88 piano notes.
std::optional<int> tapNote(int harmonica, int octave, int cell);

} // namespace harmonica
