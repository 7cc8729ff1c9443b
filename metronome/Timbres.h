#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The metronome's synthesizer timbres: which voice of the voice bank each
// plays, and the one-bar looping sequence text it plays.
namespace metronome {

struct SynthTimbre
{
    QString category;  // the voice bank's category key
    int voice;         // the voice's index in it
    QString accented;  // the first note with the accent: a G
    QString plain;     // every other note, and the first without it: the C a fourth above
};

// "wood", "glock", "agogo" or "classic"; none for any other text.
std::optional<SynthTimbre> synthTimbre(QStringView timbre);

// Sixtieths of a second per beat: 3600 / tempo, rounded, halves up.
int framesPerBeat(double beatsPerMinute);

// "#TMODE{fps=60}; %t v128 %6@0 t" n "$" and the bar: the first note,
// then "c" for each other beat.
QString sequenceText(const SynthTimbre& timbre, int beatAccent, double beatsPerMinute, double beatsPerBar);

} // namespace metronome
