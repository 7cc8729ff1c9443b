#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Streaming sample-rate conversion by a Kaiser-windowed sinc, for a
// microphone that offers only another rate: a tuner fed 48,000 samples per
// second as if they were 44,100 reads every note 8.8 % flat.
//
// The output instants are exact fractions of the input's (kept as an
// integer numerator), so the pitch does not drift. The low-pass sits at
// 0.45 of the lower rate (pass band to 0.4, stop band from 0.5 of it, about
// 90 dB down), so nothing above the new Nyquist folds back; linear
// interpolation from 48,000 would fold a 23 kHz tone back only about 7 dB
// down and take 3 dB off 15 kHz.
class Resampler
{
public:
    Resampler(int inRate, int outRate);

    // Appends to `out` every output sample that `in` (and what came before)
    // now determines; the rest follow with the next call. The delay is about
    // 32 samples of the lower rate.
    void push(std::span<const float> in, std::vector<float>& out);
    void reset();

    int inRate() const { return m_inRate; }
    int outRate() const { return m_outRate; }

private:
    double kernelAt(double distance) const;

    int m_inRate;
    int m_outRate;
    std::int64_t m_step;         // input advance per output sample, in 1/m_denominator
    std::int64_t m_denominator;  // the rates' ratio is m_step / m_denominator
    int m_halfWidth;            // input samples on each side of an output instant
    std::vector<float> m_kernel;   // the kernel at distances 0, 1/kPhases, 2/kPhases, …

    std::vector<float> m_history;  // input samples from absolute index m_first
    std::int64_t m_first = 0;
    std::int64_t m_whole = 0;      // the next output instant: m_whole + m_frac / m_denominator
    std::int64_t m_frac = 0;
};

} // namespace platform
