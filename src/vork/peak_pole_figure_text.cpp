// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/peak_pole_figure_text.h"

#include <charconv>

#include "core/numbers.h"

namespace vdx {

namespace {

// Turns a measured pole figure into text, either as commented blocks or as bare columns. Both
// forms go window by window, skip points without a value and share the formatting of angles and
// intensities, so their numbers agree. They look up a point's values by window index without a
// check, so a point with a value must hold one entry per window, as VorkPeakPoleFigure fills them.
void AppendAngles(std::string& text, const PeakPolePoint& point) {
    AppendFixed(text, point.chi, 2);
    text += ' ';
    AppendFixed(text, point.phi, 2);
}

}  // namespace

std::string IntensityText(double value) {
    // Eight significant digits with sign, point and exponent fit easily, so the error code of
    // to_chars is not looked at. The result does not depend on the locale.
    char digits[40];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 8).ptr;
    return std::string(digits, end);
}

std::string PeakPoleFigureText(const PeakPoleFigure& figure, std::string_view lineEnd) {
    std::string text;
    auto line = [&](std::string_view content) {
        text += content;
        text += lineEnd;
    };
    line("# Intensity pole figure of sample " + figure.sample);
    line("# folder: " + figure.folder);
    line("# " + figure.timeOfFlight);
    for (const std::string& correction : figure.corrections) line("# " + correction);
    const std::size_t without = PointsWithoutValue(figure);
    line("# " + CountedText(static_cast<std::int64_t>(figure.points.size()), "point", "points") +
         ", " + IntegerText(static_cast<std::int64_t>(without)) + " without a value");
    // These points are absent from the blocks below, so this is where the reader learns the
    // reason.
    for (const PeakPolePoint& point : figure.points) {
        if (!point.HasValue()) line("#   " + point.file + ": " + point.problem);
    }
    line("# columns: detector position chi phi intensity uncertainty");
    for (std::size_t w = 0; w < figure.windows.size(); ++w) {
        // Comes before the first block too, setting it apart from the heading.
        text += lineEnd;
        line("# window " + IntegerText(static_cast<std::int64_t>(w + 1)) + ": " +
             WindowCaption(figure.windows[w]) + ", mean intensity " +
             IntensityText(MeanIntensity(figure, w)));
        for (const PeakPolePoint& point : figure.points) {
            if (!point.HasValue()) continue;
            std::string row(VorkDetectorLetters[static_cast<std::size_t>(point.detector)]);
            row += ' ';
            // Pads to two digits, so position 7 is written as 07.
            row += point.position < 10 ? "0" : "";
            AppendInteger(row, point.position);
            row += ' ';
            AppendAngles(row, point);
            row += ' ';
            row += IntensityText(point.values[w].intensity);
            row += ' ';
            row += IntensityText(point.values[w].uncertainty);
            line(row);
        }
    }
    return text;
}

std::string PeakPoleFigureColumns(const PeakPoleFigure& figure, std::string_view lineEnd) {
    std::string text;
    for (std::size_t w = 0; w < figure.windows.size(); ++w) {
        // Only between blocks, so the text starts directly with a data row when the first window
        // has one.
        if (w > 0) text += lineEnd;
        for (const PeakPolePoint& point : figure.points) {
            if (!point.HasValue()) continue;
            AppendAngles(text, point);
            text += ' ';
            text += IntensityText(point.values[w].intensity);
            text += lineEnd;
        }
    }
    return text;
}

}  // namespace vdx
