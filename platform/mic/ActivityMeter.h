#pragma once

#include "platform/runtime/SampleRate.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// The activity level and silence state of a stream of samples (after the
// gain), as a value type with the clock passed in, so that the rules can be
// checked without a device.
//
// The sound server hands samples over in bursts of about 12,600 a few times
// a second, irregularly, and a level taken over "what came since the last
// read" would drop to 0 between them, which would make automatic gain pump.
// So the level is the peak of the most recent samples, held until the next
// burst, and only a stream that has stopped for good reads 0.
class ActivityMeter
{
public:
    static constexpr int kWindow = 4096;         // about 93 ms of sound
    static constexpr qint64 kHoldMs = 2000;      // longer than any gap between bursts
    static constexpr int kMaxLevel = 100;

    // A sample is loud when its own level reaches `level`; the stream is
    // silent until the first loud sample, and again after `timeoutMs` of
    // captured sound without one.
    void setSilence(int level, int timeoutMs);

    void feed(std::span<const float> samples, qint64 nowMs);
    int level(qint64 nowMs) const;
    bool silent(qint64 nowMs) const;
    void reset();

    // round(100·|x|), halves up, within 0..100.
    static int levelOf(float sample);

private:
    std::array<float, kWindow> m_window{};
    int m_next = 0;
    bool m_fed = false;
    qint64 m_lastFeedMs = 0;

    int m_silenceLevel = 0;
    qint64 m_timeoutMs = 0;
    std::int64_t m_timeoutSamples = 1;
    bool m_heard = false;
    std::int64_t m_quietRun = 0;
};

} // namespace platform
