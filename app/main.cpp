#include "app/Quavorel.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/Stage.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStartup, "quavorel.startup")

namespace {

// Room left for the window's frame and the desktop's panels.
constexpr int kDesktopMargin = 80;

QSize initialWindowSize()
{
    QSize size(platform::Stage::kWidth, platform::Stage::kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int room = screen->availableGeometry().height() - kDesktopMargin;
        if (room > 0 && room < size.height())
            size = QSize(size.width() * room / size.height(), room);
    }
    return size;
}

} // namespace

int main(int argc, char** argv)
{
    platform::clockMs();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quavorel"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    platform::Runtime runtime;
    platform::Stage stage;
    Quavorel quavorel(stage, runtime);

    QObject::connect(&stage, &platform::Stage::firstFramePainted, &stage,
                     [] { qCDebug(lcStartup) << "first frame painted after" << platform::clockMs() << "ms"; });
    stage.resize(initialWindowSize());
    stage.show();
    return QApplication::exec();
}
