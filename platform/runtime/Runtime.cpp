/*
 * Repeats a render notice from a precise timer, hands keep-awake requests to the inhibitor it
 * owns, and turns application state reports into notices. The last known state is kept in
 * m_active, so a notice goes out only when the state flips between active and anything else.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/ScreenSaver.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {
namespace {

constexpr int kMillisecondsPerSecond = 1000;

QString platformPrefix()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("AND ");
#elif defined(Q_OS_WIN)
    return QStringLiteral("WIN ");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MAC ");
#else
    return QStringLiteral("LNX ");
#endif
}

} // namespace

Runtime::Runtime(QObject* parent)
    : QObject(parent), m_inhibitor(std::make_unique<ScreenSaverInhibitor>())
{
    m_renderTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_renderTimer, &QTimer::timeout, this, &Runtime::render);
    // Under a plain QCoreApplication the cast gives null: no state reports are subscribed to and
    // m_active keeps its initial true.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(gui, &QGuiApplication::applicationStateChanged, this, &Runtime::applicationStateChanged);
    }
}

Runtime::~Runtime() = default;

void Runtime::setFrameRate(int framesPerSecond)
{
    m_frameRate = framesPerSecond;
    if (framesPerSecond <= 0) {
        m_renderTimer.stop();
        return;
    }
    // Whole milliseconds, rounded down: 60 frames per second gives 1000 / 60 = 16 ms. Above 1000
    // the interval is 0 and the timer fires whenever the event loop is free.
    const int interval = kMillisecondsPerSecond / framesPerSecond;
    if (m_renderTimer.isActive() && m_renderTimer.interval() == interval)
        return;
    m_renderTimer.start(interval);
}

void Runtime::setKeepAwake(bool on)
{
    m_keepAwake = on;
    inhibitScreenSaver(on);
}

void Runtime::inhibitScreenSaver(bool on)
{
    m_inhibitor->setInhibited(on);
}

void Runtime::exitApp()
{
    QCoreApplication::exit(0);
}

QString Runtime::versionText() const
{
    return platformPrefix() + QString::fromLatin1(qVersion());
}

void Runtime::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    // Inactive, hidden and suspended all count as not active, so moving among them sends nothing.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT appActivated();
    else
        Q_EMIT appDeactivated();
}

} // namespace platform
