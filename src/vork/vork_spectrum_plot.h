// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/settings.h"
#include "core/spectrum_plot.h"
#include "vork/vork_settings.h"

namespace vdx {

// A VORK spectrum file read in the settings' byte order, counts against channel and against
// time of flight (channel times the channel width). While normalisation is on, also the
// built-in vanadium spectrum the conversion divides by (with its shift) and the spectrum as
// the conversion writes it. Notes tell a size that is not one spectrum's and counts above
// 32767; a file that cannot be opened gives an error.
SpectrumPlotData VorkSpectrumPlot(const std::string& path, const CommonSettings& common,
                                  const VorkSettings& vork);

}  // namespace vdx
