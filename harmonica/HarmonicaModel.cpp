/*
 * Keeps the three related keys consistent, steps and limits the tempo, and turns keys into
 * captions. A combo box choice goes through choose, which solves the header's circle-of-fifths
 * relation for one unknown. The clamps bring stored numbers into the ranges that the tables and
 * choose expect, and rowOf guards the caption lookups. Everything works on its arguments alone, so
 * calls can come in any order.
 */
#include "harmonica/HarmonicaModel.h"

#include <algorithm>
#include <cmath>

namespace harmonica {

// From harmonica 0, song 7, position 2, picking position row 2 stores position 3: mode 0 keeps
// song 7 and moves the harmonica to 5, the other mode keeps harmonica 0 and moves the song to 2.
HarmoKeys choose(HarmoKeys keys, HarmoCombo combo, int row, int mode)
{
    const bool keyFirst = mode == 0;
    switch (combo) {
    case HarmoCombo::Mode:
    case HarmoCombo::Schema:
        break;
    case HarmoCombo::Harmonica:
        keys.harmonica = row;
        if (keyFirst)
            keys.position = positionOf(keys.harmonica, keys.song);
        else
            keys.song = songKeyOf(keys.harmonica, keys.position);
        break;
    case HarmoCombo::Song:
        keys.song = row;
        if (keyFirst)
            keys.harmonica = harmonicaKeyOf(keys.song, keys.position);
        else
            keys.position = positionOf(keys.harmonica, keys.song);
        break;
    case HarmoCombo::Position:
        keys.position = row + 1;
        if (keyFirst)
            keys.harmonica = harmonicaKeyOf(keys.song, keys.position);
        else
            keys.song = songKeyOf(keys.harmonica, keys.position);
        break;
    }
    return keys;
}

double tempoUp(double beatNb)
{
    // The mark after the first one not below the tempo: 61 skips 63.
    const auto* mark = std::find_if(tempoPossibles.begin(), tempoPossibles.end(),
                                    [beatNb](double m) { return m >= beatNb; });
    // Without the second test, a tempo of 208 would read past the last mark.
    if (mark == tempoPossibles.end() || mark + 1 == tempoPossibles.end())
        return kFastestTempo;
    return *(mark + 1);
}

// Takes the last mark strictly below the tempo: 61 gives 60, 60 gives 58, and 40 stays at 40.
double tempoDown(double beatNb)
{
    double lower = kSlowestTempo;
    for (double m : tempoPossibles)
        if (m < beatNb)
            lower = m;
    return lower;
}

int clampKey(int key)
{
    return std::clamp(key, 0, kKeys - 1);
}

int clampPosition(int position)
{
    return std::clamp(position, 1, kKeys);
}

int clampMode(int mode)
{
    return mode == 0 ? 0 : 1;
}

int clampScale(int scale)
{
    return std::clamp(scale, 0, kScales - 1);
}

int clampGroove(int groove)
{
    return std::clamp(groove, 0, kGrooves - 1);
}

double clampTempo(double beatNb)
{
    // NaN would pass through std::clamp unchanged, since its comparisons are all false.
    if (!std::isfinite(beatNb))
        return kDefaultTempo;
    return std::clamp(beatNb, kSlowestTempo, kFastestTempo);
}

Language languageOf(const QString& language)
{
    if (language == QLatin1String("fr"))
        return Language::Fr;
    if (language == QLatin1String("de"))
        return Language::De;
    return Language::En;
}

QString rowOf(const QStringList& table, int row)
{
    return row >= 0 && row < table.size() ? table.at(row) : QString();
}

// A key or scale outside its table leaves the label with nothing after it.
FullScreenCaptions fullScreenCaptions(Language language, const HarmoKeys& keys, int scale)
{
    const QStringList& names = keyNames(language);
    const QString position = QStringLiteral("Position: ") + QString::number(keys.position) + QLatin1Char('.');
    const QString harmo = rowOf(names, keys.harmonica);
    const QString song = rowOf(names, keys.song);
    const QString scaleName = rowOf(scaleNames(language), scale);
    switch (language) {
    case Language::Fr:
        return {QStringLiteral("Harmonica: ") + harmo, QStringLiteral("Tonalité: ") + song, position,
                QStringLiteral("Gamme: ") + scaleName};
    case Language::De:
        return {QStringLiteral("Mundharmonika: ") + harmo, QStringLiteral("Tonalität: ") + song, position,
                QStringLiteral("Tonleiter: ") + scaleName};
    case Language::En:
        break;
    }
    return {QStringLiteral("Harmonica: ") + harmo, QStringLiteral("Tonality: ") + song, position,
            QStringLiteral("Scale: ") + scaleName};
}

} // namespace harmonica
