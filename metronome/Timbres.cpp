/*
 * Looks up a timbre's voice and notes by name and writes its bar as sequence text, timed in
 * sixtieths of a second.
 */
#include "metronome/Timbres.h"

#include "metronome/Pendulum.h"

#include <array>
#include <cmath>

namespace metronome {

namespace {

constexpr double kFramesPerMinute = 3600;

struct TimbreEntry
{
    const char* name;
    const char* category;
    int voice;
    const char* accented;
    const char* plain;
};

// Both note texts end in the same octave, so the c's appended after either sound alike.
constexpr std::array<TimbreEntry, 4> kTimbres = {{
    {"wood", "midi.drum", 52, "o4go5", "o5c"},
    {"glock", "midi", 9, "o5go6", "o6c"},
    {"agogo", "midi", 113, "o5go6", "o6c"},
    {"classic", "percussion", 27, "o5go6", "o6c"},
}};

} // namespace

std::optional<SynthTimbre> synthTimbre(QStringView timbre)
{
    for (const TimbreEntry& entry : kTimbres)
        if (timbre == QLatin1String(entry.name))
            return SynthTimbre{QString::fromLatin1(entry.category), entry.voice, QString::fromLatin1(entry.accented),
                               QString::fromLatin1(entry.plain)};
    return std::nullopt;
}

// The tempo must be positive. Whole frames make it approximate: 208 gives 17.3, hence 17.
int framesPerBeat(double beatsPerMinute)
{
    return static_cast<int>(roundHalfUp(kFramesPerMinute / beatsPerMinute));
}

QString sequenceText(const SynthTimbre& timbre, int beatAccent, double beatsPerMinute, double beatsPerBar)
{
    QString bar = beatAccent == 1 ? timbre.accented : timbre.plain;
    const int others = static_cast<int>(std::ceil(beatsPerBar)) - 1;
    if (others > 0)
        bar += QString(others, QLatin1Char('c'));
    // Joined with + because QString::arg would take %6 for a placeholder. Accented wood at 60 with
    // four beats ends in t60$o4go5ccc.
    return QStringLiteral("#TMODE{fps=60}; %t v128 %6@0 t") + QString::number(framesPerBeat(beatsPerMinute)) +
           QLatin1Char('$') + bar;
}

} // namespace metronome
