/*
 * Checks the estimate step by step and then as a whole: the block size is bounded, peaks are
 * picked from the intensities, the peaks are reduced to one frequency, and the nearest row of the
 * note table is named. The step tests compare small hand-made inputs with exact results, edges and
 * ties included. The chain tests feed cosines that each fill a single intensity, so frequency, row
 * and peak count can be worked out by hand. The tick tests call analyse repeatedly on one
 * estimator, because its sample block, intensities and last estimate carry over from call to call.
 */
#include "tuner/Estimation.h"

#include "tests/tuner/rules/TestNotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The k-th cosine of the DCT basis: its whole energy lands in intensity ⌊k/2⌋.
std::vector<float> basisCosine(std::size_t n, std::size_t k, double amplitude)
{
    // The wave makes k/2 periods in n samples, so its frequency is k · 44100 / (2n). For k = 82
    // and n = 4096 that is 41 · 10.77 = 441.4 Hz, close enough to 440 to be named A4.
    std::vector<float> block(n);
    for (std::size_t j = 0; j < n; ++j)
        block[j] = static_cast<float>(amplitude * std::cos(std::numbers::pi * (static_cast<double>(j) + 0.5) *
                                                           static_cast<double>(k) / static_cast<double>(n)));
    return block;
}

std::vector<float> sum(std::vector<float> a, const std::vector<float>& b)
{
    // The loop runs over the length of a, so b must be at least as long. The by-value copy of a
    // becomes the result.
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

} // namespace

TEST(AnalysisBits, AStoredSizeIsRoundedAndHeldToTheSlidersRange)
{
    // Halves round up (14.5 gives 15). Finite values outside the range go to the nearer end, so
    // -1e9 gives 12, but a value that is not finite gives 16 whatever its sign. 1e300 does not fit
    // an int, so converting it before bounding it would be undefined behaviour.
    const struct
    {
        double stored;
        int bits;
    } cases[] = {{12, 12}, {16, 16}, {14, 14}, {13.4, 13}, {14.5, 15}, {15.6, 16}, {3, 12}, {-1e9, 12},
                 {40, 16},  {1e300, 16}, {kNaN, 16}, {kInfinity, 16}, {-kInfinity, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(analysisBits(c.stored), c.bits) << "stored " << c.stored;
}

TEST(FrequencyFromPeaks, MeanOrClusterOfThePeakList)
{
    // Peaks chain into a cluster while each is less than 1.05 times its lower neighbour. 100, 104,
    // 108.2 and 113 stay together although 113/100 is 1.13, and their mean is 106.3. The lowest
    // cluster with enough members gives its mean, and without one the highest peak is taken. The
    // members needed grow with the number of peaks P: two are enough at P = 10, three are needed
    // at P = 12.
    const struct
    {
        const char* why;
        std::vector<double> peaks;
        double expected;
    } cases[] = {
        {"one peak is rounded to 0.1 Hz", {123.456}, 123.5},
        {"a half rounds upwards", {100.25}, 100.3},
        {"a deviation of exactly 2 Hz is not clustered", {98, 100, 102}, 100},
        {"the first cluster with two members", {110, 220, 220.7, 221.3, 440}, 220.7},
        {"no cluster qualifies: the highest", {100, 200, 300}, 300},
        {"a ratio of exactly 1.05 splits", {100, 105}, 105},
        {"the ratio is to the neighbour", {100, 104, 108.2, 113, 300}, 106.3},
        {"the lowest qualifying cluster, not the largest", {110, 111, 220, 221, 222, 223}, 110.5},
        {"0 Hz peaks stand alone", {0, 0, 220, 221}, 220.5},
        {"P = 10: two members suffice", {100, 100.5, 300, 400, 500, 600, 700, 800, 900, 1000}, 100.3},
        {"P = 12: two members are too few",
         {100, 100.5, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}, 1200},
        {"P = 12: three members qualify", {100, 100.5, 101, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}, 100.5},
        {"the order of the list does not matter", {440, 221.3, 110, 220.7, 220}, 220.7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(frequencyFromPeaks(c.peaks), c.expected) << c.why;
    // With no peaks there is no frequency to report, and NaN says so. 0 would not do, since 0 Hz
    // can itself be in the list.
    EXPECT_TRUE(std::isnan(frequencyFromPeaks({})));
}

TEST(PeakPicker, StrictlyAboveHalfTheLargestAtMostFiftyAtTheirFirstIndex)
{
    constexpr double kFacteur = 0.5;
    struct Case
    {
        const char* why;
        std::vector<double> u;
        std::vector<double> expected;  // frequencies, strongest first
    };
    // In the first case the largest is 8, so the limit is 4: the 4 at index 5 is left out and
    // 4.000001 at index 7 gives 7 · 0.5 = 3.5 Hz. In the second, the 5s at indices 10 and 20 both
    // report index 10, hence 5 Hz twice.
    std::vector<Case> cases = {
        {"exactly half is not a peak", {0, 0, 0, 8, 0, 4, 0, 4.000001}, {1.5, 3.5}},
        {"equal values share the lowest index", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
         {5, 5}},
        {"all zeros: no peak", std::vector<double>(64, 0.0), {}},
    };
    Case sixty{"sixty above half: the fifty largest", std::vector<double>(80, 0.0), {}};
    // The values run from 101 to 160, so all sixty exceed half the largest, 80. The ten weakest,
    // at indices 1 to 10, must be dropped, which leaves 60 down to 11, strongest first.
    for (int i = 1; i <= 60; ++i)
        sixty.u[static_cast<std::size_t>(i)] = 100 + i;
    for (int i = 60; i > 10; --i)
        sixty.expected.push_back(i * kFacteur);
    cases.push_back(sixty);
    Case ties{"sixty equal values: fifty at the first index", std::vector<double>(80, 0.0),
              std::vector<double>(kMaxPeaks, 5 * kFacteur)};
    // The equal values fill indices 5 to 64. Each of the fifty peaks kept is reported at index 5,
    // that is 2.5 Hz.
    for (std::size_t i = 5; i < 65; ++i)
        ties.u[i] = 7.0;
    cases.push_back(ties);

    // One picker serves all the cases, so a peak or a largest value left over from an earlier case
    // would show up in a later one. The all-zero case has to bring the largest back to 0.
    PeakPicker picker;
    for (const Case& c : cases) {
        const std::span<const double> peaks = picker.pick(c.u, kFacteur);
        EXPECT_EQ(std::vector<double>(peaks.begin(), peaks.end()), c.expected) << c.why;
        double largest = 0.0;
        for (double v : c.u)
            largest = std::max(largest, v);
        EXPECT_EQ(picker.largest(), largest) << c.why;
    }
}

TEST(RecognizeNote, NearestRowInHertzWithinTheTable)
{
    const NoteTable notes = equalTemperedNotes(440.0);
    const double midpoint47 = (notes[47].frequency + notes[48].frequency) / 2;
    // An exact tie in double: both distances are equal, and the lower row wins.
    ASSERT_EQ(notes[48].frequency - midpoint47, midpoint47 - notes[47].frequency);
    // 27.5 is row 0 here, while the table's own row 0 value gives no note below. Both hold only
    // because the computed value lies just under 27.5. At the top, the last row is about 4186.01
    // Hz, so 4186.0 is inside and 4186.1 is not.
    const struct
    {
        double f;
        int row;
    } cases[] = {{27.4, -1},   {27.5, 0},          {27.6, 0},       {midpoint47, 47},
                 {std::nextafter(midpoint47, kInfinity), 48},       {440, 48},
                 {4186.0, 87}, {4186.1, -1},       {0, -1},         {-440, -1},
                 {kNaN, -1},   {kInfinity, -1},    {-kInfinity, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(recognizeNote(notes, c.f), c.row) << "f " << c.f;

    // The table's own values, and the values just beside them: at or below
    // row 0 is no note, and so is anything above the last row.
    for (int row = 0; row < 88; ++row) {
        const double f = notes[static_cast<std::size_t>(row)].frequency;
        EXPECT_EQ(recognizeNote(notes, f), row == 0 ? -1 : row) << "row " << row;
        EXPECT_EQ(recognizeNote(notes, std::nextafter(f, 0.0)), row == 0 ? -1 : row) << "below row " << row;
        EXPECT_EQ(recognizeNote(notes, std::nextafter(f, kInfinity)), row == 87 ? -1 : row) << "above row " << row;
    }

    // A default-constructed table names nothing, even for a frequency that a filled table knows.
    EXPECT_EQ(recognizeNote(NoteTable{}, 440.0), -1);
}

TEST(RecognizeNote, TransposedTableHoldsSoundingFrequencies)
{
    // Two semitones below 440 is about 392 Hz, which puts the whole table two rows lower in pitch.
    // Row 48 then sounds at 392 Hz, and 440 Hz moves up to row 50.
    const NoteTable bFlat = equalTemperedNotes(440.0 * std::pow(std::pow(2.0, 1.0 / 12.0), -2));
    EXPECT_EQ(recognizeNote(bFlat, 392.0), 48);
    EXPECT_EQ(recognizeNote(bFlat, 440.0), 50);
}

// Whole chain on blocks whose spectrum is known exactly.
TEST(FrequencyEstimator, BasisCosinesGiveTheirBin)
{
    // Intensity goes with the square of the amplitude, so an octave at 0.70 has 0.49 of the main
    // one and is no peak, while 0.71 has 0.504 and is. Two lone peaks an octave apart form no
    // cluster, so the higher wins. Neighbouring pairs at 441.4 and 452.2 Hz do form one, with mean
    // 446.8.
    const struct
    {
        const char* why;
        int resolution;
        std::vector<float> block;
        double maFreq;
        int row;
        std::size_t peaks;
    } cases[] = {
        {"one bin", 4096, basisCosine(4096, 82, 0.5), 441.4, 48, 1},
        {"one bin, other half of the pair", 4096, basisCosine(4096, 83, 0.5), 441.4, 48, 1},
        {"octave at 0.70: below half the intensity", 4096,
         sum(basisCosine(4096, 82, 0.5), basisCosine(4096, 164, 0.35)), 441.4, 48, 1},
        {"octave at 0.71: above half, the highest cluster", 4096,
         sum(basisCosine(4096, 82, 0.5), basisCosine(4096, 164, 0.355)), 882.9, 60, 2},
        {"two neighbouring pairs: one cluster", 4096, sum(basisCosine(4096, 83, 0.5), basisCosine(4096, 84, 0.5)),
         446.8, 48, 2},
        {"one bin at the largest block", 65536, basisCosine(65536, 1308, 0.5), 440.1, 48, 1},
        {"octave at 0.71, largest block", 65536,
         sum(basisCosine(65536, 1308, 0.5), basisCosine(65536, 2616, 0.355)), 880.2, 60, 2},
        {"silence", 4096, std::vector<float>(4096, 0.0f), kNaN, -1, 0},
    };
    const NoteTable notes = equalTemperedNotes(440.0);
    for (const auto& c : cases) {
        FrequencyEstimator estimator(c.resolution);
        const TickResult result = estimator.analyse(c.block, notes);
        // Silence counts as analysed too: samples came, though they hold no peak. The flag is
        // false only for a tick without samples, as tested further down.
        EXPECT_TRUE(result.analysed) << c.why;
        // NaN compares unequal even to itself, so the silent case needs a check of its own.
        if (std::isnan(c.maFreq)) {
            EXPECT_TRUE(std::isnan(result.maFreq)) << c.why;
        } else {
            EXPECT_DOUBLE_EQ(result.maFreq, c.maFreq) << c.why;
        }
        EXPECT_EQ(result.row, c.row) << c.why;
        EXPECT_EQ(estimator.peaks().size(), c.peaks) << c.why;
        EXPECT_EQ(estimator.u().size(), static_cast<std::size_t>(c.resolution / 2)) << c.why;
    }
}

// GoogleTest builds a new fixture object for each test, so every test starts with an estimator
// that has heard nothing.
class AnalysisTick : public ::testing::Test
{
protected:
    static constexpr int kN = 4096;
    const NoteTable notes = equalTemperedNotes(440.0);
    FrequencyEstimator estimator{kN};
    const std::vector<float> tone = basisCosine(kN, 82, 0.5);

    // Compares the half-open range from..to at equal indices in both blocks. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void expectSource(std::size_t from, std::size_t to, const std::vector<float>& expected, const std::string& why)
    {
        for (std::size_t i = from; i < to; ++i)
            ASSERT_EQ(estimator.source()[i], static_cast<double>(expected[i])) << why << ", sample " << i;
    }
};

TEST_F(AnalysisTick, MoreThanOneBlockWaiting_TheNewestBlockIsAnalysed)
{
    // 5096 samples wait for a block of 4096. The first 1000, at a constant 0.9, must be skipped,
    // or they would shift the tone and add to its spectrum.
    std::vector<float> waiting(1000, 0.9f);
    waiting.insert(waiting.end(), tone.begin(), tone.end());
    EXPECT_EQ(estimator.analyse(waiting, notes).row, 48);
    expectSource(0, kN, tone, "newest block");
}

TEST_F(AnalysisTick, FewerThanOneBlock_TheOlderSamplesMoveTowardsTheStart)
{
    estimator.analyse(tone, notes);
    const std::vector<float> fresh(100, 0.25f);
    estimator.analyse(fresh, notes);
    // 100 new samples push out the 100 oldest, so the 3996 that remain sit 100 places earlier than
    // in the tone.
    for (std::size_t i = 0; i < kN - 100; ++i)
        ASSERT_EQ(estimator.source()[i], static_cast<double>(tone[i + 100])) << "earlier block, sample " << i;
    for (std::size_t i = kN - 100; i < kN; ++i)
        ASSERT_EQ(estimator.source()[i], 0.25) << "fresh samples at the end, sample " << i;

    // Setting the size already in use still clears the block. The next 100 samples therefore
    // follow zeros and not the old tone.
    estimator.setResolution(kN);
    estimator.analyse(fresh, notes);
    expectSource(0, kN - 100, std::vector<float>(kN, 0.0f), "zeros after a new size");
    for (std::size_t i = kN - 100; i < kN; ++i)
        ASSERT_EQ(estimator.source()[i], 0.25) << "fresh samples after a new size, sample " << i;
}

// A tone that stops: once N samples of silence have come, in ticks of any
// length, the block is silent and no note is named, at every analysis size.
// Ticks of 22,050 samples are what the default refresh brings, 220,500 the
// slowest.
TEST(AnalysisTickSilence, AToneThenNSamplesOfSilenceNameNothing)
{
    const NoteTable notes = equalTemperedNotes(440.0);
    for (int bits = kMinAnalysisBits; bits <= kMaxAnalysisBits; ++bits) {
        const std::size_t n = std::size_t{1} << bits;
        for (const std::size_t tick : {std::size_t{1000}, std::size_t{22050}, std::size_t{220500}}) {
            const std::string why = "N " + std::to_string(n) + ", ticks of " + std::to_string(tick);
            // k is rounded to a whole basis cosine so that the tone stays in one bin. At N = 4096,
            // 81.73 becomes 82, and at 65536, 1307.7 becomes 1308.
            FrequencyEstimator estimator(static_cast<int>(n));
            // A DCT-basis cosine at 440 Hz or so: one bin, named A4 at every size.
            const auto k = static_cast<std::size_t>(std::lround(2.0 * 440.0 * static_cast<double>(n) / 44100.0));
            ASSERT_EQ(estimator.analyse(basisCosine(n, k, 0.5), notes).row, 48) << why;
            const std::vector<float> silence(tick, 0.0f);
            TickResult result;
            // Runs until at least N zeros have come: five ticks of 1000 at N = 4096, a single tick
            // of 220,500 at any size. Peaks are judged against the block's own largest value, so
            // even a short remainder of the tone could still name a note.
            for (std::size_t heard = 0; heard < n; heard += tick)
                result = estimator.analyse(silence, notes);
            EXPECT_EQ(result.row, -1) << why;
            EXPECT_TRUE(std::isnan(result.maFreq)) << why;
        }
    }
}

TEST_F(AnalysisTick, NoSamples_NothingChanges)
{
    estimator.analyse(tone, notes);
    // A copy, so that the comparison below is with the values from before the empty tick.
    const std::vector<double> u(estimator.u().begin(), estimator.u().end());
    const TickResult result = estimator.analyse({}, notes);
    EXPECT_FALSE(result.analysed);
    EXPECT_DOUBLE_EQ(estimator.maFreq(), 441.4);
    EXPECT_EQ(std::vector<double>(estimator.u().begin(), estimator.u().end()), u);
    expectSource(0, kN, tone, "block kept");
}

TEST_F(AnalysisTick, SamplesThatAreNotFiniteCountAsZero)
{
    // A single NaN or infinity would spread through the transform's sums into the intensities.
    // With the three samples taken as 0, the tone is barely changed and is still row 48.
    std::vector<float> faulty = tone;
    const std::size_t at[] = {0, 17, 4095};
    faulty[at[0]] = std::numeric_limits<float>::quiet_NaN();
    faulty[at[1]] = std::numeric_limits<float>::infinity();
    faulty[at[2]] = -std::numeric_limits<float>::infinity();
    const TickResult result = estimator.analyse(faulty, notes);
    for (std::size_t i : at)
        EXPECT_EQ(estimator.source()[i], 0.0) << "sample " << i;
    EXPECT_EQ(result.row, 48);
    EXPECT_TRUE(std::isfinite(estimator.largestIntensity()));
}

TEST_F(AnalysisTick, NewSizeAndResetClearTheBlockAndIntensities)
{
    estimator.analyse(tone, notes);
    estimator.setResolution(1 << 14);
    EXPECT_EQ(estimator.resolution(), 16384);
    EXPECT_EQ(estimator.facteur(), 44100.0 / 16384);
    EXPECT_EQ(estimator.source().size(), 16384u);
    EXPECT_EQ(estimator.u().size(), 8192u);
    EXPECT_EQ(estimator.largestIntensity(), 0.0);
    EXPECT_DOUBLE_EQ(estimator.maFreq(), 441.4) << "a new size keeps the last estimate";

    // Fills the block and the estimate again, since the new size has already cleared the block.
    // The zeros found below are then the work of reset, which, unlike a new size, also sets the
    // last estimate to 0.
    estimator.analyse(basisCosine(16384, 300, 0.5), notes);
    estimator.reset();
    EXPECT_EQ(estimator.maFreq(), 0.0);
    for (double x : estimator.source())
        ASSERT_EQ(x, 0.0);
    for (double x : estimator.u())
        ASSERT_EQ(x, 0.0);
}
