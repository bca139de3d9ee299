// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/count_scale.h"

#include <algorithm>
#include <cmath>

namespace vdx {

// Spans a scale over spectrum totals and converts between values and positions on it. ScaleOf
// keeps both ends as plain counts even when the scale is logarithmic, so the other two functions
// apply the logarithm or power themselves. Without a usable total both ends stay 0.
CountScale ScaleOf(const std::vector<std::int64_t>& totals, bool logarithmic) {
    CountScale scale;
    scale.logarithmic = logarithmic;
    bool any = false;
    for (std::int64_t total : totals) {
        const auto value = static_cast<double>(total);
        if (logarithmic && value <= 0) continue;
        scale.lowest = any ? std::min(scale.lowest, value) : value;
        scale.highest = any ? std::max(scale.highest, value) : value;
        any = true;
    }
    return scale;
}

double ValueOnScale(const CountScale& scale, double position) {
    if (scale.logarithmic && scale.lowest > 0 && scale.highest > 0) {
        // Equal steps multiply by equal factors: from 10 to 1000, position 0.5 gives 10 * 100^0.5
        // = 100.
        return scale.lowest * std::pow(scale.highest / scale.lowest, position);
    }
    return scale.lowest + (scale.highest - scale.lowest) * position;
}

double PositionOnScale(const CountScale& scale, double value) {
    double low = scale.lowest;
    double high = scale.highest;
    if (scale.logarithmic) {
        if (value <= 0 || low <= 0) return 0;
        low = std::log10(low);
        high = std::log10(high);
        value = std::log10(value);
    }
    // Also keeps the division below from having a zero divisor.
    if (!(high > low)) return 1;
    return std::clamp((value - low) / (high - low), 0.0, 1.0);
}

}  // namespace vdx
