// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/d_spacing.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace vdx {

namespace {

// Converts between time of flight and d-spacing, checks the geometry this needs, and reads typed
// lists of d values. The two conversions are inverses that share SinTheta and check nothing, so
// GeometryError must have returned an empty text first: a flight path or angle of 0 would make
// DSpacingOf divide by zero. ParseDValues uses no geometry.
double SinTheta(const DiffractionGeometry& geometry) {
    return std::sin(geometry.twoTheta / 2 * std::numbers::pi / 180);
}

}  // namespace

std::string GeometryError(const DiffractionGeometry& geometry) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(geometry.flightPath > 0) || !std::isfinite(geometry.flightPath)) {
        return "The flight path must be a length above 0 m.";
    }
    if (!(geometry.twoTheta > 0 && geometry.twoTheta <= 180)) {
        return "The scattering angle 2\u03b8 must lie above 0\u00b0 and at most 180\u00b0.";
    }
    return {};
}

double DSpacingOf(double timeOfFlight, const DiffractionGeometry& geometry) {
    return timeOfFlight / (MicrosecondsPerMetreAngstrom * geometry.flightPath * SinTheta(geometry));
}

double TimeOfFlightOf(double d, const DiffractionGeometry& geometry) {
    return d * MicrosecondsPerMetreAngstrom * geometry.flightPath * SinTheta(geometry);
}

DValueList ParseDValues(std::string_view text) {
    DValueList list;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t;", at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t;", start);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(start, end - start));
        for (char& c : word) {
            // std::from_chars knows only the point, so "2,03" becomes "2.03". A comma therefore
            // separates no values: "2,03,1,43" is one word and is refused.
            if (c == ',') c = '.';
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The `ptr` test refuses words that only begin with a number, such as "1.43x".
        if (ec != std::errc() || ptr != word.data() + word.size() || !(value > 0) ||
            !std::isfinite(value)) {
            // One bad word drops the values already read; the message quotes it as typed, with its
            // commas.
            return {{},
                    "\"" + std::string(text.substr(start, end - start)) +
                        "\" is no d-spacing: d values are numbers above 0 \u00c5."};
        }
        list.values.push_back(value);
        at = end;
    }
    return list;
}

}  // namespace vdx
