/*
 * Wraps a QTimer and passes its timeout on as tick().
 */
#include "platform/runtime/IntervalTimer.h"

namespace platform {

IntervalTimer::IntervalTimer(int delayMs, QObject* parent) : QObject(parent)
{
    // Qt's default coarse type may be off by about 5 % of the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::tick);
}

void IntervalTimer::setDelay(int delayMs)
{
    m_timer.setInterval(delayMs);
}

void IntervalTimer::start()
{
    m_timer.start();
}

void IntervalTimer::stop()
{
    m_timer.stop();
}

} // namespace platform
