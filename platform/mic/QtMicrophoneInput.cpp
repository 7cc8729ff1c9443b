#include "platform/mic/QtMicrophoneInput.h"

#include "platform/mic/MicLog.h"
#include "platform/runtime/AudioServer.h"

#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace platform {

std::unique_ptr<MicrophoneInput> openDefaultMicrophone()
{
    const QAudioDevice device = audioServerUsable() ? QMediaDevices::defaultAudioInput() : QAudioDevice();
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtMicrophoneInput>(device);
}

QtMicrophoneInput::QtMicrophoneInput(const QAudioDevice& device, const QAudioFormat& format,
                                     QObject* parent)
    : MicrophoneInput(parent), m_device(device), m_requested(format)
{
}

QtMicrophoneInput::~QtMicrophoneInput()
{
    stopCapture();
}

QAudioFormat QtMicrophoneInput::captureFormat() const
{
    return m_source ? m_source->format() : QAudioFormat();
}

QAudioFormat QtMicrophoneInput::chooseFormat() const
{
    if (m_requested.isValid())
        return m_requested;
    QAudioFormat wanted;
    wanted.setSampleRate(kSampleRate);
    wanted.setChannelCount(1);
    wanted.setSampleFormat(QAudioFormat::Float);
    if (m_device.isFormatSupported(wanted))
        return wanted;
    return m_device.preferredFormat();
}

void QtMicrophoneInput::startCapture()
{
    stopCapture();
    const QAudioFormat format = chooseFormat();
    m_converter.emplace(format);
    if (!m_converter->valid()) {
        qCWarning(lcMic) << "cannot read the microphone's format" << format;
        return;
    }
    // No parent: Qt gives the parent to the source's backend object too,
    // whose destruction would then meet the source's own pending deletion.
    auto* source = new QAudioSource(m_device, format);
    m_source = source;
    connect(source, &QAudioSource::stateChanged, this, &QtMicrophoneInput::sourceStateChanged);
    // A failure inside start() may already have let the source go; it is
    // deleted from the event loop only, so `source` still holds here.
    QIODevice* io = source->start();
    if (!m_source || !io || source->error() != QAudio::NoError) {
        qCWarning(lcMic) << "the microphone" << m_device.description() << "did not start:"
                         << source->error();
        releaseSource();
        return;
    }
    m_io = io;
    connect(io, &QIODevice::readyRead, this, &QtMicrophoneInput::readAvailable);
}

void QtMicrophoneInput::sourceStateChanged(QAudio::State state)
{
    if (state != QAudio::StoppedState || !m_source || m_source->error() == QAudio::NoError)
        return;
    // A lost sound server: Qt has closed the stream and deleted its device
    // already, and the source is good for nothing but deletion.
    qCWarning(lcMic) << "the microphone stopped:" << m_source->error();
    releaseSource();
}

QAudioSource* QtMicrophoneInput::releaseSource()
{
    QAudioSource* source = m_source;
    m_source = nullptr;
    m_io = nullptr;
    m_converter.reset();
    if (!source)
        return nullptr;
    disconnect(source, nullptr, this, nullptr);
    // Qt's PulseAudio source runs a nested event loop while it is destroyed:
    // deleting it here would run other handlers in the middle of whatever
    // asked for the stop (perhaps a sample handler, inside the source's own
    // readyRead, or the source's own notice). So it goes from the event loop.
    source->deleteLater();
    return source;
}

void QtMicrophoneInput::stopCapture()
{
    if (m_io)
        disconnect(m_io, nullptr, this, nullptr);
    // stop() closes the stream and deletes the device Qt handed out.
    if (QAudioSource* source = releaseSource())
        source->stop();
}

void QtMicrophoneInput::readAvailable()
{
    if (!m_io || !m_converter)
        return;
    const QByteArray bytes = m_io->readAll();
    m_converted.clear();
    m_converter->convert(bytes, m_converted);
    deliver(m_converted);
}

} // namespace platform
