// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_checks.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table_builder.h"

namespace vdx::tablegen {

namespace {

// Collects one line per violated property, naming the table and the channel.
struct ProblemList {
    // Borrowed, not copied: the characters behind the reference's recordName must outlive this
    // list.
    std::string_view table;
    std::vector<std::string> lines;

    // Records a failure and carries on, so one run reports every violated property and a channel
    // can appear on several lines.
    void Require(bool holds, int channel, const std::string& what) {
        if (!holds) {
            lines.push_back(std::string(table) + ", channel " + std::to_string(channel) + ": " +
                            what);
        }
    }
};

}  // namespace

std::vector<std::string> TableProblems(const VanadiumReference& reference,
                                       const std::vector<double>& values) {
    ProblemList problems{reference.recordName, {}};
    // Checked first, with an early return, because the lookup below indexes without a bounds
    // check.
    if (values.size() != static_cast<std::size_t>(TableSize)) {
        problems.Require(false, FirstChannel,
                         "the table does not have " + std::to_string(TableSize) + " entries");
        return problems.lines;
    }
    // Channel -10 maps to entry 0 and channel 3099 to entry 3109.
    auto at = [&](int channel) { return values[static_cast<std::size_t>(channel - FirstChannel)]; };

    for (int channel = FirstChannel; channel <= LastChannel; ++channel) {
        double v = at(channel);
        problems.Require(std::isfinite(v) && v > 0, channel, "not a positive number");
        // Exact comparison works because the builder rounds with this same function. A NaN fails
        // here as well as above, since it never equals itself.
        problems.Require(RoundToTableDecimals(v) == v, channel, "not a five-decimal number");
    }
    for (int channel = FirstChannel; channel <= reference.leadingRunEnd; ++channel) {
        problems.Require(at(channel) == reference.leadingRunValue, channel,
                         "leaves the leading constant run");
    }
    for (int channel = LastSpectrumChannel + 1; channel <= LastChannel; ++channel) {
        problems.Require(at(channel) == at(LastSpectrumChannel), channel,
                         "does not repeat the last spectrum channel");
    }
    for (const Knot& knot : reference.knots) {
        // Exact equality is expected: the builder writes the knot values over the rounded curve.
        problems.Require(at(knot.channel) == knot.value, knot.channel, "misses its knot value");
    }
    problems.Require(at(reference.peakChannel) == reference.peak, reference.peakChannel,
                     "does not hold the peak");

    const double smallest = at(reference.smallestChannel);
    const double largest = at(reference.largestChannel);
    for (int channel = FirstChannel; channel <= LastChannel; ++channel) {
        double v = at(channel);
        // The channel itself is skipped because the comparison is strict; a tie anywhere else is
        // reported, which keeps the minimum unique.
        if (channel != reference.smallestChannel) {
            problems.Require(v > smallest, channel, "not above the smallest value");
        }
        if (channel != reference.largestChannel) {
            problems.Require(v < largest, channel, "not below the largest value");
        }
        // For 2004 the limit is 189: channel 188 holds 899.73642, above the peak of 890.12469, and
        // channel 189 holds 880.61907, below it. For 1999 the limit is FirstChannel, so this
        // branch is never taken.
        if (channel < reference.peakLargestFrom) {
            problems.Require(v > reference.peak, channel, "not above the peak");
        } else if (channel != reference.peakChannel) {
            problems.Require(v < reference.peak, channel, "not below the peak");
        }
    }
    return problems.lines;
}

}  // namespace vdx::tablegen
