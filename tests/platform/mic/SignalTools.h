/*
 * Builds test tones, encodes them as raw device samples and measures what comes back. A test makes
 * a sine, either feeds it to the code under test or plays it after encoding, then checks the
 * captured floats for pitch, peak, power or the strength of one frequency. The functions are
 * stateless and inline, so test files can include them freely and call them in any order.
 */
#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

// Signals for the microphone tests, and an oracle for their pitch that
// shares nothing with the code under test.
namespace mictest {

inline std::vector<double> sine(double hz, double amplitude, int rate, int frames)
{
    std::vector<double> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    return s;
}

// Interleaves a mono signal into `channels` equal channels of `format`.
inline QByteArray encode(const std::vector<double>& mono, QAudioFormat::SampleFormat format, int channels)
{
    QByteArray bytes;
    for (const double x : mono) {
        // The same value is written once per channel before the next frame begins, which gives
        // interleaved frames. Nothing is clamped, so the input must stay within -1 to 1 to fit the
        // integer formats.
        for (int c = 0; c < channels; ++c) {
            switch (format) {
            case QAudioFormat::UInt8: {
                // Unsigned 8-bit audio is centred on 128: -1 becomes 1, 0 becomes 128 and 1
                // becomes 255.
                const auto v = static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * x));
                bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case QAudioFormat::Int16: {
                const auto v = static_cast<std::int16_t>(std::lround(32767.0 * x));
                bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case QAudioFormat::Int32: {
                const auto v = static_cast<std::int32_t>(std::llround(2147483647.0 * x));
                bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            default: {
                const auto v = static_cast<float>(x);
                bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            }
        }
    }
    return bytes;
}

// Frequency from the rising zero crossings, each placed by linear
// interpolation; 0 when fewer than two are found.
inline double zeroCrossingHz(std::span<const float> s, int rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // The crossing lies where the line between the two samples meets zero. With -0.1
            // followed by 0.3 the fraction is -0.1 / -0.4 = 0.25, a quarter of a sample after the
            // earlier one.
            const double t = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // n crossings enclose n - 1 whole periods. Crossings at 10, 110 and 210 with a rate of 44100
    // give 2 * 44100 / 200 = 441 Hz.
    return (crossings - 1) * rate / (last - first);
}

inline double peak(std::span<const float> s)
{
    double p = 0.0;
    for (const float x : s)
        p = std::max(p, std::fabs(static_cast<double>(x)));
    return p;
}

inline double rms(std::span<const float> s)
{
    double sum = 0.0;
    for (const float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

} // namespace mictest

namespace mictest {

// Amplitude of the component at `hz` (Goertzel over the whole span).
inline double amplitudeAt(std::span<const float> s, double hz, int rate)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (const float x : s) {
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can push this slightly below zero when the component is absent, hence the clamp
    // before the root. A sine of amplitude A over whole cycles sums to a magnitude of A * N / 2,
    // which the factor 2 / N undoes.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(s.size());
}

} // namespace mictest
