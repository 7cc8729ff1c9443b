/*
 * Asks the session's screen-saver service over D-Bus to hold off, and keeps the cookie it answers
 * with, because the later UnInhibit call must carry it. Separate flags record what the caller
 * wants, whether a request is under way and whether a cookie is held. The Inhibit reply arrives
 * later, so its handler checks the latest wish and gives the cookie straight back if it has
 * changed.
 */
#include "platform/runtime/ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenSaver, "quavorel.runtime.screensaver", QtWarningMsg)

namespace platform {
namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";

// Only a bus the session already runs: asking for the session bus without
// one would have libdbus launch a daemon of its own.
bool sessionBusOffered()
{
    // The address variable is tried first; without it, a socket named bus in the runtime folder
    // counts as an offer.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(QDir(runtimeDir).filePath(QStringLiteral("bus")));
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    m_wanted = false;
    release();
}

void ScreenSaverInhibitor::setInhibited(bool on)
{
    m_wanted = on;
    if (!on) {
        release();
        return;
    }
    // At most one request is under way. On, off and on again before the reply sends a single
    // Inhibit, and its cookie is kept because m_wanted is true once more.
    if (m_held || m_pending || !sessionBusOffered())
        return;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value()) {
        qCDebug(lcScreenSaver) << "no screen-saver service in this session";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Inhibit"));
    call << QStringLiteral("Quavorel") << QStringLiteral("Music toolbox in use");
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_pending = false;
        QDBusPendingReply<quint32> reply = *w;
        // Both m_pending and m_held are false after an error, so the next setInhibited(true) asks
        // again.
        if (reply.isError()) {
            qCWarning(lcScreenSaver) << "screen saver not inhibited:" << reply.error().message();
            return;
        }
        m_cookie = reply.value();
        m_held = true;
        // Released while the request was on its way.
        if (!m_wanted)
            release();
    });
}

void ScreenSaverInhibitor::release()
{
    if (!m_held)
        return;
    // Cleared before the call goes out, so a second release() sends nothing for the same cookie.
    m_held = false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("UnInhibit"));
    call << m_cookie;
    QDBusConnection::sessionBus().asyncCall(call);
}

} // namespace platform
