#pragma once

#include "platform/mic/MicrophoneInput.h"
#include "platform/mic/SampleConverter.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QPointer>

#include <optional>
#include <vector>

class QAudioSource;
class QIODevice;

namespace platform {

// MicrophoneInput over Qt Multimedia's QAudioSource in pull mode. Qt
// delivers readyRead on the event thread, and reading anywhere else has
// been seen to abort inside the sound server's client library, so the
// samples are read there only.
//
// Qt deletes the capture's device by itself when it stops, and stops on
// its own when the sound server goes: the device is only ever reached
// through a guard, and a source that failed is let go without another
// call into it.
//
// Threading: as MicrophoneInput.
class QtMicrophoneInput final : public MicrophoneInput
{
    Q_OBJECT

public:
    // An empty `format` asks for 44,100 mono float when the device takes
    // it, else the device's preferred format, converted here. A test may
    // force a format to exercise the conversion.
    explicit QtMicrophoneInput(const QAudioDevice& device, const QAudioFormat& format = {},
                               QObject* parent = nullptr);
    ~QtMicrophoneInput() override;

    // The format of the running capture; empty while none runs.
    QAudioFormat captureFormat() const;

protected:
    void startCapture() override;
    void stopCapture() override;

private:
    QAudioFormat chooseFormat() const;
    void readAvailable();
    void sourceStateChanged(QAudio::State state);
    // Forgets the running source; it goes from the event loop.
    QAudioSource* releaseSource();

    QAudioDevice m_device;
    QAudioFormat m_requested;
    QPointer<QAudioSource> m_source;
    QPointer<QIODevice> m_io;
    std::optional<SampleConverter> m_converter;
    std::vector<float> m_converted;
};

} // namespace platform
