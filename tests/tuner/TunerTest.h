#pragma once

#include "platform/mic/MicrophoneInput.h"
#include "platform/stage/Stage.h"
#include "tests/support/ControllerFixture.h"
#include "tuner/TunerViews.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace tunertest {

// A microphone whose samples the test hands over.
class FakeMic : public platform::MicrophoneInput
{
public:
    using MicrophoneInput::deliver;
    bool capturingNow = false;

protected:
    void startCapture() override { capturingNow = true; }
    void stopCapture() override { capturingNow = false; }
};

inline std::vector<float> sine(double hz, double amplitude, int count)
{
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
        out[static_cast<std::size_t>(j)] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * j / platform::kSampleRate));
    return out;
}

// The controller with a preferences copy of the test's own (a user who
// accepted the terms, with the stored values a test asks for), and a fake
// microphone behind Start unless `noMicrophone`.
class TunerTest : public ControllerFixture
{
protected:
    void start(const std::map<QString, QString>& stored = {})
    {
        ASSERT_TRUE(writeUserCopy(userCopy(), stored));
        launch();
        q->defaultMicrophone = [this]() -> std::unique_ptr<platform::MicrophoneInput> {
            ++micRequests;
            if (noMicrophone)
                return nullptr;
            auto made = std::make_unique<FakeMic>();
            mic = made.get();
            return made;
        };
    }

    void enterTuner()
    {
        q->switch_module(1);
        settle();
        // Cleared after settling, so that later entries come from the test's own actions.
        steps.clear();
    }

    // One level tick and one analysis tick of an A4 the microphone heard.
    void hearA4()
    {
        mic->deliver(sine(440, 0.3, 30000));
        q->timerMicHandler();
        q->timerHandler();
    }

    tuner::TunerSmall& small() const { return *q->tunerSmall; }
    tuner::TunerBig& big() const { return *q->tunerBig; }

    // The index of the one lit key, −1 for none, −2 for several.
    int litKey() const
    {
        // A second lit key turns the index into −2 and a third leaves it there: keys 3, 5 and 7
        // give 3, −2, −2.
        int lit = -1;
        for (int k = 0; k < tuner::PianoOctave::kKeys; ++k) {
            if (small().pianoC->key(k)->currentFrame() == tuner::PianoKey::kLit)
                lit = lit == -1 ? k : -2;
        }
        return lit;
    }


    bool noMicrophone = false;
    FakeMic* mic = nullptr;
    int micRequests = 0;
};

} // namespace tunertest
