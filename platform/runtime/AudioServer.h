#pragma once

namespace platform {

// Whether Qt's audio (QMediaDevices, QAudioSink, QAudioSource) may be used.
// Qt waits for the sound server (PulseAudio, or PipeWire speaking its
// protocol) without any time limit, so a server that takes the connection
// and never answers would freeze the application for good.
//
// The first call asks the server, on a thread of its own, and waits at most
// kAudioServerWaitMs for its answer; that answer holds for the rest of the
// process. False only when a server took the connection and did not answer
// in time: the callers then behave as with no sound device. True when it
// answered, when there is no server to ask (Qt then finds no device by
// itself, at once), or when its address is not a local socket (not asked).
//
// Threading: callable from any thread; a call made while the first is
// waiting shares its answer. Call it before the process first uses Qt's
// audio; the sound server's address is read from the environment then.
bool audioServerUsable();

inline constexpr int kAudioServerWaitMs = 2000;

} // namespace platform
