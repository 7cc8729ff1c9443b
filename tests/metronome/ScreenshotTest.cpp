/*
 * Renders the metronome screen in several states and saves each one as a PNG under the build
 * directory. Each table row starts the application with a stored language and timbre, enters the
 * module and, where a swing is given, poses the running metronome by hand before the stage is
 * drawn offscreen. A last picture shows the timbre list open.
 */
#include "MetronomeTest.h"

#include "platform/stage/DropDownBox.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace metronometest {
namespace {

QString shotPath(const char* name)
{
    const QString folder = QStringLiteral(QUAVOREL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

bool saveShot(platform::Stage& stage, const char* name)
{
    QImage image(platform::Stage::kWidth, platform::Stage::kHeight, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QRectF all(0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
    // Source and target rectangles are the same, so one scene unit becomes one image pixel.
    stage.scene()->render(&painter, all, all);
    // Ends painting on the image before it is saved.
    painter.end();
    return image.save(shotPath(name));
}

// Pictures of the screen for a person to look at; nothing is asserted
// beyond their being written.
TEST_F(MetronomeTest, Screenshots)
{
    const struct
    {
        const char* name;
        const char* language;
        const char* timbre;
        double swing;  // degrees, with the metronome running
    } shots[] = {{"metronome_en_stopped", "en", "digital", 0},
                 {"metronome_fr_swinging", "fr", "digital", -18},
                 {"metronome_de_wood", "de", "wood", 22}};
    for (const auto& shot : shots) {
        start({{QStringLiteral("language"), QString::fromLatin1(shot.language)},
               {QStringLiteral("timbre"), QString::fromLatin1(shot.timbre)}});
        enter();
        if (shot.swing != 0) {
            q->metroPlay_onClick();
            // With the timer stopped, the angle set next stays put until the picture is taken.
            q->timerPendule.stop();
            v().aiguille->setRotation(shot.swing);
            if (q->timbre == QLatin1String("digital")) {
                out->pull(25);
                // The pull has written past the second beat, which starts at frame 44,100, so
                // reporting that frame as played lights the lamp on the next render.
                out->played = 44'100;
                Q_EMIT runtime.render();
            } else {
                synth.beatReached();
            }
        }
        EXPECT_TRUE(saveShot(stage, shot.name));
        q.reset();
    }

    // The timbre box open.
    start();
    enter();
    v().timbreG->open();
    settle();
    EXPECT_TRUE(saveShot(stage, "metronome_timbre_open"));
}

} // namespace
} // namespace metronometest
