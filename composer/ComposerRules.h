#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The composer's rules on plain values: octaves and their names, which
// note-table row a key strikes, the frequency field, volume and reference
// pitch, and the names of recordings. No screens, no sound.
namespace composer {

inline constexpr int kLowestOctave = 0;
inline constexpr int kHighestOctave = 8;
// Full screen shows two octaves and the C above them, so it stops earlier.
inline constexpr int kLowestFullScreenOctave = 1;
inline constexpr int kHighestFullScreenOctave = 6;

inline constexpr int kOctaveNames = 9;
// The names of octaves 0 to 8, the same in every UI language.
extern const std::array<QString, kOctaveNames> octaveCName;

// The name of an octave; empty outside 0 to 8, which only a hand-edited
// preferences file can hold.
QString octaveName(int octave);
// The octave caption: the number, a blank and its name ("4 middle").
QString octaveCaption(int octave);

struct OctaveRange
{
    int lo;
    int hi;
};

OctaveRange octaveRange(bool fullScreen);

// One press of an octave button: delta +1 (up) or -1 (down). The octave
// moves only while it lies short of that end of the range, so a value
// outside the range steps towards it.
int stepOctave(int octave, int delta, OctaveRange range);

// The caption of the octave an up (delta > 0) or down button leads to,
// `offset` octaves away; blank at that end of the range.
QString octaveStepCaption(int octave, int offset, int delta, OctaveRange range);

// Keys are numbered 3 (the C) upwards; key m at octave o strikes row
// (o - 1) * 12 + m of the 88-row note table, or nothing outside it.
std::optional<int> keyRow(int octave, int key);

// The frequency field read without the locale: an optional sign, digits
// with an optional decimal point, blanks around it; nothing else.
std::optional<double> parseFrequency(QStringView text);

// What Play accepts, in Hz.
inline constexpr double kLowestToneHz = 5;
inline constexpr double kHighestToneHz = 25000;
bool playableFrequency(double hz);

// A frequency rounded to hundredths, halves up, in the shortest decimal
// form: 440, 261.63, 27.5.
QString frequencyText(double hz);

// The volume slider: the ball at x (from the line's centre, -w/2 to +w/2)
// gives (w/2 + x) / w, capped at kHighestVolume; and where a volume puts
// the ball.
inline constexpr double kHighestVolume = 0.99;
double sliderVolume(double x, double width);
double volumeBallX(double volume, double width);

// The reference pitch: 430 to 445 Hz in steps of 0.5.
inline constexpr double kLowestReference = 430;
inline constexpr double kHighestReference = 445;
inline constexpr double kReferenceStep = 0.5;
double stepReference(double reference, int delta);

// Stored values as the composer takes them at entry: one that is not finite
// or out of its range is the default (volume 1, reference 440).
double enteredVolume(double stored);
double enteredReference(double stored);

// The six-digit date (year's last two digits, month, day) and time (hour,
// minutes, seconds) of a local date and time, and the recording's file
// name: 260307_090503_partition.mid.
QString getYYMMDD(const QDateTime& date);
QString getHHMMSS(const QDateTime& date);
QString recordingFileName(const QDateTime& date);

// More than this many bytes free lets a recording start or go on.
inline constexpr qint64 kRecordingFreeSpace = 1000;
bool roomToRecord(qint64 freeBytes);

// The time between two presses in whole milliseconds: never below 0.
qint64 pressGap(double now, double previous);

} // namespace composer
