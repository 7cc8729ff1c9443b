#include "platform/runtime/Clock.h"

#include <QElapsedTimer>

namespace platform {
namespace {

// Started while the program loads, so the count runs from the start.
const QElapsedTimer& startClock()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

[[maybe_unused]] const QElapsedTimer& kStarted = startClock();

} // namespace

qint64 clockMs()
{
    return startClock().elapsed();
}

} // namespace platform
