// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/d_spacing.h"

// The d-spacing of a time of flight against values worked by hand, the geometries that give
// none, and the typed lists of d values.

namespace vdx {
namespace {

TEST(DSpacing, MatchesHandWorkedValues) {
    // 2 theta 60 degrees: sin theta = 1/2, so at 2 m d = t / 505.556.
    const DiffractionGeometry half{2.0, 60.0};
    EXPECT_NEAR(DSpacingOf(1011.112, half), 2.0, 1e-12);
    // Backscattering at 1 m: d = t / 505.556; channel 99 of 64 us lies at 100 x 64 us.
    const DiffractionGeometry back{1.0, 180.0};
    EXPECT_NEAR(DSpacingOf(6400, back), 12.659330, 1e-6);
    // 2 theta 90 degrees at 1.5 m: 5000 / (505.556 x 1.5 x 0.7071068).
    const DiffractionGeometry right{1.5, 90.0};
    EXPECT_NEAR(DSpacingOf(5000, right), 9.324477, 1e-6);
    EXPECT_NEAR(TimeOfFlightOf(DSpacingOf(5000, right), right), 5000, 1e-9);
    EXPECT_TRUE(GeometryError(right).empty());
}

TEST(DSpacing, GeometriesWithoutADSpacingSaySo) {
    EXPECT_EQ(GeometryError({0, 90}), "The flight path must be a length above 0 m.");
    EXPECT_EQ(GeometryError({-1, 90}), "The flight path must be a length above 0 m.");
    const std::string angle =
        "The scattering angle 2\u03b8 must lie above 0\u00b0 and at most 180\u00b0.";
    EXPECT_EQ(GeometryError({2, 0}), angle);
    EXPECT_EQ(GeometryError({2, 180.5}), angle);
}

TEST(DSpacing, ReadsTypedListsOfDValues) {
    EXPECT_EQ(ParseDValues("2.03 1.43 1.17").values, (std::vector<double>{2.03, 1.43, 1.17}));
    EXPECT_EQ(ParseDValues("  2,03;1.43\t").values, (std::vector<double>{2.03, 1.43}));
    EXPECT_TRUE(ParseDValues("   ").values.empty());
    EXPECT_TRUE(ParseDValues("   ").error.empty());
    for (const char* bad : {"2.03 x", "2.03 -1", "0", "1.2.3"}) {
        const DValueList list = ParseDValues(bad);
        EXPECT_TRUE(list.values.empty()) << bad;
        EXPECT_NE(list.error.find("is no d-spacing: d values are numbers above 0"),
                  std::string::npos)
            << bad;
    }
    EXPECT_EQ(ParseDValues("2.03 abc").error,
              "\"abc\" is no d-spacing: d values are numbers above 0 \u00c5.");
}

}  // namespace
}  // namespace vdx
