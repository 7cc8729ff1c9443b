#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The metronome's tempo model: a compound pendulum whose sliding weight
// sets the tempo, the Italian tempo names, and the rules for tempo texts.
// Pure functions, no widgets.
namespace metronome {

// Swing amplitude of the arm on screen, degrees.
inline constexpr double kAmpli = 25;
// The fixed bob, a disc: mass (kg), centre below the pivot (m), radius (m).
inline constexpr double kBobMass = 0.0235;
inline constexpr double kBobDepth = 0.027;
inline constexpr double kBobRadius = 0.05;
// The sliding weight's mass, kg.
inline constexpr double kWeightMass = 0.004;
// Screen pixels per metre of weight height.
inline constexpr double kEchelle = 2500;
inline constexpr double kGravity = 9.81;

inline constexpr double kMinTempo = 40;
inline constexpr double kMaxTempo = 208;
inline constexpr double kDefaultTempo = 60;
inline constexpr double kDefaultBar = 4;
inline constexpr double kMaxBar = 12;

// Halves go up: 208.5 gives 209, -0.5 gives 0.
double roundHalfUp(double value);

// One period of the pendulum holds two beats.
struct Swing
{
    double pulsation = 0;  // ω, rad/s
    double periode = 0;    // T = 2π/ω, s
};

// The pendulum with its weight `heightPx` screen pixels above the pivot.
Swing swingOfHeight(double heightPx);

// The swing of a tempo in beats per minute: ω = πb/60, T = 120/b. The
// period is taken as 120/b, so whole tempos give whole beat lengths.
Swing swingOfTempo(double beatsPerMinute);

// The shown tempo of a swing: 120/T rounded, halves up.
double shownTempo(const Swing& swing);

// Where the weight sits for the pulsation ω, as the vertical position in
// the arm's frame (negative: above the pivot). NaN when no weight height
// gives that pulsation.
double weightPosition(double pulsation);

// The Italian name of b beats per minute; empty for NaN.
QString tempoName(double beatsPerMinute);

// A typed tempo: a decimal number with blanks around it, a fraction and
// an exponent allowed; empty or blank reads 0. None when it is no number.
std::optional<double> readTempoText(QStringView text);

// Into 40…208.
double clampTempo(double beatsPerMinute);

// A stored tempo as the screen uses it: clamped into 40…208, and 60 when
// it is not finite.
double storedTempo(double beatsPerMinute);

// A stored number of beats per bar: a whole number from 1 to 12, else 4.
double storedBar(double beatsPerBar);

} // namespace metronome
