// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/files.h"
#include "core/numbers.h"
#include "instruments/instrument_registry.h"
#include "vork/peak_pole_figure.h"
#include "vork/peak_pole_figure_text.h"
#include "vork/vork_setup.h"

// veldranox-cli polefigure [vork options] --tof FROM:TO [--tof FROM:TO ...]
// [--background CHANNELS|none] [--json|--columns] [-o FILE] DATAFILE: the intensity pole
// figure of a peak over a VORK sample, the spectra corrected as `vork` with the same options
// would correct them. Writes nothing but the -o FILE.

namespace vdx::cli {

namespace {

using Row = Parameter<PoleFigureOutput>;

// Each row pairs an option's description with the function that stores it in the request. The two
// flags merely record that they were given; that they exclude each other is checked once the whole
// command line has been read, so their order does not matter.
constexpr std::array<Row, 3> Rows = {{
    {{.name = "json",
      .help = "one JSON document instead of the text",
      .manual = "Prints one JSON document instead of the text: the sample, the corrections, the "
                "windows with their channels and mean intensity, and per point its detector, "
                "position, chi, phi, file, monitor value and an intensity and uncertainty per "
                "window, or the reason it has none."},
     [](PoleFigureOutput& r, std::string_view, const std::string&) { r.json = true; }},
    {{.name = "columns",
      .help = "only the columns chi, phi and intensity, as texture software's\n"
              "generic pole-figure loaders read them",
      .manual = "Prints only the columns polar angle (chi), azimuth (phi) and intensity of the "
                "points with a value, one block per window separated by an empty line, as the "
                "generic pole-figure loaders of texture software read them."},
     [](PoleFigureOutput& r, std::string_view, const std::string&) { r.columns = true; }},
    {{.name = "output",
      .shortName = 'o',
      .kind = ValueKind::File,
      .valueName = "FILE",
      .help = "write the pole figure to FILE instead of standard output",
      .manual = "Writes the pole figure to FILE (lines ending in CR LF, as all files of the "
                "program) instead of standard output."},
     [](PoleFigureOutput& r, std::string_view, const std::string& v) { r.outputFile = v; }},
}};

}  // namespace

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const Parameter<PoleFigureOutput>> PoleFigureOutputParameters() {
    return Rows;
}

// The options of vork (but its -o, which names the pole figure's file here) and polefigure's
// own, checked as vork checks them.
PoleFigureRequest ParsePoleFigureArguments(std::span<const std::string> args) {
    // One request collects everything: the vork options go into its vork member, the peak options
    // and the output options into its two base parts. The casts choose the part that each table's
    // functions write to.
    PoleFigureRequest split;
    OptionSet options;
    AddVorkOptions(options, split.vork, true);
    options.Add(PoleFigureParameters(), static_cast<PoleFigureOptions&>(split));
    options.Add(PoleFigureOutputParameters(), static_cast<PoleFigureOutput&>(split));
    std::vector<std::string> operands = ParseCommandLine(args, options);
    // These two checks come before FinishVorkRequest, so a missing window or a clash of formats is
    // reported ahead of anything that call may object to in the operands.
    if (split.windows.empty()) throw UsageError("polefigure needs a window: --tof FROM:TO");
    if (split.json && split.columns) throw UsageError("--json and --columns exclude each other");
    FinishVorkRequest(split.vork, std::move(operands));
    if (split.vork.choices.singleFile) {
        throw UsageError("polefigure takes a whole sample: --single does not apply");
    }
    return split;
}

// Fills the settings from the request and turns each time-of-flight window into channels, in the
// order the windows were given. An empty result means that the vork part was refused, and the
// command then ends with status 2. A window without channels throws UsageError instead, which
// RunCommand also turns into status 2.
std::optional<std::vector<PeakChannels>> ApplyPoleFigureRequest(ConversionSettings& settings,
                                                                const PoleFigureRequest& request,
                                                                std::ostream& err) {
    if (!ApplyVorkRequest(settings, request.vork, err)) return std::nullopt;
    // ChannelsOfWindow reads the settings, so the instrument has to be selected before the loop.
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
    std::vector<PeakChannels> windows;
    for (const TofWindow& window : request.windows) {
        const PeakChannelsResult channels = ChannelsOfWindow(window, settings, request.background);
        if (!channels.channels) throw UsageError("--tof: " + channels.error);
        windows.push_back(*channels.channels);
    }
    return windows;
}

namespace {

// Builds the whole document in memory. The writer holds a reference to the text and does not check
// nesting, so each Key here must be followed by one value, and each Begin needs its End.
std::string PoleFigureJson(const PeakPoleFigure& figure) {
    std::string text;
    JsonWriter json(text);
    json.BeginObject();
    json.Member("sample", figure.sample);
    json.Member("folder", figure.folder);
    json.Member("timeOfFlight", figure.timeOfFlight);
    json.Key("corrections");
    json.BeginArray();
    for (const std::string& line : figure.corrections) json.String(line);
    json.EndArray();
    json.Member("backgroundChannels", figure.backgroundChannels);
    json.Key("windows");
    json.BeginArray();
    // Counted by index because MeanIntensity finds the window by its place in the figure.
    for (std::size_t w = 0; w < figure.windows.size(); ++w) {
        const PeakChannels& window = figure.windows[w];
        json.BeginObject();
        // Fractional values go through Key and Number. Member takes only text or an integer, and a
        // double handed to it would be converted without an error: 1.85 would be written as 1.
        json.Key("from");
        json.Number(window.window.from);
        json.Key("to");
        json.Number(window.window.to);
        json.Member("firstChannel", window.first);
        json.Member("lastChannel", window.last);
        json.Key("meanIntensity");
        json.Number(MeanIntensity(figure, w));
        json.EndObject();
    }
    json.EndArray();
    json.Key("points");
    // Each point starts a line of its own, while the arrays inside it stay on that line, because a
    // nested level has its own layout.
    json.BeginArray(JsonWriter::Layout::OnePerLine);
    for (const PeakPolePoint& point : figure.points) {
        json.BeginObject();
        // The detector's enumerator value is the index into the letters, so the two must keep the
        // same order.
        json.Member("detector", VorkDetectorLetters[static_cast<std::size_t>(point.detector)]);
        json.Member("position", point.position);
        json.Key("chi");
        json.Number(point.chi);
        json.Key("phi");
        json.Number(point.phi);
        json.Member("file", point.file);
        json.Key("monitor");
        json.Number(point.monitor);
        // A point has either both arrays or a problem text, so readers must test which keys are
        // there. Entry k of intensity and entry k of uncertainty come from the same element of the
        // point's values.
        if (point.HasValue()) {
            json.Key("intensity");
            json.BeginArray();
            for (const PeakValue& value : point.values) json.Number(value.intensity);
            json.EndArray();
            json.Key("uncertainty");
            json.BeginArray();
            for (const PeakValue& value : point.values) json.Number(value.uncertainty);
            json.EndArray();
        } else {
            json.Member("problem", point.problem);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    text += '\n';
    return text;
}

}  // namespace

// Returns 0 when every point has a value, 1 when the file could not be written or some points have
// no value, and 2 when the settings were refused. Usage errors are not caught here but pass up to
// RunCommand.
int RunPoleFigureCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const PoleFigureRequest split = ParsePoleFigureArguments(args);
    ConversionSettings settings;
    const auto windows = ApplyPoleFigureRequest(settings, split, environment.err);
    if (!windows) return 2;
    const PeakPoleFigure figure =
        VorkPeakPoleFigure(split.vork.dataFiles[0], settings, settings.vork, *windows);
    // Files get the program's line ends; the terminal and pipes the system's.
    const std::string_view lineEnd = split.outputFile ? "\r\n" : "\n";
    // Parsing has ruled out json and columns together, so the order of these tests decides
    // nothing. The text is complete before the output file is touched: an exception while
    // computing the figure leaves an existing file as it was.
    const std::string text = split.json      ? PoleFigureJson(figure)
                             : split.columns ? PeakPoleFigureColumns(figure, lineEnd)
                                             : PeakPoleFigureText(figure, lineEnd);
    if (split.outputFile) {
        const WholeWrite written = WriteWholeFile(*split.outputFile, text);
        if (!written.complete) {
            environment.err << "veldranox-cli: " << *split.outputFile << " could not be written\n";
            return 1;
        }
    } else {
        environment.out << text;
        // Flushed so that the figure comes before the message below when both streams go to the
        // same terminal.
        environment.out.flush();
    }
    // Counted after the output has been delivered, so status 1 can also go with a complete figure
    // in which some points carry no value.
    const std::size_t without = PointsWithoutValue(figure);
    if (without > 0) {
        environment.err << "veldranox-cli: "
                        << CountedText(static_cast<std::int64_t>(without), "point has",
                                       "points have")
                        << " no value\n";
        return 1;
    }
    return 0;
}

}  // namespace vdx::cli
