// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The settings every instrument shares: the channel layout of its spectrum files and which
// output files a run writes. Each instrument keeps its own settings record beside its table of
// parameters (vork/, helmi/); the program's whole record puts them together above them.

namespace vdx {

// The values a setting may take, inclusive at both ends. The set-up dialogs' spin edits, the
// command-line tool's options and the Python keywords are limited by the same ranges.
struct IntegerRange {
    std::int32_t lowest;
    std::int32_t highest;
    constexpr bool Contains(std::int32_t value) const {
        return value >= lowest && value <= highest;
    }
};
// The intensity multiplier of a vanadium normalisation, VORK and HELMI alike.
inline constexpr IntegerRange MultiplierRange{1, 100000};

// How a spectrum file of an instrument is laid out.
struct ChannelLayout {
    std::int32_t channelCount = 3100;
    std::int32_t bytesPerChannel = 2;
    std::int32_t channelWidth = 64;  // microseconds
    friend bool operator==(const ChannelLayout&, const ChannelLayout&) = default;
};

struct CommonSettings {
    std::int32_t channelCount = 3100;
    std::int32_t bytesPerChannel = 2;
    std::int32_t channelWidth = 64;  // microseconds
    bool makeProtocolFile = true;
    bool makeScriptFile = true;

    ChannelLayout Layout() const { return {channelCount, bytesPerChannel, channelWidth}; }
    void SetLayout(const ChannelLayout& layout) {
        channelCount = layout.channelCount;
        bytesPerChannel = layout.bytesPerChannel;
        channelWidth = layout.channelWidth;
    }
};

}  // namespace vdx
