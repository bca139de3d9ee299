// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What a spectrum plot shows: one or more curves of counts by channel, each with the time of
// flight of its channels, as the readers and corrections of the logic computed them. The plot
// windows draw these curves; they compute nothing of their own.

namespace vdx {

enum class CurveRole {
    Counts,     // a spectrum file as read, or a GSAS data file
    Vanadium,   // the vanadium spectrum it is divided by
    Corrected,  // the spectrum as the conversion writes it
};

struct SpectrumCurve {
    std::string label;  // the legend's text
    CurveRole role = CurveRole::Counts;
    std::vector<double> values;  // by channel, from 0
    double firstTime = 0;        // time of flight of channel 0, microseconds
    double timeStep = 0;         // microseconds from one channel to the next
};

// A curve of `values` by channel, the channels `timeStep` microseconds apart and channel i at
// (i + 1) x timeStep: the convention of the bank line of the GSAS data files the conversion
// writes (start = step = the channel width), so a spectrum and its data file lie on each other.
template <typename Values>
SpectrumCurve CurveOf(std::string label, CurveRole role, const Values& values, double timeStep) {
    SpectrumCurve curve;
    curve.label = std::move(label);
    curve.role = role;
    curve.values.assign(values.begin(), values.end());
    curve.firstTime = timeStep;
    curve.timeStep = timeStep;
    return curve;
}

struct SpectrumPlotData {
    std::string title;               // the file that was read
    std::vector<std::string> notes;  // what is wrong with it (size, counts above 32767)
    std::vector<SpectrumCurve> curves;
    std::string error;  // why nothing could be read; then there are no curves
};

enum class PlotAxis { Channel, TimeOfFlight };

// The horizontal position of `channel` of `curve` on `axis`.
inline double AxisValue(const SpectrumCurve& curve, std::size_t channel, PlotAxis axis) {
    const double c = static_cast<double>(channel);
    return axis == PlotAxis::Channel ? c : curve.firstTime + c * curve.timeStep;
}

// The caption of `axis`: "Channel" or "Time of flight (microseconds)".
const char* AxisCaption(PlotAxis axis);

// The curves as text for other programs: per curve a comment line "# <label>", a comment line
// naming the two columns, then one line per channel with the axis value and the count, "."
// as decimal separator; curves are separated by an empty line (blocks, as gnuplot reads
// them). Every line ends with CR LF, as all text files of the program do.
std::string CurvesAsText(const std::vector<SpectrumCurve>& curves, PlotAxis axis);

}  // namespace vdx
