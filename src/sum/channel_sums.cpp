// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/channel_sums.h"

#include <algorithm>
#include <cmath>

#include "core/byte_order.h"

namespace vdx {

namespace {

constexpr double HighestValue = 32767.0;
constexpr double LowestValue = -32768.0;

// SummedChannelValue, here where the loop over the channels can take it in.
inline std::int16_t ChannelValue(double sum) {
    if (std::isnan(sum)) return 0;
    if (sum > HighestValue) sum = HighestValue;
    // Below -32768.5 the result would be clamped to -32768 anyway; clamping first keeps the
    // value where the truncation below is exact.
    if (sum < LowestValue) sum = LowestValue;
    const double x = sum + 0.5;
    auto value = static_cast<std::int32_t>(x);
    value -= static_cast<double>(value) > x ? 1 : 0;  // truncation to floor
    return static_cast<std::int16_t>(value);
}

// Whether a spectrum's factors allow its division by ms x cd to be a multiplication by the
// divisor's reciprocal: positive and finite, with a divisor and a reciprocal of full
// precision. Every monitor count and coefficient of a real measurement is such.
bool AllowsReciprocal(double m0, double cA, double divisor) {
    return m0 > 0.0 && std::isfinite(m0) && cA > 0.0 && std::isfinite(cA) &&
           std::isnormal(divisor) && divisor > 0.0 && std::isnormal(1.0 / divisor);
}

// A product by the correctly rounded reciprocal differs from the correctly rounded quotient
// by at most 3 units of 2^-53 of the quotient. With non-negative terms, a sum of three of them
// (scaled by at most 3) that lies below 32768 then lies within 2e-10 of the sum of the
// quotients: only where it lies nearer than this margin to a half, at which the value written
// goes up by one, can the two give different values.
constexpr double HalfMargin = 1e-7;
constexpr double PerHalfMargin = 1.0 / HalfMargin;  // to multiply by

// The loops below run over the fixed channel count, each with one simple job, so that the
// compiler turns every one of them into vector instructions.

// Sums that are not negative (and never not a number), multiplied by `scale`: their values
// are min(sum + 0.5, 32767) truncated. `far` receives 1 for each channel whose sum + 0.5 lies
// at least HalfMargin from the nearest whole number, or that is 32768 or more, and 0 for the
// others; returns how many have 1.
std::int32_t NonNegativeValues(double* __restrict sums, double scale,
                               std::int32_t* __restrict values, double* __restrict distance,
                               std::int32_t* __restrict far) {
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        sums[c] *= scale;
        sums[c] += 0.5;
    }
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        const double x = sums[c] < HighestValue ? sums[c] : HighestValue;
        values[c] = static_cast<std::int32_t>(x);
    }
    for (std::size_t c = 0; c < SumChannelCount; ++c) distance[c] = values[c];
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        // Above 32767.5 the fraction is 0.5 or more, and the distance below -HalfMargin
        // from 32768 + HalfMargin on.
        const double fraction = sums[c] - distance[c];
        const double rest = 1.0 - fraction;
        distance[c] = fraction < rest ? fraction : rest;
    }
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        far[c] = static_cast<std::int32_t>(std::min(std::fabs(distance[c]) * PerHalfMargin, 1.0));
    }
    std::int32_t count = 0;
    for (std::size_t c = 0; c < SumChannelCount; ++c) count += far[c];
    return count;
}

}  // namespace

std::int16_t SummedChannelValue(double sum) {
    return ChannelValue(sum);
}

ChannelSums::ChannelSums()
    : sums_(SumChannelCount),
      values_(SumChannelCount),
      distances_(SumChannelCount),
      far_(SumChannelCount) {
    for (Spectrum& spectrum : taken_) spectrum.counts.resize(SumChannelCount);
}

void ChannelSums::Add(std::span<const std::uint8_t> bytes, SumFileKind kind, double m0, double ms,
                      double cA, double cd, ByteOrderTally& byteOrder) {
    Spectrum& spectrum = taken_[spectra_++];
    spectrum.m0 = m0;
    spectrum.cA = cA;
    spectrum.divisor = ms * cd;
    // The loops run over the fixed channel count, which lets the compiler use vector
    // instructions. A count above 32767 has a high-order byte of 128 or more.
    const std::uint8_t* at = bytes.data();
    std::uint32_t firstHigh = 0;
    std::uint32_t secondHigh = 0;
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        firstHigh += at[2 * c] >> 7;
        secondHigh += at[2 * c + 1] >> 7;
    }
    double* counts = spectrum.counts.data();
    if (kind == SumFileKind::Prepared) {
        for (std::size_t c = 0; c < SumChannelCount; ++c) counts[c] = LittleEndianU16(&at[2 * c]);
        byteOrder.Add(secondHigh, firstHigh);
    } else {
        for (std::size_t c = 0; c < SumChannelCount; ++c) counts[c] = BigEndianU16(&at[2 * c]);
        byteOrder.Add(firstHigh, secondHigh);
    }
}

double ChannelSums::ExactSum(std::size_t channel, double scale) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < spectra_; ++i) {
        const Spectrum& spectrum = taken_[i];
        sum += ((spectrum.m0 * spectrum.counts[channel]) * spectrum.cA) / spectrum.divisor;
    }
    return sum * scale;
}

void ChannelSums::Put(double scale, std::span<std::uint8_t> bytes) {
    // A division per channel and spectrum is most of the summation's arithmetic. Where the
    // factors allow, each spectrum's divisor is turned into its reciprocal once instead, and
    // the few channels whose value that could change are summed again with the divisions:
    // the values are those of the divisions, always.
    bool reciprocals = true;
    for (std::size_t i = 0; i < spectra_; ++i) {
        const Spectrum& spectrum = taken_[i];
        reciprocals = reciprocals && AllowsReciprocal(spectrum.m0, spectrum.cA, spectrum.divisor);
    }
    double* __restrict sums = sums_.data();
    std::fill(sums, sums + SumChannelCount, 0.0);
    for (std::size_t i = 0; i < spectra_; ++i) {
        const Spectrum& spectrum = taken_[i];
        const double* __restrict counts = spectrum.counts.data();
        const double m0 = spectrum.m0;
        const double cA = spectrum.cA;
        const double divisor = spectrum.divisor;
        if (reciprocals) {
            const double reciprocal = 1.0 / divisor;
            for (std::size_t c = 0; c < SumChannelCount; ++c) {
                sums[c] += ((m0 * counts[c]) * cA) * reciprocal;
            }
        } else {
            for (std::size_t c = 0; c < SumChannelCount; ++c) {
                sums[c] += ((m0 * counts[c]) * cA) / divisor;
            }
        }
    }
    // Each sum is multiplied by the scale; by 1 that changes no sum, not even its sign or
    // infinity.
    std::int32_t* __restrict values = values_.data();
    if (reciprocals) {
        std::int32_t* __restrict far = far_.data();
        if (NonNegativeValues(sums, scale, values, distances_.data(), far) < SumChannelCount) {
            for (std::size_t c = 0; c < SumChannelCount; ++c) {
                if (far[c] == 0) values[c] = ChannelValue(ExactSum(c, scale));
            }
        }
    } else {
        for (std::size_t c = 0; c < SumChannelCount; ++c) {
            sums[c] *= scale;
            values[c] = ChannelValue(sums[c]);
        }
    }
    std::uint8_t* __restrict at = bytes.data();
    for (std::size_t c = 0; c < SumChannelCount; ++c) {
        PutLittleEndianI16(at + 2 * c, static_cast<std::int16_t>(values[c]));
    }
}

}  // namespace vdx
