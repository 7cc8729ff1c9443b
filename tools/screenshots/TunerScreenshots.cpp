// Pictures of the tuner's screens for a person to look at, written to
// <build>/screenshots: a tool run by hand, not part of the tests, as it
// checks nothing but that each picture was written.
//   build-test/tools/tuner_screenshots

#include "tests/tuner/TunerTest.h"

#include "platform/stage/DropDownBox.h"

#include <QDir>

using tunertest::TunerTest;

namespace {

QString shotPath(const char* name)
{
    const QString folder = QStringLiteral(QUAVOREL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

} // namespace

TEST_F(TunerTest, Screenshots)
{
    struct Shot
    {
        const char* name;
        const char* language;
        bool running;
        bool full;
        double hz;
    };
    const Shot shots[] = {
        {"tuner_en_stopped", "en", false, false, 0},
        {"tuner_fr_running", "fr", true, false, 446.0},
        {"tuner_de_running", "de", true, false, 311.0},
        {"tuner_full_sharp", "en", true, true, 452.0},
        {"tuner_full_flat", "en", true, true, 430.0},
    };
    for (const Shot& shot : shots) {
        start({{QStringLiteral("language"), QString::fromLatin1(shot.language)}});
        enterTuner();
        if (shot.running) {
            q->mouseClick_bstart();
            if (shot.full)
                q->mouseClick_fullscreen();
            mic->deliver(tunertest::sine(shot.hz, 0.3, 30000));
            q->timerMicHandler();
            q->timerHandler();
        }
        EXPECT_TRUE(render().save(shotPath(shot.name)));
        q.reset();
    }

    // The two lists open, with the manual gain slider shown.
    for (const int list : {0, 1}) {
        start({{QStringLiteral("autoMic"), QStringLiteral("false")}});
        enterTuner();
        (list == 0 ? small().instrument : small().inter)->open();
        settle();
        EXPECT_TRUE(render().save(shotPath(list == 0 ? "tuner_instrument_open" : "tuner_naming_open")));
        q.reset();
    }
}
