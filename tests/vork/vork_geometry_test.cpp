// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"
#include "vork/vork_geometry.h"

namespace vdx {
namespace {

// Checks the chi and phi angles computed from detector and position numbers, and those read from a
// file extension. Both tests format the pair with two decimals here and compare text, which avoids
// comparing floating-point values.
std::string Angles(ChiPhi angles) {
    std::string text;
    AppendFixed(text, angles.chi, 2);
    text += ' ';
    AppendFixed(text, angles.phi, 2);
    return text;
}

// Phi is reduced to below 360: detector 1 at position 5 gives 336.40 + 25 = 361.40, hence 1.40.
TEST(VorkGeometry, AnglesOfTheWholeSample) {
    struct Case {
        int detector, position;
        const char* angles;
    } cases[] = {
        {0, 0, "89.99 0.00"},    {0, 71, "89.99 355.00"}, {1, 5, "85.00 1.40"},
        {18, 71, "0.00 265.00"}, {18, 0, "0.00 270.00"},  {2, 7, "80.00 2.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angles(VorkChiPhi(c.detector, c.position)), c.angles)
            << c.detector << " " << c.position;
    }
}

// Phi is not reduced here. A detector can be recognised while the angles stay zero, as for "A85",
// whose position is out of range.
TEST(VorkGeometry, AnglesOfASingleFileFromItsExtension) {
    struct Case {
        const char* extension;
        const char* angles;
        int detector;
    } cases[] = {
        {"A05", "89.99 385.00", 0}, {"B10", "85.00 386.40", 1}, {"c07", "80.00 362.05", 2},
        {"x07", "0.00 0.00", -1},   {"dat", "0.00 0.00", 3},    {"A5", "0.00 0.00", -1},
        {"A85", "0.00 0.00", 0},    {"S79", "0.00 665.00", 18}, {"A0x", "0.00 0.00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angles(VorkChiPhiFromExtension(c.extension)), c.angles) << c.extension;
        EXPECT_EQ(VorkDetectorOfExtension(c.extension), c.detector) << c.extension;
    }
}

}  // namespace
}  // namespace vdx
