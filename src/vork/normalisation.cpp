// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/normalisation.h"

#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "vork/vanadium_tables.h"

namespace vdx {

// Corrects a VORK spectrum in place, channel by channel, against a built-in vanadium spectrum.
// CorrectVorkSpectrum is the whole sequence: normalise, then fill zero channels if the settings
// ask for it. Results that do not fit 32 bits are held at the nearest limit and counted in a
// ClampTally, which ReportClamping turns into a single error for the run.
ClampTally NormaliseToVanadium(Spectrum& spectrum, const VorkSettings& settings) {
    ClampTally tally;
    const BuiltInVanadiumSpectrum& vanadium = VanadiumSpectrumFor(settings.vanadiumSpectrum);
    // Working in double keeps the product of multiplier and peak from overflowing an integer.
    const double scale = static_cast<double>(settings.multiplier) * vanadium.peak;
    const int shift = settings.vanadiumShift;
    constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double Highest = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        // Adding 0.5 before the floor rounds to the nearest whole number, halves upwards: a scale
        // of 1000, a count of 3 and a vanadium value of 400 give 7.5, stored as 8.
        double x = scale * static_cast<double>(spectrum[i]) /
                       VanadiumAt(settings.vanadiumSpectrum, static_cast<int>(i), shift) +
                   0.5;
        double rounded = FloorOf(x);
        if (rounded > Highest || rounded < Lowest) {
            // M x peak x v / T can exceed 2147483647 for large multipliers and small vanadium
            // values; converting such a double to int32 would be undefined.
            if (tally.channels++ == 0) tally.firstChannel = static_cast<std::int64_t>(i);
            rounded = rounded > Highest ? Highest : Lowest;
        }
        spectrum[i] = static_cast<std::int32_t>(rounded);
    }
    return tally;
}

// Replaces zeros with the smallest non-zero value: 0, 5, 3, 0 becomes 3, 5, 3, 3.
void FillZeroChannels(Spectrum& spectrum) {
    std::int32_t smallest = 0;
    bool found = false;
    for (std::int32_t value : spectrum) {
        // `found` lets the first non-zero value in; compared with the initial 0, no positive value
        // would ever count as smaller.
        if (value != 0 && (!found || value < smallest)) {
            smallest = value;
            found = true;
        }
    }
    // An empty or all-zero spectrum offers no value to fill with and stays unchanged.
    if (!found) return;
    for (std::int32_t& value : spectrum) {
        if (value == 0) value = smallest;
    }
}

ClampTally CorrectVorkSpectrum(Spectrum& spectrum, const VorkSettings& settings) {
    // Normalising comes first so that channels rounded down to zero are filled as well, with a
    // value on the normalised scale.
    const ClampTally clamped = NormaliseToVanadium(spectrum, settings);
    if (settings.fixZeroes) FillZeroChannels(spectrum);
    return clamped;
}

void ReportClamping(Run& run, const ClampTally& tally) {
    if (tally.channels == 0) return;
    // One message covers the whole tally: if channels 5, 6 and 9 were clamped, it names channel 5
    // and a count of 3. Channels are numbered from 0.
    ReportError(
        run, {ErrorMark, "Normalized intensity out of range at channel " +
                             IntegerText(tally.firstChannel) + " (" + IntegerText(tally.channels) +
                             " channels set to the nearest 32-bit value)"});
}

}  // namespace vdx
