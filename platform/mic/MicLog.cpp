/*
 * Defines the category, which by default lets warnings and above through.
 */
#include "platform/mic/MicLog.h"

Q_LOGGING_CATEGORY(lcMic, "quavorel.mic", QtWarningMsg)
