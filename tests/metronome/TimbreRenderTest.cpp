/*
 * Plays the synthesizer timbres through the FluidSynth engine into memory and checks their beats
 * to the exact frame. The fixture replaces the usual controller with one built on an offline
 * renderer's engine, so sound time moves on as the test calls render. The engine's log gives the
 * frame of each note-on, its signal gives the pitch, and the rendered samples show when the note
 * can be heard.
 */
#include "MetronomeTest.h"

#include "platform/sound/OfflineRenderer.h"
#include "tests/support/SoundFonts.h"

#include <QFileInfo>

#include <vector>

namespace metronometest {
namespace {

using Kind = platform::FluidSynthEngine::LogEntry::Kind;

constexpr float kAudible = 1e-3f;
// FluidSynth starts a note at its next 64-frame block; the attack adds at
// most about 200 frames.
constexpr std::int64_t kOnsetSlack = 64 + 200;
// At 44,100 frames a second, one sixtieth is 44,100 / 60 = 735 frames.
constexpr std::int64_t kFramesPerSixtieth = 735;

// The controller playing its synthesizer timbres into memory.
class TimbreRender : public MetronomeTest
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs, with renderer
        // null.
        if (!QFileInfo(kTestSoundFont).isReadable())
            GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    }

    void startRendering(double tempo, double bar, int accent)
    {
        start({{QStringLiteral("beatNb"), QString::number(tempo)},
               {QStringLiteral("mesure"), QString::number(bar)},
               {QStringLiteral("beatAccent"), QString::number(accent)}});
        renderer = std::make_unique<platform::OfflineRenderer>(kTestSoundFont);
        ASSERT_TRUE(renderer->engine().soundFontLoaded());
        renderer->engine().setLogging(true);
        // The controller from start() is destroyed before its successor takes over the same stage
        // and runtime.
        q.reset();
        q = std::make_unique<Quavorel>(stage, runtime, renderer->engine());
        q->metronomeOutput = [this] {
            auto made = std::make_unique<RecordingSampleOutput>();
            // Ownership passes to the caller, so out is a plain pointer that is good for as long
            // as that output lives.
            out = made.get();
            return made;
        };
        settle();
        q->switch_module(3);
        settle();
    }

    void TearDown() override
    {
        // The controller was built on the renderer's engine, so it has to go before the renderer
        // does.
        q.reset();
        renderer.reset();
        MetronomeTest::TearDown();
    }

    std::vector<platform::FluidSynthEngine::LogEntry> noteOns() const
    {
        std::vector<platform::FluidSynthEngine::LogEntry> ons;
        for (const auto& e : renderer->engine().log())
            if (e.kind == Kind::NoteOn)
                ons.push_back(e);
        return ons;
    }

    std::unique_ptr<platform::OfflineRenderer> renderer;
};

// Three loops of each timbre: a note-on at k × 735 × n exactly, n the
// rounded sixtieths per beat; the G first with the accent, the C a fourth
// above on every other beat; each one audible within a few ms; and Stop is
// silence.
TEST_F(TimbreRender, EveryBeatSoundsOnTime)
{
    const struct
    {
        const char* timbre;
        double tempo;
        double bar;
        int accent;
        // The rounded value of 3600 / tempo: 160 gives 22.5, hence 23, and 208 gives 17.3, hence
        // 17.
        std::int64_t n;
    } cases[] = {{"wood", 120, 4, 1, 30},    {"glock", 160, 3, 1, 23}, {"agogo", 208, 2, 0, 17},
                 {"classic", 100.5, 3, 1, 36}, {"classic", 60, 2, 0, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timbre);
        startRendering(c.tempo, c.bar, c.accent);
        std::vector<int> notes;
        QObject::connect(&renderer->engine(), &platform::SynthEngine::noteStarted,
                         [&notes](int note) { notes.push_back(note); });
        q->timbre = QString::fromLatin1(c.timbre);
        q->metroPlay_onClick();
        const std::int64_t beat = kFramesPerSixtieth * c.n;
        const auto beats = static_cast<int>(3 * c.bar);
        // Stops one frame short of the fourth loop, whose first note would otherwise enter the
        // log. For wood at 120, 12 beats of 22,050 frames make 264,600, and 264,599 are rendered.
        renderer->render(beats * beat - 1);

        const std::vector<platform::FluidSynthEngine::LogEntry> ons = noteOns();
        ASSERT_EQ(ons.size(), static_cast<std::size_t>(beats));
        // Wood sounds an octave lower than the others: G is 55 and C is 60, against 67 and 72.
        const int low = QString::fromLatin1(c.timbre) == QLatin1String("wood") ? 55 : 67;
        for (int k = 0; k < beats; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ons[static_cast<std::size_t>(k)].sample, k * beat);
            const bool first = k % static_cast<int>(c.bar) == 0;
            EXPECT_EQ(notes[static_cast<std::size_t>(k)], c.accent == 1 && first ? low : low + 5);
            const std::int64_t onset = renderer->firstFrameAbove(kAudible, k * beat);
            ASSERT_GE(onset, k * beat);
            EXPECT_LE(onset, k * beat + kOnsetSlack);
        }
        EXPECT_FALSE(clicking()) << "the click generator stays out of it";

        q->penduleStopEvent();
        // Taken after the stop, so the peak covers new frames alone. Comparing with exactly zero
        // leaves no room for a fading tail.
        const std::int64_t from = renderer->frames();
        renderer->render(4 * platform::kBlockFrames);
        EXPECT_EQ(renderer->peak(from, renderer->frames()), 0.0f);
    }
}

} // namespace
} // namespace metronometest
