// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"
#include "vork/peak_pole_figure.h"

// The parameters of an intensity pole figure besides the VORK corrections of its spectra, one
// row each: the peak's windows of time of flight and the background beside them. The command
// line's polefigure command, its help, the manual and the Python module's pole_figure read
// these rows.

namespace vdx {

struct PoleFigureOptions {
    std::vector<TofWindow> windows;
    int background = DefaultBackgroundChannels;  // channels on each side; 0 for none
};

std::span<const Parameter<PoleFigureOptions>> PoleFigureParameters();

// The row named `name`.
const ParameterInfo& PoleFigureParameter(std::string_view name);

}  // namespace vdx
