/*
 * Adapts Qt's QAudioSink to the AudioSink interface by forwarding each call to one owned sink, so
 * that a sample output can run on the real device or on a substitute through the same factory
 * type.
 */
#include "platform/sound/AudioSink.h"

#include <QAudioSink>

namespace platform {

namespace {

class QtAudioSink final : public AudioSink
{
public:
    QtAudioSink(const QAudioDevice& device, const QAudioFormat& format) : m_sink(device, format)
    {
        // Signal to signal: the wrapper re-emits the sink's own state changes, so listeners need
        // to know only the interface.
        connect(&m_sink, &QAudioSink::stateChanged, this, &AudioSink::stateChanged);
    }

    void setBufferSize(qint64 bytes) override { m_sink.setBufferSize(bytes); }
    void start(QIODevice* device) override { m_sink.start(device); }
    void stop() override { m_sink.stop(); }
    QAudio::State state() const override { return m_sink.state(); }
    QAudio::Error error() const override { return m_sink.error(); }
    qint64 processedUSecs() const override { return m_sink.processedUSecs(); }

private:
    QAudioSink m_sink;
};

} // namespace

std::unique_ptr<AudioSink> createQtAudioSink(const QAudioDevice& device, const QAudioFormat& format)
{
    return std::make_unique<QtAudioSink>(device, format);
}

} // namespace platform
