#include "platform/sound/SampleOutput.h"
#include "platform/runtime/AudioServer.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/AudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kBytesPerFrame = kStereoChannels * static_cast<int>(sizeof(float));
// The sink asks in 20 ms periods and stalls for good when its buffer holds
// fewer than about two of them; 60 ms requested gives 45 ms, the smallest
// that plays without stalling. Some servers still underrun at that size, in
// bursts a buffer apart, heard as clicks: after the first underrun the sink
// is reopened once with 80 ms, the smallest that played a steady tone there
// without a gap. Servers that keep up keep the shorter delay.
constexpr qint64 kSliceBufferBytes = 21168;
constexpr qint64 kSteadySliceBufferBytes = 28224;
// Generators answer in whole 46 ms blocks: room for three of them.
constexpr qint64 kBlockBufferBytes = 3 * kBlockFrames * kBytesPerFrame;
constexpr qint64 kLargestBufferBytes = 16 * kBlockFrames * kBytesPerFrame;
constexpr int kSilentTickMs = 10;
// After a longer stall (a suspended machine) the silent stream resumes from
// now instead of racing through the missed time.
constexpr std::int64_t kSilentCatchUpFrames = kSampleRate / 4;
constexpr int kWatchdogMs = 250;
constexpr int kStalledTicks = 3;
constexpr qint64 kMicrosecondsPerSecond = 1000000;
constexpr qint64 kNanosecondsPerSecond = 1000000000;
constexpr int kSettleMs = 150;
constexpr int kSettleStepMs = 5;

// Set once a sink has been opened in this process.
bool g_sinkOpened = false;

class QtSampleOutput;

// The device the sink pulls from. Unbuffered, so that every read reaches
// the source with the sink's own request size.
class PullDevice final : public QIODevice
{
public:
    explicit PullDevice(QtSampleOutput& owner) : m_owner(owner) {}

    bool isSequential() const override { return true; }
    // A sink that went idle waits for this before it reads again.
    void announce() { Q_EMIT readyRead(); }
    // Qt's pull-mode sink plays silence unless the device claims data.
    qint64 bytesAvailable() const override
    {
        return kBlockFrames * kBytesPerFrame + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QtSampleOutput& m_owner;
};

class QtSampleOutput final : public SampleOutput
{
public:
    QtSampleOutput(Slicing slicing, AudioSinkFactory sinks);
    ~QtSampleOutput() override { stop(); }

    void start(SampleSource* source) override;
    void stop() override;
    bool isRunning() const override { return m_source != nullptr; }
    std::int64_t framesWritten() const override { return m_written; }
    std::int64_t framesPlayed() const override;
    bool hasDevice() const override { return m_sink != nullptr; }

    // Fills `frames` frames for the sink; returns how many were written.
    qint64 pull(float* out, qint64 frames);

private:
    bool openSink();
    void closeSink();
    void growAfterUnderrun();
    void startSilent();
    void silentTick();
    void watchdogTick();
    std::int64_t silentDue() const;

    const Slicing m_slicing;
    SampleSource* m_source = nullptr;
    PullDevice m_device;
    const AudioSinkFactory m_sinks;
    std::unique_ptr<AudioSink> m_sink;
    qint64 m_bufferBytes;
    QTimer m_silentTimer;
    QTimer m_watchdog;
    QElapsedTimer m_silentClock;
    // Frames taken off the silent clock to get the stream position; negative when silence takes
    // over from a sink that has already written frames.
    std::int64_t m_silentSkipped = 0;
    std::vector<float> m_block;
    std::vector<float> m_scratch;
    // Frames of m_block already handed out; kBlockFrames means it is spent and the next pull
    // fetches a new one.
    int m_blockUsed = kBlockFrames;
    // Position of the next whole block to ask for. It leads m_written by the frames still left in
    // m_block, and is not used for sink slices.
    std::int64_t m_generated = 0;
    std::int64_t m_written = 0;
    // Frames written before the sink now open started; its played clock
    // counts from there.
    std::int64_t m_sinkBase = 0;
    std::int64_t m_lastWatched = 0;
    int m_stalled = 0;
    bool m_warnedThread = false;
};

qint64 PullDevice::readData(char* data, qint64 maxSize)
{
    // A trailing partial frame is left out: a request for 100 bytes yields at most 12 frames, or
    // 96 bytes.
    const qint64 frames = maxSize / kBytesPerFrame;
    return m_owner.pull(reinterpret_cast<float*>(data), frames) * kBytesPerFrame;
}

QtSampleOutput::QtSampleOutput(Slicing slicing, AudioSinkFactory sinks)
    : m_slicing(slicing),
      m_device(*this),
      m_sinks(std::move(sinks)),
      m_bufferBytes(slicing == Slicing::SinkSlices ? kSliceBufferBytes : kBlockBufferBytes),
      m_block(static_cast<size_t>(kBlockFrames) * kStereoChannels),
      m_scratch(static_cast<size_t>(kBlockFrames) * kStereoChannels)
{
    m_device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_silentTimer.setTimerType(Qt::PreciseTimer);
    m_silentTimer.setInterval(kSilentTickMs);
    QObject::connect(&m_silentTimer, &QTimer::timeout, [this] { silentTick(); });
    m_watchdog.setInterval(kWatchdogMs);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] { watchdogTick(); });
}

void QtSampleOutput::start(SampleSource* source)
{
    stop();
    if (source == nullptr)
        return;
    m_source = source;
    m_generated = 0;
    m_written = 0;
    // Marks the block as spent, so that leftovers of the previous stream are not played into this
    // one.
    m_blockUsed = kBlockFrames;
    m_lastWatched = 0;
    m_stalled = 0;
    if (!openSink())
        startSilent();
}

void QtSampleOutput::stop()
{
    m_silentTimer.stop();
    m_watchdog.stop();
    closeSink();
    // The source is let go only after both routes that call it are shut down.
    m_source = nullptr;
}

bool QtSampleOutput::openSink()
{
    const QAudioDevice device = audioServerUsable() ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (device.isNull()) {
        qCInfo(lcSound) << "no sound device: the stream runs silently";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kStereoChannels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
        qCWarning(lcSound) << "sound device" << device.description()
                           << "refuses 44.1 kHz stereo float: the stream runs silently";
        return false;
    }
    m_sink = m_sinks(device, format);
    if (m_sink == nullptr)
        return false;
    m_sinkBase = m_written;
    g_sinkOpened = true;
    m_sink->setBufferSize(m_bufferBytes);
    QObject::connect(m_sink.get(), &AudioSink::stateChanged, [this](QAudio::State state) {
        if (state == QAudio::IdleState) {
            if (m_sink->error() == QAudio::UnderrunError && m_slicing == Slicing::SinkSlices
                && m_bufferBytes < kSteadySliceBufferBytes) {
                // Not inside the sink's own notice: reopening destroys it.
                QTimer::singleShot(0, &m_device, [this] { growAfterUnderrun(); });
                return;
            }
            QTimer::singleShot(0, m_sink.get(), [this] { m_device.announce(); });
            return;
        }
        if (state != QAudio::StoppedState || m_sink == nullptr || m_sink->error() == QAudio::NoError)
            return;
        // Falling back here would destroy the sink inside its own notice.
        QTimer::singleShot(0, m_sink.get(), [this] {
            if (m_sink == nullptr || m_source == nullptr)
                return;
            qCWarning(lcSound) << "sound device failed (" << m_sink->error()
                               << "): the stream goes on silently";
            closeSink();
            startSilent();
        });
    });
    m_sink->start(&m_device);
    m_device.announce();
    if (m_sink->error() != QAudio::NoError) {
        qCWarning(lcSound) << "sound device did not open (" << m_sink->error()
                           << "): the stream runs silently";
        closeSink();
        return false;
    }
    m_watchdog.start();
    return true;
}

void QtSampleOutput::growAfterUnderrun()
{
    if (m_sink == nullptr || m_source == nullptr || m_bufferBytes >= kSteadySliceBufferBytes)
        return;
    m_bufferBytes = kSteadySliceBufferBytes;
    qCInfo(lcSound) << "sound device underran; reopening it with a buffer of" << m_bufferBytes << "bytes";
    closeSink();
    if (!openSink())
        startSilent();
}

void QtSampleOutput::closeSink()
{
    if (m_sink == nullptr)
        return;
    // Disconnected first, so that a state change caused by stop() does not reach the handler set
    // up in openSink().
    m_sink->disconnect();
    m_sink->stop();
    m_sink.reset();
}

void QtSampleOutput::startSilent()
{
    m_silentClock.start();
    // Makes silentDue() begin at m_written: after 10000 frames from a sink the offset is -10000,
    // so 10000 frames are due at clock zero.
    m_silentSkipped = -m_written;
    m_silentTimer.start();
}

std::int64_t QtSampleOutput::silentDue() const
{
    // Multiplying before dividing keeps the fraction of a second: 10 ms on the clock give 441
    // frames.
    return m_silentClock.nsecsElapsed() * kSampleRate / kNanosecondsPerSecond - m_silentSkipped;
}

void QtSampleOutput::silentTick()
{
    std::int64_t due = silentDue();
    if (due - m_written > kSilentCatchUpFrames) {
        // Leaves one block due. With 50000 due and 10000 written, the gap of 40000 exceeds 11025,
        // so 37952 frames are skipped and the new target is about 12048.
        m_silentSkipped += due - m_written - kBlockFrames;
        due = silentDue();
    }
    // A device with one block of buffer would ask as soon as it ran dry.
    while (m_source != nullptr && m_written < due) {
        // Whole blocks may run ahead of the clock by less than one block, while sink slices stop
        // exactly at it.
        const qint64 want = m_slicing == Slicing::WholeBlocks
                                ? kBlockFrames
                                : std::min<qint64>(kBlockFrames, due - m_written);
        pull(m_scratch.data(), want);
    }
}

void QtSampleOutput::watchdogTick()
{
    if (m_sink == nullptr)
        return;
    // Progress or a deliberate suspension clears the count, so that separate short pauses do not
    // add up to a stall.
    if (m_written != m_lastWatched || m_sink->state() == QAudio::SuspendedState) {
        m_lastWatched = m_written;
        m_stalled = 0;
        return;
    }
    if (++m_stalled < kStalledTicks)
        return;
    // A sink whose buffer is too small for the server's periods waits for
    // ever; give it more room.
    m_stalled = 0;
    if (m_bufferBytes >= kLargestBufferBytes) {
        qCWarning(lcSound) << "sound device does not ask for samples: the stream goes on silently";
        closeSink();
        startSilent();
        return;
    }
    m_bufferBytes = std::min(m_bufferBytes * 2, kLargestBufferBytes);
    qCWarning(lcSound) << "sound device stalled; reopening it with a buffer of" << m_bufferBytes
                       << "bytes";
    // The stream counters and the rest of m_block survive the reopening, so the source is asked to
    // continue from the same position.
    closeSink();
    if (!openSink())
        startSilent();
}

std::int64_t QtSampleOutput::framesPlayed() const
{
    // Without a sink the silent clock stands in. Once the stream is stopped neither clock runs,
    // and everything written counts as played.
    if (m_sink == nullptr) {
        if (!m_silentTimer.isActive())
            return m_written;
        return std::clamp<std::int64_t>(silentDue(), 0, m_written);
    }
    // A sink opened at frame 44100 that has processed 500000 microseconds gives 44100 + 22050 =
    // 66150, which is then capped at m_written.
    const std::int64_t played =
        m_sinkBase + m_sink->processedUSecs() * kSampleRate / kMicrosecondsPerSecond;
    return std::clamp<std::int64_t>(played, 0, m_written);
}

// With sink slices a call yields at most one block and may return fewer frames than asked. With
// whole blocks it cuts m_block to fit and fills the request completely.
qint64 QtSampleOutput::pull(float* out, qint64 frames)
{
    if (m_source == nullptr || frames <= 0)
        return 0;
    // The device belongs to the thread that built the output, so a different current thread means
    // the source is being called away from it. The warning is given once per output.
    if (!m_warnedThread && QThread::currentThread() != m_device.thread()) {
        m_warnedThread = true;
        qCWarning(lcSound) << "the sound sink reads off the event thread";
    }
    if (m_slicing == Slicing::SinkSlices) {
        const int n = static_cast<int>(std::min<qint64>(frames, kBlockFrames));
        m_source->samplesWanted(out, n, m_written);
        m_written += n;
        return n;
    }
    qint64 done = 0;
    while (done < frames) {
        // On a new stream a request for 3000 frames takes 2048 from the first block and 952 from
        // the second, leaving m_blockUsed at 952 and m_generated at 4096.
        if (m_blockUsed == kBlockFrames) {
            m_source->samplesWanted(m_block.data(), kBlockFrames, m_generated);
            m_generated += kBlockFrames;
            m_blockUsed = 0;
        }
        const qint64 n = std::min<qint64>(frames - done, kBlockFrames - m_blockUsed);
        std::memcpy(out + done * kStereoChannels,
                    m_block.data() + static_cast<size_t>(m_blockUsed) * kStereoChannels,
                    static_cast<size_t>(n) * kBytesPerFrame);
        m_blockUsed += static_cast<int>(n);
        done += n;
    }
    m_written += done;
    return done;
}

} // namespace

void settleSoundOutputs()
{
    if (!g_sinkOpened)
        return;
    QElapsedTimer waited;
    waited.start();
    // Events are handled throughout the wait, so that closing work queued on this thread can run;
    // the short sleep keeps the loop from spinning.
    while (waited.elapsed() < kSettleMs) {
        QCoreApplication::processEvents();
        QThread::msleep(kSettleStepMs);
    }
}

std::unique_ptr<SampleOutput> createSampleOutput(SampleOutput::Slicing slicing)
{
    return createSampleOutput(slicing, createQtAudioSink);
}

std::unique_ptr<SampleOutput> createSampleOutput(SampleOutput::Slicing slicing, AudioSinkFactory sinks)
{
    return std::make_unique<QtSampleOutput>(slicing, std::move(sinks));
}

} // namespace platform
