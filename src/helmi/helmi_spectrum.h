// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

#include "core/run.h"
#include "core/spectrum.h"

// HELMI spectrum files (data and vanadium alike): channel after channel of signed 32-bit
// counts, least significant byte first, without header. And the two corrections of a HELMI
// spectrum: division by a vanadium spectrum and the lift to non-negative values.

namespace vdx {

inline constexpr int HelmiBytesPerValue = 4;

// Decodes `spectrum.size()` channels of 4 bytes each; `bytes` must hold that many.
void DecodeHelmiSpectrum(std::span<const std::uint8_t> bytes, Spectrum& spectrum);

// Prepares a decoded vanadium spectrum for division: channels holding 0 become 1. Returns its
// largest value, or 0 when no channel is positive.
std::int32_t PrepareHelmiVanadium(Spectrum& vanadium);

struct HelmiNormalization {
    const Spectrum* vanadium = nullptr;  // nothing: the spectrum is not normalised
    std::int32_t maxIntensity = 0;       // M, the vanadium's largest value
    std::int32_t multiplier = 1;         // K
};

// With a vanadium spectrum v, replaces every value d by floor(M x K x d / v + 0.5) (halves go
// up, also for negative values). With `fixNegative`, then adds the constant that lifts the
// smallest value to 0 when it is negative. Results beyond the 32-bit range are clamped, each
// channel counted once.
ClampTally CorrectHelmiSpectrum(Spectrum& spectrum, const HelmiNormalization& normalization,
                                bool fixNegative);

// Reports a spectrum with clamped channels as one error event.
void ReportHelmiClamping(Run& run, const ClampTally& tally);

}  // namespace vdx
