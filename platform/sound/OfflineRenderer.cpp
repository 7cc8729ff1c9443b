/*
 * Pulls audio from a synth engine on the caller's demand and appends it to one growing buffer,
 * which the search and peak methods then read. Each request passes through a single reusable slice
 * of kBlockFrames frames, so a long one becomes several engine calls.
 */
#include "platform/sound/OfflineRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

SynthEngineOptions offlineOptions(const QString& soundFont, int blockFrames)
{
    SynthEngineOptions o;
    o.soundFontPath = soundFont;
    o.blockFrames = blockFrames;
    return o;
}

} // namespace

OfflineRenderer::OfflineRenderer(const QString& soundFont, int blockFrames)
    : m_engine(offlineOptions(soundFont, blockFrames), FluidSynthEngine::Mode::Offline),
      m_slice(static_cast<size_t>(kBlockFrames) * kStereoChannels)
{
    m_engine.waitForSoundFont();
}

void OfflineRenderer::render(std::int64_t frames)
{
    while (frames > 0) {
        // A request for 5000 frames is rendered as slices of 2048, 2048 and 904.
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        m_engine.renderOffline(m_slice.data(), n);
        m_audio.insert(m_audio.end(), m_slice.begin(), m_slice.begin() + n * kStereoChannels);
        frames -= n;
    }
}

void OfflineRenderer::renderUntil(std::int64_t frame)
{
    // A target at or behind the current position gives a count of zero or less, which render()
    // ignores.
    render(frame - m_engine.renderedFrames());
}

std::int64_t OfflineRenderer::firstFrameAbove(float threshold, std::int64_t from) const
{
    for (std::int64_t f = std::max<std::int64_t>(from, 0); f < frames(); ++f) {
        if (std::fabs(m_audio[static_cast<size_t>(2 * f)]) > threshold
            || std::fabs(m_audio[static_cast<size_t>(2 * f + 1)]) > threshold)
            return f;
    }
    return -1;
}

float OfflineRenderer::peak(std::int64_t from, std::int64_t to) const
{
    float p = 0.0f;
    // Indices count samples, two per frame; an empty range gives 0.
    for (std::int64_t i = std::max<std::int64_t>(from, 0) * 2; i < std::min(to, frames()) * 2; ++i)
        p = std::max(p, std::fabs(m_audio[static_cast<size_t>(i)]));
    return p;
}

} // namespace platform
