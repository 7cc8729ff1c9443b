#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A repeating timer with an exact delay in milliseconds, which may change
// while it runs (the count then starts again from the change).
//
// Threading: made, driven and heard on the event thread; tick() is
// delivered there.
class IntervalTimer : public QObject
{
    Q_OBJECT

public:
    explicit IntervalTimer(int delayMs, QObject* parent = nullptr);

    void setDelay(int delayMs);
    int delay() const { return m_timer.interval(); }

    void start();
    void stop();
    bool running() const { return m_timer.isActive(); }

Q_SIGNALS:
    void tick();

private:
    QTimer m_timer;
};

} // namespace platform
