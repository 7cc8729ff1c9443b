/*
 * Checks a sine tone generator against a formula computed independently in double, from single
 * samples up to a dumped stream measured by an external program. Sample tests ask a tone for a
 * block at an absolute frame and compare it with the formula, or with another block. Playback
 * tests hand the tone a fake output that records the source it is given, then pull samples through
 * that source or count starts and stops. The last test writes consecutive blocks to a raw file and
 * is skipped where sox is missing.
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

using namespace platform;

// Samples are interleaved: frame i has its left value at 2*i and its right value at 2*i + 1, which
// the index arithmetic in the tests relies on.
std::vector<float> block(const Tone& tone, std::int64_t position)
{
    std::vector<float> b(static_cast<size_t>(kBlockFrames) * kStereoChannels);
    tone.sineWaveGenerator(b.data(), position);
    return b;
}

// Stays in double; callers narrow the result to float before comparing, since the exact checks
// only hold after the same final rounding.
double formula(double f, double amplitude, std::int64_t n)
{
    return std::sin(2.0 * std::numbers::pi * f * static_cast<double>(n) / 44100.0) * amplitude;
}

// Stands in for the platform's stream: counts starts and stops.
class FakeOutput final : public SampleOutput
{
public:
    // Keeps the pointer without owning it, so a test can request samples through it as a stream
    // would; it also makes isRunning() true until stop() clears it.
    void start(SampleSource* s) override
    {
        ++starts;
        source = s;
    }
    void stop() override
    {
        ++stops;
        source = nullptr;
    }
    bool isRunning() const override { return source != nullptr; }
    std::int64_t framesWritten() const override { return 0; }
    std::int64_t framesPlayed() const override { return 0; }
    bool hasDevice() const override { return false; }

    SampleSource* source = nullptr;
    int starts = 0;
    int stops = 0;
};

TEST(Tone, BlocksFollowTheFormulaFromTheAbsoluteFrame)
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
        {25000, 0.5, 4096},            // above half the rate the formula still holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.position);
        const Tone tone(c.frequency, c.amplitude);
        const std::vector<float> b = block(tone, c.position);
        for (int i = 0; i < kBlockFrames; ++i) {
            // The hour case starts at frame 158,760,000, beyond 16,777,216, up to which float
            // holds every integer, so the phase needs double precision to match exactly.
            const auto expected = static_cast<float>(formula(c.frequency, c.amplitude, c.position + i));
            ASSERT_EQ(b[2 * i], expected) << "frame " << i;
            ASSERT_EQ(b[2 * i + 1], b[2 * i]) << "left and right are equal";
        }
    }
    const Tone a440(440, 0.25);
    EXPECT_EQ(block(a440, 0)[0], 0.0f) << "a stream starts at phase 0";
}

TEST(Tone, ConsecutiveBlocksJoinWithoutABreak)
{
    const Tone tone(440, 0.25);
    const std::vector<float> first = block(tone, 0);
    const std::vector<float> second = block(tone, kBlockFrames);
    // The step across the join is the step of the wave, not a jump.
    const double step = 2 * std::numbers::pi * 440 / 44100 * 0.25;
    // A sine changes per frame by at most its peak slope, here about 0.0157. The index picks the
    // left sample of the first block's last frame.
    EXPECT_LE(std::fabs(second[0] - first[2 * (kBlockFrames - 1)]), step);
    // The bound above would also accept a wave that turned back at the join; the value itself
    // rules that out.
    EXPECT_FLOAT_EQ(second[0], static_cast<float>(formula(440, 0.25, kBlockFrames)));
}

TEST(Tone, AliasedFrequencySoundsMirroredBelowHalfTheRate)
{
    // 25000 Hz at 44,100 frames per second is 19,100 Hz with its sign turned.
    const Tone high(25000, 0.5);
    const Tone mirror(19100, 0.5);
    const std::vector<float> a = block(high, 0);
    const std::vector<float> b = block(mirror, 0);
    // Compared with a tolerance because the two phases are different doubles and round
    // differently.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], -b[i], 1e-6);
}

TEST(Tone, ChangesTakeEffectFromTheNextRequest)
{
    FakeOutput output;
    Tone tone(440, 0.25, &output);
    tone.playMusic();
    ASSERT_EQ(output.source, &tone);
    std::vector<float> b(static_cast<size_t>(kBlockFrames) * 2);
    output.source->samplesWanted(b.data(), kBlockFrames, 0);
    const float before = b[20];
    tone.setAmplitude(0.5);
    // Asks for position 0 again, so b[20], the left sample of frame 10, differs by amplitude
    // alone: about 0.147 becomes 0.293.
    output.source->samplesWanted(b.data(), kBlockFrames, 0);
    EXPECT_FLOAT_EQ(b[20], 2 * before);
    EXPECT_EQ(tone.amplitude(), 0.5);
}

TEST(Tone, AmplitudeKeepsValuesWithinFullScale)
{
    struct Case {
        double amplitude;
        double used;
    };
    // Finite values are held to 0 … 1, but infinity falls to silence like NaN, not to full scale.
    const Case cases[] = {{1.0, 1.0}, {5.0, 1.0}, {-0.5, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {std::numeric_limits<double>::infinity(), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        const std::vector<float> b = block(Tone(440, c.amplitude), 0);
        for (int i = 0; i < kBlockFrames; ++i)
            ASSERT_EQ(b[2 * i], static_cast<float>(formula(440, c.used, i)));
    }
    const std::vector<float> silent = block(Tone(std::numeric_limits<double>::quiet_NaN(), 0.5), 0);
    for (float v : silent)
        ASSERT_EQ(v, 0.0f);
}

TEST(Tone, PlayStartsANewStreamAndStopIsHarmless)
{
    // Declared before the tone, so it is destroyed after it and the tone's pointer stays valid.
    FakeOutput output;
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
    EXPECT_FALSE(output.isRunning());
    tone.playMusic();
    EXPECT_EQ(output.starts, 2);
}

TEST(Tone, DumpedStreamHasTheLevelSoxMeasures)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.raw"));
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    ASSERT_NE(f, nullptr);
    const Tone tone(440, 0.25);
    for (int k = 0; k < 22; ++k) {
        const std::vector<float> b = block(tone, static_cast<std::int64_t>(k) * kBlockFrames);
        std::fwrite(b.data(), sizeof(float), b.size(), f);
    }
    // Closing flushes the buffered samples, so sox reads the whole file.
    std::fclose(f);

    auto stat = [&](const QString& remix) {
        QProcess p;
        // Raw data has no header, so rate, encoding, width, channels and byte order must be
        // spelled out; -n discards the audio, and stat reports on standard error.
        p.start(sox, {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                      QStringLiteral("44100"), QStringLiteral("-e"), QStringLiteral("floating-point"),
                      QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("-c"),
                      QStringLiteral("2"), QStringLiteral("-L"), path, QStringLiteral("-n"),
                      QStringLiteral("remix"), remix, QStringLiteral("stat")});
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardError());
    };
    auto value = [](const QString& report, const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?[0-9.]+)"));
        const QRegularExpressionMatch m = re.match(report);
        // Without a match the conversion yields 0, which would satisfy the channel difference
        // check below. EXPECT is used because ASSERT cannot return from a lambda with a result.
        EXPECT_TRUE(m.hasMatch()) << name << " in " << report.toStdString();
        return m.captured(1).toDouble();
    };
    const QString left = stat(QStringLiteral("1"));
    EXPECT_NEAR(value(left, "Maximum amplitude"), 0.25, 1e-5);
    EXPECT_NEAR(value(left, "RMS     amplitude"), 0.25 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(value(left, "Rough   frequency"), 440, 5);
    // Mixes the left channel with the right one inverted, so equal channels cancel to 0.
    const QString difference = stat(QStringLiteral("1,2v-1"));
    EXPECT_EQ(value(difference, "Maximum amplitude"), 0.0) << "left equals right";
}

} // namespace
