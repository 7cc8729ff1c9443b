#include "tuner/Estimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPeakThreshold = 0.5;    // a peak is strictly above half the largest intensity
constexpr double kMaxDeviationHz = 2.0;   // peaks spread wider than this are clustered
constexpr double kNeighbourRatio = 1.05;  // neighbours closer than 5 % share a cluster
constexpr double kClusterShare = 0.2;     // a cluster needs a fifth of the peaks …
constexpr std::size_t kClusterMin = 2;    // … and at least two of them
constexpr double kTenths = 10.0;

const double kNoFrequency = std::numeric_limits<double>::quiet_NaN();

} // namespace

int analysisBits(double accuracyFFT)
{
    if (!std::isfinite(accuracyFFT))
        return kDefaultAnalysisBits;
    const double held = std::clamp(std::round(accuracyFFT), static_cast<double>(kMinAnalysisBits),
                                   static_cast<double>(kMaxAnalysisBits));
    return static_cast<int>(held);
}

double roundToTenth(double hz) { return std::floor(kTenths * hz + 0.5) / kTenths; }

double frequencyFromPeaks(std::span<const double> peaks)
{
    const std::size_t count = peaks.size();
    if (count == 0)
        return kNoFrequency;
    double sum = 0.0;
    for (double f : peaks)
        sum += f;
    const double mean = sum / static_cast<double>(count);
    double deviation = 0.0;
    if (count > 1) {
        double squares = 0.0;
        for (double f : peaks)
            squares += (f - mean) * (f - mean);
        deviation = std::sqrt(squares / static_cast<double>(count - 1));
    }
    if (!(deviation > kMaxDeviationHz))
        return roundToTenth(mean);

    std::vector<double> sorted(peaks.begin(), peaks.end());
    std::sort(sorted.begin(), sorted.end());
    // The ratio is taken to the neighbour, so a cluster may stretch beyond
    // 5 % in all; a 0 Hz neighbour gives 0/0 or x/0, never below the ratio,
    // so every 0 Hz peak stands alone.
    const auto needed = std::max(kClusterMin, static_cast<std::size_t>(std::ceil(kClusterShare * count)));
    double clusterSum = sorted[0];
    std::size_t clusterSize = 1;
    for (std::size_t c = 1; c < count; ++c) {
        if (sorted[c] / sorted[c - 1] < kNeighbourRatio) {
            clusterSum += sorted[c];
            ++clusterSize;
            continue;
        }
        if (clusterSize >= needed)
            return roundToTenth(clusterSum / static_cast<double>(clusterSize));
        clusterSum = sorted[c];
        clusterSize = 1;
    }
    // The last cluster is taken whether or not it qualifies.
    return roundToTenth(clusterSum / static_cast<double>(clusterSize));
}

int recognizeNote(const NoteTable& notes, double f)
{
    if (std::isnan(f))
        return -1;
    const auto above = std::lower_bound(notes.begin(), notes.end(), f,
                                        [](const NoteEntry& note, double x) { return note.frequency < x; });
    const auto r = above - notes.begin();
    if (r <= 0 || above == notes.end())
        return -1;
    const double upper = notes[static_cast<std::size_t>(r)].frequency;
    const double lower = notes[static_cast<std::size_t>(r - 1)].frequency;
    return static_cast<int>(upper - f < f - lower ? r : r - 1);
}

void PeakPicker::clear()
{
    m_frequencies.clear();
    m_candidates.clear();
    m_largest = 0.0;
}

std::span<const double> PeakPicker::pick(std::span<const double> u, double facteur)
{
    clear();
    // One pass: keep whatever beats half the largest value so far, a
    // superset of the peaks, then drop what the final half excludes.
    double threshold = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] > threshold) {
            m_candidates.push_back({u[i], i});
            if (u[i] > m_largest) {
                m_largest = u[i];
                threshold = kPeakThreshold * m_largest;
            }
        }
    }
    std::erase_if(m_candidates, [threshold](const Candidate& c) { return !(c.value > threshold); });
    // Strongest first; equal values by index, so the first of each run of
    // equal values holds the lowest index with that value.
    const auto stronger = [](const Candidate& a, const Candidate& b) {
        return a.value > b.value || (a.value == b.value && a.index < b.index);
    };
    const std::size_t taken = std::min(kMaxPeaks, m_candidates.size());
    std::partial_sort(m_candidates.begin(), m_candidates.begin() + static_cast<std::ptrdiff_t>(taken),
                      m_candidates.end(), stronger);
    std::size_t firstOfRun = 0;
    for (std::size_t c = 0; c < taken; ++c) {
        if (m_candidates[c].value != m_candidates[firstOfRun].value)
            firstOfRun = c;
        m_frequencies.push_back(static_cast<double>(m_candidates[firstOfRun].index) * facteur);
    }
    return m_frequencies;
}

FrequencyEstimator::FrequencyEstimator(int resolution)
    : m_resolution(0), m_facteur(0.0), m_fft(0)
{
    setResolution(resolution);
}

void FrequencyEstimator::setResolution(int resolution)
{
    m_resolution = std::clamp(resolution, 1 << kMinAnalysisBits, 1 << kMaxAnalysisBits);
    m_facteur = static_cast<double>(platform::kSampleRate) / m_resolution;
    m_fft = FFT_Ketra(m_resolution);
    m_source.assign(static_cast<std::size_t>(m_resolution), 0.0);
    m_u.assign(static_cast<std::size_t>(m_fft.length()), 0.0);
    m_picker.clear();
}

void FrequencyEstimator::reset()
{
    std::fill(m_source.begin(), m_source.end(), 0.0);
    std::fill(m_u.begin(), m_u.end(), 0.0);
    m_picker.clear();
    m_maFreq = 0.0;
}

TickResult FrequencyEstimator::analyse(std::span<const float> captured, const NoteTable& notes)
{
    const std::size_t n = m_source.size();
    const std::size_t copied = std::min(n, captured.size());
    if (copied == 0)
        return {false, m_maFreq, -1};
    // The block is a sliding window over the capture: the samples kept move
    // towards its start and the newest fill its end, so sound that stopped
    // leaves the block within N samples rather than lingering in its tail.
    std::copy(m_source.begin() + static_cast<std::ptrdiff_t>(copied), m_source.end(), m_source.begin());
    // A faulty driver's NaN or infinity would poison every intensity; x − x
    // is 0 exactly for the finite samples, and the test needs no branch.
    const float* __restrict from = captured.data() + (captured.size() - copied);
    double* __restrict to = m_source.data() + (n - copied);
    for (std::size_t i = 0; i < copied; ++i) {
        const double x = from[i];
        to[i] = x - x == 0.0 ? x : 0.0;
    }
    detection_FFT();
    return {true, m_maFreq, recognizeNote(notes, m_maFreq)};
}

double FrequencyEstimator::detection_FFT()
{
    m_fft.setData(m_source).calcDCT().getIntensityO(m_u);
    m_maFreq = frequencyFromPeaks(m_picker.pick(m_u, m_facteur));
    return m_maFreq;
}
