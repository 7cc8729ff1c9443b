/*
 * Takes events from a scheduler with pop() and checks their order and sample positions. Positions
 * count 44100 samples a second, so one of the 60 frames per second is 735 samples, a beat at t60
 * is 44100 and a beat at t17 is 12495. A looping sequence has no end, so those tests stop after a
 * set number of events, while a text without $ is drained until finished().
 */
#include "platform/sound/SequenceScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

using Kind = SequenceScheduler::Event::Kind;

// Only for texts meant to compile, as a refused one fails the calling test here. The refused case
// further down builds its sequence directly for that reason.
std::shared_ptr<const CompiledSequence> compiled(const char* text)
{
    auto s = std::make_shared<const CompiledSequence>(compileSequenceText(QString::fromLatin1(text)));
    EXPECT_TRUE(s->valid) << s->error.toStdString();
    return s;
}

// Round half up, as the scheduler promises, computed from the musical time.
std::int64_t expectedSample(double beats, int beatUnits)
{
    // Half a beat at t17 is 6247.5 samples; adding 0.5 before floor makes it 6248.
    return static_cast<std::int64_t>(std::floor(beats * beatUnits * 735.0 + 0.5));
}

TEST(SequenceScheduler, MetronomeBeatsAndNotesFallOnWholeBeats)
{
    struct Case {
        const char* text;
        int beatUnits;
        int barLength;
    };
    const Case cases[] = {
        {"#TMODE{fps=60}; %t v128 %6@0 t60$o4go5ccc", 60, 4},
        {"#TMODE{fps=60}; %t v128 %6@0 t17$o5go6cc", 17, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SequenceScheduler s(compiled(c.text));
        std::vector<std::int64_t> ons;
        std::vector<std::int64_t> beats;
        std::vector<int> keys;
        Kind previous = Kind::Beat;
        std::int64_t previousSample = -1;
        // Waits for both, since a note-on and the beat of the same instant are separate events and
        // one list can fill before the other. Twelve makes three bars of four or four bars of
        // three.
        while (ons.size() < 12 || beats.size() < 12) {
            const auto e = s.pop();
            ASSERT_GE(e.sample, previousSample);
            if (e.sample == previousSample && e.kind == Kind::NoteOff) {
                EXPECT_NE(previous, Kind::NoteOn) << "a note-off after a note-on at one instant";
            }
            previous = e.kind;
            previousSample = e.sample;
            if (e.kind == Kind::NoteOn) {
                ons.push_back(e.sample);
                keys.push_back(e.note->written);
            } else if (e.kind == Kind::Beat) {
                beats.push_back(e.sample);
            }
        }
        for (size_t k = 0; k < 12; ++k) {
            EXPECT_EQ(ons[k], static_cast<std::int64_t>(k) * 735 * c.beatUnits);
            EXPECT_EQ(beats[k], ons[k]) << "one beat notice per beat, the first at once";
            EXPECT_EQ(keys[k], keys[k % static_cast<size_t>(c.barLength)]);
        }
    }
}

TEST(SequenceScheduler, LoopDoesNotDriftOverAThousandPasses)
{
    // Eighths at t17 last 6247.5 samples: every position must come from the
    // absolute time, rounded once.
    SequenceScheduler s(compiled("#TMODE{fps=60}; %t %11 t17$l8cdefgabo5c"));
    const int kPasses = 1000;
    std::int64_t notes = 0;
    std::int64_t lastOn = 0;
    for (;;) {
        const auto e = s.pop();
        if (e.kind != Kind::NoteOn)
            continue;
        // A pass is eight eighths, or four beats, so the note with index 3 in pass 2 stands at 2 *
        // 4 + 1.5 = 9.5 beats.
        const double beats = static_cast<double>(e.pass) * 4.0 + (notes % 8) * 0.5;
        ASSERT_EQ(e.sample, expectedSample(beats, 17)) << "pass " << e.pass << " note " << notes % 8;
        lastOn = e.sample;
        if (++notes == static_cast<std::int64_t>(kPasses) * 8)
            break;
    }
    EXPECT_EQ(lastOn, expectedSample((kPasses - 1) * 4.0 + 3.5, 17));
    // A whole pass has no fraction to round. Rounding up each eighth by itself would put this
    // point 4000 samples late after 8000 notes.
    EXPECT_EQ(s.sampleOfTick(static_cast<std::int64_t>(kPasses) * 4 * kTicksPerQuarter),
              static_cast<std::int64_t>(kPasses) * 4 * 12495);
}

TEST(SequenceScheduler, NoteOffOfAPassComesBeforeTheNextPassNoteOn)
{
    // The note fills the whole loop, so its note-off and the next pass's note-on share one sample.
    SequenceScheduler s(compiled("$c"));
    std::vector<Kind> kinds;
    while (kinds.size() < 7)
        kinds.push_back(s.pop().kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::NoteOn, Kind::Beat, Kind::NoteOff, Kind::NoteOn,
                                        Kind::Beat, Kind::NoteOff, Kind::NoteOn}));
}

TEST(SequenceScheduler, IntroPlaysOnceAndAPlainTextEnds)
{
    SequenceScheduler looping(compiled("t60 c d $ e"));
    std::vector<int> notes;
    while (notes.size() < 5) {
        const auto e = looping.pop();
        if (e.kind == Kind::NoteOn)
            notes.push_back(e.note->written);
    }
    EXPECT_EQ(notes, (std::vector<int>{48, 50, 52, 52, 52}));

    SequenceScheduler once(compiled("t60 c d"));
    int ons = 0;
    int beats = 0;
    while (!once.finished()) {
        const auto e = once.pop();
        ons += e.kind == Kind::NoteOn;
        beats += e.kind == Kind::Beat;
    }
    EXPECT_EQ(ons, 2);
    // The end of the text gives no beat of its own: c and d take beats 0 and 1, and one at 2 would
    // make three.
    EXPECT_EQ(beats, 2);

    SequenceScheduler refused(std::make_shared<const CompiledSequence>(
        compileSequenceText(QStringLiteral("t0$c"))));
    EXPECT_TRUE(refused.finished());
}

} // namespace
