// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_builder.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "pchip.h"

namespace vdx::tablegen {

double RoundToTableDecimals(double value) {
    // The integer count of 1e-5 units divided by an exact 1e5 gives the double nearest to the
    // five-decimal number, the same double its decimal text reads back as.
    return std::round(value * 1e5) / 1e5;
}

std::vector<double> BuildVanadiumTable(const VanadiumReference& reference) {
    const auto& knots = reference.knots;
    if (knots.size() < 2 || knots.front().channel != reference.leadingRunEnd + 1 ||
        knots.back().channel != LastSpectrumChannel) {
        throw std::invalid_argument("the knots must run from the leading run to the last channel");
    }

    // The curve runs through the logarithms of the values: the decays between knots become
    // close to exponential, as the spectrum's flanks are, and every value stays positive.
    std::vector<double> channels;
    std::vector<double> logValues;
    for (const Knot& knot : knots) {
        if (!(knot.value > 0)) throw std::invalid_argument("knot values must be positive");
        channels.push_back(knot.channel);
        logValues.push_back(std::log(knot.value));
    }
    MonotoneCubic curve = FitMonotoneCubic(std::move(channels), std::move(logValues));

    std::vector<double> values(TableSize);
    auto at = [&](int channel) -> double& {
        return values[static_cast<std::size_t>(channel - FirstChannel)];
    };
    for (int channel = FirstChannel; channel <= reference.leadingRunEnd; ++channel) {
        at(channel) = reference.leadingRunValue;
    }
    for (int channel = reference.leadingRunEnd + 1; channel <= LastSpectrumChannel; ++channel) {
        at(channel) = RoundToTableDecimals(std::exp(EvaluateMonotoneCubic(curve, channel)));
    }
    // The knots stand in the table exactly as given, whatever the last bit of exp(log(v)).
    for (const Knot& knot : knots) at(knot.channel) = knot.value;
    for (int channel = LastSpectrumChannel + 1; channel <= LastChannel; ++channel) {
        at(channel) = at(LastSpectrumChannel);
    }
    return values;
}

}  // namespace vdx::tablegen
