#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The harmonica guide's model: harmonica key, song key and position tied
// through the circle of fifths, the tempo steps and the screen's name
// tables in the three UI languages. Plain values, no widgets.
namespace harmonica {

inline constexpr int kKeys = 12;
inline constexpr int kScales = 24;
inline constexpr int kGrooves = 15;
inline constexpr int kModes = 2;
inline constexpr int kHighestOctave = 8;

// The keys from C in the order of the circle of fifths: 7·k mod 12.
inline constexpr std::array<int, kKeys> cercleQuintes = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

inline constexpr std::array<double, 39> tempoPossibles = {
    40,  42,  44,  46,  48,  50,  52,  54,  56,  58,  60,  63,  66,  69,  72,  76,  80,  84,  88, 92,
    96,  100, 104, 108, 112, 116, 120, 126, 132, 138, 144, 152, 160, 168, 176, 184, 192, 200, 208};
inline constexpr double kSlowestTempo = 40;
inline constexpr double kFastestTempo = 208;
inline constexpr double kDefaultTempo = 60;

// Non-negative remainder, so that differences of keys fold into 0..11.
constexpr int mod12(int x)
{
    return ((x % kKeys) + kKeys) % kKeys;
}

// Song key = harmonica key + cercleQuintes[position - 1] (mod 12).
constexpr int songKeyOf(int harmonica, int position)
{
    return mod12(harmonica + cercleQuintes[static_cast<std::size_t>(mod12(position - 1))]);
}
constexpr int harmonicaKeyOf(int song, int position)
{
    return mod12(song - cercleQuintes[static_cast<std::size_t>(mod12(position - 1))]);
}
// 7 is its own inverse mod 12, so the index of v in the circle is 7·v mod 12.
constexpr int positionOf(int harmonica, int song)
{
    return 1 + mod12(7 * mod12(song - harmonica));
}

// The three values the screen keeps related.
struct HarmoKeys
{
    int harmonica = 0;
    int song = 7;
    int position = 2;

    bool operator==(const HarmoKeys&) const = default;
};

enum class HarmoCombo { Mode, Harmonica, Song, Position, Schema };

// A choice of `row` in one combo box, in mode `mode` (0 keyFirst, any
// other value harmonicaFirst): the chosen value is stored, then at most one
// other value is recomputed so the relation holds again.
HarmoKeys choose(HarmoKeys keys, HarmoCombo combo, int row, int mode);

// The tempo buttons' steps over tempoPossibles.
double tempoUp(double beatNb);
double tempoDown(double beatNb);

// Stored values from an edited preferences file, brought into range.
int clampKey(int key);
int clampPosition(int position);
int clampMode(int mode);
int clampScale(int scale);
int clampGroove(int groove);
double clampTempo(double beatNb);

enum class Language { En, Fr, De };
// "fr" and "de" have their own texts; anything else reads English.
Language languageOf(const QString& language);

// Name tables, row = value.
const QStringList& keyNames(Language language);
const QStringList& modeNames(Language language);
const QStringList& positionNames(Language language);
const QStringList& scaleNames(Language language);
const QStringList& grooveNames(Language language);
// An empty text outside the table.
QString rowOf(const QStringList& table, int row);

struct HarmoCaptions
{
    QString txtTitle;
    QString txtdisplay;
    QString txtHarmonica;
    QString txtTonality;
    QString txtPosition;
    QString txtScale;
    QString txtoctave;
    QString txtBar;
};
HarmoCaptions harmoCaptions(Language language);

// The four captions of the full-screen chart.
struct FullScreenCaptions
{
    QString txtHarmonica;
    QString txtTonality;
    QString txtPosition;
    QString txtScale;
};
FullScreenCaptions fullScreenCaptions(Language language, const HarmoKeys& keys, int scale);

// The hidden blues-scheme box's rows.
const QStringList& bluesSchemes();

// The labels of the full-screen buttons.
QString fullScreenLabel(Language language);
QString closeLabel(Language language);

// The circle of fifths' captions.
struct CircleCaptions
{
    QString txtTitle;
    QString txtQuintes;
    QString txtQuartes;
    QString txtMajeur;
    QString txtMineur;
    QString txtOrdreDiese;
    QString txtOrdreBemol;
};
CircleCaptions circleCaptions(Language language);

} // namespace harmonica
