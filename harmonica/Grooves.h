#pragma once

#include <QString>

// The harmonica's playback texts: the header with the tempo and the bodies
// of the 15 blues grooves. Every groove is written in G around one octave
// and moved into the song key by its leading "kt".
namespace harmonica {

// Sixtieths of a second per beat: 3600 / beatNb, halves up.
int beatUnits(double beatNb);

// "#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t" N "$", then the body.
QString sequenceText(double beatNb, const QString& body);

// The body of groove `rythme` (0..14) in song key `tonality` (0..11) at
// octave `octave`; empty for a groove outside the table.
QString grooveBody(int rythme, int tonality, int octave);

} // namespace harmonica
