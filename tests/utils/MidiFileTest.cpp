/*
 * Checks the writer of two-track MIDI files in layers: first the exact bytes built in memory, then
 * the tick arithmetic beneath them, then whole files on disk. The byte cases assemble their
 * expected files with golden() and compare them with MidiFile::bytes(); the tick cases try the
 * conversion and its encoding on their own. The disk cases write into a temporary folder and let a
 * Python MIDI reader and a synthesizer judge the result, so a misreading shared by the writer and
 * the expected bytes would still show. The last two cases cover replacing an existing file and
 * failing to write one.
 */
#include "utils/MidiFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/SoundFonts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Spaces only group the digits, so the expected text can be split by event; they are dropped
// before decoding. Bytes from 0x80 up keep their bit pattern when char is signed, because the copy
// converts them to unsigned.
Bytes hex(const char* text)
{
    const QByteArray raw = QByteArray::fromHex(QByteArray(text).replace(' ', ""));
    return Bytes(raw.begin(), raw.end());
}

// The file as the layout lists it, with every chunk length counted from
// its events: track 1 holds 68 bytes, track 2 24 plus the note events.
const char* const kHeader = "4D546864 00000006 0001 0002 00C0";
const char* const kFirstTrack =
    "4D54726B 00000044"
    "00FF0306 4D79536F6E67"
    "00FF011D 47656E65726174656420627920517561766F72656C20536F7276616E65"
    "00FF5804 04021808"
    "00FF5902 0000"
    "00FF5103 07A120"
    "00FF2F00";

// The caller supplies the second track's length, since it changes with the notes: 24 fixed bytes
// plus the note events, so two notes of 9 bytes each give 42, written 0000002A. The program is two
// hex digits, and the notes go just before the end-of-track event.
std::string golden(const char* secondTrackLength, const char* program, const char* noteEvents)
{
    return std::string(kHeader) + kFirstTrack + "4D54726B" + secondTrackLength + "00FF210100" + "00FF0300" + "00C0" +
           program + "00B0077F" + "00B00A40" + noteEvents + "00FF2F00";
}

TEST(MidiFile, BytesAsTheLayoutListsThem)
{
    struct Case
    {
        const char* name;
        std::int32_t program;
        std::vector<Note> notes;
        std::string expected;
        // The total is counted separately from the hex text. With no notes it is 14 for the
        // header, 8 + 68 for the first track and 8 + 24 for the second, 122 in all.
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {"empty recording", 0, {}, golden("00000018", "00", ""), 122},
        {"A4 for 500 ms, then C5", 0, {Note(69, 500), Note(72, 1000)},
         golden("0000002A", "00", "0090456E 8140 804500 0090486E 8300 804800"), 140},
        {"program 40, a 0 ms note", 40, {Note(60, 0)}, golden("00000020", "28", "00903C6E 00 803C00"), 130},
        {"a gap of three ticks' bytes", 0, {Note(60, 60000)}, golden("00000022", "00", "00903C6E 81B400 803C00"),
         132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MidiFile(c.program).bytes(c.notes);
        EXPECT_EQ(bytes, hex(c.expected.c_str()));
        EXPECT_EQ(bytes.size(), c.size);
    }
}

// The rate is 192 ticks to 500 ms, or 0.384 a millisecond, rounded to the nearest tick: 1 ms gives
// 0.384 and so 0, 2 ms gives 0.768 and so 1. The quantity holds seven bits a byte, high bits
// first, with the top bit set on all but the last byte: 192 is 1 × 128 + 64, hence 81 40.
TEST(MidiFile, MillisecondsToTicksAndTheirQuantity)
{
    struct Case
    {
        std::int64_t ms;
        std::uint32_t ticks;
        const char* quantity;
    };
    const std::vector<Case> cases = {
        {0, 0, "00"},
        {1, 0, "00"},
        {2, 1, "01"},
        {500, 192, "8140"},
        {1000, 384, "8300"},
        {42665, 16383, "FF7F"},
        {42666, 16384, "818000"},
        {60000, 23040, "81B400"},
        {4LL * 3600 * 1000, 5529600, "82D1C000"},
        {699050665, 0x0FFFFFFF, "FFFFFF7F"},
        // Beyond the largest quantity: held at it, so the file still parses.
        {699050666, 0x0FFFFFFF, "FFFFFF7F"},
        {std::numeric_limits<std::int32_t>::max(), 0x0FFFFFFF, "FFFFFF7F"},
        {std::numeric_limits<std::int64_t>::max(), 0x0FFFFFFF, "FFFFFF7F"},
        {-5, 0, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(millisecondsToTicks(c.ms), c.ticks);
        Bytes quantity;
        appendVariableLength(quantity, c.ticks);
        EXPECT_EQ(quantity, hex(c.quantity));
    }
}

// Fractions are cut rather than rounded, negative and NaN lengths become 0, and a length too large
// for 32 bits is held at the largest value.
TEST(MidiFile, NoteKeepsWholeMilliseconds)
{
    EXPECT_EQ(Note(69, 500.9).duration(), 500);
    EXPECT_EQ(Note(69, -3).duration(), 0);
    EXPECT_EQ(Note(69, std::numeric_limits<double>::quiet_NaN()).duration(), 0);
    EXPECT_EQ(Note(69, 1e12).duration(), std::numeric_limits<std::int32_t>::max());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the system's Python on a script; its standard output, trimmed.
QString python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // This also fails when the interpreter cannot be started, so "timeout" covers that case too.
    if (!p.waitForFinished(60000))
        return QStringLiteral("timeout");
    // Error output is appended, so a Python traceback appears in the failed comparison instead of
    // an empty string.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The notes follow one another without gaps: every note_on has delta 0 and the note_off carries
// the length, 192, 96 and 384 ticks for 500, 250 and 1000 ms. Together they last 1.75 s, which the
// reader works out from the file's own tempo. The machine's Python needs the mido module.
TEST(MidiFile, AnIndependentReaderReadsWhatWasPlayed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("260307_090503_partition.mid"));
    const MidiFile file(40);
    ASSERT_TRUE(file.write(path.toStdString(), {Note(69, 500), Note(72, 250), Note(76, 1000)}).written);
    const QString script = QStringLiteral(
        "import mido, sys\n"
        "m = mido.MidiFile(sys.argv[1])\n"
        "print(m.type, len(m.tracks), m.ticks_per_beat)\n"
        "for msg in m.tracks[1]:\n"
        "    if msg.type in ('note_on', 'note_off', 'program_change'):\n"
        "        print(msg.type, getattr(msg, 'note', getattr(msg, 'program', '')), msg.time)\n"
        "print(round(m.length, 3))\n");
    EXPECT_EQ(python(script, {path}), QStringLiteral("1 2 192\n"
                                                     "program_change 40 0\n"
                                                     "note_on 69 0\nnote_off 69 192\n"
                                                     "note_on 72 0\nnote_off 72 96\n"
                                                     "note_on 76 0\nnote_off 76 384\n"
                                                     "1.75"));
}

TEST(MidiFile, RenderedBySynthesizerItSounds)
{
    QTemporaryDir dir;
    const QString mid = dir.filePath(QStringLiteral("song.mid"));
    const QString wav = dir.filePath(QStringLiteral("song.wav"));
    ASSERT_TRUE(MidiFile(0).write(mid.toStdString(), {Note(69, 500), Note(72, 1000)}).written);
    QProcess render;
    render.start(QStringLiteral("fluidsynth"), {QStringLiteral("-ni"), QStringLiteral("-q"), QStringLiteral("-r"),
                                                QStringLiteral("44100"), QStringLiteral("-F"), wav, kTestSoundFont, mid});
    // A true result means only that the process ended, not that it succeeded, so the output file
    // is checked next.
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(wav));
    const QString peak = python(QStringLiteral("import wave, array, sys\n"
                                               "w = wave.open(sys.argv[1])\n"
                                               "a = array.array('h', w.readframes(w.getnframes()))\n"
                                               "print(max(abs(x) for x in a), w.getnframes() / w.getframerate())\n"),
                                {wav});
    const QStringList parts = peak.split(u' ');
    // A script that failed prints something other than two numbers; stopping here keeps the
    // indexing below in range.
    ASSERT_EQ(parts.size(), 2) << peak.toStdString();
    EXPECT_GT(parts[0].toInt(), 1000) << "silent render";
    // The two notes last 500 + 1000 ms, so a complete render cannot be shorter than 1.5 s.
    EXPECT_GE(parts[1].toDouble(), 1.5);
}

TEST(MidiFile, WriteReplacesAFileOfTheSameName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.mid"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than the 122 bytes of an empty recording, so a write that did
    // not truncate would leave a tail and show in the size.
    old.write(QByteArray(4000, 'x'));
    old.close();
    ASSERT_TRUE(MidiFile(0).write(path.toStdString(), {}).written);
    EXPECT_EQ(readFile(path).size(), 122);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("take.mid")});
}

TEST(MidiFile, AFailedWriteLeavesNoFile)
{
    QTemporaryDir dir;
    // A full disk, as a file-size limit below the file's size.
    {
        const QString path = dir.filePath(QStringLiteral("full.mid"));
        MidiFile::WriteResult result;
        {
            const FileSizeLimit full(100);
            // One note of 1000 ms adds 9 bytes to the 122, so the file needs 131 and cannot fit
            // under the limit of 100. The inner scope keeps the limit to this write alone.
            result = MidiFile(0).write(path.toStdString(), {Note(60, 1000)});
        }
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.error.empty());
    }
    // A folder that does not exist.
    const MidiFile::WriteResult missing =
        MidiFile(0).write(dir.filePath(QStringLiteral("no/such/folder/x.mid")).toStdString(), {});
    EXPECT_FALSE(missing.written);
    // Both failed writes used this folder, and hidden files are listed too, so a leftover partial
    // or temporary dot file from either would be found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
