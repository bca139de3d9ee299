// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/pole_coverage.h"

#include <cmath>
#include <numbers>

#include "core/numbers.h"
#include "core/paths.h"
#include "vork/sample_inspection.h"
#include "vork/vork_geometry.h"
#include "vork/vork_settings.h"

namespace vdx {

// Places the spectra of an inspected sample on the pole figure and puts the result into words.
// VorkSampleCoverage makes one point per inspected file, in the same order, with its angles,
// equal-area disc coordinates, state and total counts. The summary, the totals for the colour
// scale and the description of a point are then derived from those points alone. Found and
// expected file counts travel with a point, so the same code also serves points summed from
// several samples.
DiscPoint EqualAreaProjection(double chi, double phi) {
    constexpr double Degree = std::numbers::pi / 180.0;
    // At chi 60 the radius is 0.707, which encloses half the disc's area, just as the cap up to 60
    // degrees is half the hemisphere.
    const double radius = std::numbers::sqrt2 * std::sin(chi * Degree / 2.0);
    return {radius * std::cos(phi * Degree), radius * std::sin(phi * Degree)};
}

DiscPoint StereographicProjection(double chi, double phi) {
    constexpr double Degree = std::numbers::pi / 180.0;
    // At chi 60 the radius is 0.577; it grows without limit as chi nears 180.
    const double radius = std::tan(chi * Degree / 2.0);
    return {radius * std::cos(phi * Degree), radius * std::sin(phi * Degree)};
}

std::vector<std::string> CoverageSummaryLines(const PoleFigureCoverage& coverage) {
    StateCounts counts;
    std::int64_t partial = 0;
    for (const PoleFigurePoint& point : coverage.points) {
        ++counts.files;
        ++counts.byState[static_cast<int>(point.state)];
        // Adds 1 when the condition holds. With three files expected, 2 found is partial, but 0
        // found is not.
        partial += point.filesFound > 0 && point.filesFound < point.filesExpected;
    }
    std::vector<std::string> lines{StateSummaryLine(counts, "point", "points")};
    if (partial > 0) {
        lines.push_back(CountedText(partial, "point lacks", "points lack") +
                        " the file of a sample taking part");
    }
    return lines;
}

std::vector<std::int64_t> ScaledTotals(const PoleFigureCoverage& coverage) {
    std::vector<std::int64_t> clean, found;
    for (const PoleFigurePoint& point : coverage.points) {
        // Without a file there is no measured total that could take part in the scale.
        if (point.filesFound == 0) continue;
        const auto total = static_cast<std::int64_t>(std::llround(point.totalCounts));
        found.push_back(total);
        if (point.state == SpectrumFileState::Present) clean.push_back(total);
    }
    // Points in state Present set the scale; the others do so only when there is no such point.
    // The result is empty when no file was found at all.
    return clean.empty() ? found : clean;
}

std::vector<std::string> DescribePoint(const PoleFigurePoint& point) {
    std::string angles = "chi ";
    AppendFixed(angles, point.chi, 2);
    angles += ", phi ";
    AppendFixed(angles, point.phi, 2);
    std::vector<std::string> lines{point.label, angles, StateCaption(point.state)};
    if (point.filesFound > 0) {
        std::string total = "total counts ";
        AppendInteger(total, static_cast<std::int64_t>(std::llround(point.totalCounts)));
        lines.push_back(std::move(total));
    }
    // Left out for a point made of one file, where it would tell nothing beyond the state.
    if (point.filesExpected > 1) {
        lines.push_back(IntegerText(point.filesFound) + " of " + IntegerText(point.filesExpected) +
                        " sample files");
    }
    return lines;
}

PoleFigureCoverage VorkSampleCoverage(const SampleInspection& sample) {
    PoleFigureCoverage coverage;
    coverage.title = sample.title;
    coverage.points.reserve(sample.files.size());
    // Only a full table of detectors by positions lets the cell number stand for the angles: with
    // 72 positions, cell 75 is detector 1, position 3. Otherwise they come from the file's
    // extension.
    const bool grid = sample.rowLabels.size() == VorkDetectorCount &&
                      sample.Columns() == static_cast<std::size_t>(PositionCount);
    for (std::size_t cell = 0; cell < sample.files.size(); ++cell) {
        const SpectrumFileFigures& file = sample.files[cell];
        const ChiPhi angles = grid ? VorkChiPhi(DetectorOfCell(cell), PositionOfCell(cell))
                                   : VorkChiPhiFromExtension(ExtensionOf(file.name));
        PoleFigurePoint& point = coverage.points.emplace_back();
        point.chi = angles.chi;
        point.phi = angles.phi;
        point.at = EqualAreaProjection(angles.chi, angles.phi);
        point.label = file.name;
        point.state = StateOf(file);
        point.totalCounts = static_cast<double>(file.totalCounts);
        // A file that could be opened counts as found even if its state is not Present;
        // filesExpected keeps its default of 1.
        point.filesFound = file.opened ? 1 : 0;
    }
    return coverage;
}

}  // namespace vdx
