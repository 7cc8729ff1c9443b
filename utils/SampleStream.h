#pragma once

#include <cstdint>

// The sample block the generators of utils/ write, and the stream they play
// through. Plain C++: the stream is realised above (the platform's sample
// output implements Stream and calls the generator's samplesWanted).
namespace samples {

// 2048 stereo frames of 32-bit floats, left then right, at 44,100 frames
// per second.
inline constexpr int kBlockFrames = 2048;
inline constexpr int kStereoChannels = 2;
inline constexpr int kFrameRate = 44100;

// What a stream asks for its samples.
class Source
{
public:
    virtual ~Source() = default;

    // Writes `frames` frames into `block` (values in -1..1). `position` is
    // the stream index of the first frame, counted from 0 at its start.
    virtual void samplesWanted(float* block, int frames, std::int64_t position) = 0;
};

// A stream that asks a source for samples.
class Stream
{
public:
    virtual ~Stream() = default;

    // Starts a new stream on `source` from position 0; a running stream is
    // stopped first. A null source is the same as stop().
    virtual void start(Source* source) = 0;
    // Stops the stream. Harmless when nothing runs.
    virtual void stop() = 0;
};

} // namespace samples
