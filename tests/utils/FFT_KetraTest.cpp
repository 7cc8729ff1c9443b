/*
 * Checks the DCT-II against its definition, against FFTW, and on blocks whose result is known
 * beforehand. setData() puts the samples into re and im in pairs, calcDCT() turns the same arrays
 * into bins, and getIntensityO() adds the squares of each pair, so the calls must come in that
 * order. The random blocks have fixed seeds, so a failure can be repeated.
 */
#include "utils/FFT_Ketra.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A portable generator, so that every standard library draws the same blocks.
class XorShift
{
public:
    // A state of zero would stay zero for ever, so the lowest bit is set; seeds 6 and 7 therefore
    // draw the same numbers.
    explicit XorShift(std::uint64_t seed)
        : state_(seed | 1u)
    {
    }
    // Uniform in [−1, 1).
    double uniform()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The upper 53 bits fit a double exactly; scaled by 2^−52 they cover [0, 2) before the
        // shift by one.
        return static_cast<double>(state_ >> 11) * 0x1p-52 - 1.0;
    }

private:
    std::uint64_t state_;
};

std::vector<double> randomBlock(std::size_t n, std::uint64_t seed)
{
    XorShift random(seed);
    std::vector<double> a(n);
    for (double& x : a)
        x = random.uniform();
    return a;
}

// The DCT-II by its definition; each cosine comes from an exact index into one
// table, since cos of a large argument would add errors of its own.
std::vector<double> directDct(const std::vector<double>& a)
{
    const std::size_t n = a.size();
    // The angle is π(2j + 1)k / 2n, which repeats after 4n steps of the index. For n = 16 and j =
    // k = 15 the index is 465, and 465 mod 64 = 17.
    std::vector<long double> cosines(4 * n);
    for (std::size_t m = 0; m < 4 * n; ++m)
        cosines[m] = std::cos(std::numbers::pi_v<long double> * static_cast<long double>(m) / (2.0L * n));
    std::vector<double> c(n);
    for (std::size_t k = 0; k < n; ++k) {
        long double sum = 0.0L;
        for (std::size_t j = 0; j < n; ++j)
            sum += a[j] * cosines[((2 * j + 1) * k) % (4 * n)];
        c[k] = static_cast<double>(sum);
    }
    return c;
}

// Bin k of the transform: even bins are held in re, odd ones in im.
double bin(const FFT_Ketra& f, std::size_t k) { return k % 2 == 0 ? f.re[k / 2] : f.im[k / 2]; }

// No cosine exceeds 1, so no bin can be larger than this sum. The tolerances are a fraction of it
// and so grow with the block.
double sumOfMagnitudes(const std::vector<double>& a)
{
    double sum = 0.0;
    for (double x : a)
        sum += std::abs(x);
    return sum;
}

} // namespace

// Halving drops the remainder before the rounding up: 17 gives 8 pairs, but 18 gives 9 and so 16.
TEST(FFT_Ketra, LengthIsHalfTheBlockRoundedUpToAPowerOfTwoAndAtLeastEight)
{
    const struct
    {
        std::int32_t len;
        std::int32_t pairs;
    } cases[] = {{65536, 32768}, {4096, 2048}, {1000, 512}, {18, 16}, {17, 8}, {10, 8}, {0, 8}, {-5, 8}};
    for (const auto& c : cases) {
        const FFT_Ketra f(c.len);
        EXPECT_EQ(f.length(), c.pairs) << "len " << c.len;
        EXPECT_EQ(f.re.size(), static_cast<std::size_t>(c.pairs));
        EXPECT_EQ(f.im.size(), static_cast<std::size_t>(c.pairs));
    }
}

TEST(FFT_Ketra, EqualsTheDirectSumInNaturalOrder)
{
    // The direct sum takes n² steps, nearly 17 million at 4096, so the largest block is compared
    // with FFTW instead.
    for (std::size_t n = 16; n <= 4096; n *= 2) {
        const std::vector<double> a = randomBlock(n, n);
        FFT_Ketra f(static_cast<std::int32_t>(n));
        f.setData(a).calcDCT();
        const std::vector<double> expected = directDct(a);
        const double tolerance = 1e-12 * sumOfMagnitudes(a);
        for (std::size_t k = 0; k < n; ++k)
            ASSERT_NEAR(bin(f, k), expected[k], tolerance) << "n " << n << ", bin " << k;
    }
}

// FFTW's REDFT10 is twice the unscaled DCT-II.
TEST(FFT_Ketra, EqualsHalfOfFftwRedft10AtTheLargestBlock)
{
    constexpr int n = 65536;
    const std::vector<double> a = randomBlock(n, 7);
    std::vector<double> in(a);
    std::vector<double> out(n);
    // FFTW_ESTIMATE plans without touching the arrays; a measuring plan would overwrite the input
    // already filled in.
    fftw_plan plan = fftw_plan_r2r_1d(n, in.data(), out.data(), FFTW_REDFT10, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);

    FFT_Ketra f(n);
    f.setData(a).calcDCT();
    const double tolerance = 1e-12 * sumOfMagnitudes(a);
    for (std::size_t k = 0; k < n; ++k)
        ASSERT_NEAR(bin(f, k), out[k] / 2.0, tolerance) << "bin " << k;
}

// A block of ones is all in bin 0; the k-th cosine of the basis is all in bin
// k, at half the block length.
TEST(FFT_Ketra, OnesAndBasisCosinesFallIntoOneBin)
{
    const struct
    {
        std::size_t n;
        std::size_t k;
    } cases[] = {{16, 0}, {4096, 0}, {65536, 0}, {64, 1}, {4096, 7}, {4096, 4096 / 3}, {4096, 4095},
                 {65536, 1}, {65536, 65536 / 3}, {65536, 65535}};
    for (const auto& c : cases) {
        std::vector<double> a(c.n);
        for (std::size_t j = 0; j < c.n; ++j)
            a[j] = std::cos(std::numbers::pi * (static_cast<double>(j) + 0.5) * static_cast<double>(c.k) /
                            static_cast<double>(c.n));
        FFT_Ketra f(static_cast<std::int32_t>(c.n));
        // The intensities are taken before the bins are compared below, so getIntensityO() must
        // leave re and im as they are.
        const std::vector<double> intensity = f.setData(a).calcDCT().getIntensityO();
        const double n = static_cast<double>(c.n);
        // The squares of a basis cosine add up to n / 2, but for k = 0 to n. With n = 64 and k =
        // 1, im[0] is 32 and intensity 0 is 1024.
        const double peak = c.k == 0 ? n : n / 2.0;
        const double tolerance = 1e-11 * n;
        for (std::size_t k = 0; k < c.n; ++k)
            ASSERT_NEAR(bin(f, k), k == c.k ? peak : 0.0, tolerance) << "n " << c.n << ", k " << c.k << ", bin " << k;
        EXPECT_NEAR(intensity[c.k / 2], peak * peak, 1e-9 * peak * peak) << "n " << c.n << ", k " << c.k;
    }
}

TEST(FFT_Ketra, ZerosGiveZerosExactly)
{
    FFT_Ketra f(4096);
    const std::vector<double> intensity = f.setData(std::vector<double>(4096, 0.0)).calcDCT().getIntensityO();
    for (double v : intensity)
        ASSERT_EQ(v, 0.0);
}

TEST(FFT_Ketra, SetDataReadsTheFirstBlockOnlyAndPadsAShortOneWithZeros)
{
    FFT_Ketra f(16);
    std::vector<double> longer(40);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = static_cast<double>(i + 1);
    // Samples 1 to 16 alternate between re and im; 17 to 40 must not appear.
    f.setData(longer);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(f.re[i], static_cast<double>(2 * i + 1));
        EXPECT_EQ(f.im[i], static_cast<double>(2 * i + 2));
    }

    // The arrays still hold the longer block, so the zeros show that old values are overwritten:
    // re[3] was 7 and im[2] was 6.
    f.setData(std::vector<double>{1, 2, 3, 4, 5});
    const std::vector<double> re{1, 3, 5, 0, 0, 0, 0, 0};
    const std::vector<double> im{2, 4, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(f.re, re);
    EXPECT_EQ(f.im, im);
}

TEST(FFT_Ketra, IntensitiesAreSumsOfSquaresFilledIntoTheGivenVector)
{
    FFT_Ketra f(16);
    // The arrays are set directly, without a transform, so the sums can be read off: pair 3 gives
    // 9 + 4 = 13.
    for (std::size_t i = 0; i < 8; ++i) {
        f.re[i] = static_cast<double>(i);
        f.im[i] = -2.0;
    }
    // Too short and filled with 99, so the call has to resize the vector and replace what it held.
    std::vector<double> dst(3, 99.0);
    std::vector<double>& filled = f.getIntensityO(dst);
    EXPECT_EQ(&filled, &dst);
    ASSERT_EQ(dst.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(dst[i], static_cast<double>(i * i) + 4.0);
    EXPECT_EQ(f.getIntensityO(), dst);
}
