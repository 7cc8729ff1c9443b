/*
 * Converts between weight height, swing and tempo, and checks tempo and bar values. swingOfHeight
 * and weightPosition are inverses built on the same pendulum equation, so a change to one must be
 * made in the other. The functions share only constants and keep no state between calls that
 * affects a result.
 */
#include "metronome/Pendulum.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace metronome {

namespace {

// Moment of inertia of the disc about the pivot, less the weight's part.
constexpr double kBobInertia = kBobMass * (kBobRadius * kBobRadius / 2 + kBobDepth * kBobDepth);
constexpr double kBeatsPerPeriod = 2;
constexpr double kSecondsPerMinute = 60;

struct TempoName
{
    double from;
    const char* name;
};

// Each name holds from its lower bound up to the next one.
constexpr std::array<TempoName, 8> kTempoNames = {{
    {-std::numeric_limits<double>::infinity(), "Largo"},
    {60, "Larghetto"},
    {66, "Adagio"},
    {76, "Andante"},
    {108, "Moderato"},
    {120, "Allegro"},
    {168, "Presto"},
    {200, "Prestissimo"},
}};

} // namespace

// Unlike std::round, which takes -0.5 to -1, this sends negative halves up as well.
double roundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

Swing swingOfHeight(double heightPx)
{
    const double y = heightPx / kEchelle;
    // Turns negative above about 396.56 px, where the weight outbalances the bob, and omega is
    // then NaN. At 250 px, y is 0.1 m and the period about 1.218 s, shown as 98.
    const double restoring = kGravity * (kBobMass * kBobDepth - kWeightMass * y);
    const double inertia = kBobInertia + kWeightMass * y * y;
    const double omega = std::sqrt(restoring / inertia);
    return {omega, 2 * std::numbers::pi / omega};
}

Swing swingOfTempo(double beatsPerMinute)
{
    return {std::numbers::pi * beatsPerMinute / kSecondsPerMinute,
            kBeatsPerPeriod * kSecondsPerMinute / beatsPerMinute};
}

double shownTempo(const Swing& swing)
{
    return roundHalfUp(kBeatsPerPeriod * kSecondsPerMinute / swing.periode);
}

// Solves swingOfHeight's equation for y, a quadratic, and takes its larger root; the minus sign
// turns height into an upward screen position. For 60 beats per minute, ω = π gives about -324.9.
double weightPosition(double pulsation)
{
    const double w2 = pulsation * pulsation;
    const double a = kWeightMass * w2;
    const double b = kWeightMass * kGravity;
    const double c = w2 * kBobInertia - kBobMass * kBobDepth * kGravity;
    const double discriminant = b * b - 4 * a * c;
    // Written as a negation so that NaN is caught along with zero.
    if (!(a > 0) || discriminant < 0)
        return std::numeric_limits<double>::quiet_NaN();
    return -kEchelle * (-b + std::sqrt(discriminant)) / (2 * a);
}

QString tempoName(double beatsPerMinute)
{
    if (std::isnan(beatsPerMinute))
        return {};
    const char* name = kTempoNames.front().name;
    // The last bound reached wins, so the table must stay in ascending order: 65.9 is Larghetto,
    // 66 Adagio.
    for (const TempoName& entry : kTempoNames)
        if (beatsPerMinute >= entry.from)
            name = entry.name;
    return QString::fromLatin1(name);
}

std::optional<double> readTempoText(QStringView text)
{
    // No hexadecimal, no "inf" or "nan": only plain decimal numbers.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    if (!number.match(trimmed.toString()).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // An exponent too large overflows to infinity, which clamps like any
    // tempo above the range.
    if (!ok && !std::isinf(value))
        return std::nullopt;
    return value;
}

// NaN fails both comparisons and comes back unchanged; infinities are clamped.
double clampTempo(double beatsPerMinute)
{
    if (beatsPerMinute > kMaxTempo)
        return kMaxTempo;
    if (beatsPerMinute < kMinTempo)
        return kMinTempo;
    return beatsPerMinute;
}

double storedTempo(double beatsPerMinute)
{
    // Infinity becomes 60 here, not 208 as in clampTempo.
    if (!std::isfinite(beatsPerMinute))
        return kDefaultTempo;
    return clampTempo(beatsPerMinute);
}

double storedBar(double beatsPerBar)
{
    if (std::isfinite(beatsPerBar) && beatsPerBar >= 1 && beatsPerBar <= kMaxBar &&
        std::floor(beatsPerBar) == beatsPerBar)
        return beatsPerBar;
    return kDefaultBar;
}

} // namespace metronome
