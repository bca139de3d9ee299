// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/vork_keywords.h"

#include <sstream>

#include "core/given_paths.h"
#include "vork/vork_options_setup.h"

namespace vdx::python {

namespace {

// ('C', 'F') or 'C-F'; the row checks the letters.
void SetDetectors(KeywordRows<VorkOptions>& rows, const py::handle& detectors) {
    const std::string shown = Shown("detectors", detectors);
    // Tested before the sequence case because a str is a sequence too: 'CF' has length 2 and would
    // otherwise be split into the pair 'C' and 'F'.
    if (py::isinstance<py::str>(detectors)) {
        rows.Set("detectors", shown, py::str(detectors));
        return;
    }
    // The length is asked for only once the value is known to be a sequence, so a plain number
    // ends in this message rather than in an error from len.
    if (!py::isinstance<py::sequence>(detectors) || py::len(detectors) != 2) {
        throw py::type_error(
            "detectors must be a pair (first, last) of detector letters or "
            "'X-Y', not " +
            std::string(Py_TYPE(detectors.ptr())->tp_name));
    }
    auto pair = py::reinterpret_borrow<py::sequence>(detectors);
    // ('C', 'F') becomes "C-F", the form a string argument has, so the row sees one syntax for
    // both.
    rows.Set("detectors", shown,
             TextArgument(pair[0], "detectors") + "-" + TextArgument(pair[1], "detectors"));
}

// (first, last) or 'A-B', each position within the row's range.
void SetPositions(KeywordRows<VorkOptions>& rows, const py::handle& positions) {
    const std::string shown = Shown("positions", positions);
    // A string goes to the row as it stands, without the range check that a pair gets below.
    if (py::isinstance<py::str>(positions)) {
        rows.Set("positions", shown, py::str(positions));
        return;
    }
    if (!py::isinstance<py::sequence>(positions) || py::len(positions) != 2) {
        throw py::type_error("positions must be a pair (first, last) of sample positions 0..71");
    }
    auto pair = py::reinterpret_borrow<py::sequence>(positions);
    const IntegerRange range = *VorkParameter("positions").range;
    std::string text;
    // Each end is checked against the range by itself and then joined: (0, 71) gives "0-71".
    for (std::size_t i = 0; i < 2; ++i) {
        text += (i == 0 ? "" : "-") + std::to_string(IntegerIn(pair[i], "positions", shown, range));
    }
    rows.Set("positions", shown, text);
}

}  // namespace

void SetVorkCorrections(KeywordRows<VorkOptions>& rows, const VorkCorrectionKeywords& keywords) {
    SetDetectors(rows, keywords.detectors);
    SetPositions(rows, keywords.positions);
    rows.SetFlag("prepared", keywords.prepared, "prepared");
    // None means not given: the row is left unset and no path is taken from the keyword.
    if (!keywords.monitors.is_none()) {
        rows.Set("monitors", Shown("monitors", keywords.monitors),
                 PathArgument(keywords.monitors, "monitors"));
    }
    rows.SetFlag("no-mean", keywords.mean, "mean");
    if (!keywords.vanadium.is_none()) {
        const py::handle vanadium = keywords.vanadium;
        rows.Set("vanadium", Shown("vanadium", vanadium),
                 py::isinstance<py::str>(vanadium) ? TextArgument(vanadium, "vanadium")
                                                   : IntegerArgument(vanadium, "vanadium"));
    }
    rows.SetInteger("multiplier", keywords.multiplier, "multiplier", 1);
    rows.SetInteger("shift", keywords.shift, "shift", 0);
    rows.SetFlag("fix-zeroes", keywords.fixZeroes, "fix_zeroes");
}

std::string ApplyVorkKeywords(ConversionSettings& settings, VorkOptions& options,
                              const std::string& dataFile,
                              std::optional<std::string>& outputFolder) {
    std::ostringstream notes;  // of the monitor file's counts
    std::string path;
    Result<void> applied;
    {
        const InterpreterUnlocked unlocked;
        path = ExistingPath("data file", dataFile, PathKind::VorkSpectrumFile);
        ResolveOutputFolder(outputFolder);
        // The checked path replaces the given one in the caller's options, so ApplyVorkOptions
        // below works with the file found here.
        if (options.monitorFile) {
            options.monitorFile =
                ExistingPath("monitor file", *options.monitorFile, PathKind::ReadOnceFile);
        }
        // Messages are collected as text because this scope runs without the interpreter;
        // IssueNotes hands them on after it has closed.
        applied = ApplyVorkOptions(settings, settings.vork, options, PythonMessages(notes));
    }
    // Comes before the notes are issued, so a refused call gives the exception alone.
    if (!applied) RaiseRefusal(applied.failure().message);
    IssueNotes(notes.str());
    return path;
}

}  // namespace vdx::python
