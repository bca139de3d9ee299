// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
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

double TimeOf(const std::string& text, const std::string& value) {
    double time = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, time);
    if (text.empty() || problem != std::errc{} || stop != end) {
        throw UsageError("--tof expects FROM:TO in microseconds such as 4200:4500, not '" + value +
                         "'");
    }
    return time;
}

TofWindow WindowOf(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) return {TimeOf({}, value), 0};
    return {TimeOf(value.substr(0, colon), value), TimeOf(value.substr(colon + 1), value)};
}

int BackgroundOf(const std::string& value) {
    if (value == "none") return 0;
    return IntegerInRange("--background", value, {1, MaxBackgroundChannels});
}

}  // namespace

// Takes out the options of polefigure itself; the rest go to the vork command's parser, which
// checks them as `vork` would.
PoleFigureRequest ParsePoleFigureArguments(std::span<const std::string> args) {
    PoleFigureRequest split;
    std::vector<std::string> vorkArgs;
    const OptionRule rules[] = {
        {"--tof", "", true, [&](const std::string& v) { split.windows.push_back(WindowOf(v)); }},
        {"--background", "", true,
         [&](const std::string& v) { split.background = BackgroundOf(v); }},
        {"--json", "", false, [&](const std::string&) { split.json = true; }},
        {"--columns", "", false, [&](const std::string&) { split.columns = true; }},
        {"--output", "-o", true, [&](const std::string& v) { split.outputFile = v; }},
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && (arg == "--help" || arg == "-h")) throw HelpRequested();
        if (optionsEnded || arg == "--") {
            optionsEnded = true;
            vorkArgs.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(0, arg.find('='));
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : rules) {
            if (name == r.name || (!r.alias.empty() && arg == r.alias)) rule = &r;
        }
        if (rule == nullptr) {
            vorkArgs.push_back(arg);
            continue;
        }
        if (!rule->takesValue) {
            if (name != arg) throw UsageError(std::string(rule->name) + " takes no value");
            rule->apply({});
        } else if (name != arg) {
            rule->apply(arg.substr(name.size() + 1));
        } else if (i + 1 < args.size()) {
            rule->apply(args[++i]);
        } else {
            throw UsageError(std::string(rule->name) + " needs a value");
        }
    }
    if (split.windows.empty()) throw UsageError("polefigure needs a window: --tof FROM:TO");
    if (split.json && split.columns) throw UsageError("--json and --columns exclude each other");
    split.vork = ParseVorkArguments(vorkArgs);
    if (split.vork.choices.singleFile) {
        throw UsageError("polefigure takes a whole sample: --single does not apply");
    }
    return split;
}

std::optional<std::vector<PeakChannels>> ApplyPoleFigureRequest(ConversionSettings& settings,
                                                                const PoleFigureRequest& request,
                                                                std::ostream& err) {
    if (!ApplyVorkRequest(settings, request.vork, err)) return std::nullopt;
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
    for (std::size_t w = 0; w < figure.windows.size(); ++w) {
        const PeakChannels& window = figure.windows[w];
        json.BeginObject();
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
    json.BeginArray(JsonWriter::Layout::OnePerLine);
    for (const PeakPolePoint& point : figure.points) {
        json.BeginObject();
        json.Member("detector", VorkDetectorLetters[static_cast<std::size_t>(point.detector)]);
        json.Member("position", point.position);
        json.Key("chi");
        json.Number(point.chi);
        json.Key("phi");
        json.Number(point.phi);
        json.Member("file", point.file);
        json.Key("monitor");
        json.Number(point.monitor);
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

int RunPoleFigureCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const PoleFigureRequest split = ParsePoleFigureArguments(args);
    ConversionSettings settings;
    const auto windows = ApplyPoleFigureRequest(settings, split, environment.err);
    if (!windows) return 2;
    const PeakPoleFigure figure =
        VorkPeakPoleFigure(split.vork.dataFiles[0], settings, settings.vork, *windows);
    // Files get the program's line ends; the terminal and pipes the system's.
    const std::string_view lineEnd = split.outputFile ? "\r\n" : "\n";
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
        environment.out.flush();
    }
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
