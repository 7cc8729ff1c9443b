#pragma once

#include <QString>
#include <QStringView>

#include <array>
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

// The 88 piano notes, A0 to C8; row 48 is the reference A (A4).
inline constexpr int tessiture = 88;
inline constexpr int kReferenceRow = 48;
inline constexpr int kLowestMidiNumber = 21;   // A0
inline constexpr double La440 = 440.0;         // reference of the first build

inline constexpr int kPitchClasses = 12;

// Twelve names per pitch class, index 0 = A, rising by semitones.
using NamingTable = std::array<QStringView, kPitchClasses>;

// The French, English and Russian tables name a black key after the natural
// below it (sharp form) or above it (flat form) and leave the sign to the sign
// tables; the German ones spell it in the name.
inline constexpr NamingTable GammeFr = {u"La", u"La", u"Si", u"Do", u"Do", u"Ré",
                                        u"Ré", u"Mi", u"Fa", u"Fa", u"Sol", u"Sol"};
inline constexpr NamingTable GammeFrBemol = {u"La", u"Si", u"Si", u"Do", u"Ré", u"Ré",
                                             u"Mi", u"Mi", u"Fa", u"Sol", u"Sol", u"La"};
inline constexpr NamingTable GammeGb = {u"A", u"A", u"B", u"C", u"C", u"D",
                                        u"D", u"E", u"F", u"F", u"G", u"G"};
inline constexpr NamingTable GammeGbBemol = {u"A", u"B", u"B", u"C", u"D", u"D",
                                             u"E", u"E", u"F", u"G", u"G", u"A"};
inline constexpr NamingTable GammeDe = {u"A", u"Ais", u"H", u"C", u"Cis", u"D",
                                        u"Dis", u"E", u"F", u"Fis", u"G", u"Gis"};
inline constexpr NamingTable GammeDeBemol = {u"A", u"B", u"H", u"C", u"Des", u"D",
                                             u"Es", u"E", u"F", u"Ges", u"G", u"As"};
inline constexpr NamingTable GammeRu = {u"ля", u"ля", u"си", u"До", u"До", u"ре",
                                        u"ре", u"ми", u"фа", u"фа", u"соль", u"соль"};
inline constexpr NamingTable GammeRuBemol = {u"ля", u"си", u"си", u"До", u"ре", u"ре",
                                             u"ми", u"ми", u"фа", u"соль", u"соль", u"ля"};

// The sign of each pitch class: U+266F sharp, U+266D flat, on the black keys.
inline constexpr NamingTable diese = {u"", u"\u266F", u"", u"", u"\u266F", u"",
                                      u"\u266F", u"", u"", u"\u266F", u"", u"\u266F"};
inline constexpr NamingTable bemol = {u"", u"\u266D", u"", u"", u"\u266D", u"",
                                      u"\u266D", u"", u"", u"\u266D", u"", u"\u266D"};

// The names for a naming system ("french", "english", "german", "russian";
// anything else names in English), sharp form when modeDiese is true.
const NamingTable& namingTable(QStringView international, bool modeDiese);
// The signs that go with the names: `diese` for sharps, `bemol` for flats.
const NamingTable& signTable(bool modeDiese);

// Fills `notes` with the 88 rows for a reference A4 of refFreq Hz, named by
// the given system and form; every row ends up not sounding. Rows are reused
// in place, so a rebuild allocates nothing once the table exists.
void buildNoteTable(NoteTable& notes, double refFreq, QStringView international, bool modeDiese);

// Semitones by which a transposing instrument's written note lies above the
// sounding one, from the value shown by the tuner's transposition choice
// ("C", "D", "Eb", "F", "G", "A", "Bb"; anything else 0).
int instrumentTransposition(QStringView instrument);

// The tuner's transposition choice, in its list order: the instrument of a
// row, empty (no transposition) for a row the list does not have.
inline constexpr int kInstrumentCount = 7;
QStringView instrumentAt(int row);

// The reference that rebuilds the table for the tuner: referenceNote moved by
// the instrument's transposition, so each row carries the written name and
// the sounding frequency.
double transposedReference(double referenceNote, QStringView instrument);

// The name shown for a row: noteName and accidental, except in German, whose
// names already spell the accidental.
QString shownName(const NoteEntry& note, QStringView international);
