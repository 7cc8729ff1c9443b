#pragma once

#include "platform/runtime/SampleRate.h"
#include "utils/SampleStream.h"

#include <cstdint>
#include <memory>

namespace platform {

// Sound output by sample callback: a stream that asks its source for
// interleaved stereo float frames at 44,100 per second. It is the stream
// the sample generators of utils/ play through (samples::Stream); the
// realisation is Qt Multimedia.
//
// Threading: create, start and stop an output on the event thread. The
// source is called on that same thread, between other events, never from
// two places at once; it must not call start() or stop() on its own output
// from inside samplesWanted(). With no sound device the output still asks
// for blocks in real time on a timer and throws them away, so everything
// timed by the stream behaves the same headless.

inline constexpr int kBlockFrames = samples::kBlockFrames;
inline constexpr int kStereoChannels = samples::kStereoChannels;
static_assert(samples::kFrameRate == kSampleRate);

// Writes `frames` frames into `block` (left then right, 32-bit floats,
// values in -1..1). `position` is the stream index of the first frame,
// counted from 0 at the stream's start.
using SampleSource = samples::Source;

class SampleOutput : public samples::Stream
{
public:
    enum class Slicing {
        // Every request is exactly kBlockFrames frames: the sample
        // generators' contract.
        WholeBlocks,
        // Requests follow the sink's own slices, at most kBlockFrames each,
        // so a key press is heard without waiting for a whole block.
        SinkSlices,
    };

    // start(source) begins a new stream from position 0; stop() also drops
    // what the sink still holds.
    virtual bool isRunning() const = 0;

    // Frames handed out by the source in the current stream.
    virtual std::int64_t framesWritten() const = 0;
    // Frames of the current stream heard so far, by the sink's own clock;
    // never more than framesWritten().
    virtual std::int64_t framesPlayed() const = 0;
    // False while the stream runs on the silent timer (no sound device).
    virtual bool hasDevice() const = 0;
};

std::unique_ptr<SampleOutput> createSampleOutput(SampleOutput::Slicing slicing
                                                 = SampleOutput::Slicing::WholeBlocks);

// Call once before the application exits, after the outputs have stopped:
// gives the sound server time to finish closing their streams, since Qt
// 6.4's PulseAudio backend can abort at exit while a close is in flight.
// Returns at once when no sound device was ever opened.
void settleSoundOutputs();

} // namespace platform
