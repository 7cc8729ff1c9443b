/*
 * Computes the rows of the note table and chooses their names, signs and transposition.
 * buildNoteTable derives each row from its distance to the reference row and its pitch class. For
 * a transposing instrument the caller passes it the result of transposedReference, which shifts
 * all frequencies while the written names stay put.
 */
#include "app/NoteTable.h"

#include <cmath>

namespace {

struct Transposition
{
    QStringView instrument;
    int semitones;
};

// The position here is the row number instrumentAt takes, so reordering changes what a selected
// row means. Negative values lower the reference: with Bb, 440 Hz becomes about 392 Hz, so the row
// named A4 carries the sounding G4.
constexpr std::array<Transposition, kInstrumentCount> kTranspositions = {{
    {u"C", 0}, {u"D", 2}, {u"Eb", 3}, {u"F", -7}, {u"G", -5}, {u"A", -3}, {u"Bb", -2},
}};

// Computed once and raised to whole powers, so the reference row holds the
// reference exactly.
double semitoneRatio()
{
    static const double r = std::pow(2.0, 1.0 / kPitchClasses);
    return r;
}

// The names point at the static tables, so a rebuild copies no text.
QString staticText(QStringView text)
{
    // The string only refers to the characters, so the text passed in must outlive it; the static
    // naming and sign tables do.
    return QString::fromRawData(text.data(), text.size());
}

// Row 0 is A0, three semitones below the first C.
constexpr int kRowsBelowFirstC = 9;

} // namespace

const NamingTable& namingTable(QStringView international, bool modeDiese)
{
    if (international == u"french")
        return modeDiese ? GammeFr : GammeFrBemol;
    if (international == u"german")
        return modeDiese ? GammeDe : GammeDeBemol;
    if (international == u"russian")
        return modeDiese ? GammeRu : GammeRuBemol;
    return modeDiese ? GammeGb : GammeGbBemol;
}

const NamingTable& signTable(bool modeDiese)
{
    return modeDiese ? diese : bemol;
}

void buildNoteTable(NoteTable& notes, double refFreq, QStringView international, bool modeDiese)
{
    const NamingTable& names = namingTable(international, modeDiese);
    const NamingTable& signs = signTable(modeDiese);
    const double r = semitoneRatio();
    notes.resize(tessiture);
    for (int j = 0; j < tessiture; ++j) {
        const int k = j % kPitchClasses;
        NoteEntry& row = notes[static_cast<std::size_t>(j)];
        // Row 48 has exponent 0 and gets refFreq exactly; row 60 is twelve semitones up, so 440
        // gives 880.
        row.frequency = refFreq * std::pow(r, j - kReferenceRow);
        row.noteName = staticText(names[static_cast<std::size_t>(k)]);
        row.midiNumber = kLowestMidiNumber + j;
        row.accidental = staticText(signs[static_cast<std::size_t>(k)]);
        // The octave changes at C, not at A: row 2 gives 11 / 12 = 0, row 3 (C1) gives 12 / 12 =
        // 1, and row 48 gives 57 / 12 = 4.
        row.octave = (j + kRowsBelowFirstC) / kPitchClasses;
        row.sounding = false;
    }
}

int instrumentTransposition(QStringView instrument)
{
    for (const Transposition& t : kTranspositions)
        if (t.instrument == instrument)
            return t.semitones;
    return 0;
}

QStringView instrumentAt(int row)
{
    if (row < 0 || row >= kInstrumentCount)
        return {};
    return kTranspositions[static_cast<std::size_t>(row)].instrument;
}

double transposedReference(double referenceNote, QStringView instrument)
{
    return referenceNote * std::pow(semitoneRatio(), instrumentTransposition(instrument));
}

QString shownName(const NoteEntry& note, QStringView international)
{
    // The accidental is filled in for German too, so adding it would turn "Ais" into "Ais♯".
    if (international == u"german")
        return note.noteName;
    return note.noteName + note.accidental;
}
