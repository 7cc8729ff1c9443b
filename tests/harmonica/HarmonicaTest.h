#pragma once

#include "app/Quavorel.h"
#include "tests/support/ControllerFixture.h"

#include <map>

namespace harmotest {

// The controller over a preferences copy of the test's own.
class HarmonicaTest : public ControllerFixture
{
protected:
    void start(const std::map<QString, QString>& stored = {})
    {
        ASSERT_TRUE(writeUserCopy(userCopy(), stored));
        launch();
    }

    void enter(int module)
    {
        q->switch_module(module);
        settle();
        steps.clear();
        synth.calls.clear();
    }
};

} // namespace harmotest
