// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

// What is known of the two smoothed vanadium spectra built into the program: the reference
// values every table must keep, the order relations between them, and the extra knots that
// give the curve between them its shape.

namespace vdx::tablegen {

// Channel layout of a table: the VORK spectrum's channels 0..3099 with ten repeated entries
// on either side, so that every vanadium shift from -10 to +10 finds a value.
inline constexpr int ChannelMargin = 10;
inline constexpr int FirstChannel = -ChannelMargin;
inline constexpr int LastSpectrumChannel = 3099;
inline constexpr int LastChannel = LastSpectrumChannel + ChannelMargin;
inline constexpr int TableSize = LastChannel - FirstChannel + 1;  // 3120

struct Knot {
    int channel;
    double value;  // exact to five decimals, as it stands in the table
};

struct VanadiumReference {
    std::string_view recordName;  // name of the constant record in the generated source
    double peak;                  // height of the main peak
    int peakChannel;              // the channel whose value is the peak

    // The channels up to `leadingRunEnd` carry no smoothed measurement; they hold one
    // constant level close to the first smoothed value.
    int leadingRunEnd;
    double leadingRunValue;

    // The smoothed curve passes through these knots, from leadingRunEnd + 1 to the last
    // spectrum channel, whose value the channels after it repeat.
    std::vector<Knot> knots;

    int smallestChannel;  // the one channel with the smallest value
    int largestChannel;   // the one channel with the largest value of the whole table
    // From this channel on the peak is the largest value, held by the peak channel alone;
    // every channel before it lies above the peak.
    int peakLargestFrom;
};

// The 1999 and the 2004 spectrum, in the order of the vanadium choice.
const std::vector<VanadiumReference>& VanadiumReferences();

}  // namespace vdx::tablegen
