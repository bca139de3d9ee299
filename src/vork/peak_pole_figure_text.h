// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "vork/peak_pole_figure.h"

// The intensity pole figure as text for people and for texture software: `veldranox-cli
// polefigure` prints these, and the pole figure window exports them.

namespace vdx {

// Comment lines starting with "#" (sample, folder, the time-of-flight convention, the
// corrections, the points without a value and why), then one block per window: a comment line
// naming the window, then one line per point with a value, "A 00 89.99 0.00 1234.5 35.1":
// detector letter, position, chi, phi, intensity, uncertainty, separated by blanks. Blocks
// are separated by an empty line. Every line ends with `lineEnd`.
std::string PeakPoleFigureText(const PeakPoleFigure& figure, std::string_view lineEnd);

// Only the columns polar angle (chi), azimuth (phi) and intensity of the points with a value,
// one block per window separated by an empty line: what texture software's generic
// pole-figure loaders read as it is.
std::string PeakPoleFigureColumns(const PeakPoleFigure& figure, std::string_view lineEnd);

// A number with up to 8 significant digits and ".", as the text forms write intensities.
std::string IntensityText(double value);

}  // namespace vdx
