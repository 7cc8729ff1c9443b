#include "platform/runtime/AudioServer.h"

#include "tests/support/Isolated.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SilentServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Server {
    Running,           // the private PulseAudio
    Stopped,           // the same, its process stopped
    Silent,            // a socket that never answers
    Absent,            // nothing at the address
    AbsentThenSilent,  // a list: the first address has nothing
    RemoteThenSilent,  // a list: the first address is not a local socket
};

struct ProbeCase
{
    const char* name;
    Server server;
    bool usable;
};

class AudioServerProbe : public ::testing::TestWithParam<ProbeCase>
{
};

// Each case in a process of its own, since the answer holds for the
// process: a server that answers, or none, lets Qt's audio be used at
// once; one that takes the connection and stays silent does not, and the
// answer comes within the limit.
TEST_P(AudioServerProbe, AnswersWithinTheLimit)
{
    const ProbeCase c = GetParam();
    isolated::expectClean(10, [&] {
        PrivatePulse pulse;
        SilentServer silent;
        ASSERT_TRUE(silent.listening());
        switch (c.server) {
        case Server::Running:
        case Server::Stopped:
            ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
            pulse.freeze(c.server == Server::Stopped);
            break;
        case Server::Silent:
            silent.pointHere();
            break;
        case Server::Absent:
            qputenv("PULSE_SERVER", "unix:/nonexistent/quavorel-no-server");
            break;
        case Server::AbsentThenSilent:
        case Server::RemoteThenSilent:
            silent.pointHere();
            qputenv("PULSE_SERVER", (c.server == Server::AbsentThenSilent ? "/nonexistent/native "
                                                                           : "tcp:localhost:4713 ")
                                        + qgetenv("PULSE_SERVER"));
            break;
        }
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(platform::audioServerUsable(), c.usable);
        EXPECT_LT(waited.elapsed(), c.usable ? 1000 : platform::kAudioServerWaitMs + 1000);
        // Asked once: the answer stands even once the server has gone.
        pulse.stop();
        waited.restart();
        EXPECT_EQ(platform::audioServerUsable(), c.usable);
        EXPECT_LT(waited.elapsed(), 50);
    });
}

INSTANTIATE_TEST_SUITE_P(Servers, AudioServerProbe,
                         ::testing::Values(ProbeCase{"running", Server::Running, true},
                                           ProbeCase{"stopped", Server::Stopped, false},
                                           ProbeCase{"silent", Server::Silent, false},
                                           ProbeCase{"absent", Server::Absent, true},
                                           ProbeCase{"absentThenSilent", Server::AbsentThenSilent, false},
                                           ProbeCase{"remoteThenSilent", Server::RemoteThenSilent, true}),
                         [](const ::testing::TestParamInfo<ProbeCase>& row) { return std::string(row.param.name); });

} // namespace
