/*
 * Exercises the platform runtime layer: render ticks, activation notices, the keep-awake flag,
 * timers, the clock, key mapping and file queries. Timing tests spin the Qt event loop with waits
 * and count signals through spies, with limits loose enough for a busy machine. State changes are
 * fed in directly instead of coming from a window system. The file queries have overrides that
 * outlive a single call, so the test that sets them also clears them.
 */
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceKeys.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/IntervalTimer.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

TEST(Runtime, FrameRateDrivesRenderNoticeAndZeroStopsIt)
{
    Runtime runtime;
    QSignalSpy renders(&runtime, &Runtime::render);
    runtime.setFrameRate(50);
    EXPECT_EQ(runtime.frameRate(), 50);
    // 50 frames a second means one every 20 ms, so 300 ms holds 15. The wait runs the event loop,
    // which lets timers fire.
    QTest::qWait(300);
    // 15 frames are due; a loaded machine may deliver fewer, never a flood.
    EXPECT_GE(renders.count(), 5);
    EXPECT_LE(renders.count(), 17);

    runtime.setFrameRate(0);
    // Cleared after the rate is set to 0, so that renders from the first part are not counted
    // against the stopped state.
    renders.clear();
    QTest::qWait(100);
    EXPECT_EQ(renders.count(), 0);
}

TEST(Runtime, ActivationNoticesFollowChangesOnly)
{
    Runtime runtime;
    // Puts the runtime into a known active state before the spies are attached, so a notice from
    // this first call cannot upset the counts.
    runtime.applicationStateChanged(Qt::ApplicationActive);
    QSignalSpy deactivated(&runtime, &Runtime::appDeactivated);
    QSignalSpy activated(&runtime, &Runtime::appActivated);
    runtime.applicationStateChanged(Qt::ApplicationActive);
    runtime.applicationStateChanged(Qt::ApplicationInactive);
    // Going from inactive to suspended is no change in activity, as both count as not active. The
    // four calls under the spies therefore yield one deactivation and one activation.
    runtime.applicationStateChanged(Qt::ApplicationSuspended);
    runtime.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(deactivated.count(), 1);
    EXPECT_EQ(activated.count(), 1);
}

TEST(Runtime, VersionTextNamesTheDesktopAndTheQtVersion)
{
    Runtime runtime;
    EXPECT_EQ(runtime.versionText(), QStringLiteral("LNX ") + QString::fromLatin1(qVersion()));
}

TEST(Runtime, KeepAwakeWithoutSessionBusIsHarmless)
{
    // Must come before the runtime is built and used, so that no session bus address is found in
    // the environment. The flag has to follow the request even then.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Runtime runtime;
    runtime.setKeepAwake(true);
    EXPECT_TRUE(runtime.keepAwake());
    runtime.setKeepAwake(false);
    EXPECT_FALSE(runtime.keepAwake());
}

TEST(IntervalTimer, DelayChangesWhileRunningAndStopEndsTicks)
{
    IntervalTimer timer(1000);
    QSignalSpy ticks(&timer, &IntervalTimer::tick);
    timer.start();
    // The first tick was due after 1000 ms. Seeing one within the 500 ms wait below proves that
    // the new delay took effect without a restart.
    timer.setDelay(20);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(timer.delay(), 20);
    EXPECT_TRUE(ticks.wait(500));
    timer.stop();
    const auto seen = ticks.count();
    // 60 ms is three periods of the 20 ms delay, enough for a timer that was still running to show
    // itself.
    QTest::qWait(60);
    EXPECT_EQ(ticks.count(), seen);
}

TEST(Clock, CountsForwardInMilliseconds)
{
    const qint64 before = clockMs();
    QTest::qWait(20);
    // One millisecond of slack, because whole-millisecond readings can cut a 20 ms wait down to
    // 19.
    EXPECT_GE(clockMs() - before, 19);
}

TEST(DeviceKeys, DesktopKeysMapToDeviceKeys)
{
    struct Case
    {
        int qtKey;
        DeviceKey key;
        // The key code the press must report; keys that map to Other report 0 instead of their Qt
        // code.
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Escape, DeviceKey::Back, Qt::Key_Escape},
        {Qt::Key_Back, DeviceKey::Back, Qt::Key_Back},
        {Qt::Key_Menu, DeviceKey::Menu, kContextMenuKeyCode},
        {Qt::Key_Search, DeviceKey::Search, Qt::Key_Search},
        // Qt's ']' is 93 too: it must not pass for the context-menu key.
        {Qt::Key_BracketRight, DeviceKey::Other, 0},
        {Qt::Key_A, DeviceKey::Other, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier);
        const KeyPress press = KeyPress::fromEvent(event);
        EXPECT_EQ(press.key(), c.key) << c.qtKey;
        EXPECT_EQ(press.keyCode(), c.code) << c.qtKey;
        EXPECT_FALSE(press.isDefaultPrevented());
    }
}

TEST(Files, DocumentsFreeSpaceAndDateComeFromThePlatformOrTheTest)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString documents = files::documentsFolder();
    EXPECT_EQ(documents, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A folder not made yet is measured on its nearest existing parent.
    EXPECT_GT(files::freeSpace(QDir(documents).filePath(QStringLiteral("not/made/yet"))), 0);

    // From here each query must return the value set here instead of asking the system. The free
    // space is fixed for whatever path is asked about.
    files::setDocumentsFolderOverride(QStringLiteral("/tmp/docs"));
    files::setFreeSpaceOverride(1000);
    const QDateTime fixed(QDate(2024, 3, 9), QTime(7, 5, 2));
    files::setLocalDateTimeOverride(fixed);
    EXPECT_EQ(files::documentsFolder(), QStringLiteral("/tmp/docs"));
    EXPECT_EQ(files::freeSpace(QStringLiteral("/")), 1000);
    EXPECT_EQ(files::localDateTime(), fixed);

    // An empty optional lifts an override. Without this, later tests in the same process would
    // still see the fixed values.
    files::setDocumentsFolderOverride(std::nullopt);
    files::setFreeSpaceOverride(std::nullopt);
    files::setLocalDateTimeOverride(std::nullopt);
    EXPECT_EQ(files::documentsFolder(), documents);
    // The fixed moment lies in the past, so the real clock cannot match it.
    EXPECT_NE(files::localDateTime(), fixed);
}
