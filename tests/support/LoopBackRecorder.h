#pragma once

#include "platform/sound/SampleOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QByteArray>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>

#include <memory>
#include <span>

// Records the default input, the private server's loop-back source that
// hears everything played into its sink, in stereo float frames at the
// system's rate. What it records goes to received() in the order it came.
//
// Threading: event thread; received() runs there as the source delivers.
class LoopBackRecorder
{
public:
    virtual ~LoopBackRecorder() = default;

    // False when there is no such input or it does not record.
    bool start()
    {
        QAudioFormat format;
        format.setSampleRate(platform::kSampleRate);
        format.setChannelCount(platform::kStereoChannels);
        format.setSampleFormat(QAudioFormat::Float);
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull() || !device.isFormatSupported(format))
            return false;
        m_source = std::make_unique<QAudioSource>(device, format);
        m_device = m_source->start();
        if (m_device == nullptr)
            return false;
        QObject::connect(m_device, &QIODevice::readyRead, [this] { read(); });
        return true;
    }

    // Takes what has come so far, then stops.
    void stop()
    {
        read();
        if (m_source)
            m_source->stop();
    }

protected:
    // Interleaved samples, left then right.
    virtual void received(std::span<const float> samples) = 0;

private:
    void read()
    {
        // Qt deletes the device itself once the source stops, also on its
        // own when the sound server goes.
        if (m_device.isNull())
            return;
        const QByteArray bytes = m_device->readAll();
        const auto* samples = reinterpret_cast<const float*>(bytes.constData());
        received({samples, static_cast<std::size_t>(bytes.size()) / sizeof(float)});
    }

    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_device;
};
