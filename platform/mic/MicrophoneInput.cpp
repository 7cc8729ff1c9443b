/*
 * Turns connections to samplesArrived into device starts and stops, and captured blocks into
 * scaled, clipped and metered ones. Qt's connect hooks lead to updateCapture(), which acts only
 * when the wanted state differs from m_capturing. The derived class then hands its samples to
 * deliver(), and level and silence are read back from the meter fed there, so both follow the
 * gain.
 */
#include "platform/mic/MicrophoneInput.h"

#include "platform/mic/ActivityMeter.h"
#include "platform/mic/MicLog.h"
#include "platform/runtime/Clock.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// 100 on the gain scale is ten times the amplitude (+20 dB).
constexpr double kGainAtMax = 10.0;

const QMetaMethod& samplesSignal()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MicrophoneInput::samplesArrived);
    return signal;
}

} // namespace

MicrophoneInput::MicrophoneInput(QObject* parent)
    : QObject(parent), m_meter(std::make_unique<ActivityMeter>())
{
    m_meter->setSilence(m_silenceLevel, m_silenceTimeoutMs);
}

MicrophoneInput::~MicrophoneInput() = default;

void MicrophoneInput::setSilenceLevel(int level, int timeoutMs)
{
    m_silenceLevel = std::clamp(level, 0, kMaxLevel);
    m_silenceTimeoutMs = std::max(timeoutMs, 0);
    m_meter->setSilence(m_silenceLevel, m_silenceTimeoutMs);
}

bool MicrophoneInput::silent() const
{
    return m_meter->silent(nowMs());
}

void MicrophoneInput::setRate(int kHz)
{
    if (kHz != kRateKHz)
        qCWarning(lcMic) << "rate" << kHz << "kHz is not offered; samples stay at" << kSampleRate;
}

void MicrophoneInput::setGain(int gain)
{
    m_gain = std::clamp(gain, kMinGain, kMaxGain);
}

double MicrophoneInput::gainFactor(int gain)
{
    const int held = std::clamp(gain, kMinGain, kMaxGain);
    // The exponent makes each doubling of the gain multiply the amplitude by ten: 25 gives 0.1, 50
    // gives 1 and 100 gives 10.
    return std::pow(static_cast<double>(held) / kUnityGain, std::log2(kGainAtMax));
}

int MicrophoneInput::inputLevel() const
{
    return m_capturing ? m_meter->level(nowMs()) : 0;
}

void MicrophoneInput::deliver(std::span<const float> captured)
{
    if (captured.empty())
        return;
    const double factor = gainFactor(m_gain);
    QList<float> block;
    block.reserve(static_cast<qsizetype>(captured.size()));
    for (const float s : captured) {
        // Tested before clamping, because std::clamp would let a NaN through.
        const double x = std::isfinite(s) ? static_cast<double>(s) * factor : 0.0;
        block.append(static_cast<float>(std::clamp(x, -1.0, 1.0)));
    }
    // Fed before the signal goes out, so a handler that asks for the level or silence gets an
    // answer that includes this block.
    m_meter->feed(std::span<const float>(block.constData(), static_cast<std::size_t>(block.size())),
                  nowMs());
    Q_EMIT samplesArrived(block);
}

qint64 MicrophoneInput::nowMs() const
{
    return clockMs();
}

void MicrophoneInput::connectNotify(const QMetaMethod& signal)
{
    if (signal == samplesSignal())
        updateCapture();
}

void MicrophoneInput::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid signal means that all signals were disconnected at once, so it must lead to a
    // check too.
    if (signal.isValid() && signal != samplesSignal())
        return;
    // Look once control is back in the event loop: Qt may call this with
    // its connection lock held (a single-shot connection firing), where
    // asking for the connections would deadlock, and while a receiver is
    // destroyed its connection still counts.
    QMetaObject::invokeMethod(this, &MicrophoneInput::updateCapture, Qt::QueuedConnection);
}

void MicrophoneInput::updateCapture()
{
    const bool wanted = isSignalConnected(samplesSignal());
    // Equal when a new subscriber came before the queued check ran; the device then keeps running
    // without a restart.
    if (wanted == m_capturing)
        return;
    m_capturing = wanted;
    m_meter->reset();
    if (wanted)
        startCapture();
    else
        stopCapture();
}

} // namespace platform
