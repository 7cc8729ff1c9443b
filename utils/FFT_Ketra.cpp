#include "utils/FFT_Ketra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

// How the DCT-II is computed. Reordering the block as v = a[0], a[2], …,
// a[n−2], a[n−1], …, a[3], a[1] turns it into C[k] = Re(e^(−iπk/2n)·V[k]),
// V the real DFT of v (Makhoul). That real DFT of n values is one complex DFT
// Z of L = n/2 points over z[m] = v[2m] + i·v[2m+1], and one pass over the
// pairs (k, L−k) of Z then yields the four bins k, n−k, L−k and L+k at once.
//
// The complex DFT is a radix-4 Stockham transform: it sorts itself, so there
// is no bit reversal, and its inner loops run over contiguous memory, two
// values at a time. Its first stage reads z straight from the held block in
// Makhoul's order, and a radix-8 last stage spares the odd powers of two a
// radix-2 pass: for L = 2^15 pairs, seven passes and the post-twiddle.

namespace {

using Index = std::ptrdiff_t;

#if defined(__GNUC__)
// Two doubles side by side: one SSE2 or NEON register; the compiler splits it
// where the target has no such register.
typedef double Pack __attribute__((vector_size(2 * sizeof(double))));
#else
struct Pack
{
    double lane[2];
    Pack() = default;
    Pack(double a, double b)
        : lane{a, b}
    {
    }
    double operator[](int k) const { return lane[k]; }
    friend Pack operator+(Pack a, Pack b) { return {a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}; }
    friend Pack operator-(Pack a, Pack b) { return {a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}; }
    friend Pack operator*(Pack a, Pack b) { return {a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}; }
    friend Pack operator-(Pack a) { return {-a.lane[0], -a.lane[1]}; }
};
#endif

inline Pack load(const double* p)
{
    Pack v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(double* p, Pack v) { std::memcpy(p, &v, sizeof v); }

inline Pack splat(double x) { return Pack{x, x}; }

inline Pack swapped(Pack v) { return Pack{v[1], v[0]}; }

constexpr std::int32_t kMinPairs = 8;
// 512 bytes between the work arrays: eight cache lines.
constexpr std::size_t kWorkGap = 64;
constexpr double kHalf = 0.5;
constexpr double kCosQuarterPi = std::numbers::sqrt2 / 2.0;

template <typename T>
struct Cx
{
    T r;
    T i;
};

template <typename T>
inline Cx<T> twiddled(Cx<T> x, T wr, T wi)
{
    return {x.r * wr - x.i * wi, x.r * wi + x.i * wr};
}

template <typename T>
struct Four
{
    Cx<T> y0, y1, y2, y3;
};

// The four-point DFT (e^(−2πi/4) = −i) before any stage twiddle.
template <typename T>
inline Four<T> butterfly4(Cx<T> a, Cx<T> b, Cx<T> c, Cx<T> d)
{
    const T apcR = a.r + c.r, apcI = a.i + c.i;
    const T amcR = a.r - c.r, amcI = a.i - c.i;
    const T bpdR = b.r + d.r, bpdI = b.i + d.i;
    const T bmdR = b.r - d.r, bmdI = b.i - d.i;
    return {{apcR + bpdR, apcI + bpdI}, {amcR + bmdI, amcI - bmdR}, {apcR - bpdR, apcI - bpdI},
            {amcR - bmdI, amcI + bmdR}};
}

inline Cx<Pack> loadCx(const double* xr, const double* xi, Index at) { return {load(xr + at), load(xi + at)}; }

inline void storeCx(double* yr, double* yi, Index at, Cx<Pack> v)
{
    store(yr + at, v.r);
    store(yi + at, v.i);
}

// Sub-transforms of this length are finished by one radix-8 stage.
constexpr Index kRadix8Points = 8;
// Values per butterfly in a stage's twiddle table: w^p, w^2p, w^3p.
constexpr Index kStageTwiddles = 6;
// Post-twiddle values per pair of bin pairs (j, j+1): four runs of two for
// the even bins, four for the odd ones.
constexpr Index kPostBlock = 16;

// The first stage (length L, stride 1), two butterflies p and p+1 at a time,
// reading z in Makhoul's order: z[p] and z[p + L/4] from re, z[p + L/2] and
// z[p + 3L/4] backwards from im.
void firstStage(Index pairs, const double* __restrict re, const double* __restrict im, double* __restrict yr,
                double* __restrict yi, const double* tw)
{
    const Index m = pairs / 4;
    const Index half = pairs / 2;
    for (Index p = 0; p < m; p += 2) {
        // Twiddles for p and p+1 lie side by side: w^p, w^2p, w^3p as (re, im).
        const double* w = tw + kStageTwiddles * p;
        const Pack a0 = load(re + 2 * p), a1 = load(re + 2 * p + 2);
        const Pack b0 = load(re + half + 2 * p), b1 = load(re + half + 2 * p + 2);
        const Pack c0 = load(im + pairs - 2 - 2 * p), c1 = load(im + pairs - 4 - 2 * p);
        const Pack d0 = load(im + half - 2 - 2 * p), d1 = load(im + half - 4 - 2 * p);
        const Cx<Pack> a{Pack{a0[0], a1[0]}, Pack{a0[1], a1[1]}};
        const Cx<Pack> b{Pack{b0[0], b1[0]}, Pack{b0[1], b1[1]}};
        const Cx<Pack> c{Pack{c0[1], c1[1]}, Pack{c0[0], c1[0]}};
        const Cx<Pack> d{Pack{d0[1], d1[1]}, Pack{d0[0], d1[0]}};
        const Four<Pack> f = butterfly4(a, b, c, d);
        const Cx<Pack> y0 = f.y0;
        const Cx<Pack> y1 = twiddled(f.y1, load(w), load(w + 2));
        const Cx<Pack> y2 = twiddled(f.y2, load(w + 4), load(w + 6));
        const Cx<Pack> y3 = twiddled(f.y3, load(w + 8), load(w + 10));
        // Outputs 4p … 4p+3 come from lane 0, 4p+4 … 4p+7 from lane 1.
        store(yr + 4 * p, Pack{y0.r[0], y1.r[0]});
        store(yr + 4 * p + 2, Pack{y2.r[0], y3.r[0]});
        store(yr + 4 * p + 4, Pack{y0.r[1], y1.r[1]});
        store(yr + 4 * p + 6, Pack{y2.r[1], y3.r[1]});
        store(yi + 4 * p, Pack{y0.i[0], y1.i[0]});
        store(yi + 4 * p + 2, Pack{y2.i[0], y3.i[0]});
        store(yi + 4 * p + 4, Pack{y0.i[1], y1.i[1]});
        store(yi + 4 * p + 6, Pack{y2.i[1], y3.i[1]});
    }
}

// One radix-4 stage of sub-transforms of length n at stride s ≥ 2, from x to y.
void radix4Stage(Index n, Index s, const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                 double* __restrict yi, const double* tw)
{
    const Index m = n / 4;
    for (Index p = 0; p < m; ++p) {
        const double* w = tw + kStageTwiddles * p;
        const Pack c1 = splat(w[0]), s1 = splat(w[1]);
        const Pack c2 = splat(w[2]), s2 = splat(w[3]);
        const Pack c3 = splat(w[4]), s3 = splat(w[5]);
        const Index in = s * p;
        const Index out = 4 * s * p;
        for (Index q = 0; q < s; q += 2) {
            const Four<Pack> f = butterfly4(loadCx(xr, xi, in + q), loadCx(xr, xi, in + s * m + q),
                                            loadCx(xr, xi, in + 2 * s * m + q), loadCx(xr, xi, in + 3 * s * m + q));
            storeCx(yr, yi, out + q, f.y0);
            storeCx(yr, yi, out + s + q, twiddled(f.y1, c1, s1));
            storeCx(yr, yi, out + 2 * s + q, twiddled(f.y2, c2, s2));
            storeCx(yr, yi, out + 3 * s + q, twiddled(f.y3, c3, s3));
        }
    }
}

// The last stage when two points remain (only for L = 8): stride L/2.
void radix2Last(Index s, const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                double* __restrict yi)
{
    for (Index q = 0; q < s; q += 2) {
        const Cx<Pack> a = loadCx(xr, xi, q);
        const Cx<Pack> b = loadCx(xr, xi, q + s);
        storeCx(yr, yi, q, {a.r + b.r, a.i + b.i});
        storeCx(yr, yi, q + s, {a.r - b.r, a.i - b.i});
    }
}

// The last stage when four points remain: no twiddles, stride L/4.
void radix4Last(Index s, const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                double* __restrict yi)
{
    for (Index q = 0; q < s; q += 2) {
        const Four<Pack> f = butterfly4(loadCx(xr, xi, q), loadCx(xr, xi, q + s), loadCx(xr, xi, q + 2 * s),
                                        loadCx(xr, xi, q + 3 * s));
        storeCx(yr, yi, q, f.y0);
        storeCx(yr, yi, q + s, f.y1);
        storeCx(yr, yi, q + 2 * s, f.y2);
        storeCx(yr, yi, q + 3 * s, f.y3);
    }
}

// The last stage when eight points remain, stride L/8: a radix-2 split into
// two four-point DFTs, the odd one twiddled by e^(−2πij/8).
void radix8Last(Index s, const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                double* __restrict yi)
{
    const Pack h = splat(kCosQuarterPi);
    for (Index q = 0; q < s; q += 2) {
        Cx<Pack> x[8];
        for (int j = 0; j < 8; ++j)
            x[j] = loadCx(xr, xi, q + j * s);
        Cx<Pack> a[4];
        Cx<Pack> e[4];
        for (int j = 0; j < 4; ++j) {
            a[j] = {x[j].r + x[j + 4].r, x[j].i + x[j + 4].i};
            e[j] = {x[j].r - x[j + 4].r, x[j].i - x[j + 4].i};
        }
        const Cx<Pack> b1{(e[1].r + e[1].i) * h, (e[1].i - e[1].r) * h};
        const Cx<Pack> b2{e[2].i, -e[2].r};
        const Cx<Pack> b3{(e[3].i - e[3].r) * h, -(e[3].r + e[3].i) * h};
        const Four<Pack> even = butterfly4(a[0], a[1], a[2], a[3]);
        const Four<Pack> odd = butterfly4(e[0], b1, b2, b3);
        storeCx(yr, yi, q, even.y0);
        storeCx(yr, yi, q + s, odd.y0);
        storeCx(yr, yi, q + 2 * s, even.y1);
        storeCx(yr, yi, q + 3 * s, odd.y1);
        storeCx(yr, yi, q + 4 * s, even.y2);
        storeCx(yr, yi, q + 5 * s, odd.y2);
        storeCx(yr, yi, q + 6 * s, even.y3);
        storeCx(yr, yi, q + 7 * s, odd.y3);
    }
}

// The bins of one pair (k, L−k) of Z. With E = (Z[k] + conj Z[L−k])/2,
// O = (Z[k] − conj Z[L−k])/2, P = β·E and Q = γ·O (the ½ is in β and γ):
// C[k] = Re(P − iQ), C[n−k] = −Im(P − iQ), and the partner's bins follow from
// conj P and conj Q turned by e^(−iπ/4).
template <typename T>
struct PairBins
{
    T k;
    T nMinusK;
    T lMinusK;
    T lPlusK;
};

template <typename T>
inline PairBins<T> pairBins(Cx<T> zk, Cx<T> zl, Cx<T> beta, Cx<T> gamma, T cosQuarterPi)
{
    const Cx<T> e{zk.r + zl.r, zk.i - zl.i};
    const Cx<T> o{zk.r - zl.r, zk.i + zl.i};
    const Cx<T> p = twiddled(e, beta.r, beta.i);
    const Cx<T> q = twiddled(o, gamma.r, gamma.i);
    return {p.r + q.i, q.r - p.i, (p.r - p.i - q.r - q.i) * cosQuarterPi, (p.r + p.i + q.r - q.i) * cosQuarterPi};
}

// Post-twiddles by bin pair j: β and γ of the even bin k = 2j (runs 0 to 3:
// β re, β im, γ re, γ im), then of the odd bin k = 2j+1 (runs 4 to 7); the
// values of j and j+1 (j even) lie side by side.
struct PostTwiddles
{
    const double* tw;

    double at(Index j, int run) const { return tw[kPostBlock * (j / 2) + 2 * run + j % 2]; }
    Pack pair(Index j, int run) const { return load(tw + kPostBlock * (j / 2) + 2 * run); }
    Cx<double> betaEven(Index j) const { return {at(j, 0), at(j, 1)}; }
    Cx<double> gammaEven(Index j) const { return {at(j, 2), at(j, 3)}; }
    Cx<double> betaOdd(Index j) const { return {at(j, 4), at(j, 5)}; }
    Cx<double> gammaOdd(Index j) const { return {at(j, 6), at(j, 7)}; }
    Cx<Pack> betaEven2(Index j) const { return {pair(j, 0), pair(j, 1)}; }
    Cx<Pack> gammaEven2(Index j) const { return {pair(j, 2), pair(j, 3)}; }
    Cx<Pack> betaOdd2(Index j) const { return {pair(j, 4), pair(j, 5)}; }
    Cx<Pack> gammaOdd2(Index j) const { return {pair(j, 6), pair(j, 7)}; }
};

// Even bins k = 2j land in re, odd bins k = 2j+1 in im.
void postEvenBin(Index pairs, Index j, const double* zr, const double* zi, double* re, const PostTwiddles& t)
{
    const Index k = 2 * j;
    const Index half = pairs / 2;
    const PairBins<double> c = pairBins<double>({zr[k], zi[k]}, {zr[pairs - k], zi[pairs - k]}, t.betaEven(j),
                                                t.gammaEven(j), kCosQuarterPi);
    re[j] = c.k;
    re[pairs - j] = c.nMinusK;
    re[half - j] = c.lMinusK;
    re[half + j] = c.lPlusK;
}

void postOddBin(Index pairs, Index j, const double* zr, const double* zi, double* im, const PostTwiddles& t)
{
    const Index k = 2 * j + 1;
    const Index half = pairs / 2;
    const PairBins<double> c = pairBins<double>({zr[k], zi[k]}, {zr[pairs - k], zi[pairs - k]}, t.betaOdd(j),
                                                t.gammaOdd(j), kCosQuarterPi);
    im[j] = c.k;
    im[pairs - 1 - j] = c.nMinusK;
    im[half - 1 - j] = c.lMinusK;
    im[half + j] = c.lPlusK;
}

void postProcess(Index pairs, const double* __restrict zr, const double* __restrict zi, double* __restrict re,
                 double* __restrict im, const PostTwiddles& t)
{
    const Index quarter = pairs / 4;
    const Index half = pairs / 2;
    // k = 0: Z[L] is Z[0], so C[0] is the plain sum and C[L] its alternating twin.
    re[0] = zr[0] + zi[0];
    re[half] = (zr[0] - zi[0]) * kCosQuarterPi;
    postOddBin(pairs, 0, zr, zi, im, t);
    postEvenBin(pairs, 1, zr, zi, re, t);
    postOddBin(pairs, 1, zr, zi, im, t);

    const Pack h = splat(kCosQuarterPi);
    for (Index j = 2; j + 1 < quarter; j += 2) {
        // Z[2j … 2j+3] forwards and Z[L−2j−3 … L−2j] backwards serve the even
        // bins 2j, 2j+2 and the odd bins 2j+1, 2j+3.
        const Pack f0r = load(zr + 2 * j), f1r = load(zr + 2 * j + 2);
        const Pack f0i = load(zi + 2 * j), f1i = load(zi + 2 * j + 2);
        const Pack b0r = load(zr + pairs - 2 * j - 1), b1r = load(zr + pairs - 2 * j - 3);
        const Pack b0i = load(zi + pairs - 2 * j - 1), b1i = load(zi + pairs - 2 * j - 3);

        const PairBins<Pack> ev = pairBins<Pack>({Pack{f0r[0], f1r[0]}, Pack{f0i[0], f1i[0]}},
                                                 {Pack{b0r[1], b1r[1]}, Pack{b0i[1], b1i[1]}}, t.betaEven2(j),
                                                 t.gammaEven2(j), h);
        store(re + j, ev.k);
        store(re + pairs - j - 1, swapped(ev.nMinusK));
        store(re + half - j - 1, swapped(ev.lMinusK));
        store(re + half + j, ev.lPlusK);

        const PairBins<Pack> od = pairBins<Pack>({Pack{f0r[1], f1r[1]}, Pack{f0i[1], f1i[1]}},
                                                 {Pack{b0r[0], b1r[0]}, Pack{b0i[0], b1i[0]}}, t.betaOdd2(j),
                                                 t.gammaOdd2(j), h);
        store(im + j, od.k);
        store(im + pairs - j - 2, swapped(od.nMinusK));
        store(im + half - j - 2, swapped(od.lMinusK));
        store(im + half + j, od.lPlusK);
    }

    // k = L/2 pairs with itself.
    const PairBins<double> c = pairBins<double>({zr[half], zi[half]}, {zr[half], zi[half]}, t.betaEven(quarter),
                                                t.gammaEven(quarter), kCosQuarterPi);
    re[quarter] = c.k;
    re[pairs - quarter] = c.nMinusK;
}

} // namespace

FFT_Ketra::FFT_Ketra(std::int32_t len)
    : m_length(kMinPairs)
{
    while (m_length < (len >> 1))
        m_length <<= 1;
    const auto pairs = static_cast<std::size_t>(m_length);
    re.assign(pairs, 0.0);
    im.assign(pairs, 0.0);
    m_workSpacing = pairs + kWorkGap;
    m_work.assign(4 * m_workSpacing, 0.0);

    // Radix-4 stages of length L, L/4, … while more than eight points are
    // left, each with w = e^(−2πi/n); the first stage always is one.
    for (Index n = m_length; n == m_length || n > kRadix8Points; n /= 4) {
        const Index m = n / 4;
        const bool first = n == m_length;
        const auto base = m_stageTwiddles.size();
        m_stageTwiddles.resize(base + static_cast<std::size_t>(kStageTwiddles * m));
        double* tw = m_stageTwiddles.data() + base;
        for (Index p = 0; p < m; ++p) {
            for (Index power = 1; power <= 3; ++power) {
                const double angle = 2.0 * std::numbers::pi * static_cast<double>(power * p) / static_cast<double>(n);
                const Index at = first ? kStageTwiddles * (p - p % 2) + 4 * (power - 1) + p % 2
                                       : kStageTwiddles * p + 2 * (power - 1);
                const Index imaginary = first ? 2 : 1;
                tw[at] = std::cos(angle);
                tw[at + imaginary] = -std::sin(angle);
            }
        }
    }

    // β_k/2 = e^(−iπk/4L)/2 and γ_k/2 = e^(−i5πk/4L)/2 (γ without its −i),
    // for the bin pairs j = 0 … L/4.
    const Index quarter = m_length / 4;
    m_post.assign(static_cast<std::size_t>(kPostBlock * (quarter / 2 + 1)), 0.0);
    const double step = std::numbers::pi / (4.0 * m_length);
    for (Index j = 0; j <= quarter; ++j) {
        for (Index parity = 0; parity < 2; ++parity) {
            const double k = static_cast<double>(2 * j + parity);
            double* block = m_post.data() + kPostBlock * (j / 2) + j % 2 + kPostBlock / 2 * parity;
            block[0] = kHalf * std::cos(step * k);
            block[2] = -kHalf * std::sin(step * k);
            block[4] = kHalf * std::cos(5.0 * step * k);
            block[6] = -kHalf * std::sin(5.0 * step * k);
        }
    }
}

FFT_Ketra& FFT_Ketra::setData(std::span<const double> src)
{
    const std::size_t pairs = re.size();
    const std::size_t whole = std::min(pairs, src.size() / 2);
    const double* __restrict from = src.data();
    double* __restrict r = re.data();
    double* __restrict i = im.data();
    std::size_t k = 0;
    for (; k + 1 < whole; k += 2) {
        const Pack a = load(from + 2 * k);
        const Pack b = load(from + 2 * k + 2);
        store(r + k, Pack{a[0], b[0]});
        store(i + k, Pack{a[1], b[1]});
    }
    for (; k < whole; ++k) {
        r[k] = from[2 * k];
        i[k] = from[2 * k + 1];
    }
    for (; k < pairs; ++k) {
        r[k] = 2 * k < src.size() ? from[2 * k] : 0.0;
        i[k] = 0.0;
    }
    return *this;
}

FFT_Ketra& FFT_Ketra::calcDCT()
{
    const Index pairs = m_length;
    const double* tw = m_stageTwiddles.data();
    firstStage(pairs, re.data(), im.data(), work(0, 0), work(0, 1), tw);
    tw += kStageTwiddles * (pairs / 4);
    int from = 0;
    Index n = pairs / 4;
    Index s = 4;
    for (; n > kRadix8Points; n /= 4, s *= 4) {
        radix4Stage(n, s, work(from, 0), work(from, 1), work(1 - from, 0), work(1 - from, 1), tw);
        tw += kStageTwiddles * (n / 4);
        from = 1 - from;
    }
    const double* xr = work(from, 0);
    const double* xi = work(from, 1);
    double* yr = work(1 - from, 0);
    double* yi = work(1 - from, 1);
    if (n == kRadix8Points)
        radix8Last(s, xr, xi, yr, yi);
    else if (n == 4)
        radix4Last(s, xr, xi, yr, yi);
    else
        radix2Last(s, xr, xi, yr, yi);

    postProcess(pairs, yr, yi, re.data(), im.data(), PostTwiddles{m_post.data()});
    return *this;
}

std::vector<double> FFT_Ketra::getIntensityO() const
{
    std::vector<double> dst;
    getIntensityO(dst);
    return dst;
}

std::vector<double>& FFT_Ketra::getIntensityO(std::vector<double>& dst) const
{
    dst.resize(re.size());
    const double* __restrict r = re.data();
    const double* __restrict i = im.data();
    double* __restrict out = dst.data();
    const std::size_t count = dst.size();
    for (std::size_t k = 0; k < count; k += 2) {
        const Pack a = load(r + k);
        const Pack b = load(i + k);
        store(out + k, a * a + b * b);
    }
    return dst;
}
