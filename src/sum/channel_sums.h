// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/byte_order_check.h"
#include "sum/sum_inputs.h"

// The arithmetic of one summed file: each taking-part sample's spectrum brought to the
// monitor count of its position 00 and the coefficient of its detector A,
// ((m0 x v) x cA) / (ms x cd) in double precision, added channel by channel in sample order,
// and the sums turned into the 16-bit values written.

namespace vdx {

inline constexpr int SumChannelCount = 3100;
inline constexpr int SumFileBytes = 2 * SumChannelCount;

// The value written for a channel sum: sums above 32767 become 32767, the rest is rounded
// half up, and sums below -32768 (only negative counts or coefficients give them) become
// -32768. A sum that is not a number (only from coefficients such as 0E400) is written as 0.
std::int16_t SummedChannelValue(double sum);

// The channel sums of one output file; one per part of a run, reused for each of its files.
class ChannelSums {
  public:
    ChannelSums();

    // Begins the next output file: the spectra taken for the previous one are forgotten.
    void Clear() { spectra_ = 0; }

    // Takes one sample's spectrum file (its first SumFileBytes bytes, zero-filled when it is
    // shorter), read in `kind`, with its monitor counts m0 and ms at positions 0 and s and its
    // coefficients cA and cd of detectors A and d. Tallies the file's channels above 32767 in
    // both byte orders into `byteOrder`. At most SumSampleCount spectra per file.
    void Add(std::span<const std::uint8_t> bytes, SumFileKind kind, double m0, double ms, double cA,
             double cd, ByteOrderTally& byteOrder);

    // Writes the channel values of the spectra taken, their sum multiplied by `scale` (1 for
    // the sum itself), into `bytes`: SumChannelCount 16-bit values, low-order byte first.
    void Put(double scale, std::span<std::uint8_t> bytes);

  private:
    struct Spectrum {
        std::vector<double> counts;
        double m0 = 1.0;
        double cA = 1.0;
        double divisor = 1.0;  // ms x cd
    };

    // The sum of one channel with the divisions, times the scale.
    double ExactSum(std::size_t channel, double scale) const;

    std::array<Spectrum, SumSampleCount> taken_;
    std::size_t spectra_ = 0;
    std::vector<double> sums_;
    std::vector<std::int32_t> values_;
    std::vector<double> distances_;
    std::vector<std::int32_t> far_;
};

}  // namespace vdx
