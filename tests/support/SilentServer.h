#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A wedged sound server: a local socket that takes connections and never
// reads or answers, as a stopped or deadlocked server does.
class SilentServer
{
public:
    SilentServer()
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("native")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (!m_dir.isValid() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_fd, 16) != 0)
            return;
        m_path = path;
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return !m_path.isEmpty(); }

    // Makes this socket the only sound server the process knows.
    void pointHere() const
    {
        qputenv("PULSE_SERVER", "unix:" + m_path);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    int m_fd = -1;
};
