/*
 * Keeps the one choice of sound server a process can make: the first call fixes it, and later
 * calls only report whether it is the one they need.
 */
#include "tests/platform/sound/SoundTestServer.h"

#include "platform/sound/SampleOutput.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

enum class Server { Unchosen, None, Private };

Server g_server = Server::Unchosen;

PrivatePulse& privatePulse()
{
    static PrivatePulse pulse;
    return pulse;
}

} // namespace

bool SoundTestServer::useNone()
{
    if (g_server == Server::Unchosen) {
        // Static, so the folder lasts as long as the process whose environment names it.
        static QTemporaryDir empty;
        qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:/nonexistent/quavorel-no-server");
        g_server = Server::None;
    }
    return g_server == Server::None;
}

bool SoundTestServer::usePrivatePulse(QString& reason)
{
    if (g_server == Server::None) {
        reason = QStringLiteral("this process already runs without a sound server");
        return false;
    }
    // The choice is recorded before the start, so a failed start is not tried again: later calls
    // find nothing running and return the error.
    if (g_server == Server::Unchosen) {
        g_server = Server::Private;
        if (!privatePulse().start()) {
            reason = privatePulse().error();
            return false;
        }
    }
    if (!privatePulse().running()) {
        reason = privatePulse().error();
        return false;
    }
    return true;
}

std::optional<std::string> SoundTestServer::privatePulseMissing()
{
    QString reason;
    if (usePrivatePulse(reason))
        return std::nullopt;
    // A missing program is named as the reason in place of the start's own error.
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        return std::string("pulseaudio is not installed");
    return reason.toStdString();
}

void SoundTestServer::settle()
{
    platform::settleSoundOutputs();
}
