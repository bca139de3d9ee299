// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/spectrum_inspection.h"
#include "core/spectrum_plot.h"
#include "instruments/conversion_settings.h"

// A look at data files, by the instrument the settings select: the sample map and the
// spectrum plots ask here, so that they need not know the instruments.

namespace vdx {

// The files a run would convert: for HELMI the chosen files one by one; for VORK the whole
// sample of the chosen file, or that one file when the settings convert single files.
SampleInspection InspectDataFiles(const std::vector<std::string>& files,
                                  const ConversionSettings& settings);

// A spectrum as a plot: a GSAS data file (".gda", any letter case) as the conversion wrote it,
// any other file as a spectrum file of the selected instrument, read as the settings say.
SpectrumPlotData SpectrumPlotOf(const std::string& path, const ConversionSettings& settings);

}  // namespace vdx
