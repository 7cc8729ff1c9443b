#include "ComposerTest.h"

#include "platform/sound/FluidSynthEngine.h"
#include "tests/support/LoopBackRecorder.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/SoundFonts.h"

#include <QFileInfo>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace {

// The left channel of what the loop-back source heard.
class Heard : public LoopBackRecorder
{
public:
    std::size_t frames() const { return left.size(); }
    std::vector<float> left;

protected:
    void received(std::span<const float> samples) override
    {
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
            left.push_back(samples[i]);
    }
};

double rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double e = 0;
    for (std::size_t i = from; i < to; ++i)
        e += double(s[i]) * s[i];
    return to > from ? std::sqrt(e / double(to - from)) : 0;
}

// The strongest frequency between lo and hi Hz, 0.5 Hz apart, by a direct
// sum at each (a Goertzel filter), over [from, to).
double strongest(const std::vector<float>& s, std::size_t from, std::size_t to, double lo, double hi)
{
    double best = 0;
    double bestPower = -1;
    for (double f = lo; f <= hi; f += 0.5) {
        const double w = 2 * std::numbers::pi * f / platform::kSampleRate;
        const double c = 2 * std::cos(w);
        double s1 = 0;
        double s2 = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double s0 = s[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// Waits while the event loop runs.
void hold(int ms)
{
    QTest::qWait(ms);
}

} // namespace

// Through the private sound server: a key clicked on the composer screen
// sounds at its pitch, Play sounds the typed frequency, and Stop silences
// both.
TEST(ComposerEndToEnd, KeyAndToneAreHeardAndStopSilences)
{
    if (!QFileInfo(kTestSoundFont).isReadable())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    PrivatePulse pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    OwnDocuments documents;
    {
        platform::SynthEngineOptions options;
        options.soundFontPath = kTestSoundFont;
        platform::FluidSynthEngine engine(options, platform::FluidSynthEngine::Mode::RealTime);
        ASSERT_TRUE(engine.waitForSoundFont());
        FakeRuntime runtime;
        platform::Stage stage;
        ASSERT_TRUE(showStage(stage));
        Quavorel q(stage, runtime, engine);
        q.ordinateur = true;
        q.MIDInameCIndex = 73;  // flute: little above its fundamental
        q.switch_module(2);

        Heard heard;
        ASSERT_TRUE(heard.start()) << "the loop-back source does not record";
        hold(500);
        const std::size_t quiet = heard.frames();
        const QRectF a4 = q.geneSmall->TNOTE(12)->sceneBoundingRect();
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(a4.center() + QPointF(0, 60)));
        hold(900);
        const std::size_t keyEnd = heard.frames();
        q.geneSmall->freqgen->setText(QStringLiteral("1000"));
        q.synthePlay_onClick();
        // The flute let go, so the tone is measured alone.
        q.allNoteOff();
        hold(1200);
        const std::size_t toneEnd = heard.frames();
        q.syntheStop_onClick();
        hold(900);
        heard.stop();

        ASSERT_GT(keyEnd, quiet + 20000);
        // The key: a window after the attack, before the tone.
        const std::size_t keyFrom = keyEnd - 22050;
        EXPECT_GT(rms(heard.left, keyFrom, keyEnd), 0.005) << "the key is not heard";
        // Within a third of a semitone: the neighbours are 25 Hz off, while
        // the flute's vibrato and a stall on a busy machine move the peak.
        EXPECT_NEAR(strongest(heard.left, keyFrom, keyEnd, 200, 900), 440, 8);
        // The tone: its last half second.
        ASSERT_GT(toneEnd, keyEnd + 30000);
        const std::size_t toneFrom = toneEnd - 22050;
        EXPECT_NEAR(rms(heard.left, toneFrom, toneEnd), 1 / std::sqrt(2.0), 0.1);
        EXPECT_NEAR(strongest(heard.left, toneFrom, toneEnd, 500, 1500), 1000, 2);
        // After Stop: silence, once the sink's own delay has passed.
        ASSERT_GT(heard.frames(), toneEnd + 30000);
        EXPECT_LT(rms(heard.left, toneEnd + 15000, heard.frames()), 1e-4);
        q.switch_module(0);
    }
    platform::settleSoundOutputs();
}
