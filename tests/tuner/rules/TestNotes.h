#pragma once

#include "app/NoteTable.h"

#include <cmath>

// The 88 frequencies of the note table for a reference A4 (row 48): the
// twelfth root of two computed once, then raised to the whole power row − 48,
// as the table itself is built. Only `frequency` is filled: the estimate
// reads nothing else.
inline NoteTable equalTemperedNotes(double reference)
{
    constexpr int kRows = 88;
    constexpr int kReferenceRow = 48;
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    NoteTable notes(kRows);
    for (int row = 0; row < kRows; ++row)
        notes[static_cast<std::size_t>(row)].frequency = reference * std::pow(semitone, row - kReferenceRow);
    return notes;
}
