#pragma once

namespace platform {

// The one rate of every sound stream of the system, played or captured, and
// so of the tuner's analysis: 44,100 frames per second. Plain C++, so that
// the pure rules and utils/ can use it too.
inline constexpr int kSampleRate = 44100;

} // namespace platform
