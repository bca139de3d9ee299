// SPDX-License-Identifier: GPL-3.0-or-later
// Intensity pole figures of a peak over a VORK sample, as "veldranox-cli polefigure" computes
// them, as numpy arrays; the spectra are corrected with convert_vork's keywords.

#include <pybind11/stl.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "instruments/instrument_registry.h"
#include "python/bindings.h"
#include "python/keyword_rows.h"
#include "python/python_docstrings.h"
#include "python/python_signatures.h"
#include "python/python_values.h"
#include "python/vork_keywords.h"
#include "vork/peak_pole_figure.h"
#include "vork/pole_figure_parameters.h"

namespace vdx::python {

namespace {

// Answers the Python call pole_figure: its arguments become windows in channels and correction
// settings, the figure is computed from them, and the outcome is copied into an object of numpy
// arrays and Python lists. MakePoleFigure does this in a fixed order: arguments are checked while
// the interpreter's lock is held, the computation runs without it, and the result is built once it
// is held again. Whether tof was one window or a sequence is settled at the start and decides the
// form of the intensities, uncertainties and means. Index i along the points means the same point
// in each per-point array and in files.
struct PoleFigure {
    std::string sample;
    py::object folder;
    py::list tof;       // (from, to) per window, microseconds
    py::list channels;  // (first, last) per window
    int background = 0;
    std::string timeOfFlight;
    py::list corrections;
    py::array_t<double> chi, phi;
    py::array intensity, uncertainty;
    py::object meanIntensity;
    py::array detector;
    py::array_t<std::int32_t> position;
    py::list files;
    // Has entries only for points without a value, the ones that read NaN in intensity and
    // uncertainty.
    py::dict problems;
};

// True and False are ints to Python, so bools are refused before the test for int. The test for
// __float__ lets in other number types, such as numpy scalars; a string has no such method and is
// refused.
double TimeArgument(const py::handle& value) {
    if (py::isinstance<py::bool_>(value) ||
        !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
          py::hasattr(value, "__float__"))) {
        throw py::type_error("tof takes times of flight in microseconds, (from, to)");
    }
    return py::float_(py::reinterpret_borrow<py::object>(value));
}

// A string of two characters is also a sequence of length 2, hence the separate test for str. Only
// the form is checked here; whether the window yields channels is settled later by
// ChannelsOfWindow.
TofWindow WindowArgument(const py::handle& window) {
    if (py::isinstance<py::str>(window) || !py::isinstance<py::sequence>(window) ||
        py::len(window) != 2) {
        throw py::type_error("tof takes a window (from, to) or a list of them, in microseconds");
    }
    auto pair = py::reinterpret_borrow<py::sequence>(window);
    return {TimeArgument(pair[0]), TimeArgument(pair[1])};
}

// One window (from, to), or a sequence of them.
bool IsOneWindow(const py::handle& tof) {
    // (1000, 2000) and [(1000, 2000), (3000, 4000)] both have length 2, so the first item has to
    // tell them apart: a number in one window, a sequence in a list. [(1000, 2000)] has length 1
    // and counts as a list.
    if (!py::isinstance<py::sequence>(tof) || py::isinstance<py::str>(tof) || py::len(tof) != 2) {
        return false;
    }
    const py::handle first = py::reinterpret_borrow<py::sequence>(tof)[0];
    return !py::isinstance<py::sequence>(first);
}

// Per window, the values of every point: NaN where a point has none.
py::array WindowValues(const PeakPoleFigure& figure, bool oneWindow, bool uncertainty) {
    const std::size_t windows = figure.windows.size();
    const std::size_t points = figure.points.size();
    py::array_t<double> values(
        {static_cast<py::ssize_t>(windows), static_cast<py::ssize_t>(points)});
    auto at = values.mutable_unchecked<2>();
    for (std::size_t p = 0; p < points; ++p) {
        const PeakPolePoint& point = figure.points[p];
        for (std::size_t w = 0; w < windows; ++w) {
            // HasValue is asked before values is indexed, so a point without a value needs no
            // entries there; it becomes NaN in the row of each window.
            at(static_cast<py::ssize_t>(w), static_cast<py::ssize_t>(p)) =
                !point.HasValue()
                    ? std::numeric_limits<double>::quiet_NaN()
                    : (uncertainty ? point.values[w].uncertainty : point.values[w].intensity);
        }
    }
    // One window gives a single row, so dropping the window axis keeps the number of elements,
    // which reshape requires.
    if (oneWindow) return values.attr("reshape")(static_cast<py::ssize_t>(points));
    return values;
}

PoleFigure MakePoleFigure(const py::handle& datafile, const py::handle& tof,
                          const py::handle& background, const py::handle& detectors,
                          const py::handle& positions, const py::handle& prepared,
                          const py::handle& monitors, const py::handle& mean,
                          const py::handle& vanadium, const py::handle& multiplier,
                          const py::handle& shift, const py::handle& fixZeroes) {
    const bool oneWindow = IsOneWindow(tof);
    std::vector<std::pair<TofWindow, std::string>> windows;  // each with its keyword as given
    if (oneWindow) {
        windows.emplace_back(WindowArgument(tof), Shown("tof", tof));
    } else {
        // A tof that is no sequence gets here too: a generator is iterated like a list, and a
        // plain number raises Python's own TypeError because it cannot be iterated.
        for (const py::handle window : tof) {
            windows.emplace_back(WindowArgument(window), Shown("tof", window));
        }
    }
    if (windows.empty()) RaiseKeywordError(Shown("tof", tof), "no window");
    // None stands for 0 and skips the range check; other values are checked against the range of
    // the parameter row.
    const int backgroundChannels =
        background.is_none()
            ? 0
            : static_cast<int>(IntegerIn(background, "background", Shown("background", background),
                                         *PoleFigureParameter("background").range));
    VorkOptions options;
    KeywordRows rows(PythonFunctionNamed("pole_figure"), VorkParameters(), options);
    // These nine are matched by position and all come as handles, so the compiler does not notice
    // two that are swapped.
    SetVorkCorrections(rows, {detectors, positions, prepared, monitors, mean, vanadium, multiplier,
                              shift, fixZeroes});
    const std::string data = PathArgument(datafile, "datafile");
    // What one keyword needs or excludes can be judged only when all the corrections are set.
    rows.CheckCombinations();

    ConversionSettings settings;
    std::optional<std::string> noOutput;
    const std::string path = ApplyVorkKeywords(settings, options, data, noOutput);
    // Goes before the loop below, since ChannelsOfWindow works from these settings.
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
    std::vector<PeakChannels> channels;
    for (const auto& [window, shown] : windows) {
        // With channel i at (i + 1) x 64 microseconds and both ends included, a window (640, 1280)
        // takes channels 9 to 19, as 10 x 64 = 640 and 20 x 64 = 1280. A window without channels
        // ends the call before the computation starts, and the message shows that window, not the
        // whole list.
        const PeakChannelsResult found = ChannelsOfWindow(window, settings, backgroundChannels);
        if (!found.channels) RaiseKeywordError(shown, found.error);
        channels.push_back(*found.channels);
    }
    PeakPoleFigure figure;
    {
        // Nothing in this block may touch a Python object. The lock must be back before the lists
        // and arrays below are made, which is why the block ends here and figure is declared
        // outside it.
        const InterpreterUnlocked unlocked;
        figure = VorkPeakPoleFigure(path, settings, settings.vork, channels);
    }

    PoleFigure result;
    result.sample = figure.sample;
    result.folder = PathObject(figure.folder);
    for (const PeakChannels& window : figure.windows) {
        result.tof.append(py::make_tuple(window.window.from, window.window.to));
        result.channels.append(py::make_tuple(window.first, window.last));
    }
    result.background = figure.backgroundChannels;
    result.timeOfFlight = figure.timeOfFlight;
    result.corrections = TextList(figure.corrections);
    std::vector<double> chi, phi;
    std::vector<std::int32_t> position;
    py::list letters;
    // One pass fills all the per-point lists, points without a value included, so that they keep
    // equal length and order.
    for (const PeakPolePoint& point : figure.points) {
        chi.push_back(point.chi);
        phi.push_back(point.phi);
        position.push_back(point.position);
        letters.append(
            py::str(std::string(VorkDetectorLetters[static_cast<std::size_t>(point.detector)])));
        result.files.append(FileSystemText(point.file));
        if (!point.HasValue()) result.problems[FileSystemText(point.file)] = point.problem;
    }
    result.chi = ArrayFrom(std::move(chi));
    result.phi = ArrayFrom(std::move(phi));
    result.position = ArrayFrom(std::move(position));
    // The type is given because numpy would make a float64 array from an empty list.
    result.detector = py::module_::import("numpy").attr("array")(letters, "U1");
    result.intensity = WindowValues(figure, oneWindow, false);
    result.uncertainty = WindowValues(figure, oneWindow, true);
    py::list means;
    for (std::size_t w = 0; w < figure.windows.size(); ++w) means.append(MeanIntensity(figure, w));
    // Follows the form of intensity: a list holding a single window still gives a list of one
    // mean.
    result.meanIntensity = oneWindow ? py::object(means[0]) : py::object(means);
    return result;
}

}  // namespace

void RegisterPoleFigures(py::module_& module) {
    // No constructor is bound, so Python code cannot make a PoleFigure itself; pole_figure can
    // return one only because the class is registered.
    py::class_<PoleFigure>(module, "PoleFigure",
                           "The intensity pole figure of one or more peaks over a VORK sample.")
        .def_readonly("sample", &PoleFigure::sample, "The sample name, e.g. 'steel'.")
        .def_readonly("folder", &PoleFigure::folder, "The sample's folder (pathlib.Path).")
        .def_readonly("tof", &PoleFigure::tof, "The windows (from, to), in microseconds.")
        .def_readonly("channels", &PoleFigure::channels,
                      "The channels (first, last) of each window, from 0.")
        .def_readonly("background", &PoleFigure::background,
                      "The channels of background on each side; 0 when none was subtracted.")
        .def_readonly("time_of_flight", &PoleFigure::timeOfFlight,
                      "The time-of-flight convention: channel i at (i + 1) x channel width.")
        .def_readonly("corrections", &PoleFigure::corrections,
                      "What was done to the counts, one line each.")
        .def_readonly("chi", &PoleFigure::chi, "Polar angle of each point, degrees (float64).")
        .def_readonly("phi", &PoleFigure::phi, "Azimuth of each point, degrees (float64).")
        .def_readonly("intensity", &PoleFigure::intensity,
                      "Net counts of the peak divided by the monitor value, per point (float64);\n"
                      "shape (points,) for one window, (windows, points) for several. NaN\n"
                      "where a point has no value (see problems).")
        .def_readonly("uncertainty", &PoleFigure::uncertainty,
                      "Standard uncertainty of each intensity from counting statistics.")
        .def_readonly("mean_intensity", &PoleFigure::meanIntensity,
                      "Mean intensity over the points with a value (one float, or one per\n"
                      "window); intensity / mean_intensity reads 1 for a random texture.")
        .def_readonly("detector", &PoleFigure::detector, "Detector letter of each point ('<U1').")
        .def_readonly("position", &PoleFigure::position, "Sample position 0..71 (int32).")
        .def_readonly("files", &PoleFigure::files, "The spectrum file of each point.")
        .def_readonly("problems", &PoleFigure::problems,
                      "Why a point has no value, by file name ('missing', ...).")
        .def("__repr__", [](const PoleFigure& self) {
            // Since files has one entry per point, its length is the number of points:
            // "<veldranox.PoleFigure steel: 72 points, 2 without a value>".
            return "<veldranox.PoleFigure " + self.sample + ": " +
                   std::to_string(py::len(self.files)) + " points, " +
                   std::to_string(py::len(self.problems)) + " without a value>";
        });

    // The names are bound to MakePoleFigure's parameters by position, so both must keep the same
    // order. tof has no default, so a call without it is a TypeError.
    module.def("pole_figure", &MakePoleFigure, py::arg("datafile"), py::kw_only(), py::arg("tof"),
               py::arg("background") = DefaultBackgroundChannels,
               py::arg("detectors") = py::make_tuple("A", "S"),
               py::arg("positions") = py::make_tuple(0, 71), py::arg("prepared") = false,
               py::arg("monitors") = py::none(), py::arg("mean") = true,
               py::arg("vanadium") = py::none(), py::arg("multiplier") = 1, py::arg("shift") = 0,
               py::arg("fix_zeroes") = false, PoleFigureDoc);
}

}  // namespace vdx::python
