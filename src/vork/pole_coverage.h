// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/spectrum_inspection.h"

// Where the spectra of a VORK sample lie on the pole figure: the sample orientation of each
// detector and position (the angles the MAUD script gets), in the equal-area projection that
// texture analysis draws pole figures in, with each spectrum's total counts and state.

namespace vdx {

// A point of the unit disc: x to the right, y upwards.
struct DiscPoint {
    double x = 0;
    double y = 0;
};

// The equal-area (Lambert, Schmidt net) projection of the direction at polar angle `chi` and
// azimuth `phi`, in degrees: chi 0 at the centre, chi 90 on the rim at radius 1, the radius
// sqrt(2) sin(chi / 2); phi counter-clockwise from the right.
DiscPoint EqualAreaProjection(double chi, double phi);

// The stereographic (Wulff net) projection, angles kept true: the radius tan(chi / 2), chi 90
// on the rim at radius 1.
DiscPoint StereographicProjection(double chi, double phi);

struct PoleFigurePoint {
    double chi = 0;  // degrees
    double phi = 0;
    DiscPoint at;
    std::string label;  // the spectrum file, or the summed file and where it comes from
    SpectrumFileState state = SpectrumFileState::Missing;
    double totalCounts = 0;
    int filesFound = 0;     // spectrum files that make up the point: 0 or 1, for a sum up to 3
    int filesExpected = 1;  // for a sum, the samples taking part
};

struct PoleFigureCoverage {
    std::string title;
    // One point per cell of the sample's inspection, in its order (detector x 72 + position).
    std::vector<PoleFigurePoint> points;
};

// "1368 points: 1357 present, 10 missing, ...", and for a sum how many points lack the file
// of one of its samples.
std::vector<std::string> CoverageSummaryLines(const PoleFigureCoverage& coverage);

// The totals the colour scale spans, chosen as for the sample map (ScaledTotals).
std::vector<std::int64_t> ScaledTotals(const PoleFigureCoverage& coverage);

// What the pole figure tells of a point: its label, its angles, its state and total counts.
std::vector<std::string> DescribePoint(const PoleFigurePoint& point);

// The coverage of a sample inspected with InspectVorkSample: one point per detector and
// position at VorkChiPhi, missing files marked as such. A single file (InspectVorkFile) lies
// where the single-file conversion puts it, by its extension.
PoleFigureCoverage VorkSampleCoverage(const SampleInspection& sample);

}  // namespace vdx
