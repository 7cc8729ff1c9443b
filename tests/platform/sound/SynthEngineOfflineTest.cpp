/*
 * Renders the FluidSynth engine offline and compares its sound, its log of events with their frame
 * positions, and the notices it signals. compileSequence() makes a text pending and startOutput()
 * plays it, while startNote() plays a single key and needs the output started. Time advances only
 * by the frames a test renders, so positions can be checked to the frame. The last two tests leave
 * out the fixture, because they need an engine whose sound font is not loaded yet or does not
 * exist.
 */
#include "platform/sound/OfflineRenderer.h"
#include "tests/support/SoundFonts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace platform;

using Kind = FluidSynthEngine::LogEntry::Kind;

// A thousandth of full scale, or -60 dB. Used both ways: an onset is the first frame above it, and
// a note has died away when the peak is below it.
constexpr float kAudible = 1e-3f;
// FluidSynth starts a note at its next 64-frame block; the attack of the
// sounds used here adds at most about 200 frames.
constexpr std::int64_t kOnsetSlack = 64 + 200;

const QString kShippedGroove = QStringLiteral(
    "#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t60$kt0[o4l6gl12g]16o4[l6cl12c]8[o4l6gl12g]8"
    "[o4l6dl12d]4[o4l6cl12c]4[o4l6gl12g]7 o4l12ff+g");

// Holds a renderer with its font loaded and collects the engine's notices in notes and beats.
// Tests compare these with the log, which also gives the frame and the key.
class SynthEngineOffline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that without the font the test is skipped before an engine is built.
        if (!QFileInfo(kTestSoundFont).isReadable())
            GTEST_SKIP() << "timgm6mb-soundfont is not installed";
        renderer = std::make_unique<OfflineRenderer>(kTestSoundFont);
        ASSERT_TRUE(engine().soundFontLoaded());
        engine().setLogging(true);
        // Without a context object the connection is direct: the lambda runs as the engine emits,
        // so no event loop has to turn before a test reads notes.
        QObject::connect(&engine(), &SynthEngine::noteStarted,
                         [this](int note) { notes.push_back(note); });
        QObject::connect(&engine(), &SynthEngine::beatReached, [this] { ++beats; });
    }

    FluidSynthEngine& engine() { return renderer->engine(); }

    // Frame positions of the entries of one kind, in log order.
    std::vector<std::int64_t> logged(Kind kind) const
    {
        std::vector<std::int64_t> at;
        for (const auto& e : renderer->engine().log()) {
            if (e.kind == kind)
                at.push_back(e.sample);
        }
        return at;
    }

    std::unique_ptr<OfflineRenderer> renderer;
    std::vector<int> notes;
    int beats = 0;
    const VoiceBank bank;
};

TEST_F(SynthEngineOffline, LoopingBeatSoundsOnEveryBeatAndNotifiesOnce)
{
    // The metronome's wood timbre at 120 per minute.
    const SynthSequence s = engine().compileSequence(
        QStringLiteral("#TMODE{fps=60}; %t v128 %6@0 t30$o4go5ccc"));
    ASSERT_TRUE(s.isValid());
    // Slot 0 is the one the text selects with @0.
    engine().setSequenceVoice(s, 0, *bank.voice(VoiceBank::kMidiDrum, 52));
    engine().playSequence(s);
    const std::int64_t beat = 735 * 30;
    const int kBeats = 9;
    // Stops one frame before the tenth beat, which would start at 9 * 22050 and add another notice
    // and note.
    renderer->render(kBeats * beat - 1);

    EXPECT_EQ(beats, kBeats);
    EXPECT_EQ(notes, (std::vector<int>{55, 60, 60, 60, 55, 60, 60, 60, 55}));
    const std::vector<std::int64_t> ons = logged(Kind::NoteOn);
    ASSERT_EQ(ons.size(), static_cast<size_t>(kBeats));
    for (int k = 0; k < kBeats; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ons[static_cast<size_t>(k)], k * beat);
        const std::int64_t onset = renderer->firstFrameAbove(kAudible, k * beat);
        ASSERT_GE(onset, k * beat);
        EXPECT_LE(onset, k * beat + kOnsetSlack);
        // The first beat has no 2000 frames before it to look at.
        if (k > 0) {
            EXPECT_LT(renderer->peak(k * beat - 2000, k * beat), kAudible)
                << "the previous knock has died away, so this onset is the new one";
        }
    }
    const std::vector<std::int64_t> beatAt = logged(Kind::BeatNotice);
    ASSERT_EQ(beatAt.size(), static_cast<size_t>(kBeats));
    for (int k = 0; k < kBeats; ++k)
        EXPECT_EQ(beatAt[static_cast<size_t>(k)], k * beat);
}

TEST_F(SynthEngineOffline, TransposedGrooveReportsWrittenNotesAndSoundsTransposed)
{
    QString text = kShippedGroove;
    // The lowered roots are 50 and 43; the octave the harmonica line adds makes the sounding keys
    // 62 and 55, while the notices stay at 55 and 48.
    text.replace(QStringLiteral("kt0"), QStringLiteral("kt-5"));
    engine().compileSequence(text);
    engine().startOutput();
    // Past the fourth bar: the roots turn from G to C.
    renderer->render(16 * 44100 + 30000);

    // At t60 a beat is 44100 frames, so four bars hold 16 swung pairs, or 32 notes. The extra
    // 30000 frames take in the fifth bar's first note and its second, two thirds of a beat or
    // 29400 frames later, but not the third at 44100.
    ASSERT_EQ(notes.size(), 34u);
    EXPECT_TRUE(std::all_of(notes.begin(), notes.begin() + 32, [](int n) { return n == 55; }));
    EXPECT_EQ(notes[32], 48);
    EXPECT_EQ(notes[33], 48);
    std::vector<int> keys;
    for (const auto& e : engine().log()) {
        if (e.kind == Kind::NoteOn)
            keys.push_back(e.key);
    }
    // Fatal, since the loop below indexes both lists by the same number.
    ASSERT_EQ(keys.size(), notes.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], notes[i] - 5 + 12) << "the harmonica's line sounds an octave up";
    EXPECT_GT(renderer->peak(0, renderer->frames()), 0.01f);
}

TEST_F(SynthEngineOffline, StopSilencesTheNextBlockEchoesIncluded)
{
    // The delay and the chorus matter here: both still hold sound after the notes have ended, so
    // the stop has to empty them as well as the synth.
    engine().setEffectSlot(0, LowPassFilter{1, 0});
    engine().setEffectSlot(1, StereoDelay{200, 0.2, false});
    engine().setEffectSlot(2, StereoChorus{20, 0.2, 4, 20});
    engine().startOutput();
    engine().startNote(60, *bank.voice(VoiceBank::kMidi, 19));
    engine().startNote(67, *bank.voice(VoiceBank::kMidi, 0));
    engine().compileSequence(QStringLiteral("t30$l8cegc"));
    engine().startOutput();
    engine().startNote(64, *bank.voice(VoiceBank::kMidi, 19));
    renderer->render(20000);
    ASSERT_GT(renderer->peak(10000, 20000), 0.01f);

    // The composer's Stop: silence, nothing pending, running again.
    engine().stopOutput();
    // Cleared before the restart, so that startOutput() finds no sequence to play and any sound
    // heard afterwards is left over.
    engine().clearSequence();
    engine().startOutput();
    const std::int64_t from = renderer->frames();
    // The 20000 frames alone span two 8820-frame delay times, so an echo that survived would be
    // caught. The peak must be exactly 0, not just inaudible.
    renderer->render(3 * kBlockFrames + 20000);
    EXPECT_EQ(renderer->peak(from, renderer->frames()), 0.0f);
    EXPECT_EQ(engine().liveNoteCount(), 0);

    // Keys sound again at once.
    engine().startNote(60, *bank.voice(VoiceBank::kMidi, 0));
    // Read before rendering, so it marks the press; the onset is measured from here.
    const std::int64_t pressed = renderer->frames();
    renderer->render(kBlockFrames);
    const std::int64_t onset = renderer->firstFrameAbove(kAudible, pressed);
    ASSERT_GE(onset, 0);
    EXPECT_LE(onset - pressed, kOnsetSlack);
}

TEST_F(SynthEngineOffline, ReleaseNoteReleasesEveryLiveNoteOfItsNumberOnly)
{
    const SynthVoice organ = *bank.voice(VoiceBank::kMidi, 19);
    engine().startOutput();
    engine().startNote(60, organ);
    // The same number with another voice: one release has to find both notes, which is why two
    // note-offs are expected for 60 and none for 64.
    engine().startNote(60, *bank.voice(VoiceBank::kMidi, 0));
    engine().startNote(64, organ);
    renderer->render(4410);
    engine().releaseNote(60);
    EXPECT_EQ(engine().liveNoteCount(), 1);
    int offs60 = 0;
    int offs64 = 0;
    for (const auto& e : engine().log()) {
        if (e.kind == Kind::NoteOff) {
            offs60 += e.key == 60;
            offs64 += e.key == 64;
        }
    }
    EXPECT_EQ(offs60, 2);
    EXPECT_EQ(offs64, 0);
    // Three seconds let the released notes fade, so the last tenth of a second, 4410 frames, holds
    // only the sustained organ note.
    renderer->render(3 * 44100);
    EXPECT_GT(renderer->peak(renderer->frames() - 4410, renderer->frames()), 0.005f)
        << "the held E goes on";

    engine().releaseAllNotes();
    EXPECT_EQ(engine().liveNoteCount(), 0);
    // Releasing notes is not stopping: the output keeps running and the organ fades through its
    // own release.
    EXPECT_TRUE(engine().outputRunning());
    renderer->render(3 * 44100);
    EXPECT_LT(renderer->peak(renderer->frames() - 4410, renderer->frames()), kAudible);
}

TEST_F(SynthEngineOffline, NotesAreIgnoredWhileTheOutputIsStopped)
{
    engine().startNote(60, *bank.voice(VoiceBank::kMidi, 0));
    EXPECT_EQ(engine().liveNoteCount(), 0);
    // Rendering is still possible while the output is stopped and gives zeros.
    renderer->render(kBlockFrames);
    EXPECT_EQ(renderer->peak(0, renderer->frames()), 0.0f);
}

TEST_F(SynthEngineOffline, PendingAndPlayingSequencesAreSeparate)
{
    engine().compileSequence(QStringLiteral("%t t30$o4c"));
    engine().startOutput();
    // Compiling and clearing change what plays next, not what plays now.
    engine().compileSequence(QStringLiteral("%t t30$o5c"));
    engine().clearSequence();
    // One frame short of the fourth beat, so three notes are due. 48 shows that the first text is
    // still playing; the later one would give 60.
    renderer->render(3 * 22050 - 1);
    EXPECT_EQ(notes, (std::vector<int>{48, 48, 48}));

    // A refused text is pending then, and plays nothing.
    engine().compileSequence(QStringLiteral("%t t30$o5c"));
    // Replaces the valid o5c as the pending text. If a refusal left the older one in place, the
    // start below would play 60.
    const SynthSequence refused = engine().compileSequence(QStringLiteral("%t t0$o5c"));
    EXPECT_FALSE(refused.isValid());
    engine().startOutput();
    // Drops the notices of the first loop, so the check sees only what comes after the restart.
    notes.clear();
    renderer->render(3 * 22050);
    EXPECT_TRUE(notes.empty());
    // Looks at the last 22050 frames only, which leaves the first loop's final note two beats to
    // fade.
    EXPECT_EQ(renderer->peak(renderer->frames() - 22050, renderer->frames()), 0.0f);
}

TEST_F(SynthEngineOffline, NotesBeyondTheKeyboardAreNotifiedButNotSounded)
{
    // The first c is written 0 and would sound at -7, the g is written 127 and would sound at 134;
    // both leave the MIDI key range of 0 to 127. The notices carry the written notes, so they
    // still come.
    engine().compileSequence(QStringLiteral("%t %6 t30$o0kt-7c o10kt7g"));
    engine().startOutput();
    renderer->render(2 * 22050);
    EXPECT_EQ(notes, (std::vector<int>{0, 127}));
    EXPECT_TRUE(logged(Kind::NoteOn).empty());
}

TEST_F(SynthEngineOffline, MasterVolumeScalesTheMixAndIgnoresWhatIsNotFinite)
{
    struct Case {
        double volume;
        double gain;
    };
    // Volumes are held between 0 and 1, so 2.0 gives full level and -1.0 silence. NaN and infinity
    // leave the volume as it was, here the initial 1.0.
    const Case cases[] = {{0.5, 0.5}, {0.25, 0.25}, {2.0, 1.0}, {-1.0, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 1.0},
                          {std::numeric_limits<double>::infinity(), 1.0}};
    // Uses a new engine for each volume, so every run starts from the same state and the peaks can
    // be compared to within 1e-6. It also gives the values that are ignored an untouched volume to
    // fall back on.
    auto play = [this](double volume) {
        OfflineRenderer r(kTestSoundFont);
        r.engine().setMasterVolume(volume);
        r.engine().startOutput();
        r.engine().startNote(69, *bank.voice(VoiceBank::kMidi, 19));
        r.render(8192);
        return r.peak(0, 8192);
    };
    const float full = play(1.0);
    ASSERT_GT(full, 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(play(c.volume), full * c.gain, 1e-6);
    }
}

TEST(SynthEngineLoading, NoteHeldDuringTheLoadSoundsOnceLoaded)
{
    if (!QFileInfo(kTestSoundFont).isReadable())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    SynthEngineOptions options;
    options.soundFontPath = kTestSoundFont;
    FluidSynthEngine engine(options, FluidSynthEngine::Mode::Offline);
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * 2);
    // The load is adopted on the event thread, which has not run yet.
    engine.startOutput();
    // Pressed before there is a font to play it. The first block is silent, but the engine has to
    // remember the note and sound it after the load without a second press.
    engine.startNote(60, *VoiceBank().voice(VoiceBank::kMidi, 19));
    engine.renderOffline(block.data(), kBlockFrames);
    EXPECT_FALSE(engine.soundFontLoaded());
    EXPECT_EQ(*std::max_element(block.begin(), block.end()), 0.0f);
    ASSERT_TRUE(engine.waitForSoundFont());
    float peak = 0;
    // Takes the peak over four blocks, because the organ needs some time to rise above the
    // threshold.
    for (int i = 0; i < 4; ++i) {
        engine.renderOffline(block.data(), kBlockFrames);
        for (float v : block)
            peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.005f);
}

TEST(SynthEngineLoading, WithoutASoundFontTimingAndNoticesGoOnWithoutDrift)
{
    OfflineRenderer renderer(QStringLiteral("/nonexistent/none.sf2"));
    FluidSynthEngine& engine = renderer.engine();
    EXPECT_FALSE(engine.soundFontLoaded());
    engine.setLogging(true);
    engine.compileSequence(QStringLiteral("#TMODE{fps=60}; %t %11 t17$l8cdefgabo5c"));
    engine.startOutput();
    // A thousand passes of eighths 6247.5 frames long, in stream blocks.
    const int kPasses = 1000;
    const std::int64_t pass = 4 * 735 * 17;
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * 2);
    // The extra frame takes in the first note of pass 1000, which falls exactly at 1000 * 49980.
    // Rendering in whole blocks can run past that, so the counts below are lower bounds.
    while (engine.renderedFrames() < kPasses * pass + 1)
        engine.renderOffline(block.data(), kBlockFrames);
    std::vector<std::int64_t> notices;
    int beats = 0;
    for (const auto& e : engine.log()) {
        if (e.kind == Kind::NoteNotice)
            notices.push_back(e.sample);
        beats += e.kind == Kind::BeatNotice;
    }
    ASSERT_GE(notices.size(), static_cast<size_t>(kPasses) * 8 + 1);
    for (int p : {0, 1, 999, 1000}) {
        for (int j = 0; j < (p == kPasses ? 1 : 8); ++j) {
            // Rounds half up in integers: note j stands at j * 12495 / 2 frames within its pass.
            // For j = 1 this is (24990 + 2) / 4 = 6248, from 6247.5. A pass is a whole number of
            // frames, so p * pass needs no rounding.
            const std::int64_t expected = p * pass + (2 * j * 12495 + 2) / 4;
            EXPECT_EQ(notices[static_cast<size_t>(p * 8 + j)], expected) << p << " " << j;
        }
    }
    EXPECT_GE(beats, kPasses * 4);
}

} // namespace
