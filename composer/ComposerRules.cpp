#include "composer/ComposerRules.h"

#include "app/NoteTable.h"

namespace composer {

const std::array<QString, kOctaveNames> octaveCName = {
    QStringLiteral("triple pedal"), QStringLiteral("double pedal"), QStringLiteral("pedal"),
    QStringLiteral("bass"),         QStringLiteral("middle"),       QStringLiteral("treble"),
    QStringLiteral("top"),          QStringLiteral("double top"),   QStringLiteral("triple top"),
};

QString octaveName(int octave)
{
    if (octave < kLowestOctave || octave > kHighestOctave)
        return {};
    return octaveCName[static_cast<std::size_t>(octave)];
}

QString octaveCaption(int octave)
{
    return QString::number(octave) + u' ' + octaveName(octave);
}

OctaveRange octaveRange(bool fullScreen)
{
    if (fullScreen)
        return {kLowestFullScreenOctave, kHighestFullScreenOctave};
    return {kLowestOctave, kHighestOctave};
}

int stepOctave(int octave, int delta, OctaveRange range)
{
    if (delta > 0 && octave < range.hi)
        return octave + 1;
    if (delta < 0 && octave > range.lo)
        return octave - 1;
    return octave;
}

QString octaveStepCaption(int octave, int offset, int delta, OctaveRange range)
{
    if ((delta > 0 && octave >= range.hi) || (delta < 0 && octave <= range.lo))
        return {};
    return QString::number(static_cast<long long>(octave) + offset);
}

std::optional<int> keyRow(int octave, int key)
{
    // Wide arithmetic: a hand-edited octave may be any whole number.
    const long long row = (static_cast<long long>(octave) - 1) * kPitchClasses + key;
    if (row < 0 || row >= tessiture)
        return std::nullopt;
    return static_cast<int>(row);
}

} // namespace composer
