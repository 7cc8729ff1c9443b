/*
 * Plays a groove through the real-time engine into a private sound server, records what comes out,
 * and compares it with the same sequence rendered offline. The count of recorded frames serves as
 * the clock for sound: the test notes it at Play and at Stop and later measures from those marks.
 * A second clock follows each note notice to the paint after it. The measuring is done after
 * capture has stopped and the controller is gone.
 */
#include "harmonica/Grooves.h"
#include "harmonica/HarmonicaViews.h"
#include "platform/runtime/Files.h"
#include "platform/sound/FluidSynthEngine.h"
#include "platform/stage/SymbolButton.h"
#include "tests/harmonica/HarmonicaTest.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SoundFonts.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace {

// Levels are on a full scale of 1. The onset threshold is ten times the silence limit, so a trace
// of noise near that limit is not taken for the first note.
constexpr double kSilence = 1e-4;
constexpr double kOnset = 1e-3;
constexpr std::int64_t kWindow = 220; // 5 ms
// Half a millisecond at 44100 Hz, so neighbouring windows overlap by nine tenths.
constexpr std::int64_t kStep = 22;
// One display frame of the harmonica screen (25 per second).
constexpr double kFrameSamples = 44100.0 / 25;

// Interleaved stereo frames; the left channel is enough.
class Recording
{
public:
    std::vector<float> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / 2; }
    // The frame must lie in [0, frames()); nothing is checked here, so the callers limit their
    // ranges.
    float at(std::int64_t frame) const { return samples[static_cast<std::size_t>(2 * frame)]; }

    // The range is clipped to the recording, and an empty one gives 0. A silence check therefore
    // means something only if the recording is known to reach far enough.
    double peak(std::int64_t from, std::int64_t to) const
    {
        double p = 0;
        for (std::int64_t f = std::max<std::int64_t>(0, from); f < std::min(to, frames()); ++f)
            p = std::max(p, std::fabs(static_cast<double>(at(f))));
        return p;
    }

    // Gives -1 when nothing exceeds the threshold, which callers must rule out before using the
    // result as a position.
    std::int64_t firstAbove(double threshold, std::int64_t from = 0) const
    {
        for (std::int64_t f = from; f < frames(); ++f)
            if (std::fabs(at(f)) > threshold)
                return f;
        return -1;
    }

    // Divides by the full window even where the recording ends inside it, so such a window would
    // read too quiet. The search in dip() stops before that point.
    double rms(std::int64_t from) const
    {
        double e = 0;
        for (std::int64_t f = from; f < from + kWindow && f < frames(); ++f)
            e += static_cast<double>(at(f)) * at(f);
        return std::sqrt(e / kWindow);
    }

    // Where a note struck again on its own pitch shows: the quietest
    // moment of the envelope within [from, to).
    std::int64_t dip(std::int64_t from, std::int64_t to) const
    {
        // Returned unchanged when the range is too short for one window. Among equally quiet
        // windows the first one wins.
        std::int64_t best = from;
        double lowest = 1e9;
        for (std::int64_t f = std::max<std::int64_t>(0, from); f + kWindow < std::min(to, frames()); f += kStep) {
            const double r = rms(f);
            if (r < lowest) {
                lowest = r;
                best = f;
            }
        }
        return best;
    }
};

// Keeps both channels as they arrive. The test reads the growing length while the event loop runs,
// to mark moments in the sound.
class Capture : public LoopBackRecorder
{
public:
    Recording recording;

protected:
    void received(std::span<const float> samples) override
    {
        recording.samples.insert(recording.samples.end(), samples.begin(), samples.end());
    }
};

// Times each paint of the stage's viewport, so that a notice can be
// followed to the frame that shows it.
class PaintClock : public QObject
{
public:
    // The viewport and the clock are borrowed and must outlive this object.
    PaintClock(QWidget* viewport, QElapsedTimer& clock) : m_viewport(viewport), m_clock(clock)
    {
        viewport->installEventFilter(this);
    }

    // Notices wait here as nanosecond readings of the clock until the next paint, which turns them
    // into delays in milliseconds.
    std::vector<qint64> pending;
    std::vector<double> delays;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The flag lets the paint sent from below pass on to the viewport; without it the filter
        // would catch its own event again and recurse.
        if (watched != m_viewport || event->type() != QEvent::Paint || m_inside)
            return false;
        // Let the paint happen, then read the clock.
        m_inside = true;
        QCoreApplication::sendEvent(m_viewport, event);
        m_inside = false;
        const qint64 drawn = m_clock.nsecsElapsed();
        // One paint answers every notice still waiting: notices 12 ms and 5 ms old yield two
        // delays, not one.
        for (qint64 notice : pending)
            delays.push_back(static_cast<double>(drawn - notice) / 1e6);
        pending.clear();
        // The paint has already been delivered, so the event ends here; returning false would draw
        // the frame a second time.
        return true;
    }

private:
    QWidget* m_viewport;
    QElapsedTimer& m_clock;
    bool m_inside = false;
};

TEST(HarmonicaEndToEnd, ShippedGrooveSoundsOnTimeAndStopsSilent)
{
    if (!QFileInfo(kTestSoundFont).isReadable())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    // Declared ahead of the recorder and the engine, so the server outlives both.
    PrivatePulse pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    Capture capture;
    ASSERT_TRUE(capture.start()) << "the loop-back source does not record";
    QTest::qWait(300);

    QTemporaryDir documents;
    QStandardPaths::setTestModeEnabled(true);
    // Set before the controller is built and lifted only after it is destroyed, so its whole life
    // falls within the temporary folder.
    platform::files::setDocumentsFolderOverride(documents.path());
    ASSERT_TRUE(harmotest::writeUserCopy(documents.filePath(QStringLiteral("config/Quavorel.xml")), {}));
    platform::SynthEngineOptions options;
    options.soundFontPath = kTestSoundFont;
    platform::FluidSynthEngine engine(options, platform::FluidSynthEngine::Mode::RealTime);
    ASSERT_TRUE(engine.waitForSoundFont());
    FakeRuntime runtime;
    platform::Stage stage;
    stage.resize(platform::Stage::kWidth, platform::Stage::kHeight);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    auto q = std::make_unique<Quavorel>(stage, runtime, engine);
    QCoreApplication::processEvents();
    q->switch_module(4);
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    PaintClock paints(stage.viewport(), clock);
    // Marks the press in the recording, so that the search for the onset skips whatever came
    // before.
    const std::int64_t pressed = capture.recording.frames();
    Q_EMIT q->harmoSmall->groovePlay->released(q->harmoSmall->groovePlay);
    std::vector<int> heard;
    // After the controller's own handler, which Play attached and which
    // tints the cells.
    QObject::connect(&engine, &platform::SynthEngine::noteStarted, &stage, [&](int note) {
        heard.push_back(note);
        paints.pending.push_back(clock.nsecsElapsed());
        if (heard.size() == 1) {
            EXPECT_EQ(q->harmoSmall->t[6]->fond->tint(), QColor(0xFF, 0x00, 0x00));
        }
    });

    // A beat lasts one second, and the notes fall at 0, 2/3, 1, 1 2/3 and 2 beats. Stopping at 2.3
    // s leaves time for these five but comes before the next, at 2 2/3.
    QTest::qWait(2300);
    Q_EMIT q->harmoSmall->grooveStop->released(q->harmoSmall->grooveStop);
    const std::int64_t stopped = capture.recording.frames();
    QTest::qWait(1200);
    capture.stop();
    q.reset();
    platform::files::setDocumentsFolderOverride(std::nullopt);

    // The same text rendered offline: the planned sound, sample for sample.
    platform::FluidSynthEngine planned(options, platform::FluidSynthEngine::Mode::Offline);
    ASSERT_TRUE(planned.waitForSoundFont());
    planned.compileSequence(harmonica::sequenceText(60, harmonica::grooveBody(0, 7, 4)));
    planned.startOutput();
    Recording plan;
    // Three seconds of stereo, two floats a frame.
    plan.samples.resize(2 * 44100 * 3);
    planned.renderOffline(plan.samples.data(), 44100 * 3);

    const Recording& got = capture.recording;
    const std::int64_t planOnset = plan.firstAbove(kOnset);
    const std::int64_t onset = got.firstAbove(kOnset, pressed);
    ASSERT_GE(planOnset, 0);
    ASSERT_GE(onset, 0) << "nothing was heard";
    EXPECT_LT(onset - pressed, 44100 / 2) << "the groove starts within half a second of Play";
    // Where the plan's frame 0 falls in the recording. Subtracting it removes the delay common to
    // all notes, leaving only how far each one strays from the first.
    const std::int64_t lag = onset - planOnset;
    // Long-short pairs on G: struck again at 2/3, 1, 1 2/3 and 2 beats. The
    // private server's pull-mode stream slips by a few milliseconds, now and
    // then by a display frame, when the machine is busy; two frames late is
    // a fault.
    double slip = 0;
    for (std::int64_t start : {29400, 44100, 73500, 88200}) {
        // The plan is checked first: its dip must come less than 50 ms after the nominal start, or
        // it could not serve as a measure. The recording is then searched from 50 ms before to 100
        // ms after that start; with a lag of 10000, the first note is sought from 37195 to 43810.
        // Two display frames allow 3528 samples, or 80 ms.
        const std::int64_t planDip = plan.dip(start - 1000, start + 4000);
        ASSERT_LT(planDip - start, 2205) << "the plan strikes at " << start;
        const std::int64_t gotDip = got.dip(lag + start - 2205, lag + start + 4410);
        EXPECT_NEAR(static_cast<double>(gotDip - lag), static_cast<double>(planDip), 2 * kFrameSamples) << start;
        slip = std::max(slip, std::fabs(static_cast<double>(gotDip - lag - planDip)));
    }
    std::printf("groove notes against the plan: worst %.1f ms off\n", slip * 1000.0 / 44100);
    // Half a second after Stop, whatever the capture's own delay: silence.
    ASSERT_GT(got.frames(), stopped + 44100 * 3 / 4);
    // The length asserted above leaves at least a quarter of a second to examine here.
    EXPECT_LT(got.peak(stopped + 44100 / 2, got.frames()), kSilence);

    ASSERT_GE(heard.size(), 5u);
    // All five are the same G, which is why the strikes had to be found by dips and not by pitch.
    EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 5), std::vector<int>(5, 55));
    ASSERT_FALSE(paints.delays.empty());
    std::vector<double> delays = paints.delays;
    std::sort(delays.begin(), delays.end());
    // With an even number of delays this is the upper of the two middle ones.
    const double median = delays[delays.size() / 2];
    const double worst = delays.back();
    std::printf("noteStarted to red cell drawn: median %.2f ms, worst %.2f ms over %zu notices "
                "(%.2f and %.2f frames at 25 fps)\n",
                median, worst, delays.size(), median / 40.0, worst / 40.0);
    EXPECT_LT(worst, 40.0) << "within one frame of the screen's 25";
}

} // namespace
