#pragma once

#include "platform/runtime/SampleRate.h"

#include <QList>
#include <QObject>
#include <QtGlobal>

#include <memory>
#include <span>

namespace platform {

class ActivityMeter;

// The microphone as the tuner uses it: mono 32-bit float samples at 44,100
// per second, a gain of 0 to 100 applied here (0 silent, 50 unity, 100 ten
// times), an activity level of 0 to 100 and a silence state, both computed
// here from the samples after the gain.
//
// Capture runs while anything is connected to samplesArrived: the first
// connection starts it at once, and it stops when the event loop next runs
// after the last one is removed. Connect with Qt::UniqueConnection, so that
// subscribing twice is the same as once.
//
// Threading: made, set up, subscribed and destroyed on the event thread
// (not from inside its own samplesArrived handler). samplesArrived is
// emitted on the event thread, from the event loop, in capture order; the
// block is an implicitly shared copy, so a receiver may keep it. Nothing
// here is locked.
class MicrophoneInput : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRateKHz = 44;
    static constexpr int kMinGain = 0;
    static constexpr int kUnityGain = 50;
    static constexpr int kMaxGain = 100;
    static constexpr int kMaxLevel = 100;

    ~MicrophoneInput() override;

    // This layer never plays captured sound back: the flag is stored only.
    void setLoopBack(bool on) { m_loopBack = on; }
    bool loopBack() const { return m_loopBack; }

    // Qt has no echo suppression: the flag is stored and reported only.
    void setUseEchoSuppression(bool on) { m_echoSuppression = on; }
    bool useEchoSuppression() const { return m_echoSuppression; }

    // The microphone counts as silent until a sample reaches `level` on the
    // activity scale, and again once every sample has stayed below it for
    // `timeoutMs` of captured sound (or nothing arrived for that long after
    // the level fell to 0). Samples keep flowing while silent.
    void setSilenceLevel(int level, int timeoutMs);
    int silenceLevel() const { return m_silenceLevel; }
    int silenceTimeout() const { return m_silenceTimeoutMs; }
    bool silent() const;

    // In kHz, as the tuner asks for it: 44 means 44,100 samples per second,
    // the only rate delivered; any other request is logged and ignored.
    void setRate(int kHz);
    int rate() const { return kRateKHz; }

    // Held within kMinGain..kMaxGain whatever is asked, so that a step of
    // automatic gain past either end is harmless.
    void setGain(int gain);
    int gain() const { return m_gain; }
    // The amplitude factor of a gain: (gain / 50) ^ log2(10), so 0 is silent,
    // 50 unity and 100 +20 dB, with roughly even steps in dB near the top.
    static double gainFactor(int gain);

    // Peak of the most recent 4096 samples after the gain, 0 to 100. It holds
    // between the bursts in which the sound server delivers (a quarter of a
    // second or more apart), falls to 0 when nothing has arrived for 2 s, and
    // is 0 while not capturing.
    int inputLevel() const;

    bool capturing() const { return m_capturing; }

Q_SIGNALS:
    void samplesArrived(const QList<float>& block);

protected:
    // A realisation, or a test's fake, derives from this class: it starts
    // and stops its device on the two calls below and hands what it captures
    // to deliver(); gain, level and silence are this class's.
    explicit MicrophoneInput(QObject* parent = nullptr);

    // Called when the first subscriber arrives and when the last one goes.
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;

    // The realisation hands over what it captured, already mono at 44,100
    // per second with values in -1..1. Values that are not finite become 0;
    // then the gain, clipping at ±1, metering, and samplesArrived.
    void deliver(std::span<const float> captured);

    // Milliseconds of a monotonic clock; a test fake may drive its own.
    virtual qint64 nowMs() const;

    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateCapture();

    std::unique_ptr<ActivityMeter> m_meter;
    int m_gain = kUnityGain;
    int m_silenceLevel = 0;
    int m_silenceTimeoutMs = 0;
    bool m_loopBack = false;
    bool m_echoSuppression = false;
    bool m_capturing = false;
};

// The device's default microphone, or none (nullptr) when it has none.
std::unique_ptr<MicrophoneInput> openDefaultMicrophone();

} // namespace platform
