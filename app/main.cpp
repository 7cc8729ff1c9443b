/*
 * Brings the program up and runs it until the event loop ends. The runtime, stage and synthesizer
 * are built first, since the Quavorel object is constructed from all three. The stage is then
 * sized to the screen and shown, and the exit status waits until the sound outputs have settled.
 */
#include "app/Quavorel.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SampleOutput.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Stage.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStartup, "quavorel.startup", QtWarningMsg)

namespace {

// Room left for the window's frame and the desktop's panels.
constexpr int kDesktopMargin = 80;

QSize initialWindowSize()
{
    QSize size(platform::Stage::kWidth, platform::Stage::kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int room = screen->availableGeometry().height() - kDesktopMargin;
        // Multiplying before dividing keeps the integer ratio from truncating to zero. With 1080
        // usable pixels, room is 1000, so a taller stage becomes 1000 high and its width shrinks
        // by the same ratio.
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
    // Starts loading the SoundFont in the background at once.
    const std::unique_ptr<platform::SynthEngine> synth = platform::createSynthEngine(
        {.blockFrames = platform::kBlockFrames, .channels = platform::kStereoChannels, .soundFontPath = {}});
    // Declared last, so it is destroyed before the synthesizer, stage and runtime it was given.
    Quavorel quavorel(stage, runtime, *synth);

    QObject::connect(&stage, &platform::Stage::firstFramePainted, &stage,
                     [] { qCDebug(lcStartup) << "first frame painted after" << platform::clockMs() << "ms"; });
    stage.resize(initialWindowSize());
    stage.show();
    const int status = QApplication::exec();
    // Lets the sound server close its streams before the process goes.
    platform::settleSoundOutputs();
    return status;
}
