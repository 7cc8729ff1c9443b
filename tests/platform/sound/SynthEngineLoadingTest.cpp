/*
 * Drives the synth engine with voices and SoundFont files that are not loaded yet. Offline, a note
 * on a fresh voice must be struck at the very frame it was asked for; in real time it is held
 * until its samples are in. The last tests check which files the SoundFont search accepts, and
 * that an engine can be destroyed while its file never finishes loading. The voice tests share a
 * fixture that skips without the test SoundFont, while the others make their own files.
 */
#include "platform/sound/OfflineRenderer.h"
#include "platform/sound/SoundFontWorker.h"
#include "tests/platform/sound/SoundTestServer.h"
#include "tests/support/SoundFonts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

using namespace platform;

using Kind = FluidSynthEngine::LogEntry::Kind;

// A peak above this counts as sound, one below it as silence.
constexpr float kAudible = 1e-3f;
constexpr int kWaitMs = 10000;

// Voices of distinct presets (the percussion voices share the drum kit),
// none used before in a fresh engine.
struct VoiceCase {
    const char* category;
    int index;
};
const VoiceCase kNeverUsed[] = {
    {"midi", 40},      // violin
    {"midi", 73},      // flute
    {"midi.drum", 14}, // a drum of the kit
    {"bass", VoiceBank::kHarmonicaTapVoice},
};

long logged(const FluidSynthEngine& engine, Kind kind)
{
    return std::count_if(engine.log().begin(), engine.log().end(),
                         [kind](const auto& e) { return e.kind == kind; });
}

class SynthEngineVoices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(kTestSoundFont).isReadable())
            GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    }
    const VoiceBank bank;
};

TEST_F(SynthEngineVoices, FirstNoteOfANeverUsedVoiceSoundsOffline)
{
    OfflineRenderer renderer(kTestSoundFont);
    FluidSynthEngine& engine = renderer.engine();
    engine.setLogging(true);
    engine.startOutput();
    for (const VoiceCase& c : kNeverUsed) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.index);
        const SynthVoice& voice = *bank.voice(QString::fromLatin1(c.category), c.index);
        ASSERT_FALSE(engine.voiceReady(voice)) << "only the voices in use are loaded";
        engine.clearLog();
        // Offline, time moves only by rendering, and nothing is rendered between here and
        // startNote, so the strike must carry this very frame number.
        const std::int64_t at = engine.renderedFrames();
        engine.startNote(60, voice);
        // The note only asked for the samples: nothing was read or struck
        // on this thread.
        EXPECT_FALSE(engine.voiceReady(voice));
        EXPECT_TRUE(engine.log().empty());
        // This call does the waiting: before it the log is empty and the voice not ready, after it
        // the note is struck and the voice loaded.
        renderer.render(4 * kBlockFrames);
        ASSERT_FALSE(engine.log().empty());
        EXPECT_EQ(engine.log().front().kind, Kind::NoteOn);
        EXPECT_EQ(engine.log().front().sample, at) << "struck where it was asked for";
        EXPECT_TRUE(engine.voiceReady(voice));
        EXPECT_GT(renderer.peak(at, at + 4 * kBlockFrames), kAudible) << "the first note sounds";
        // Ends the held note, so that it does not sound on under the next voice. Each case renders
        // five blocks in all, four for the note and one here.
        engine.releaseAllNotes();
        renderer.render(kBlockFrames);
    }
}

TEST_F(SynthEngineVoices, SequenceOnANeverUsedVoiceKeepsItsTimingOffline)
{
    OfflineRenderer renderer(kTestSoundFont);
    FluidSynthEngine& engine = renderer.engine();
    engine.setLogging(true);
    const SynthVoice& flute = *bank.voice(VoiceBank::kMidi, 73);
    ASSERT_FALSE(engine.voiceReady(flute));
    const SynthSequence s = engine.compileSequence(QStringLiteral("#TMODE{fps=60}; v128 %6@0 t30 o5c4e4"));
    engine.setSequenceVoice(s, 0, flute);
    engine.playSequence(s);
    // One second holds both quarters, 2 x 22,050 frames, so exactly two strikes are due.
    renderer.render(kSampleRate);
    std::vector<std::int64_t> on;
    for (const auto& e : engine.log()) {
        if (e.kind == Kind::NoteOn)
            on.push_back(e.sample);
    }
    // A quarter is 30 sixtieths of a second: 22,050 frames.
    ASSERT_EQ(on.size(), 2u);
    // Loading the flute may take any real time, but it must not move the first strike off frame 0
    // or stretch the gap to the second.
    EXPECT_EQ(on[0], 0);
    EXPECT_EQ(on[1], 22050);
    EXPECT_GT(renderer.peak(0, 4 * kBlockFrames), kAudible);
}

TEST_F(SynthEngineVoices, InRealTimeANoteWaitsForItsSamplesAndSoundsOnItsFirstStrike)
{
    if (!SoundTestServer::useNone())
        GTEST_SKIP() << "this process already uses a sound server";
    FluidSynthEngine engine({.soundFontPath = kTestSoundFont}, FluidSynthEngine::Mode::RealTime);
    // With the SoundFont itself in, the note below has only its voice's samples to wait for.
    ASSERT_TRUE(engine.waitForSoundFont());
    engine.setLogging(true);
    engine.startOutput();

    const SynthVoice& violin = *bank.voice(VoiceBank::kMidi, 40);
    engine.startNote(67, violin);
    EXPECT_FALSE(engine.voiceReady(violin));
    EXPECT_EQ(engine.soundingVoiceCount(), 0) << "held, not struck, until its samples are in";
    // The wait runs the event loop and ends as soon as the voice sounds; the limit matters only
    // when it never does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.soundingVoiceCount() > 0; }, kWaitMs));
    ASSERT_FALSE(engine.log().empty());
    EXPECT_EQ(engine.log().front().kind, Kind::NoteOn);
    EXPECT_EQ(engine.log().front().key, 67);

    // Once every voice asked for is on a channel, the worker lets its pins go
    // after a second; a sequence on a voice never used then brings them
    // back, and starts once it is in, from its first note.
    QTest::qWait(1500);
    // Drops the violin's strike, so that the first NoteOn found below belongs to the sequence.
    engine.clearLog();
    const SynthSequence s = engine.compileSequence(QStringLiteral("#TMODE{fps=60}; %t v128 %6@0 t30 o5cegc"));
    engine.setSequenceVoice(s, 0, *bank.voice(VoiceBank::kMidi, 73));
    engine.playSequence(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged(engine, Kind::NoteNotice) >= 2; }, kWaitMs));
    const auto& log = engine.log();
    const auto first = std::find_if(log.begin(), log.end(),
                                    [](const auto& e) { return e.kind == Kind::NoteOn; });
    ASSERT_NE(first, log.end());
    // Key 60 is the c of o5. Any other key here would mean that the sequence ran on while its
    // voice was loading and lost its first note.
    EXPECT_EQ(first->key, 60) << "the sequence's first note is struck";
    const auto notice = std::find_if(log.begin(), log.end(),
                                     [](const auto& e) { return e.kind == Kind::NoteNotice; });
    EXPECT_EQ(notice->sample, first->sample) << "its notice is dated by its sound";
    engine.stopOutput();
}

TEST(SynthEngineLoading, SoundFontSearchTakesRegularFilesOnly)
{
    QTemporaryDir dir;
    // This name sorts before the regular file's, so a search in name order meets the FIFO first
    // and has to pass over it.
    const QString fifo = dir.filePath(QStringLiteral("a.sf2"));
    const QString regular = dir.filePath(QStringLiteral("b.sf2"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QFile file(regular);
    // Opened only to make the file exist. It stays empty, as the search goes by the kind of file
    // and not by its content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.filePath(QStringLiteral("link.sf2"));
    ASSERT_TRUE(QFile::link(regular, link));

    EXPECT_EQ(FluidSynthEngine::findSoundFont(fifo, {dir.path()}), regular)
        << "neither as the preferred file nor in the folder";
    EXPECT_EQ(FluidSynthEngine::findSoundFont(link, {}), link) << "a link to a file is followed";
    EXPECT_EQ(FluidSynthEngine::findSoundFont(dir.path(), {}), QString()) << "a folder is no SoundFont";
    // The folder now holds the FIFO and a link whose target is gone; neither may be returned, so
    // the answer is an empty string.
    QFile::remove(regular);
    EXPECT_EQ(FluidSynthEngine::findSoundFont(fifo, {dir.path()}), QString());
}

TEST(SynthEngineLoading, ASoundFontThatNeverAnswersDoesNotHoldTheClose)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("stalled.sf2"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    {
        // Reading a FIFO with no writer waits for ever.
        auto engine = std::make_unique<FluidSynthEngine>(SynthEngineOptions{.soundFontPath = fifo},
                                                         FluidSynthEngine::Mode::Offline);
        engine->startOutput();
        engine->startNote(60, *VoiceBank().voice(VoiceBank::kMidi, 0));
        // Gives the loader time to reach the FIFO and block there, so that the calls below meet an
        // engine that is still loading.
        QTest::qWait(200);
        EXPECT_FALSE(engine->soundFontLoaded());
        std::vector<float> block(static_cast<size_t>(kBlockFrames) * kStereoChannels);
        engine->renderOffline(block.data(), kBlockFrames);
        // Destroying the engine must return although its loader is stuck; a destructor that joined
        // that thread would hang here.
        engine.reset();
    }
    // The engine is gone; the loader still waits. A writer that comes and
    // goes lets it fail and end on its own, touching nothing of the engine.
    ASSERT_GE(SoundFontWorker::threadsRunning(), 1);
    const bool ended = QTest::qWaitFor(
        [&] {
            // With O_NONBLOCK the open fails at once when nobody reads the FIFO, so the test
            // cannot block itself. When the loader is waiting the open succeeds and frees it, and
            // the close then gives it an end of file. It is repeated until the thread has ended,
            // as one try may come at a moment without a reader.
            const int fd = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            return SoundFontWorker::threadsRunning() == 0;
        },
        kWaitMs);
    EXPECT_TRUE(ended);
}

} // namespace
