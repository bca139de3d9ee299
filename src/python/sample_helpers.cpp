// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for scripts that work sample by sample: which spectrum files of a VORK sample are
// there, and what a MAUD script file lists.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "formats/maud_script_reader.h"
#include "instruments/conversion_settings.h"
#include "python/bindings.h"
#include "python/python_values.h"
#include "vork/spectrum_file.h"

namespace vdx::python {

namespace {

// Two functions for Python are built here: one works out the fixed set of spectrum file names of a
// sample and looks each up on disk, the other turns the rows of a MAUD script into named tuples.
// Both take their argument as a C++ string first, do the file work on C++ values inside an
// InterpreterUnlocked scope, and create the Python results after that scope has closed. In a
// listing, names, paths and present follow one order, so the same index means the same file.
struct VorkSampleFiles {
    std::string sample;
    py::object folder;
    py::list names;
    py::list paths;
    py::array_t<bool> present;
};

// A failed status query counts as no file instead of throwing, so one unreadable entry cannot end
// the listing. A directory of the right name does not count, and a symbolic link counts by its
// target.
bool IsFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

VorkSampleFiles ListSampleFiles(const py::handle& datafile) {
    const std::string path = PathArgument(datafile);
    const std::string sample = BaseNameOf(path);
    const std::string folder = FolderOf(path);
    std::vector<std::string> names;
    std::vector<std::string> found;  // empty where the file is missing
    {
        // Only C++ strings are touched until this scope closes; the Python lists and the array are
        // filled from them afterwards.
        const InterpreterUnlocked unlocked;
        // As a conversion finds them: under the exact name, or else ignoring letter case,
        // listing the folder once.
        InputFinder finder;
        for (int detector = 0; detector < VorkDetectorCount; ++detector) {
            for (int position = 0; position < PositionCount; ++position) {
                std::string name = VorkSpectrumFileName(sample, detector, position);
                std::string exact = JoinPath(folder, name);
                if (IsFile(exact)) {
                    found.push_back(std::move(exact));
                } else {
                    std::optional<std::string> match = finder.CaseInsensitiveMatch(folder, name);
                    // A missing file still adds an entry, an empty string, so that found stays in
                    // step with names.
                    found.push_back(match && IsFile(*match) ? *match : std::string());
                }
                names.push_back(std::move(name));
            }
        }
    }
    // A bare file name has an empty folder part, which becomes "." here. The array starts with
    // unset contents; the loop below writes every cell, because found has one entry per detector
    // and position.
    VorkSampleFiles files{sample, PathObject(folder.empty() ? "." : folder), TextList(names),
                          py::list(), py::array_t<bool>({VorkDetectorCount, PositionCount})};
    auto present = files.present.mutable_unchecked<2>();
    for (std::size_t i = 0; i < found.size(); ++i) {
        const bool there = !found[i].empty();
        files.paths.append(there ? PathObject(found[i]) : py::none());
        // Undoes the nesting of the loops above: with 72 positions, i = 75 gives row 75 / 72 = 1
        // and column 75 % 72 = 3, the second detector at position 3.
        present(static_cast<py::ssize_t>(i) / PositionCount,
                static_cast<py::ssize_t>(i) % PositionCount) = there;
    }
    return files;
}

py::list ReadMaudScriptRows(const py::handle& pathArgument) {
    const std::string path = PathArgument(pathArgument);
    RequireReadableFile(path);
    // The lambda limits the unlocked scope to the parsing. A failure comes back as a value and is
    // raised as a Python exception only after that scope has ended.
    Result<MaudScriptRows> read = [&] {
        const InterpreterUnlocked unlocked;
        return ReadMaudScriptFile(path);
    }();
    if (!read) RaiseValueError(read.failure().message);
    py::object rowType = py::module_::import("veldranox._veldranox").attr("MaudScriptRow");
    py::list rows;
    for (const MaudScriptRow& row : read->rows) {
        // The test is whether a monitor is there, not what it is, so 0.0 stays 0.0.
        rows.append(rowType(FileSystemText(row.dataFile), row.chi, row.phi,
                            row.monitor ? py::object(py::float_(*row.monitor)) : py::none()));
    }
    return rows;
}

}  // namespace

void RegisterSampleHelpers(py::module_& module) {
    // The module argument makes the type give veldranox as its home, which is where pickle looks
    // for it.
    py::object row = py::module_::import("collections")
                         .attr("namedtuple")("MaudScriptRow",
                                             py::make_tuple("datafile", "chi", "phi", "monitor"),
                                             py::arg("module") = "veldranox");
    row.attr("__doc__") =
        "One row of a MAUD script file: the data file (relative to the script's folder), the\n"
        "orientation chi and phi in degrees, and the monitor value (None without that column).";
    // ReadMaudScriptRows fetches the type by this name on each call, so it must be set before that
    // function runs.
    module.attr("MaudScriptRow") = row;

    py::class_<VorkSampleFiles>(module, "VorkSampleFiles",
                                "The 1368 spectrum files of a VORK sample and which of them exist.")
        .def_readonly("sample", &VorkSampleFiles::sample, "The sample name, e.g. 'steel'.")
        .def_readonly("folder", &VorkSampleFiles::folder, "The sample's folder (pathlib.Path).")
        .def_readonly("names", &VorkSampleFiles::names,
                      "The 1368 file names steel.A00 .. steel.S71, detector by detector.")
        .def_readonly("paths", &VorkSampleFiles::paths,
                      "For each name the file found (pathlib.Path, its letter case as on disk),\n"
                      "or None where it is missing.")
        .def_readonly("present", &VorkSampleFiles::present,
                      "Which files exist, numpy bool of shape (19, 72): [detector, position].")
        .def("__len__", [](const VorkSampleFiles& self) { return self.names.size(); })
        .def("__repr__", [](const VorkSampleFiles& self) {
            std::size_t there = 0;
            // Counts from paths, where a missing file is None, rather than from the array.
            for (const py::handle path : self.paths) there += path.is_none() ? 0 : 1;
            return "VorkSampleFiles(" + std::string(py::repr(py::str(self.sample))) + ", " +
                   std::to_string(there) + " of " + std::to_string(self.names.size()) + " present)";
        });

    module.def("vork_sample_files", &ListSampleFiles, py::arg("datafile"),
               R"doc(vork_sample_files(datafile)
--

The 1368 spectrum files <sample>.A00 .. <sample>.S71 of the VORK sample
that datafile (any file of it, which need not exist) belongs to, and which
of them a conversion would find: under the exact name, or else ignoring
letter case (steel.a00 for steel.A00). Returns a VorkSampleFiles.)doc");

    module.def("maud_script_rows", &ReadMaudScriptRows, py::arg("path"),
               R"doc(maud_script_rows(path)
--

Read the rows of a MAUD script file (<sample>_MAUD_script.cif) as MAUD
takes them: a list of MaudScriptRow(datafile, chi, phi, monitor), with
monitor None when the script has no monitor column. Data-file names are
relative to the script's folder. Raises ValueError, saying why, for a
file that is not such a script, and FileNotFoundError (or another
OSError) when it cannot be read.)doc");
}

}  // namespace vdx::python
