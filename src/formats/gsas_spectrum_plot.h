// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/spectrum_plot.h"

namespace vdx {

// The counts of a GSAS data file with constant time steps, read back as the conversion wrote
// them, against the time of flight that the file's BANK line gives its channels (the start
// value plus the channel times the step). A file that is not such a data file gives the
// reader's reason as the error.
SpectrumPlotData GsasSpectrumPlot(const std::string& path);

}  // namespace vdx
