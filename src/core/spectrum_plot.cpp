// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spectrum_plot.h"

#include <charconv>
#include <cmath>

namespace vdx {

namespace {

// The shortest text that reads back as the same double, with "." whatever the locale.
void AppendNumber(std::string& text, double value) {
    char digits[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. No
    // terminating zero is written, hence the append up to the returned end.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

}  // namespace

const char* AxisCaption(PlotAxis axis) {
    return axis == PlotAxis::Channel ? "Channel" : "Time of flight (microseconds)";
}

std::string CurvesAsText(const std::vector<SpectrumCurve>& curves, PlotAxis axis) {
    std::string text;
    const char* column =
        axis == PlotAxis::Channel ? "# channel counts\r\n" : "# time_of_flight_us counts\r\n";
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const SpectrumCurve& curve = curves[k];
        // The empty line goes before each curve but the first, so the text does not end with one.
        if (k > 0) text += "\r\n";
        text += "# " + curve.label + "\r\n";
        text += column;
        for (std::size_t i = 0; i < curve.values.size(); ++i) {
            // With a first time of 0 and a step of 64, channel 3 holding 17 counts gives "192 17"
            // by time of flight and "3 17" by channel.
            AppendNumber(text, AxisValue(curve, i, axis));
            text += ' ';
            AppendNumber(text, curve.values[i]);
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace vdx
