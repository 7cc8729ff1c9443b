#pragma once

#include "tests/support/PrivatePulse.h"

#include <optional>
#include <string>

// Qt Multimedia binds to one sound server per process, at its first use.
// Each test case normally runs in a process of its own; when the whole
// program runs at once, the cases that need the other server skip.
class SoundTestServer
{
public:
    // No sound server at all: outputs fall back to their silent timer.
    static bool useNone();
    // The private PulseAudio; false, with a reason, when it cannot run here.
    static bool usePrivatePulse(QString& reason);
    // Takes the private PulseAudio; why a test must skip when it cannot.
    static std::optional<std::string> privatePulseMissing();
    // Gives the server time to close the streams before the process ends.
    static void settle();
};
