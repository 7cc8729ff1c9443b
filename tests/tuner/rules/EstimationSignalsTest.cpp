// The estimate on signals a tuner hears: pure tones, noise, and an instrument
// note rendered by the synthesizer.

#include "tuner/Estimation.h"

#include "tests/support/SoundFonts.h"
#include "tests/tuner/rules/TestNotes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

std::vector<float> sine(std::size_t length, double hz, double phase, std::size_t total)
{
    std::vector<float> block(total, 0.0f);
    for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / platform::kSampleRate + phase));
    return block;
}

// A portable generator (xorshift and Box-Muller written out), so the seeded
// blocks are the same on every standard library.
class Noise
{
public:
    explicit Noise(std::uint64_t seed)
        : state_(seed | 1u)
    {
    }
    double gaussian()
    {
        const double a = uniform();
        const double b = uniform();
        return std::sqrt(-2.0 * std::log(a)) * std::cos(2.0 * std::numbers::pi * b);
    }

private:
    // In (0, 1).
    double uniform()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return (static_cast<double>(state_ >> 11) + 0.5) * 0x1p-53;
    }
    std::uint64_t state_;
};

} // namespace

// A full block of a pure sine reads within one bin width below and 0.6 above
// its frequency (pairing the DCT bins pulls it down). Half a semitone is at
// least 2.8 % of the frequency, so every note from 36 bin widths up is named
// right, up to B7: from row 46 at N = 4096, 34 at 8192, 22 at 16384, 10 at
// 32768 and 1 at 65536. (The first misses come below 29 bin widths.) Row 0
// is named only when the reading lands above its own frequency, and C8 reads
// above the last row about as often as not: both then give no note.
TEST(EstimateOnSines, EveryNoteFromThirtySixBinWidthsUpToB7)
{
    constexpr double kLowestBins = 36.0;
    constexpr double kRoundingHz = 0.05;
    constexpr int kPhases = 8;
    constexpr int kHighestRow = 86;
    const struct
    {
        int bits;
        int lowestRow;
    } sizes[] = {{12, 46}, {13, 34}, {14, 22}, {15, 10}, {16, 1}};
    const NoteTable notes = equalTemperedNotes(440.0);
    for (const auto& size : sizes) {
        const auto n = static_cast<std::size_t>(1) << size.bits;
        FrequencyEstimator estimator(static_cast<int>(n));
        const double width = estimator.facteur();
        const double lowest = notes[static_cast<std::size_t>(size.lowestRow)].frequency;
        ASSERT_GE(lowest, kLowestBins * width);
        if (size.lowestRow > 1) {
            ASSERT_LT(notes[static_cast<std::size_t>(size.lowestRow - 1)].frequency, kLowestBins * width);
        }
        for (int row = size.lowestRow; row <= kHighestRow; ++row) {
            const double f = notes[static_cast<std::size_t>(row)].frequency;
            for (int k = 0; k < kPhases; ++k) {
                const double phase = 2.0 * std::numbers::pi * k / kPhases + 0.3;
                const TickResult result = estimator.analyse(sine(n, f, phase, n), notes);
                ASSERT_EQ(result.row, row) << "N " << n << ", " << f << " Hz, phase " << phase;
                EXPECT_GE(result.maFreq, f - width - kRoundingHz) << "N " << n << ", " << f << " Hz";
                EXPECT_LE(result.maFreq, f + 0.6 * width + kRoundingHz) << "N " << n << ", " << f << " Hz";
            }
        }
    }
}

// At the start-up size with the default refresh, a tick brings half a second
// of samples and the rest of the block is still zeros.
TEST(EstimateOnSines, HalfFilledLargestBlock)
{
    const NoteTable notes = equalTemperedNotes(440.0);
    const struct
    {
        double hz;
        int row;
    } cases[] = {{440.0, 48}, {261.63, 39}, {82.41, 19}, {1000.0, 62}};
    for (const auto& c : cases) {
        FrequencyEstimator estimator(1 << 16);
        const TickResult result = estimator.analyse(sine(22050, c.hz, 0.0, 22050), notes);
        EXPECT_EQ(result.row, c.row) << c.hz << " Hz";
        EXPECT_NEAR(result.maFreq, c.hz, 1.6 * estimator.facteur()) << c.hz << " Hz";
    }
}

TEST(EstimateOnNoise, WhiteNoiseNamesANoteInAtMostOnePercentOfBlocks)
{
    constexpr int kBlocksPerSize = 200;
    constexpr double kSigma = 0.1;
    const NoteTable notes = equalTemperedNotes(440.0);
    int named = 0;
    int blocks = 0;
    for (int bits = kMinAnalysisBits; bits <= kMaxAnalysisBits; ++bits) {
        const auto n = static_cast<std::size_t>(1) << bits;
        FrequencyEstimator estimator(static_cast<int>(n));
        Noise noise(0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(bits));
        std::vector<float> block(n);
        for (int b = 0; b < kBlocksPerSize; ++b) {
            for (float& x : block)
                x = static_cast<float>(kSigma * noise.gaussian());
            named += estimator.analyse(block, notes).row >= 0 ? 1 : 0;
            ++blocks;
        }
    }
    EXPECT_LE(named * 100, blocks) << named << " of " << blocks << " noise blocks named a note";
}

namespace {

// One note of a General MIDI program for two seconds: format 0, 480 ticks a
// quarter at the default 120 beats a minute.
QByteArray oneNoteMidi(int program, int key)
{
    const char track[] = {0x00, static_cast<char>(0xC0), static_cast<char>(program),
                          0x00, static_cast<char>(0x90), static_cast<char>(key), 100,
                          static_cast<char>(0x8F), 0x00, static_cast<char>(0x80), static_cast<char>(key), 0,
                          0x00, static_cast<char>(0xFF), 0x2F, 0x00};
    QByteArray midi("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0", 21);
    midi.append(static_cast<char>(sizeof track));
    midi.append(track, sizeof track);
    return midi;
}

// The 16-bit PCM of a WAV file, channels averaged.
std::vector<float> monoSamples(const QByteArray& wav)
{
    std::vector<float> mono;
    int channels = 0;
    int bits = 0;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const auto length = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const char* body = wav.constData() + at + 8;
        if (id == "fmt ") {
            channels = qFromLittleEndian<quint16>(body + 2);
            bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && channels > 0 && bits == 16) {
            const qsizetype available = std::min<qsizetype>(length, wav.size() - at - 8);
            const qsizetype frames = available / (2 * channels);
            for (qsizetype i = 0; i < frames; ++i) {
                double sum = 0.0;
                for (int c = 0; c < channels; ++c)
                    sum += qFromLittleEndian<qint16>(body + 2 * (i * channels + c)) / 32768.0;
                mono.push_back(static_cast<float>(sum / channels));
            }
            break;
        }
        at += 8 + length + (length & 1);
    }
    return mono;
}

} // namespace

// Notes whose fundamental leads their partials; others (a low flute in this
// SoundFont, most reeds and brass) read an octave or a twelfth up by design.
TEST(EstimateOnInstruments, RenderedNoteIsNamedAtTheLargestBlock)
{
    const QString synth = QStandardPaths::findExecutable("fluidsynth");
    if (synth.isEmpty())
        GTEST_SKIP() << "fluidsynth is not installed";
    const QString soundFont = kTestSoundFont;
    ASSERT_TRUE(QFile::exists(soundFont)) << "install timgm6mb-soundfont";

    constexpr int kPiano = 0;
    constexpr int kFlute = 73;
    constexpr std::size_t kOnsetSamples = 13230;  // 300 ms: past the attack
    const struct
    {
        const char* name;
        int program;
        int key;
    } cases[] = {{"piano A4", kPiano, 69}, {"piano A3", kPiano, 57}, {"flute A4", kFlute, 69},
                 {"flute E5", kFlute, 76}};
    const NoteTable notes = equalTemperedNotes(440.0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        const QString midiPath = dir.filePath("note.mid");
        const QString wavPath = dir.filePath("note.wav");
        QFile midi(midiPath);
        ASSERT_TRUE(midi.open(QIODevice::WriteOnly));
        midi.write(oneNoteMidi(c.program, c.key));
        midi.close();

        QProcess render;
        render.start(synth, {"-ni", "-q", "-g", "1", "-r", "44100", "-F", wavPath, soundFont, midiPath});
        ASSERT_TRUE(render.waitForFinished(60000)) << c.name;
        ASSERT_EQ(render.exitCode(), 0) << c.name << ": " << render.readAllStandardError().toStdString();
        QFile wav(wavPath);
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly)) << c.name;
        const std::vector<float> samples = monoSamples(wav.readAll());

        FrequencyEstimator estimator(1 << 16);
        ASSERT_GE(samples.size(), kOnsetSamples + estimator.source().size()) << c.name;
        const std::span<const float> block(samples.data() + kOnsetSamples, estimator.source().size());
        const TickResult result = estimator.analyse(block, notes);
        EXPECT_EQ(result.row, c.key - 21) << c.name << " read " << result.maFreq << " Hz";
    }
}
