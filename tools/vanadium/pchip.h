// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// A shape-preserving piecewise cubic through a set of knots (PCHIP, after Fritsch and Carlson):
// between two neighbouring knots the curve is monotone and stays within their two values, so
// it adds no wiggles, overshoots or extrema of its own; a local extremum of the knot values is
// a flat point of the curve. The curve and its first derivative are continuous.

namespace vdx::tablegen {

struct MonotoneCubic {
    std::vector<double> x;      // knot positions, strictly increasing
    std::vector<double> y;      // knot values
    std::vector<double> slope;  // derivative of the curve at each knot
};

// Fits the curve through (x[i], y[i]). Throws std::invalid_argument when there are fewer than
// two knots, the sizes differ or x is not strictly increasing.
MonotoneCubic FitMonotoneCubic(std::vector<double> x, std::vector<double> y);

// The curve at `at`; outside the knots it holds the value of the nearest end knot.
double EvaluateMonotoneCubic(const MonotoneCubic& curve, double at);

}  // namespace vdx::tablegen
