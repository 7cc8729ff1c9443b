#pragma once

#include "platform/sound/SampleOutput.h"

#include <cstdint>
#include <vector>

// Stands in for the platform's stream: records starts and stops, and asks
// its source for whole blocks when a test pulls them, as the real output
// does in time. `played` is what the test says has been heard.
class RecordingSampleOutput final : public platform::SampleOutput
{
public:
    int starts = 0;
    int stops = 0;
    platform::SampleSource* source = nullptr;
    std::int64_t written = 0;
    std::int64_t played = 0;

    void start(platform::SampleSource* s) override
    {
        if (source != nullptr)
            ++stops;
        ++starts;
        source = s;
        written = 0;
        played = 0;
    }
    void stop() override
    {
        if (source != nullptr)
            ++stops;
        source = nullptr;
    }
    bool isRunning() const override { return source != nullptr; }
    std::int64_t framesWritten() const override { return written; }
    std::int64_t framesPlayed() const override { return played; }
    bool hasDevice() const override { return false; }

    // The next `blocks` blocks of the stream, interleaved; empty when
    // nothing runs.
    std::vector<float> pull(int blocks)
    {
        std::vector<float> out;
        if (source == nullptr)
            return out;
        out.resize(static_cast<std::size_t>(blocks) * platform::kBlockFrames * platform::kStereoChannels);
        for (int b = 0; b < blocks; ++b) {
            source->samplesWanted(out.data() + static_cast<std::size_t>(b) * platform::kBlockFrames *
                                                   platform::kStereoChannels,
                                  platform::kBlockFrames, written);
            written += platform::kBlockFrames;
        }
        return out;
    }
};
