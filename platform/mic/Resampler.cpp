/*
 * Computes each output sample as a weighted sum of the input around its instant, with weights from
 * a table that the constructor fills once. push() appends to m_history, produces outputs while
 * their right-hand neighbours are present, then drops input that no later output needs. Positions
 * are absolute input indices, so the result does not depend on how the stream is cut into calls.
 */
#include "platform/mic/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform {
namespace {

constexpr int kPhases = 512;              // kernel steps per input sample
constexpr int kHalfWidthAtUnity = 32;     // taps each side when the rates are close
constexpr double kCutoff = 0.45;          // of the lower rate
constexpr double kKaiserBeta = 9.0;       // about 90 dB in the stop band

// Modified Bessel function of order zero, by its power series: each term is the last one times
// q/k², until a term is too small to change the sum.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    const double q = x * x / 4.0;
    for (int k = 1; k < 64 && term > sum * 1e-17; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

} // namespace

Resampler::Resampler(int inRate, int outRate)
{
    // Keeps the divisions below from meeting a zero rate.
    inRate = std::max(inRate, 1);
    outRate = std::max(outRate, 1);
    m_inRate = inRate;
    m_outRate = outRate;
    const int common = std::gcd(inRate, outRate);
    // For 48,000 to 44,100 the common divisor is 300, so the step is 160/147 of an input sample.
    m_step = inRate / common;
    m_denominator = outRate / common;

    // When the rate goes down the kernel widens in proportion: 48,000 to 44,100 gives 0.91875 and
    // ceil(32 / 0.91875) = 35 taps each side.
    const double lower = static_cast<double>(std::min(inRate, outRate)) / inRate;
    const double cutoff = kCutoff * lower;  // cycles per input sample
    m_halfWidth = static_cast<int>(std::ceil(kHalfWidthAtUnity / lower));
    // The two extra entries stay 0, so interpolation at the outer edge has a right-hand neighbour
    // and fades to nothing.
    m_kernel.resize(static_cast<std::size_t>(m_halfWidth) * kPhases + 2, 0.0f);
    const double beta0 = besselI0(kKaiserBeta);
    for (int j = 0; j < m_halfWidth * kPhases; ++j) {
        const double x = static_cast<double>(j) / kPhases;
        const double arg = 2.0 * cutoff * x;
        const double sinc = j == 0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
        const double r = x / m_halfWidth;
        const double window = besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / beta0;
        // The factor 2·cutoff brings the sum of the taps to about 1, so a steady level passes
        // unchanged.
        m_kernel[static_cast<std::size_t>(j)] = static_cast<float>(2.0 * cutoff * sinc * window);
    }
    reset();
}

void Resampler::reset()
{
    // The stream starts in silence, so the first outputs have their left
    // half of taps.
    m_history.assign(static_cast<std::size_t>(m_halfWidth), 0.0f);
    // The zeros take the indices below 0, which makes the first real sample index 0.
    m_first = -m_halfWidth;
    m_whole = 0;
    m_frac = 0;
}

double Resampler::kernelAt(double distance) const
{
    const double pos = std::fabs(distance) * kPhases;
    const auto j = static_cast<std::size_t>(pos);
    if (j + 1 >= m_kernel.size())
        return 0.0;
    const double t = pos - static_cast<double>(j);
    return m_kernel[j] + t * (m_kernel[j + 1] - m_kernel[j]);
}

void Resampler::push(std::span<const float> in, std::vector<float>& out)
{
    m_history.insert(m_history.end(), in.begin(), in.end());
    const std::int64_t end = m_first + static_cast<std::int64_t>(m_history.size());
    const double fracScale = 1.0 / static_cast<double>(m_denominator);
    // An output instant p needs the inputs up to ⌊p⌋ + halfWidth.
    while (m_whole + m_halfWidth < end) {
        const double frac = static_cast<double>(m_frac) * fracScale;
        double acc = 0.0;
        const std::int64_t lo = m_whole - m_halfWidth + 1;
        const std::int64_t hi = m_whole + m_halfWidth;
        for (std::int64_t i = lo; i <= hi; ++i) {
            const double distance = static_cast<double>(m_whole - i) + frac;
            acc += static_cast<double>(m_history[static_cast<std::size_t>(i - m_first)]) * kernelAt(distance);
        }
        out.push_back(static_cast<float>(acc));
        // The remainder is carried as an integer: with 160/147, the first step from 0 gives whole
        // 1 and fraction 13/147.
        m_frac += m_step;
        m_whole += m_frac / m_denominator;
        m_frac %= m_denominator;
    }
    // Keep only what later instants still reach back to.
    const std::int64_t keepFrom = std::min(m_whole - m_halfWidth + 1, end);
    if (keepFrom > m_first) {
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(keepFrom - m_first));
        m_first = keepFrom;
    }
}

} // namespace platform
