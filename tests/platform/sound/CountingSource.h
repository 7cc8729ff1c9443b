#pragma once

#include "platform/sound/SampleOutput.h"

#include <cstdint>
#include <vector>

// Records every request and writes its frame index as the sample.
class CountingSource final : public platform::SampleSource
{
public:
    void samplesWanted(float* block, int frames, std::int64_t position) override
    {
        requests.push_back({frames, position});
        for (int i = 0; i < frames; ++i)
            block[2 * i] = block[2 * i + 1] = static_cast<float>(position + i);
    }

    // True when the requests follow each other from position 0 with no gap.
    bool contiguous() const
    {
        std::int64_t next = 0;
        for (const Request& r : requests) {
            if (r.position != next)
                return false;
            next += r.frames;
        }
        return true;
    }

    struct Request {
        int frames;
        std::int64_t position;
    };
    std::vector<Request> requests;
};
