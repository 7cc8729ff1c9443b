/*
 * Decodes device bytes into mono floats and sends them through the resampler when the rate
 * differs. The constructor works out the frame size, and a size left at 0 marks the format as
 * unreadable. convert() puts the bytes left from the last call in front of the new ones, averages
 * each whole frame and keeps the tail, so reads must arrive in stream order.
 */
#include "platform/mic/SampleConverter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Unsigned bytes are centred on 128: 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
constexpr double kUInt8Offset = 128.0;
constexpr double kUInt8Scale = 1.0 / 128.0;
constexpr double kInt16Scale = 1.0 / 32768.0;
constexpr double kInt32Scale = 1.0 / 2147483648.0;

} // namespace

SampleConverter::SampleConverter(const QAudioFormat& format)
    : m_sampleFormat(format.sampleFormat()), m_channels(format.channelCount())
{
    switch (m_sampleFormat) {
    case QAudioFormat::UInt8: m_bytesPerSample = 1; break;
    case QAudioFormat::Int16: m_bytesPerSample = 2; break;
    case QAudioFormat::Int32:
    case QAudioFormat::Float: m_bytesPerSample = 4; break;
    default: m_bytesPerSample = 0; break;
    }
    if (m_channels > 0 && format.sampleRate() > 0 && m_bytesPerSample > 0) {
        m_bytesPerFrame = m_bytesPerSample * m_channels;
        if (format.sampleRate() != kSampleRate)
            m_resampler.emplace(format.sampleRate(), kSampleRate);
    }
}

void SampleConverter::reset()
{
    // Both carry state from earlier input; half a frame left here would shift the channels of the
    // next stream.
    m_partial.clear();
    if (m_resampler)
        m_resampler->reset();
}

float SampleConverter::sampleAt(const char* p) const
{
    switch (m_sampleFormat) {
    case QAudioFormat::UInt8: {
        std::uint8_t v = 0;
        // Copied rather than cast, since p may not be aligned for the sample type.
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>((v - kUInt8Offset) * kUInt8Scale);
    }
    case QAudioFormat::Int16: {
        std::int16_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v * kInt16Scale);
    }
    case QAudioFormat::Int32: {
        std::int32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v * kInt32Scale);
    }
    case QAudioFormat::Float: {
        float v = 0.0f;
        std::memcpy(&v, p, sizeof v);
        return std::isfinite(v) ? v : 0.0f;
    }
    default:
        return 0.0f;
    }
}

void SampleConverter::convert(QByteArrayView bytes, std::vector<float>& out)
{
    if (!valid() || bytes.isEmpty())
        return;
    QByteArrayView data = bytes;
    // Without a leftover the caller's bytes are read in place, with no copy.
    if (!m_partial.isEmpty()) {
        m_partial.append(bytes.data(), bytes.size());
        data = m_partial;
    }
    // With 16-bit stereo a frame is 4 bytes, so 10 bytes give 2 frames and leave 2 bytes for the
    // next call.
    const qsizetype frames = data.size() / m_bytesPerFrame;
    m_mono.clear();
    m_mono.reserve(static_cast<std::size_t>(frames));
    const char* p = data.data();
    for (qsizetype f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < m_channels; ++c, p += m_bytesPerSample)
            sum += sampleAt(p);
        m_mono.push_back(static_cast<float>(sum / m_channels));
    }
    const qsizetype used = frames * m_bytesPerFrame;
    // A deep copy made before the assignment, because data may be a view into m_partial itself.
    QByteArray rest(data.data() + used, data.size() - used);
    m_partial = rest;

    if (m_resampler)
        m_resampler->push(m_mono, out);
    else
        out.insert(out.end(), m_mono.begin(), m_mono.end());
}

} // namespace platform
