/*
 * Holds the composer's rules as free functions that work only on their arguments and constants,
 * apart from the views and the sound driver. They cover octave names and steps, the row of a key
 * in the note table, frequency text in both directions, the volume slider, stored settings and
 * recording names. Input that cannot be used gives an empty string, nullopt, a default or the
 * unchanged value, so callers must expect these results.
 */
#include "composer/ComposerRules.h"

#include "app/NoteTable.h"

#include <QRegularExpression>

#include <cmath>

namespace composer {

// Indexed directly by octave number, so the order matters: octave 4 is "middle".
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

// Only the sign of delta counts: a delta of 3 still moves one octave. At the end of the range the
// octave is returned unchanged.
int stepOctave(int octave, int delta, OctaveRange range)
{
    if (delta > 0 && octave < range.hi)
        return octave + 1;
    if (delta < 0 && octave > range.lo)
        return octave - 1;
    return octave;
}

// Empty exactly where stepOctave would refuse the move. delta only picks which end to test; the
// number shown is octave plus offset, added in a wider type so it cannot overflow.
QString octaveStepCaption(int octave, int offset, int delta, OctaveRange range)
{
    if ((delta > 0 && octave >= range.hi) || (delta < 0 && octave <= range.lo))
        return {};
    return QString::number(static_cast<long long>(octave) + offset);
}

// Rows count from octave 1: octave 1 with key 0 is row 0, and octave 0 with key 0 falls below the
// table and gives nullopt.
std::optional<int> keyRow(int octave, int key)
{
    // Wide arithmetic: a hand-edited octave may be any whole number.
    const long long row = (static_cast<long long>(octave) - 1) * kPitchClasses + key;
    if (row < 0 || row >= tessiture)
        return std::nullopt;
    return static_cast<int>(row);
}

std::optional<double> parseFrequency(QStringView text)
{
    // Takes "440", "440.", ".5" and "+3" with spaces around them, but not "4,5", "1e3" or empty
    // text.
    static const QRegularExpression kNumber(QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+))\\s*$"));
    const QRegularExpressionMatch match = kNumber.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // QString::toDouble reads the C locale's form whatever the user's.
    const double value = match.captured(1).toDouble(&ok);
    // Without exponents, a long enough run of digits can still exceed what a double holds.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool playableFrequency(double hz)
{
    // NaN fails both comparisons and so counts as not playable.
    return hz >= kLowestToneHz && hz <= kHighestToneHz;
}

QString frequencyText(double hz)
{
    if (!std::isfinite(hz))
        return {};
    // Whole hundredths, so the digits written are exactly the rounded ones.
    // The table's frequencies come from powers of the semitone and may miss
    // an exact half (26.875 at 430 Hz) by the last bit, hence the nudge.
    constexpr double kNudge = 1e-9;
    // For 26.875 this gives floor(2688.000003) = 2688, written as "26.88".
    const double rounded = std::floor(hz * 100 * (1 + kNudge) + 0.5);
    // The sign is taken after rounding, so -0.001 becomes "0" and not "-0".
    const bool negative = rounded < 0;
    const auto hundredths = static_cast<long long>(std::fabs(rounded));
    QString text = QString::number(hundredths / 100);
    const long long fraction = hundredths % 100;
    if (fraction != 0) {
        // Padding keeps 5 hundredths as ".05"; the loop then trims 27.50 to "27.5".
        text += u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    return negative ? u'-' + text : text;
}

double sliderVolume(double x, double width)
{
    // Written as a negation so that a NaN width is refused too, before the division.
    if (!(width > 0))
        return 0;
    // x is measured from the slider's centre: at width 100, x = -50 gives 0 and x = 0 gives 0.5.
    // volumeBallX is the inverse.
    const double volume = (width / 2 + x) / width;
    return std::min(volume, kHighestVolume);
}

double volumeBallX(double volume, double width)
{
    return -width / 2 + volume * width;
}

double stepReference(double reference, int delta)
{
    if (delta < 0 && reference > kLowestReference)
        return reference - kReferenceStep;
    if (delta > 0 && reference < kHighestReference)
        return reference + kReferenceStep;
    return reference;
}

double enteredVolume(double stored)
{
    // A bad value is replaced, not clamped: both 1.5 and -0.2 give full volume.
    return std::isfinite(stored) && stored >= 0 && stored <= 1 ? stored : 1.0;
}

double enteredReference(double stored)
{
    return std::isfinite(stored) && stored >= kLowestReference && stored <= kHighestReference ? stored : La440;
}

namespace {

// Pads but never shortens, which is why getYYMMDD reduces the year modulo 100 first.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString getYYMMDD(const QDateTime& date)
{
    const QDate day = date.date();
    return twoDigits(day.year() % 100) + twoDigits(day.month()) + twoDigits(day.day());
}

QString getHHMMSS(const QDateTime& date)
{
    const QTime time = date.time();
    return twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
}

QString recordingFileName(const QDateTime& date)
{
    return getYYMMDD(date) + u'_' + getHHMMSS(date) + QStringLiteral("_partition.mid");
}

bool roomToRecord(qint64 freeBytes)
{
    // Strictly more is required: exactly kRecordingFreeSpace bytes is refused.
    return freeBytes > kRecordingFreeSpace;
}

qint64 pressGap(double now, double previous)
{
    const double gap = now - previous;
    // Equal times, a clock that went back and NaN all give 0, so a gap is never negative.
    if (!(gap > 0))
        return 0;
    // Far beyond what a file can hold; keeps the conversion defined.
    constexpr double kLongest = 1e15;
    return static_cast<qint64>(std::min(gap, kLongest));
}

} // namespace composer
