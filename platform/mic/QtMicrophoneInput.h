#pragma once

#include "platform/mic/MicrophoneInput.h"
#include "platform/mic/SampleConverter.h"

#include <QAudioDevice>
#include <QAudioFormat>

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

    QAudioDevice m_device;
    QAudioFormat m_requested;
    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    std::optional<SampleConverter> m_converter;
    std::vector<float> m_converted;
};

} // namespace platform
