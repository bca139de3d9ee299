// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "pchip.h"

namespace vdx::tablegen {
namespace {

// Knot sets with what makes ordinary cubic splines overshoot: uneven spacing, a level run,
// a sharp turn next to a long slope, neighbouring knots one unit apart, and a lone peak.
struct KnotSet {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
};

// Every set keeps x strictly increasing and as long as y, which FitMonotoneCubic demands. The
// two-knot set is the smallest it accepts.
std::vector<KnotSet> TrickyKnotSets() {
    return {
        {"uneven steps", {0, 1, 2, 10, 11, 40}, {5, 5, 0.5, 0.4, 9, 9.5}},
        {"level run", {-10, 0, 5, 6, 30}, {3, 3, 3, 7, 1}},
        {"turn after a long slope",
         {45, 82, 170, 188, 189, 300},
         {4033, 4087, 1330, 900, 880, 163}},
        {"lone peak", {0, 1, 2}, {0, 10, 0}},
        {"two knots", {2, 6}, {1, -3}},
    };
}

TEST(MonotoneCubic, PassesThroughItsKnotsAndStaysMonotoneBetweenThem) {
    for (const KnotSet& set : TrickyKnotSets()) {
        SCOPED_TRACE(set.name);
        MonotoneCubic curve = FitMonotoneCubic(set.x, set.y);
        for (std::size_t i = 0; i < set.x.size(); ++i) {
            // Compared without tolerance: a knot must give back its y exactly.
            EXPECT_EQ(EvaluateMonotoneCubic(curve, set.x[i]), set.y[i]) << "knot " << i;
        }
        for (std::size_t i = 0; i + 1 < set.x.size(); ++i) {
            const double low = std::min(set.y[i], set.y[i + 1]);
            const double high = std::max(set.y[i], set.y[i + 1]);
            // Its sign tells rising from falling, so one product test below serves both. On a
            // level interval it is 0 and the product says nothing; there `low` equals `high`, and
            // the bounds alone keep the curve flat.
            const double direction = set.y[i + 1] - set.y[i];
            double previous = set.y[i];
            constexpr int Steps = 200;
            for (int step = 1; step <= Steps; ++step) {
                // Multiplying before dividing makes the last step land exactly on the right knot
                // for these whole-number knots.
                double at = set.x[i] + (set.x[i + 1] - set.x[i]) * step / Steps;
                double value = EvaluateMonotoneCubic(curve, at);
                ASSERT_GE(value, low - 1e-9) << "interval " << i << " at " << at;
                ASSERT_LE(value, high + 1e-9) << "interval " << i << " at " << at;
                ASSERT_GE((value - previous) * direction, -1e-9)
                    << "interval " << i << " at " << at;
                previous = value;
            }
        }
    }
}

TEST(MonotoneCubic, ReproducesStraightLinesAndFlattensAtTurningKnots) {
    // The knots lie on y = 1 + 2x (x = 4 gives 9) with uneven steps, so every interval has slope 2
    // and the fit must add no curvature.
    MonotoneCubic line = FitMonotoneCubic({0, 1, 4, 5, 9}, {1, 3, 9, 11, 19});
    for (double at : {0.25, 2.5, 4.5, 7.0}) {
        EXPECT_NEAR(EvaluateMonotoneCubic(line, at), 1 + 2 * at, 1e-12) << at;
    }

    MonotoneCubic peak = FitMonotoneCubic({0, 2, 3, 8}, {1, 6, 2, 0});
    // The slopes on either side are (6 - 1) / 2 = 2.5 and (2 - 6) / 1 = -4. As the sign changes at
    // x = 2, only a zero slope keeps the curve from rising above 6.
    EXPECT_EQ(peak.slope[1], 0.0);
    EXPECT_LT(EvaluateMonotoneCubic(peak, 1.99), 6.0);
    EXPECT_LT(EvaluateMonotoneCubic(peak, 2.01), 6.0);
}

TEST(MonotoneCubic, HoldsTheEndValuesOutsideItsKnots) {
    MonotoneCubic curve = FitMonotoneCubic({1, 2, 4}, {7, 3, 4});
    EXPECT_EQ(EvaluateMonotoneCubic(curve, -5), 7);
    EXPECT_EQ(EvaluateMonotoneCubic(curve, 4.5), 4);
}

TEST(MonotoneCubic, RefusesKnotsItCannotFit) {
    EXPECT_THROW(FitMonotoneCubic({1}, {1}), std::invalid_argument);
    EXPECT_THROW(FitMonotoneCubic({1, 2}, {1}), std::invalid_argument);
    // A repeated x would leave an interval of zero width; the next case has x running backwards.
    EXPECT_THROW(FitMonotoneCubic({1, 3, 3}, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(FitMonotoneCubic({1, 3, 2}, {1, 2, 3}), std::invalid_argument);
}

}  // namespace
}  // namespace vdx::tablegen
