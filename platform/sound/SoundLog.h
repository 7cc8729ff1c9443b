#pragma once

#include <QLoggingCategory>

namespace platform {

// Everything the sound layer reports (sink failures, refused sequences,
// SoundFont problems, FluidSynth's own messages) goes here.
Q_DECLARE_LOGGING_CATEGORY(lcSound)

} // namespace platform
