/*
 * Feeds made-up signals in many device formats to SampleConverter and measures the mono float
 * samples it appends at the fixed output rate. The parameterised tests generate one second of a
 * tone, encode it as a device would and check pitch, level and length, or how strongly unwanted
 * frequencies are suppressed. Start and end of each output are left out of the measurements, as
 * the resampler's filter has not settled there. Small direct tests cover channel mixing,
 * non-finite input and unusable formats.
 */
#include "platform/mic/SampleConverter.h"

#include "tests/platform/mic/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::SampleConverter;

namespace {

constexpr int kOut = platform::kSampleRate;
constexpr double kAmplitude = 0.5;
// Past the resampler's start-up, where the first taps still see silence.
constexpr std::size_t kSettle = 256;

QAudioFormat formatOf(int rate, int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

// Feeds the bytes in uneven pieces, so that frames are split between reads.
std::vector<float> convertInPieces(SampleConverter& converter, const QByteArray& bytes)
{
    // A stereo Int16 frame has 4 bytes and 997 = 249 * 4 + 1, so the first piece ends one byte
    // into a frame. The converter has to keep that byte for the next call. Output is appended, so
    // one vector collects all pieces.
    std::vector<float> out;
    constexpr qsizetype kPiece = 997;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece)
        converter.convert(QByteArrayView(bytes).sliced(at, std::min(kPiece, bytes.size() - at)), out);
    return out;
}

// Cuts 256 samples from each end. The input must hold at least 512, or the unsigned subtraction
// wraps around, and it must outlive the returned view.
std::span<const float> settled(const std::vector<float>& v)
{
    return std::span<const float>(v).subspan(kSettle, v.size() - 2 * kSettle);
}

struct FormatCase
{
    int rate;
    int channels;
    QAudioFormat::SampleFormat sampleFormat;
    // Follows the coarseness of the format: 8-bit samples have steps of about 0.008 and get 1e-2,
    // while float at the output rate needs no resampling and gets 1e-6.
    double amplitudeTolerance;
};

class ConversionFormats : public ::testing::TestWithParam<FormatCase>
{
};

// Whatever the device offers, one second of a 440 Hz tone arrives as one
// second of 440 Hz at 44,100 mono, at its own amplitude.
TEST_P(ConversionFormats, ToneKeepsPitchAndLevel)
{
    const FormatCase c = GetParam();
    SampleConverter converter(formatOf(c.rate, c.channels, c.sampleFormat));
    ASSERT_TRUE(converter.valid());
    const QByteArray bytes = mictest::encode(mictest::sine(440.0, kAmplitude, c.rate, c.rate),
                                             c.sampleFormat, c.channels);
    const std::vector<float> out = convertInPieces(converter, bytes);

    // Only the resampler's delay, 32 samples of the lower rate, is still held back.
    const double delay = 32.0 * kOut / std::min(c.rate, kOut) + 1.0;
    EXPECT_LE(static_cast<double>(out.size()), kOut);
    EXPECT_GE(static_cast<double>(out.size()), kOut - delay);
    EXPECT_NEAR(mictest::zeroCrossingHz(settled(out), kOut), 440.0, 0.02);
    EXPECT_NEAR(mictest::peak(settled(out)), kAmplitude, c.amplitudeTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ConversionFormats,
    ::testing::Values(FormatCase{44100, 1, QAudioFormat::Float, 1e-6},
                      FormatCase{48000, 2, QAudioFormat::Int16, 2e-3},
                      FormatCase{48000, 1, QAudioFormat::Int32, 2e-3},
                      FormatCase{44100, 2, QAudioFormat::UInt8, 1e-2},
                      FormatCase{8000, 1, QAudioFormat::Int16, 2e-3},
                      FormatCase{16000, 2, QAudioFormat::Float, 2e-3},
                      FormatCase{22050, 1, QAudioFormat::Float, 2e-3},
                      FormatCase{96000, 6, QAudioFormat::Float, 2e-3},
                      FormatCase{192000, 2, QAudioFormat::Int32, 2e-3}));

TEST(Conversion, ChannelsAreAveraged)
{
    SampleConverter converter(formatOf(kOut, 2, QAudioFormat::Float));
    // Two stereo frames: (0.5 - 0.5) / 2 = 0 and (0.25 + 0.75) / 2 = 0.5. These values are exact
    // in binary, so plain equality works.
    const float frames[] = {0.5f, -0.5f, 0.25f, 0.75f};
    std::vector<float> out;
    converter.convert(QByteArrayView(reinterpret_cast<const char*>(frames), sizeof frames), out);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.5f}));
}

TEST(Conversion, NonFiniteSamplesBecomeSilence)
{
    SampleConverter converter(formatOf(kOut, 1, QAudioFormat::Float));
    // Bad samples are replaced, not dropped, so the good one after them keeps its place in time.
    const float frames[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 0.25f};
    std::vector<float> out;
    converter.convert(QByteArrayView(reinterpret_cast<const char*>(frames), sizeof frames), out);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.25f}));
}

TEST(Conversion, UnreadableFormatGivesNothing)
{
    // No rate, no channels and an unknown sample type. Converting must still be harmless: the
    // bytes are taken and nothing is appended.
    for (const QAudioFormat& f : {formatOf(0, 1, QAudioFormat::Float), formatOf(kOut, 0, QAudioFormat::Float),
                                  formatOf(kOut, 1, QAudioFormat::Unknown)}) {
        SampleConverter converter(f);
        std::vector<float> out;
        converter.convert("abcdefgh", out);
        EXPECT_FALSE(converter.valid());
        EXPECT_TRUE(out.empty());
    }
}

struct BandCase
{
    int rate;
    double toneHz;
    double measureHz;  // where the tone, a fold of it or its image lands at 44,100
    bool passes;
};

class ResamplingBand : public ::testing::TestWithParam<BandCase>
{
};

// The pass band keeps its level to 0.01 dB; a tone above the new Nyquist
// must not fold back (41 kHz at 96,000 would land on 3,100 Hz, inside the
// tuner's range), and an upsampled tone must leave no image.
TEST_P(ResamplingBand, PassesOrRejects)
{
    const BandCase c = GetParam();
    SampleConverter converter(formatOf(c.rate, 1, QAudioFormat::Float));
    std::vector<float> out;
    converter.convert(mictest::encode(mictest::sine(c.toneHz, kAmplitude, c.rate, c.rate), QAudioFormat::Float, 1),
                      out);
    // 0.01 dB is a factor of about 1.00115, hence the tolerance of 1.2e-3. The limit of -70 dB is
    // a ratio of about 0.0003, and the tiny addend keeps the logarithm finite when nothing at all
    // is left.
    const double ratio = mictest::amplitudeAt(settled(out), c.measureHz, kOut) / kAmplitude;
    if (c.passes)
        EXPECT_NEAR(ratio, 1.0, 1.2e-3) << c.rate << " Hz, tone " << c.toneHz;
    else
        EXPECT_LT(20.0 * std::log10(ratio + 1e-12), -70.0) << c.rate << " Hz, tone " << c.toneHz;
}

// Folds land at 44,100 minus the tone: 23,000 becomes 21,100 and 30,000 becomes 14,100. Going up
// from 22,050, a tone of 8,000 would leave its image at 22,050 - 8,000 = 14,050, so that tone is
// measured twice, once at its own frequency and once at the image.
INSTANTIATE_TEST_SUITE_P(Rates, ResamplingBand,
                         ::testing::Values(BandCase{48000, 1000.0, 1000.0, true},
                                           BandCase{48000, 4186.0, 4186.0, true},
                                           BandCase{48000, 15000.0, 15000.0, true},
                                           BandCase{48000, 23000.0, 21100.0, false},
                                           BandCase{48000, 23900.0, 20200.0, false},
                                           BandCase{96000, 30000.0, 14100.0, false},
                                           BandCase{96000, 41000.0, 3100.0, false},
                                           BandCase{22050, 1000.0, 1000.0, true},
                                           BandCase{22050, 8000.0, 8000.0, true},
                                           BandCase{22050, 8000.0, 14050.0, false}));

} // namespace
