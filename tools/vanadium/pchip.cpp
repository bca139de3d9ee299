// SPDX-License-Identifier: GPL-3.0-or-later
#include "pchip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace vdx::tablegen {

namespace {

bool SameSign(double a, double b) {
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// Slope at an inner knot: zero where the data turn or stay level, otherwise the harmonic mean
// of the two secants weighted by the interval lengths (Brodlie's form of Fritsch-Butland),
// which is never more than three times either secant and so keeps both intervals monotone.
double InnerSlope(double hLeft, double hRight, double secantLeft, double secantRight) {
    if (!SameSign(secantLeft, secantRight)) return 0.0;
    double wLeft = 2.0 * hRight + hLeft;
    double wRight = hRight + 2.0 * hLeft;
    return (wLeft + wRight) / (wLeft / secantLeft + wRight / secantRight);
}

// Slope at an end knot from the three-point difference, limited the same way: it must not
// point against the first secant nor exceed three times it where the data turn next.
double EndSlope(double hNear, double hFar, double secantNear, double secantFar) {
    double slope = ((2.0 * hNear + hFar) * secantNear - hNear * secantFar) / (hNear + hFar);
    if (!SameSign(slope, secantNear)) return 0.0;
    if (!SameSign(secantNear, secantFar) && std::abs(slope) > 3.0 * std::abs(secantNear)) {
        return 3.0 * secantNear;
    }
    return slope;
}

}  // namespace

MonotoneCubic FitMonotoneCubic(std::vector<double> x, std::vector<double> y) {
    if (x.size() < 2 || x.size() != y.size()) {
        throw std::invalid_argument("a monotone cubic needs two or more knots with one value each");
    }
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (!(x[i] > x[i - 1])) {
            throw std::invalid_argument("knot positions must be strictly increasing");
        }
    }

    const std::size_t n = x.size();
    std::vector<double> h(n - 1);
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = x[i + 1] - x[i];
        secant[i] = (y[i + 1] - y[i]) / h[i];
    }

    std::vector<double> slope(n);
    if (n == 2) {
        slope[0] = slope[1] = secant[0];
    } else {
        for (std::size_t i = 1; i + 1 < n; ++i) {
            slope[i] = InnerSlope(h[i - 1], h[i], secant[i - 1], secant[i]);
        }
        slope[0] = EndSlope(h[0], h[1], secant[0], secant[1]);
        slope[n - 1] = EndSlope(h[n - 2], h[n - 3], secant[n - 2], secant[n - 3]);
    }
    return MonotoneCubic{std::move(x), std::move(y), std::move(slope)};
}

double EvaluateMonotoneCubic(const MonotoneCubic& curve, double at) {
    if (at <= curve.x.front()) return curve.y.front();
    if (at >= curve.x.back()) return curve.y.back();

    // The interval [x[i], x[i + 1]] that holds `at`.
    auto upper = std::upper_bound(curve.x.begin(), curve.x.end(), at);
    auto i = static_cast<std::size_t>(upper - curve.x.begin()) - 1;

    double h = curve.x[i + 1] - curve.x[i];
    double t = (at - curve.x[i]) / h;
    double t2 = t * t;
    double t3 = t2 * t;
    // Cubic Hermite basis on the unit interval.
    double h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    double h10 = t3 - 2.0 * t2 + t;
    double h01 = -2.0 * t3 + 3.0 * t2;
    double h11 = t3 - t2;
    return h00 * curve.y[i] + h10 * h * curve.slope[i] + h01 * curve.y[i + 1] +
           h11 * h * curve.slope[i + 1];
}

}  // namespace vdx::tablegen
