#pragma once

#include "platform/sound/SampleOutput.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>

#include <functional>
#include <memory>

class QIODevice;

namespace platform {

// The device stream a sample output drives: Qt's QAudioSink in the
// application, something that fails or stalls on purpose in tests of the
// output's fallbacks.
class AudioSink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setBufferSize(qint64 bytes) = 0;
    // Pull mode: the sink reads `device` as it needs samples.
    virtual void start(QIODevice* device) = 0;
    virtual void stop() = 0;
    virtual QAudio::State state() const = 0;
    virtual QAudio::Error error() const = 0;
    // Audio played since start().
    virtual qint64 processedUSecs() const = 0;

Q_SIGNALS:
    void stateChanged(QAudio::State state);
};

// Opens a sink on `device` in `format`.
using AudioSinkFactory =
    std::function<std::unique_ptr<AudioSink>(const QAudioDevice& device, const QAudioFormat& format)>;

std::unique_ptr<AudioSink> createQtAudioSink(const QAudioDevice& device, const QAudioFormat& format);

// A sample output whose sinks come from `sinks`.
std::unique_ptr<SampleOutput> createSampleOutput(SampleOutput::Slicing slicing, AudioSinkFactory sinks);

} // namespace platform
