#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace isolated {

template <class Body>
void runThenExit(unsigned seconds, const Body& body)
{
    // The parent shows only what the run wrote to standard error, and gtest
    // reports nothing from this process itself.
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        ::alarm(seconds);
        body();
    }
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& f = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", f.file_name() ? f.file_name() : "?", f.line_number(),
                     f.message());
    }
    std::fflush(stderr);
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

// Runs `body` in a fresh process of this test program (gtest's re-executing
// death-test machinery) and expects it to end normally within `seconds`
// with every check passed. So a case meets Qt Multimedia not yet bound to
// any sound server even when the whole program runs at once, and a crash
// or a hang fails the case instead of ending or stalling the program.
template <class Body>
void expectClean(unsigned seconds, const Body& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runThenExit(seconds, body), ::testing::ExitedWithCode(0), "")
        << "the isolated run crashed, hung past " << seconds << " s, or failed a check";
}

} // namespace isolated
