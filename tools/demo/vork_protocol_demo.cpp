// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <numbers>

#include "demo_data.h"
#include "demo_noise.h"

// The instrument's measurement log. The conversion takes a position's monitor count from the
// word before a "$<PP>" marker, so the log is written the way the instrument writes it: the
// count after a blank, then blanks, then the marker.

namespace vdx::demo {
namespace {

std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string ClockText(int seconds) {
    return TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

// Right-aligned in `width` characters, as the instrument's fixed columns are.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PositionLine(int position, int clock, std::int32_t count) {
    return " Pos " + TwoDigits(position) + "  " + ClockText(clock) +
           "  phi=" + Padded(std::to_string(5 * position), 3) + "  monitor " +
           std::to_string(count) + "  $" + TwoDigits(position);
}

}  // namespace

std::array<std::int32_t, VorkPositions> DemoMonitorCounts(std::uint32_t seed) {
    // The source drifts slowly during the measurement; each position adds its own scatter.
    DemoNoise noise(SpectrumSeed(seed, 2, 0, 0));
    std::array<std::int32_t, VorkPositions> counts{};
    for (int p = 0; p < VorkPositions; ++p) {
        double drift = 6000.0 * std::sin(2.0 * std::numbers::pi * p / VorkPositions + 0.4);
        double scatter = 3000.0 * (2.0 * noise.Uniform() - 1.0);
        counts[p] =
            static_cast<std::int32_t>(std::clamp(150000.0 + drift + scatter, 140000.0, 160000.0));
    }
    return counts;
}

std::string VorkProtocolFileText(std::string_view sampleName,
                                 const std::array<std::int32_t, VorkPositions>& monitors) {
    std::string text;
    auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    std::string sample(sampleName);

    line("VORK texture measurement protocol");
    line("Sample: " + sample);
    line("Date: 14.05.2009");
    line("Detectors A..S, 3100 time channels of 64 microseconds");
    line("Sample rotation: 72 positions, 5 degrees apart");
    line("Scaler 3:  free $xx");
    line("Scaler 4:  free $xx");
    line("");
    line("# Each position line ends with its monitor counts and the position as # $PP.");

    int clock = 8 * 3600 + 12 * 60 + 40;
    // Position 00 was interrupted once; the repeated count further down is the valid one.
    line(PositionLine(0, clock, monitors[0] / 7) + "  interrupted, beam off");
    clock += 19 * 60 + 25;
    line("# beam back " + ClockText(clock) + ", position 00 repeated");
    for (int p = 0; p < VorkPositions; ++p) {
        line(PositionLine(p, clock, monitors[p]));
        clock += 9 * 60 + 30 + 7 * (p % 5);
    }
    line("");
    line("Measurement finished " + ClockText(clock));
    line("Spectra written as " + sample + ".A00 .. " + sample + ".S71");
    return text;
}

std::string VorkProtocolFileName(std::string_view sampleName) {
    return std::string(sampleName) + "_protocol.txt";
}

}  // namespace vdx::demo
