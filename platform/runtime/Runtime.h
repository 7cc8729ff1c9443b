#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace platform {

class ScreenSaverInhibitor;

// The application runtime: display frame rate with its render notice,
// keep-awake, exit, the device's version text and the activation notices.
//
// Threading: everything is called on the event thread, and every notice
// (render, appActivated, appDeactivated) is heard on the event thread.
// exitApp, versionText and the screen-saver hook are virtual so that tests
// can see an exit instead of the process ending.
class Runtime : public QObject
{
    Q_OBJECT

public:
    explicit Runtime(QObject* parent = nullptr);
    ~Runtime() override;

    // Frames per second of the display; render() repeats at that rate.
    // A rate of 0 or less stops the render notice.
    void setFrameRate(int framesPerSecond);
    int frameRate() const { return m_frameRate; }

    // Keeps the device from sleeping; on desktops the screen saver is
    // inhibited where the session offers it, else nothing happens.
    void setKeepAwake(bool on);
    bool keepAwake() const { return m_keepAwake; }

    // Ends the application once control returns to the event loop.
    virtual void exitApp();

    // "LNX ", "WIN " or "MAC " and the runtime's version on desktops,
    // "AND " and the version on Android.
    virtual QString versionText() const;

    // The application's state as the windowing system reports it; turned
    // into one notice per change between active and inactive.
    void applicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void render();
    void appActivated();
    void appDeactivated();

protected:
    virtual void inhibitScreenSaver(bool on);

private:
    QTimer m_renderTimer;
    int m_frameRate = 0;
    bool m_keepAwake = false;
    bool m_active = true;
    std::unique_ptr<ScreenSaverInhibitor> m_inhibitor;
};

} // namespace platform
