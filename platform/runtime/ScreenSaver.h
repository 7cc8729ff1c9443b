#pragma once

#include <QObject>
#include <QtGlobal>

namespace platform {

// Holds the desktop screen saver off through the session's
// org.freedesktop.ScreenSaver service, when the session has one; without
// a session bus or that service it does nothing.
//
// Threading: event thread; the bus replies arrive there too.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool on);

private:
    void release();

    bool m_wanted = false;
    bool m_pending = false;
    quint32 m_cookie = 0;
    bool m_held = false;
};

} // namespace platform
