#pragma once

#include <QString>

#include <vector>

// One row of the shared note table: the 88 piano notes, A0 (row 0) to C8
// (row 87), row 48 holding the reference A.
struct NoteEntry
{
    double frequency = 0.0;   // Hz
    QString noteName;         // in the naming system and form in use at the build
    int midiNumber = 0;       // 21 (A0) to 108 (C8)
    QString accidental;       // "♯", "♭" or empty
    int octave = 0;           // 0 to 8, counted from each C
    bool sounding = false;    // held in chord mode by the composer
};

using NoteTable = std::vector<NoteEntry>;
