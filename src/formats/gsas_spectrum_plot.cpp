// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/gsas_spectrum_plot.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "formats/gsas_reader.h"

namespace vdx {

// Reads a GSAS data file into a plot with one counts curve and a note on its bank and title. The
// plot's title is set before the read, so a plot that carries only an error still names its file.
SpectrumPlotData GsasSpectrumPlot(const std::string& path) {
    SpectrumPlotData plot;
    plot.title = FileNameOf(path);
    Result<GsasConstantStepData> read = ReadGsasConstantStepFile(path);
    if (!read) {
        plot.error = read.failure().message;
        return plot;
    }
    const GsasConstantStepData& data = *read;
    plot.notes.push_back("GSAS data file, bank " + IntegerText(data.bank) + ": " + data.title);
    SpectrumCurve curve = CurveOf(FileNameOf(path), CurveRole::Counts, data.counts, data.step);
    curve.firstTime = data.start;
    plot.curves.push_back(std::move(curve));
    return plot;
}

}  // namespace vdx
