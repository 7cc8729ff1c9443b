#pragma once

#include "platform/mic/Resampler.h"
#include "platform/runtime/SampleRate.h"

#include <QAudioFormat>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace platform {

// Turns the bytes of whatever format the device captures in (8-bit
// unsigned, 16- or 32-bit signed or float; any channel count; any rate)
// into mono float samples at 44,100 per second: channels averaged, integers
// scaled to -1..1, values that are not finite taken as 0, other rates
// resampled. A frame split between two reads is kept for the next.
class SampleConverter
{
public:
    explicit SampleConverter(const QAudioFormat& format);

    // False for a format it cannot read (no rate, no channels, unknown
    // sample format); convert() then gives nothing.
    bool valid() const { return m_bytesPerFrame > 0; }

    // Appends the converted samples to `out`.
    void convert(QByteArrayView bytes, std::vector<float>& out);
    void reset();

private:
    float sampleAt(const char* p) const;

    QAudioFormat::SampleFormat m_sampleFormat;
    int m_channels = 0;
    int m_bytesPerSample = 0;
    int m_bytesPerFrame = 0;
    QByteArray m_partial;
    std::vector<float> m_mono;
    std::optional<Resampler> m_resampler;
};

} // namespace platform
