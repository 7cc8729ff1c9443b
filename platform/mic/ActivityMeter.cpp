#include "platform/mic/ActivityMeter.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ActivityMeter::setSilence(int level, int timeoutMs)
{
    m_silenceLevel = std::clamp(level, 0, kMaxLevel);
    m_timeoutMs = std::max(timeoutMs, 0);
    // At least one quiet sample, so that a time-out of 0 still needs quiet.
    m_timeoutSamples = std::max<std::int64_t>(1, (m_timeoutMs * kSampleRate + 500) / 1000);
}

int ActivityMeter::levelOf(float sample)
{
    const double scaled = std::floor(100.0 * std::fabs(static_cast<double>(sample)) + 0.5);
    if (!(scaled >= 0.0))
        return 0;
    return static_cast<int>(std::min(scaled, static_cast<double>(kMaxLevel)));
}

void ActivityMeter::feed(std::span<const float> samples, qint64 nowMs)
{
    if (samples.empty())
        return;
    for (const float s : samples) {
        const float magnitude = std::isfinite(s) ? std::fabs(s) : 0.0f;
        m_window[static_cast<std::size_t>(m_next)] = magnitude;
        m_next = (m_next + 1) % kWindow;
        if (levelOf(magnitude) >= m_silenceLevel) {
            m_heard = true;
            m_quietRun = 0;
        } else {
            ++m_quietRun;
        }
    }
    m_fed = true;
    m_lastFeedMs = nowMs;
}

int ActivityMeter::level(qint64 nowMs) const
{
    if (!m_fed || nowMs - m_lastFeedMs > kHoldMs)
        return 0;
    return levelOf(*std::max_element(m_window.begin(), m_window.end()));
}

bool ActivityMeter::silent(qint64 nowMs) const
{
    if (!m_heard || m_quietRun >= m_timeoutSamples)
        return true;
    // A stream that stopped delivering is silent once its level has fallen
    // to 0 and the time-out has passed on top.
    return nowMs - m_lastFeedMs >= kHoldMs + m_timeoutMs;
}

void ActivityMeter::reset()
{
    m_window.fill(0.0f);
    m_next = 0;
    m_fed = false;
    m_lastFeedMs = 0;
    m_heard = false;
    m_quietRun = 0;
}

} // namespace platform
