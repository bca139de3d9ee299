// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/spectrum_inspection.h"
#include "core/spectrum_plot.h"
#include "instruments/conversion_settings.h"
#include "instruments/data_views.h"
#include "sum/sum_coverage.h"
#include "sum/sum_inputs.h"
#include "vork/peak_pole_figure.h"

// How the windows read the data files they show or check: the sample map, the spectrum plot,
// the pole figures and the sum window's look at its samples. Each read runs on a thread of its
// own while its window waits (see chosen_file_read.h), so each is a function of inputs it is
// handed by value. The program uses the logic's readers; a test puts reads of its own in their
// place, one that waits as on a network share that has stopped answering.

namespace vdx {

struct DataFileReads {
    std::function<SampleInspection(const std::vector<std::string>& files,
                                   const ConversionSettings& settings)>
        inspectFiles = InspectDataFiles;
    std::function<SpectrumPlotData(const std::string& path, const ConversionSettings& settings)>
        plotSpectrum = SpectrumPlotOf;
    std::function<PeakPoleFigure(const std::string& dataFile, const CommonSettings& common,
                                 const VorkSettings& vork,
                                 const std::vector<PeakChannels>& windows)>
        peakPoleFigure = VorkPeakPoleFigure;
    std::function<std::optional<SampleInspection>(const SumInputs& inputs, int sample,
                                                  SumFileKind kind)>
        inspectSumSample = InspectSumSample;
};

}  // namespace vdx
