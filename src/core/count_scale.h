// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// The colour scale of the sample map and the pole figure: where a spectrum's total counts lie
// between the smallest and the largest total of the files shown, linearly or logarithmically.

namespace vdx {

struct CountScale {
    double lowest = 0;
    double highest = 0;
    bool logarithmic = false;
};

// The scale spanning `totals`; a logarithmic scale starts at the smallest positive total.
CountScale ScaleOf(const std::vector<std::int64_t>& totals, bool logarithmic);

// The position of `value` on the scale, from 0 (lowest) to 1 (highest), clamped to that range.
// A scale without spread puts every value at 1.
double PositionOnScale(const CountScale& scale, double value);

// The value at `position` (0..1) of the scale: where the colour bar's ticks stand.
double ValueOnScale(const CountScale& scale, double position);

}  // namespace vdx
