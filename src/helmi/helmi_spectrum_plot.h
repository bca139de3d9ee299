// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/settings.h"
#include "core/spectrum_plot.h"
#include "helmi/helmi_settings.h"

namespace vdx {

// A HELMI spectrum file, counts against channel and against time of flight (channel times the
// channel width). When its letter's files are normalised, also the letter's vanadium spectrum
// (prepared for division) and the spectrum as the conversion writes it; without
// normalisation, the written spectrum too when the lift to non-negative values changes it.
SpectrumPlotData HelmiSpectrumPlot(const std::string& path, const CommonSettings& common,
                                   const HelmiSettings& helmi);

}  // namespace vdx
