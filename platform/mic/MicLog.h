#pragma once

#include <QLoggingCategory>

// Everything the microphone layer reports: a device that cannot be opened,
// a capture that stops with an error, settings it cannot honour.
Q_DECLARE_LOGGING_CATEGORY(lcMic)
