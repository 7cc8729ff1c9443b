#pragma once

#include "platform/sound/FluidSynthEngine.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// Plays an engine into memory, so a test or a benchmark can see what
// sounds when: the audio, frame by frame, and the engine's event log.
class OfflineRenderer
{
public:
    // Loads `soundFont` before returning; an empty path renders silence.
    explicit OfflineRenderer(const QString& soundFont, int blockFrames = kBlockFrames);

    FluidSynthEngine& engine() { return m_engine; }

    // Renders the next `frames` frames and keeps them.
    void render(std::int64_t frames);
    // Renders until the stream position reaches `frame`.
    void renderUntil(std::int64_t frame);

    // Everything rendered so far, interleaved stereo from stream position 0.
    const std::vector<float>& audio() const { return m_audio; }
    std::int64_t frames() const { return static_cast<std::int64_t>(m_audio.size()) / kStereoChannels; }

    // The first frame at or after `from` where either side exceeds
    // `threshold` in magnitude; -1 when there is none.
    std::int64_t firstFrameAbove(float threshold, std::int64_t from = 0) const;
    // The largest magnitude over frames [from, to).
    float peak(std::int64_t from, std::int64_t to) const;

private:
    FluidSynthEngine m_engine;
    std::vector<float> m_audio;
    std::vector<float> m_slice;
};

} // namespace platform
