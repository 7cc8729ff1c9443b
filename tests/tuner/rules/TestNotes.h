#pragma once

#include "app/NoteTable.h"

// The application's own note table for a reference A4, named in English
// with sharps: the estimate is tested against the rows the tuner reads.
inline NoteTable equalTemperedNotes(double reference)
{
    NoteTable notes;
    buildNoteTable(notes, reference, u"english", true);
    return notes;
}
