// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run.h"
#include "core/spectrum.h"
#include "vork/vork_settings.h"

// Vanadium normalisation of VORK spectra: each channel divided by the built-in smoothed
// vanadium spectrum (shifted by up to ten channels), scaled to keep its size at the vanadium
// peak, times the user's multiplier.

namespace vdx {

// Replaces every intensity by floor(M x peak x v / T[i + shift] + 0.5), computed in double
// precision and clamped to the 32-bit range; returns the channels it clamped.
ClampTally NormaliseToVanadium(Spectrum& spectrum, const VorkSettings& settings);

// Sets every zero intensity to the smallest non-zero intensity of the spectrum. A spectrum
// without any non-zero intensity stays all zero.
void FillZeroChannels(Spectrum& spectrum);

// What a conversion does to a spectrum when normalisation is on: divides it by the vanadium
// spectrum (NormaliseToVanadium), then fills its zero channels when the settings ask for it.
ClampTally CorrectVorkSpectrum(Spectrum& spectrum, const VorkSettings& settings);

// Reports the clamping of one spectrum as one error event.
void ReportClamping(Run& run, const ClampTally& tally);

}  // namespace vdx
