#include "helmi/helmi_spectrum.h"

#include <cmath>
#include <limits>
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
    explicit ClampMarks(std::size_t channels) : marked_(channels, false) {}
    void Mark(std::size_t channel) { marked_[channel] = true; }
    ClampTally Tally() const {
        ClampTally tally;
        for (std::size_t i = 0; i < marked_.size(); ++i) {
            if (!marked_[i]) continue;
            if (tally.channels++ == 0) tally.firstChannel = static_cast<std::int64_t>(i);
        }
        return tally;
    }

  private:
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

ClampTally CorrectHelmiSpectrum(Spectrum& spectrum, const HelmiNormalization& normalization,
                                bool fixNegative) {
    ClampMarks marks(spectrum.size());
    if (normalization.vanadium != nullptr) {
        const Spectrum& vanadium = *normalization.vanadium;
        // M x K reaches about 2^31 x 10^5: far beyond 32 bits, well within 64.
        const double scale = static_cast<double>(std::int64_t{normalization.maxIntensity} *
                                                 std::int64_t{normalization.multiplier});
        for (std::size_t i = 0; i < spectrum.size(); ++i) {
            double rounded = std::floor(
                scale * static_cast<double>(spectrum[i]) / static_cast<double>(vanadium[i]) + 0.5);
            if (rounded > static_cast<double>(Highest) || rounded < static_cast<double>(Lowest)) {
                marks.Mark(i);
                rounded = rounded > 0 ? static_cast<double>(Highest) : static_cast<double>(Lowest);
            }
            spectrum[i] = static_cast<std::int32_t>(rounded);
        }
    }
    if (fixNegative) {
        std::int64_t minimum = 0;
        for (std::int32_t value : spectrum) {
            if (value < minimum) minimum = value;
        }
        if (minimum != 0) {
            for (std::size_t i = 0; i < spectrum.size(); ++i) {
                // Lifting a value near the top by up to 2^31 can pass the top of the range.
                std::int64_t lifted = std::int64_t{spectrum[i]} - minimum;
                if (lifted > Highest) {
                    marks.Mark(i);
                    lifted = Highest;
                }
                spectrum[i] = static_cast<std::int32_t>(lifted);
            }
        }
    }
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
