// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_spectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "core/numbers.h"

namespace vdx {

namespace {

constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();

// Marks the channels that had to be clamped, so that a channel clamped by the division and
// again by the lift counts once.
class ClampMarks {
  public:
    explicit ClampMarks(std::size_t channels) : channels_(channels) {}
    // Clamping is rare; the marks are only made when it happens.
    void Mark(std::size_t channel) {
        if (marked_.empty()) marked_.assign(channels_, false);
        marked_[channel] = true;
    }
    ClampTally Tally() const {
        ClampTally tally;
        for (std::size_t i = 0; i < marked_.size(); ++i) {
            if (!marked_[i]) continue;
            if (tally.channels++ == 0) tally.firstChannel = static_cast<std::int64_t>(i);
        }
        return tally;
    }

  private:
    std::size_t channels_;
    std::vector<bool> marked_;
};

}  // namespace

void DecodeHelmiSpectrum(std::span<const std::uint8_t> bytes, Spectrum& spectrum) {
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        spectrum[i] = LittleEndianI32(bytes.data() + i * HelmiBytesPerValue);
    }
}

std::int32_t PrepareHelmiVanadium(Spectrum& vanadium) {
    std::int32_t largest = 0;
    for (std::int32_t& value : vanadium) {
        if (value == 0) value = 1;
        if (value > largest) largest = value;
    }
    return largest;
}

namespace {

struct Extremes {
    std::int32_t smallest = 0;  // starts at 0: only a negative value moves it
    std::int32_t largest = Lowest;
};

// floor(M x K x d / v + 0.5) for every channel. The division, most of the work, runs in a loop
// the compiler vectorises; the rounding loop only notes whether any quotient needed clamping,
// and the rare channels beyond the 32-bit range are marked afterwards.
void Normalise(std::span<std::int32_t> data, std::span<const std::int32_t> divisor, double scale,
               ClampMarks& marks) {
    constexpr double Top = static_cast<double>(Highest);
    constexpr double Bottom = static_cast<double>(Lowest);
    const auto quotients = std::make_unique_for_overwrite<double[]>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        quotients[i] = scale * static_cast<double>(data[i]) / static_cast<double>(divisor[i]) + 0.5;
    }
    bool clampedAny = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double x = quotients[i];
        // Clamped into the range, the truncation is exact and stepping down makes it floor.
        const double clamped = std::min(std::max(x, Bottom), Top);
        clampedAny |= clamped != x;
        auto value = static_cast<std::int32_t>(clamped);
        value -= static_cast<std::int32_t>(static_cast<double>(value) > clamped);
        data[i] = value;
    }
    // Quotients from 2147483647 up to 2147483648 were clamped but floor inside the range.
    if (!clampedAny) return;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (quotients[i] >= Top + 1.0 || quotients[i] < Bottom) marks.Mark(i);
    }
}

Extremes ExtremesOf(std::span<const std::int32_t> data) {
    Extremes extremes;
    for (std::int32_t value : data) {
        extremes.smallest = std::min(value, extremes.smallest);
        extremes.largest = std::max(value, extremes.largest);
    }
    return extremes;
}

// Adds the constant that lifts the smallest value to 0; values that the lift would carry past
// the top of the range stop there.
void LiftToNonNegative(std::span<std::int32_t> data, Extremes extremes, ClampMarks& marks) {
    if (extremes.smallest == 0) return;
    const std::int64_t lift = -std::int64_t{extremes.smallest};
    const auto limit = static_cast<std::int32_t>(Highest - lift);
    if (extremes.largest <= limit) {
        const auto add = static_cast<std::int32_t>(lift);
        for (std::int32_t& value : data) value += add;
        return;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] > limit) {
            marks.Mark(i);
            data[i] = static_cast<std::int32_t>(Highest);
        } else {
            data[i] = static_cast<std::int32_t>(data[i] + lift);
        }
    }
}

}  // namespace

ClampTally CorrectHelmiSpectrum(Spectrum& spectrum, const HelmiNormalization& normalization,
                                bool fixNegative) {
    ClampMarks marks(spectrum.size());
    if (normalization.vanadium != nullptr) {
        // M x K reaches about 2^31 x 10^5: far beyond 32 bits, well within 64.
        const double scale = static_cast<double>(std::int64_t{normalization.maxIntensity} *
                                                 std::int64_t{normalization.multiplier});
        Normalise(spectrum, *normalization.vanadium, scale, marks);
    }
    if (fixNegative) LiftToNonNegative(spectrum, ExtremesOf(spectrum), marks);
    return marks.Tally();
}

void ReportHelmiClamping(Run& run, const ClampTally& tally) {
    if (tally.channels == 0) return;
    ReportError(
        run, {ErrorMark, "Intensity out of the 32-bit range at channel " +
                             IntegerText(tally.firstChannel) + " (" + IntegerText(tally.channels) +
                             (tally.channels == 1 ? " channel" : " channels") +
                             " set to the nearest 32-bit value)"});
}

}  // namespace vdx
