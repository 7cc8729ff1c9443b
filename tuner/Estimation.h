#pragma once

#include "app/NoteTable.h"
#include "platform/runtime/SampleRate.h"
#include "utils/FFT_Ketra.h"

#include <cstddef>
#include <span>
#include <vector>

// The tuner's frequency estimation and note recognition, as pure rules: no
// timers, no devices, no drawing. The controller feeds one analysis tick's
// samples and reads the estimate, the row and the intensities it shows.
//
// There is no window, no interpolation between bins and no measure in cents:
// the resolution is the analysis block's alone, one intensity index being
// 44,100 / N Hz wide.

inline constexpr int kMinAnalysisBits = 12;      // N = 4096
inline constexpr int kMaxAnalysisBits = 16;      // N = 65536
inline constexpr int kDefaultAnalysisBits = 16;  // at start-up, and for an unreadable setting
inline constexpr std::size_t kMaxPeaks = 50;

// The stored analysis size `accuracyFFT` as the exponent of N: a value that is
// not finite gives 16, any other is rounded and held to 12 … 16, so that a
// hand-edited setting can neither overflow N nor make the block too short.
int analysisBits(double accuracyFFT);

// The estimate's rounding to 0.1 Hz, halves upwards: ⌊10·f + 0.5⌋ / 10.
double roundToTenth(double hz);

// The estimate from a peak list (Hz, the strongest intensity first): the mean
// of the peaks, or, when they spread by more than 2 Hz (sample standard
// deviation), the mean of one cluster of them. Clusters are runs of sorted
// peaks whose neighbours differ by less than 5 %; the lowest run holding at
// least max(2, ⌈P/5⌉) peaks wins, since a fundamental with a few harmonics
// above it is more likely than a lone low partial; with none, the highest run.
// Rounded to 0.1 Hz; NaN for an empty list.
double frequencyFromPeaks(std::span<const double> peaks);

// The row of `notes` (ascending by frequency) nearest to f in hertz, a tie
// going to the lower row; −1 for f at or below row 0, above the last row, or
// NaN.
int recognizeNote(const NoteTable& notes, double f);

// Picks the estimate's peaks from one intensity vector u: the values strictly
// above half the largest, at most kMaxPeaks of them, the largest first. A
// peak stands at i·facteur Hz, i the lowest index holding its value, so equal
// values share one frequency. Selecting the few candidates gives what sorting
// all of u would, at a fraction of the cost.
class PeakPicker
{
public:
    // Returns the peak frequencies; they stay valid until the next pick.
    std::span<const double> pick(std::span<const double> u, double facteur);
    // No peaks, as after an all-zero vector.
    void clear();

    std::span<const double> frequencies() const { return m_frequencies; }
    // The largest intensity of the last pick (0 for none or all zeros).
    double largest() const { return m_largest; }

private:
    struct Candidate
    {
        double value;
        std::size_t index;
    };
    std::vector<Candidate> m_candidates;
    std::vector<double> m_frequencies;
    double m_largest = 0.0;
};

// What one analysis tick found.
struct TickResult
{
    bool analysed = false;  // false: no samples, and nothing was changed
    double maFreq = 0.0;    // the estimate in Hz, NaN for none
    int row = -1;           // the recognised row of the note table, −1 for none
};

// The analysis state of the tuner for one block length N: the block
// `source`, the transform, the intensities `u` and the estimate `maFreq`.
// The block holds the newest N samples captured, in the order they came: a
// tick with fewer than N samples shifts the older ones towards its start.
class FrequencyEstimator
{
public:
    explicit FrequencyEstimator(int resolution = 1 << kDefaultAnalysisBits);

    // Sets N, a power of two held to 2^12 … 2^16: a new transform, and the
    // block and the intensities all zeros. The estimate is kept.
    void setResolution(int resolution);
    // The block and the intensities back to zeros, the estimate to 0.
    void reset();

    // The pure part of one analysis tick: the newest min(N, size) samples
    // into the end of the block, the older ones moved towards its start (a
    // sample that is not finite as 0), then the estimate and the row. With no
    // samples nothing changes.
    TickResult analyse(std::span<const float> captured, const NoteTable& notes);

    // Transforms the block and estimates from its intensities; returns
    // `maFreq`, NaN when the block has no peak (all zeros).
    double detection_FFT();

    int resolution() const { return m_resolution; }
    // Width of one intensity index in Hz: 44,100 / N.
    double facteur() const { return m_facteur; }
    double maFreq() const { return m_maFreq; }
    std::span<const double> source() const { return m_source; }
    // The N/2 intensities of the last analysed block, index i at i·facteur Hz.
    std::span<const double> u() const { return m_u; }
    // The largest of them (the head of their descending order).
    double largestIntensity() const { return m_picker.largest(); }
    // The peak frequencies of the last estimate, the strongest first.
    std::span<const double> peaks() const { return m_picker.frequencies(); }

private:
    int m_resolution;
    double m_facteur;
    FFT_Ketra m_fft;
    std::vector<double> m_source;
    std::vector<double> m_u;
    PeakPicker m_picker;
    double m_maFreq = 0.0;
};
