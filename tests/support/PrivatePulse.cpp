/*
 * Launches a PulseAudio daemon in a temporary runtime directory of its own and steers it with
 * signals. The pid taken from the daemon's pid file is the shared state: above 0 it counts as
 * running, otherwise no signal is sent. The directory is tracked apart from the pid, so stop()
 * also removes it after a failed start or a kill().
 */
#include "tests/support/PrivatePulse.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

PrivatePulse::~PrivatePulse()
{
    stop();
}

bool PrivatePulse::start()
{
    if (running())
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
        m_error = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quavorel-pulse-XXXXXX"));
    // The daemon keeps its socket and pid file here after this local object is gone; stop()
    // removes the directory.
    dir.setAutoRemove(false);
    m_runtimeDir = dir.path();
    QFile::setPermissions(m_runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.toLocal8Bit());
    // A PULSE_SERVER left in the environment would take precedence over the runtime directory and
    // lead clients to another server.
    qunsetenv("PULSE_SERVER");

    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-D"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=30"),
                  QStringLiteral("--log-level=error"),
                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=ci_sink norewinds=1"),
                  QStringLiteral("-L"),
                  QStringLiteral("module-remap-source master=ci_sink.monitor source_name=ci_src")});
    // With -D the launched process exits once the daemon is up, so its exit code reports the
    // start, but the server's pid must come from the pid file.
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) {
        m_error = QStringLiteral("pulseaudio did not start");
        return false;
    }
    QFile pidFile(m_runtimeDir + QStringLiteral("/pulse/pid"));
    QElapsedTimer waited;
    waited.start();
    while (!pidFile.exists() && waited.elapsed() < 5000)
        QThread::msleep(10);
    if (!pidFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("pulseaudio wrote no pid file");
        return false;
    }
    m_pid = pidFile.readAll().trimmed().toLongLong();
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("ci_sink")});
    pactl({QStringLiteral("set-default-source"), QStringLiteral("ci_src")});
    return m_pid > 0;
}

void PrivatePulse::stop()
{
    if (m_pid > 0) {
        // A process halted by SIGSTOP acts on SIGTERM only once continued.
        freeze(false);
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);
        QElapsedTimer waited;
        waited.start();
        // Signal 0 delivers nothing; it only tells whether the process still exists.
        while (::kill(static_cast<pid_t>(m_pid), 0) == 0 && waited.elapsed() < 3000)
            QThread::msleep(10);
        if (::kill(static_cast<pid_t>(m_pid), 0) == 0)
            ::kill(static_cast<pid_t>(m_pid), SIGKILL);
        m_pid = 0;
    }
    if (!m_runtimeDir.isEmpty()) {
        QDir(m_runtimeDir).removeRecursively();
        m_runtimeDir.clear();
    }
}

void PrivatePulse::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    QElapsedTimer waited;
    waited.start();
    while (::kill(static_cast<pid_t>(m_pid), 0) == 0 && waited.elapsed() < 3000)
        QThread::msleep(10);
    m_pid = 0;
}

void PrivatePulse::freeze(bool frozen)
{
    if (m_pid > 0)
        ::kill(static_cast<pid_t>(m_pid), frozen ? SIGSTOP : SIGCONT);
}

// The child inherits the XDG_RUNTIME_DIR set by start(), which leads it to this server. After 5 s
// it returns whatever was printed, possibly nothing.
QString PrivatePulse::pactl(const QStringList& args) const
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
