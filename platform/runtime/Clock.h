#pragma once

#include <QtGlobal>

namespace platform {

// Milliseconds since the application started, from a monotonic clock.
// Threading: callable from any thread; the system calls it on the event
// thread.
qint64 clockMs();

} // namespace platform
