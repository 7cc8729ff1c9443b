/*
 * Answers the chart's questions by arithmetic on semitones: which cells belong to a scale, how a
 * scale is spelled and sequenced, which cells a heard note lights and what a tap plays. Keys are
 * counted in semitones from C, and trous gives each cell's distance from the hole-1 blow note. The
 * functions keep no state and share the constant tables below, so calls may come in any order.
 */
#include "harmonica/Scales.h"

#include "harmonica/HarmonicaModel.h"

#include <algorithm>

namespace harmonica {
namespace {

// Short rows are filled up with 12 because inScale tests all eight entries: 12 equals 0 modulo 12,
// so the filling only marks the tonic again. A row's position is its scale number, and scaleSize
// relies on that.
constexpr std::array<ScaleRow, kScales> kIntervalles = {{
    {0, 3, 5, 6, 7, 10, 12, 12}, // blues
    {0, 2, 4, 7, 9, 12, 12, 12}, // major pentatonic
    {0, 3, 5, 7, 10, 12, 12, 12}, // minor pentatonic
    {0, 2, 4, 5, 7, 9, 11, 12},  // major system: ionian
    {0, 2, 3, 5, 7, 8, 10, 12},  // aeolian
    {0, 2, 3, 5, 7, 9, 10, 12},  // dorian
    {0, 1, 3, 5, 7, 8, 10, 12},  // phrygian
    {0, 2, 4, 6, 7, 9, 11, 12},  // lydian
    {0, 2, 4, 5, 7, 9, 10, 12},  // mixolydian
    {0, 1, 3, 5, 6, 8, 10, 12},  // locrian
    {0, 2, 3, 5, 7, 9, 11, 12},  // melodic minor system
    {0, 1, 3, 5, 7, 9, 10, 12},
    {0, 2, 4, 6, 8, 9, 11, 12},
    {0, 2, 4, 6, 7, 9, 10, 12},
    {0, 2, 4, 5, 7, 8, 10, 12},
    {0, 2, 3, 5, 6, 8, 10, 12},
    {0, 1, 3, 4, 6, 8, 10, 12},
    {0, 2, 3, 5, 7, 8, 11, 12},  // harmonic minor system
    {0, 1, 3, 5, 6, 9, 10, 12},
    {0, 2, 4, 5, 8, 9, 11, 12},
    {0, 2, 3, 6, 7, 9, 10, 12},
    {0, 1, 4, 5, 7, 8, 10, 12},
    {0, 3, 4, 6, 7, 9, 11, 12},
    {0, 1, 3, 4, 6, 8, 9, 12},
}};

// Cell numbers, in the order of trous; a cell in none of these lists is a plain blow or draw note.
constexpr std::array<int, 3> kWholeStepBends = {8, 13, 37};
constexpr int kStepAndHalfBend = 14;
constexpr std::array<int, 18> kSemitoneOff = {0, 3, 4, 7, 9, 12, 15, 18, 19, 22, 25, 28, 29, 32, 33, 36, 38, 41};

constexpr std::array<const char*, 12> kSharpTokens = {"c", "c+", "d", "d+", "e", "f", "f+", "g", "g+", "a", "a+", "b"};
constexpr std::array<const char*, 12> kFlatTokens = {"c", "d-", "d", "e-", "e", "f", "g-", "g", "a-", "a", "b-", "b"};

template <std::size_t N>
bool contains(const std::array<int, N>& cells, int cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

} // namespace

int kindFrame(int cell)
{
    if (cell == kStepAndHalfBend)
        return kFrameStepAndHalf;
    if (contains(kWholeStepBends, cell))
        return kFrameWholeStep;
    if (contains(kSemitoneOff, cell))
        return kFrameSemitoneOff;
    return kFrameNatural;
}

const ScaleRow& intervalles(int scale)
{
    return kIntervalles[static_cast<std::size_t>(std::clamp(scale, 0, kScales - 1))];
}

int scaleSize(int scale)
{
    if (scale == 0)
        return 6;
    if (scale == 1 || scale == 2)
        return 5;
    return 7;
}

QString noteToken(int pitchClass, bool sharp)
{
    const auto& tokens = sharp ? kSharpTokens : kFlatTokens;
    return QString::fromLatin1(tokens[static_cast<std::size_t>(mod12(pitchClass))]);
}

ScaleSpelling spellScale(int tonality, int scale, int octave, bool sharp, const NoteTable& notes,
                         const QString& international)
{
    ScaleSpelling out{QString(), QStringLiteral("l4")};
    const ScaleRow& row = intervalles(scale);
    // G blues from octave 4 gives d = 7, 10, 12, 13, 14, 17 and so, with sharps, o4g, o4a+, o5c,
    // o5c+, o5d, o5f.
    for (int j = 0; j < scaleSize(scale); ++j) {
        const int d = tonality + row[static_cast<std::size_t>(j)];
        // A negative sum would turn into a huge unsigned value, so one comparison covers both
        // ends; a missing row drops the name, but the note still enters the body.
        const std::size_t r = static_cast<std::size_t>(kChartFirstRow + d);
        if (r < notes.size())
            out.notes += QLatin1Char(' ') + shownName(notes[r], international);
        // A degree at or above the next C takes the next octave.
        out.body += QLatin1Char('o') + QString::number(d >= 12 ? octave + 1 : octave) + noteToken(d % 12, sharp);
    }
    return out;
}

bool inScale(int harmonica, int tonality, int scale, int cell)
{
    const int p = harmonica + trous[static_cast<std::size_t>(cell)];
    const ScaleRow& row = intervalles(scale);
    return std::any_of(row.begin(), row.end(), [&](int e) { return mod12(p) == mod12(tonality + e); });
}

int chartFrame(int harmonica, int tonality, int scale, int cell)
{
    return inScale(harmonica, tonality, scale, cell) ? kindFrame(cell) : kFrameOutOfScale;
}

std::pair<int, int> litCells(int harmonica, int writtenNote, int correction)
{
    // No octave term: the written octave 4 stands for the harmonica's own.
    const int s = writtenNote + correction - holeOneNote(harmonica);
    std::pair<int, int> lit{-1, -1};
    if (s < 0 || s > kHighestCellSemitone)
        return lit;
    for (int cell = 0; cell < kCells; ++cell) {
        if (trous[static_cast<std::size_t>(cell)] != s)
            continue;
        // trous holds no pitch more than twice, so the search can stop at the second cell. On a C
        // harmonica note 55 without correction gives s = 7, which lights cells 6 and 10, hole 2
        // draw and hole 3 blow.
        if (lit.first < 0) {
            lit.first = cell;
        } else {
            lit.second = cell;
            break;
        }
    }
    return lit;
}

std::optional<int> tapNote(int harmonica, int octave, int cell)
{
    const int n = (octave - 1) * 12 + trous[static_cast<std::size_t>(cell)];
    if (n < 0 || n >= tessiture)
        return std::nullopt;
    // The extra 12 for C to F♯ matches holeOneNote: at octave 4 cell 1 gives n = 36, so a C
    // harmonica plays 48 and a G one 43.
    return harmonica + n + (harmonica <= 6 ? 12 : 0);
}

} // namespace harmonica
