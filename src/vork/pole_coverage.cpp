#include "vork/pole_coverage.h"

#include <cmath>
#include <numbers>

#include "core/paths.h"
#include "core/settings.h"
#include "vork/sample_inspection.h"
#include "vork/vork_geometry.h"

namespace vdx {

DiscPoint EqualAreaProjection(double chi, double phi) {
    constexpr double Degree = std::numbers::pi / 180.0;
    const double radius = std::numbers::sqrt2 * std::sin(chi * Degree / 2.0);
    return {radius * std::cos(phi * Degree), radius * std::sin(phi * Degree)};
}

PoleFigureCoverage VorkSampleCoverage(const SampleInspection& sample) {
    PoleFigureCoverage coverage;
    coverage.title = sample.title;
    coverage.points.reserve(sample.files.size());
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
        point.filesFound = file.opened ? 1 : 0;
        point.cell = cell;
    }
    return coverage;
}

}  // namespace vdx
