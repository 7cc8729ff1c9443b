#include "platform/runtime/AudioServer.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcAudioServer, "quavorel.runtime.audioserver", QtWarningMsg)

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The sound server's native protocol: a packet is a descriptor of five
// big-endian words (payload length, channel, two offset words, flags),
// then its payload. The client speaks first, with AUTH; whatever the
// server makes of it, a reply or closing the connection, is an answer.
constexpr std::uint32_t kControlChannel = 0xFFFFFFFFu;
constexpr std::uint32_t kCommandAuth = 8;
constexpr std::uint32_t kProtocolVersion = 32;
constexpr std::size_t kCookieBytes = 256;
constexpr char kTagU32 = 'L';
constexpr char kTagArbitrary = 'x';
constexpr char kSystemSocket[] = "/var/run/pulse/native";

void putWord(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

std::string authPacket()
{
    std::string payload;
    for (const std::uint32_t v : {kCommandAuth, 0u /* tag */, kProtocolVersion}) {
        payload.push_back(kTagU32);
        putWord(payload, v);
    }
    payload.push_back(kTagArbitrary);
    putWord(payload, static_cast<std::uint32_t>(kCookieBytes));
    payload.append(kCookieBytes, '\0');
    std::string packet;
    putWord(packet, static_cast<std::uint32_t>(payload.size()));
    putWord(packet, kControlChannel);
    putWord(packet, 0);
    putWord(packet, 0);
    putWord(packet, 0);
    return packet + payload;
}

// The local sockets the client library would try, in its order, up to the
// first address that is not a local socket.
std::vector<std::string> serverSockets()
{
    std::vector<std::string> sockets;
    const QByteArray servers = qgetenv("PULSE_SERVER").trimmed();
    if (!servers.isEmpty()) {
        for (QByteArray entry : servers.simplified().split(' ')) {
            // "{machine id}address" names an address of one machine only.
            if (entry.startsWith('{') && entry.contains('}'))
                entry = entry.mid(entry.indexOf('}') + 1);
            if (entry.startsWith("unix:"))
                entry = entry.mid(5);
            if (!entry.startsWith('/'))
                break;
            sockets.push_back(entry.toStdString());
        }
        return sockets;
    }
    const QByteArray runtimePath = qgetenv("PULSE_RUNTIME_PATH");
    const QByteArray xdgRuntime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimePath.isEmpty())
        sockets.push_back(runtimePath.toStdString() + "/native");
    else if (!xdgRuntime.isEmpty())
        sockets.push_back(xdgRuntime.toStdString() + "/pulse/native");
    sockets.push_back(kSystemSocket);
    return sockets;
}

enum class Reply { Answered, NotThere, Silent };

int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max<int>(0, static_cast<int>(left.count()));
}

Reply ask(const std::string& path, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return Reply::NotThere;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Reply::NotThere;
    // A local connect completes or fails at once; a full backlog fails too
    // (the client library would fail the same way, without waiting).
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return Reply::NotThere;
    }
    const std::string packet = authPacket();
    Reply reply = Reply::Answered;
    if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size())) {
        pollfd wait{fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&wait, 1, msUntil(deadline));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0)
            reply = Reply::Silent;
    }
    // A failed send means the server closed or reset the connection: it is
    // there and not stuck.
    ::close(fd);
    return reply;
}

bool probe(const std::vector<std::string>& sockets, Clock::time_point deadline)
{
    for (const std::string& path : sockets) {
        switch (ask(path, deadline)) {
        case Reply::Answered:
            return true;
        case Reply::Silent:
            qCWarning(lcAudioServer) << "the sound server at" << path.c_str()
                                     << "does not answer: running without sound";
            return false;
        case Reply::NotThere:
            break;
        }
    }
    return true;
}

} // namespace

bool audioServerUsable()
{
    static std::once_flag asked;
    static bool usable = true;
    std::call_once(asked, [] {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kAudioServerWaitMs);
        auto promise = std::make_shared<std::promise<bool>>();
        std::future<bool> answer = promise->get_future();
        // Detached, so that nothing ever waits on it past the deadline; it
        // owns what it uses.
        std::thread([promise, sockets = serverSockets(), deadline] {
            promise->set_value(probe(sockets, deadline));
        }).detach();
        // A little past the worker's own deadline, which it keeps.
        constexpr auto kSlack = std::chrono::milliseconds(200);
        if (answer.wait_until(deadline + kSlack) == std::future_status::ready) {
            usable = answer.get();
            return;
        }
        qCWarning(lcAudioServer) << "asking the sound server took too long: running without sound";
        usable = false;
    });
    return usable;
}

} // namespace platform
