#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The tuner's spectrum transform: the unscaled DCT-II of one block of n = 2L
// real samples, C[k] = Σ a[j]·cos(π(j + ½)k/n), and the L intensities of its
// neighbouring bin pairs.
//
// The block is held as pairs: sample 2i in re[i] and sample 2i+1 in im[i].
// After calcDCT() bin 2i is in re[i] and bin 2i+1 in im[i] (natural order, no
// scaling, no window). For a block sampled at fs per second bin k stands for
// k·fs/(2n) Hz, so intensity i stands for i·fs/n Hz.
//
// Every table is built by the constructor; setData, calcDCT and
// getIntensityO(dst) allocate nothing. An instance is used from one thread at
// a time.
class FFT_Ketra
{
public:
    // len is the number of reals in a block: L is ⌊len/2⌋ rounded up to a
    // power of two, and at least 8.
    explicit FFT_Ketra(std::int32_t len);

    std::int32_t length() const { return m_length; }

    // Reads the first 2L values of src; a shorter src is padded with zeros,
    // so a caller's mistake never reads past its vector.
    FFT_Ketra& setData(std::span<const double> src);
    // Replaces the held block by its DCT-II.
    FFT_Ketra& calcDCT();
    // Intensity i = re[i]² + im[i]², for 0 ≤ i < L.
    std::vector<double> getIntensityO() const;
    // The same into dst, resized to L (no allocation once it has the room).
    std::vector<double>& getIntensityO(std::vector<double>& dst) const;

    std::vector<double> re;
    std::vector<double> im;

private:
    std::int32_t m_length;
    // The complex transform ping-pongs between two buffers (re and im
    // each), laid out in one block with a gap between the four arrays so
    // that their power-of-two strides do not land in one cache set.
    std::vector<double> m_work;
    double* work(int buffer, int part)
    {
        return m_work.data() + static_cast<std::size_t>(2 * buffer + part) * m_workSpacing;
    }
    std::size_t m_workSpacing;
    // Twiddles of the radix-4 stages: the first stage's grouped by pairs of
    // butterflies, the others' by butterfly.
    std::vector<double> m_stageTwiddles;
    // Post-twiddles ½·e^(−iπk/4L) and ½·e^(−i5πk/4L) of the even and odd
    // bins, grouped by pairs of bins.
    std::vector<double> m_post;
};
