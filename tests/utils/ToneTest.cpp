/*
 * Checks a sine generator that fills stereo blocks from an absolute frame position, and the play
 * and stop calls that hand it to an output stream. Most cases ask for blocks directly and compare
 * them with known points of the wave, with a second calculation of the phase, or with another
 * tone. The playback cases put a fake stream in place of the real one and request samples through
 * it. The last case dumps raw samples to a file and has sox measure them, and is skipped where sox
 * is not installed.
 */
#include "utils/Tone.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using samples::kBlockFrames;

// Returns one whole block of interleaved samples: frame i has its left value at 2i and its right
// at 2i + 1. The position is a frame number counted from the start of the stream, not a block
// number.
std::vector<float> block(const Tone& tone, std::int64_t position)
{
    std::vector<float> b(static_cast<size_t>(kBlockFrames) * samples::kStereoChannels);
    tone.sineWaveGenerator(b.data(), position);
    return b;
}

// The wave another way: a phase in cycles, taken in long double at the
// block's first frame, then accumulated frame by frame and wrapped to one
// cycle.
std::vector<double> accumulated(double f, double amplitude, std::int64_t from, int frames)
{
    // One value a frame, for a single channel. Dropping whole cycles before taking the sine keeps
    // its argument within one turn, so precision does not fade with the position: an hour of
    // 261.63 Hz is 941,868 cycles, of which only the fraction matters.
    std::vector<double> v;
    const long double step = static_cast<long double>(f) / 44100.0L;
    long double cycles = fmodl(step * static_cast<long double>(from), 1.0L);
    for (int i = 0; i < frames; ++i) {
        v.push_back(static_cast<double>(sinl(2 * std::numbers::pi_v<long double> * cycles)) * amplitude);
        cycles += step;
        cycles -= floorl(cycles);
    }
    return v;
}

// Stands in for the platform's stream: counts starts and stops.
class FakeStream final : public samples::Stream
{
public:
    void start(samples::Source* s) override
    {
        ++starts;
        // Nothing is requested here; the test plays the stream's part and calls the source itself.
        // The pointer is borrowed, so the tone must outlive its use.
        source = s;
    }
    void stop() override
    {
        ++stops;
        source = nullptr;
    }

    samples::Source* source = nullptr;
    int starts = 0;
    int stops = 0;
};

// The later frames check that the phase carries on through the stream: 2049 is 1 past a multiple
// of 4 and 4125 is 25 past a multiple of 100, so each repeats the value of that early frame.
TEST(Tone, ValuesAtKnownPointsOfTheWave)
{
    struct Point {
        double frequency;
        double amplitude;
        std::int64_t frame;
        double value;
    };
    const double half = std::sqrt(0.5);
    const Point points[] = {
        // A quarter of the rate: a cycle every 4 frames.
        {11025, 0.5, 0, 0.0},      {11025, 0.5, 1, 0.5},     {11025, 0.5, 2, 0.0},
        {11025, 0.5, 3, -0.5},     {11025, 0.5, 2049, 0.5},
        // 441 Hz: 100 frames a cycle.
        {441, 0.25, 25, 0.25},     {441, 0.25, 50, 0.0},     {441, 0.25, 75, -0.25},
        {441, 0.25, 4125, 0.25},
        // An eighth of the rate: 45 degrees a frame.
        {5512.5, 1.0, 1, half},    {5512.5, 1.0, 3, half},   {5512.5, 1.0, 5, -half},
        // 1 Hz: a second a cycle, a quarter of a second to the crest.
        {1, 0.9, 11025, 0.9},      {1, 0.9, 33075, -0.9},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.frequency << " Hz, frame " << p.frame);
        // Integer division rounds down to the start of the block holding the frame, so the
        // generator is asked only for positions on block boundaries and i is the offset within the
        // block.
        const std::int64_t first = p.frame / kBlockFrames * kBlockFrames;
        const std::vector<float> b = block(Tone(p.frequency, p.amplitude), first);
        const auto i = static_cast<size_t>(p.frame - first);
        EXPECT_NEAR(b[2 * i], p.value, 1e-6);
        EXPECT_EQ(b[2 * i + 1], b[2 * i]) << "left and right are equal";
    }
}

TEST(Tone, BlocksMatchAPhaseKeptInLongDouble)
{
    struct Case {
        double frequency;
        double amplitude;
        std::int64_t position;
    };
    const Case cases[] = {
        {440, 0.25, 0},
        {440, 0.25, 2048},
        {5, 0.99, 0},
        {261.63, 1.0, 44100LL * 3600}, // an hour into the stream, no phase drift
        {25000, 0.5, 4096},           // above half the rate too
        {19999.5, 0.7, 44100LL * 10}, // a fractional frequency near the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.position);
        const std::vector<float> b = block(Tone(c.frequency, c.amplitude), c.position);
        const std::vector<double> expected = accumulated(c.frequency, c.amplitude, c.position, kBlockFrames);
        // A difference of 2e-6 leaves room for the rounding of float samples, but not for a phase
        // that drifts. Only the left channel is compared here.
        for (int i = 0; i < kBlockFrames; ++i)
            ASSERT_NEAR(b[2 * i], expected[static_cast<size_t>(i)], 2e-6) << "frame " << i;
    }
    EXPECT_EQ(block(Tone(440, 0.25), 0)[0], 0.0f) << "a stream starts at phase 0";
}

TEST(Tone, ConsecutiveBlocksJoinWithoutABreak)
{
    const Tone tone(440, 0.25);
    const std::vector<float> first = block(tone, 0);
    const std::vector<float> second = block(tone, kBlockFrames);
    // The step across the join is the step of the wave, not a jump.
    const double step = 2 * std::numbers::pi * 440 / 44100 * 0.25;
    // The steepest change of a sine between frames is 2π × frequency / rate × amplitude, here
    // about 0.0157, so no two neighbouring samples may differ by more.
    EXPECT_LE(std::fabs(second[0] - first[2 * (kBlockFrames - 1)]), step);
    // The bound above limits only the size of the gap; this pins the sample itself to the right
    // phase.
    EXPECT_NEAR(second[0], accumulated(440, 0.25, kBlockFrames, 1)[0], 2e-6);
}

TEST(Tone, AliasedFrequencySoundsMirroredBelowHalfTheRate)
{
    // 25000 Hz at 44,100 frames per second is 19,100 Hz with its sign turned.
    const Tone high(25000, 0.5);
    // 19,100 is 44,100 − 25,000. At whole frames the two phases add up to full turns, so one sine
    // is the negative of the other. The generator must therefore not clamp or mute frequencies
    // above half the rate.
    const Tone mirror(19100, 0.5);
    const std::vector<float> a = block(high, 0);
    const std::vector<float> b = block(mirror, 0);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], -b[i], 1e-6);
}

TEST(Tone, ChangesTakeEffectFromTheNextRequest)
{
    FakeStream output;
    Tone tone(440, 0.25, &output);
    tone.playMusic();
    ASSERT_EQ(output.source, &tone);
    std::vector<float> b(static_cast<size_t>(kBlockFrames) * 2);
    output.source->samplesWanted(b.data(), kBlockFrames, 0);
    // Index 20 is the left sample of frame 10, about a tenth of a cycle in and well away from
    // zero; on a zero sample the doubling would hold whatever the amplitude.
    const float before = b[20];
    tone.setAmplitude(0.5);
    // The same request as before, so the phase is equal and only the amplitude can change the
    // value.
    output.source->samplesWanted(b.data(), kBlockFrames, 0);
    EXPECT_FLOAT_EQ(b[20], 2 * before);
    EXPECT_EQ(tone.amplitude(), 0.5);
}

// Finite values are clamped to 0..1, but infinity counts as invalid and gives silence, not full
// scale: 5.0 plays at 1.0, infinity at 0.
TEST(Tone, AmplitudeKeepsValuesWithinFullScale)
{
    struct Case {
        double amplitude;
        double used;
    };
    const Case cases[] = {{1.0, 1.0}, {5.0, 1.0}, {-0.5, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {std::numeric_limits<double>::infinity(), 0.0}};
    // A block at full scale is the yardstick; each case must equal it times the amplitude in use.
    const std::vector<float> full = block(Tone(440, 1.0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        const std::vector<float> b = block(Tone(440, c.amplitude), 0);
        for (int i = 0; i < kBlockFrames; ++i)
            ASSERT_FLOAT_EQ(b[2 * i], static_cast<float>(full[2 * i] * c.used));
    }
    // A NaN frequency must give exact zeros, since a NaN passed through the sine would fill the
    // block with NaN.
    const std::vector<float> silent = block(Tone(std::numeric_limits<double>::quiet_NaN(), 0.5), 0);
    for (float v : silent)
        ASSERT_EQ(v, 0.0f);
}

// Only a stop that ends a playing tone reaches the stream, so the second of two stops is not
// counted. Playing again afterwards makes a new start on the same output.
TEST(Tone, PlayStartsANewStreamAndStopIsHarmless)
{
    FakeStream output;
    Tone tone(440, 0.25, &output);
    tone.stopMusic();
    EXPECT_EQ(output.stops, 0) << "stopping a tone that never played touches nothing";
    EXPECT_FALSE(tone.isPlaying());
    tone.playMusic();
    EXPECT_TRUE(tone.isPlaying());
    EXPECT_EQ(output.starts, 1);
    tone.stopMusic();
    tone.stopMusic();
    EXPECT_EQ(output.stops, 1);
    EXPECT_EQ(output.source, nullptr);
    tone.playMusic();
    EXPECT_EQ(output.starts, 2);
}

TEST(Tone, DumpedStreamsHaveTheLevelAndPitchSoxMeasures)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    struct Case {
        double frequency;
        double amplitude;
        // Counted in blocks, so a late start tests pitch and level far into the stream as well as
        // at its beginning.
        std::int64_t firstBlock; // where in the stream the dump starts
    };
    const Case cases[] = {
        {440, 0.25, 0}, {100, 0.5, 0}, {1000, 0.8, 5000}, {3000, 0.1, 1}, {261.63, 1.0, 77777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.amplitude);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tone.raw"));
        FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
        ASSERT_NE(f, nullptr);
        const Tone tone(c.frequency, c.amplitude);
        // A second of stream.
        for (std::int64_t k = c.firstBlock; k < c.firstBlock + 22; ++k) {
            const std::vector<float> b = block(tone, k * kBlockFrames);
            // Samples go out in the machine's own byte order, while sox is told to read
            // little-endian 32-bit floats, so the dump relies on a little-endian host.
            std::fwrite(b.data(), sizeof(float), b.size(), f);
        }
        std::fclose(f);

        // Measures one mono mix of the dump, chosen by the remix argument. The stat effect reports
        // on standard error, which is why that stream is read.
        auto stat = [&](const QString& remix) {
            QProcess p;
            p.start(sox, {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                          QStringLiteral("44100"), QStringLiteral("-e"),
                          QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
                          QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-L"), path,
                          QStringLiteral("-n"), QStringLiteral("remix"), remix, QStringLiteral("stat")});
            p.waitForFinished(10000);
            return QString::fromLocal8Bit(p.readAllStandardError());
        };
        // The label must match sox's own padding, inner spaces included. A missing label, as after
        // a failed run, fails the expectation and yields 0. The check is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        auto value = [](const QString& report, const char* name) {
            const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?[0-9.]+)"));
            const QRegularExpressionMatch m = re.match(report);
            EXPECT_TRUE(m.hasMatch()) << name << " in " << report.toStdString();
            return m.captured(1).toDouble();
        };
        const QString left = stat(QStringLiteral("1"));
        EXPECT_NEAR(value(left, "Maximum amplitude"), c.amplitude, 1e-3 * c.amplitude);
        // A sine's RMS is its peak divided by √2, so 0.25 should measure about 0.177. The
        // tolerances scale with the expected value, which keeps quiet tones as strictly checked as
        // loud ones.
        EXPECT_NEAR(value(left, "RMS     amplitude"), c.amplitude / std::sqrt(2.0), 3e-3 * c.amplitude);
        EXPECT_NEAR(value(left, "Rough   frequency"), c.frequency, 0.01 * c.frequency);
        // Adds the right channel, inverted, to the left, so equal channels cancel to exactly zero.
        const QString difference = stat(QStringLiteral("1,2v-1"));
        EXPECT_EQ(value(difference, "Maximum amplitude"), 0.0) << "left equals right";
    }
}

} // namespace
