// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/data_views.h"

#include "core/files.h"
#include "core/paths.h"
#include "formats/gsas_spectrum_plot.h"
#include "helmi/helmi_inspection.h"
#include "helmi/helmi_spectrum_plot.h"
#include "vork/sample_inspection.h"
#include "vork/vork_spectrum_plot.h"

namespace vdx {

// Routes a look at data to the selected instrument's own functions, passing them the common
// settings and that instrument's part. Both functions test for HELMI and treat the other
// selections, the generic test entry included, as VORK.
SampleInspection InspectDataFiles(const std::vector<std::string>& files,
                                  const ConversionSettings& settings) {
    if (settings.diffractometer == DiffractometerKind::Helmi) {
        return InspectHelmiFiles(files, settings, settings.helmi);
    }
    // Guards the front() calls below; the HELMI branch above gets an empty list as it is.
    if (files.empty()) return {};
    return settings.vork.multipleFiles ? InspectVorkSample(files.front(), settings, settings.vork)
                                       : InspectVorkFile(files.front(), settings, settings.vork);
}

SpectrumPlotData SpectrumPlotOf(const std::string& path, const ConversionSettings& settings) {
    // Tested before the instrument, so "RUN1.GDA" is plotted as GSAS data whichever diffractometer
    // is selected.
    if (LowerAscii(FileNameOf(path)).ends_with(".gda")) return GsasSpectrumPlot(path);
    if (settings.diffractometer == DiffractometerKind::Helmi) {
        return HelmiSpectrumPlot(path, settings, settings.helmi);
    }
    return VorkSpectrumPlot(path, settings, settings.vork);
}

}  // namespace vdx
