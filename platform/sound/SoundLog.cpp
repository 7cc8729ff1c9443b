/*
 * Defines the sound layer's logging category, with warnings as its default threshold.
 */
#include "platform/sound/SoundLog.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "quavorel.sound", QtWarningMsg)

} // namespace platform
