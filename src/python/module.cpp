// SPDX-License-Identifier: GPL-3.0-or-later
// The Python extension module veldranox._veldranox; the package veldranox re-exports it.

#include <pybind11/pybind11.h>

#include <cerrno>
#include <exception>

#include "core/given_paths.h"
#include "instruments/conversion_settings.h"
#include "notice/program_notice.h"
#include "python/bindings.h"
#include "python/keyword_rows.h"
#include "python/protocol_lines.h"
#include "python/python_values.h"

namespace vdx::python {

namespace {

int ErrnoOf(PathError::Problem problem) {
    switch (problem) {
        case PathError::Problem::Missing:
            return ENOENT;
        case PathError::Problem::Folder:
            return EISDIR;
        case PathError::Problem::NotFolder:
            return ENOTDIR;
        case PathError::Problem::Unusable:
            break;
    }
    return 0;
}

// The refusals of the parameter rules carry the user's message; in Python they are ValueError,
// or the OSError of a path that is missing or of the other kind, or of a folder that cannot be
// made.
void TranslateRefusals(std::exception_ptr exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const PathError& error) {
        const int code = ErrnoOf(error.problem());
        if (code == 0) {
            PyErr_SetObject(PyExc_ValueError, FileSystemText(error.what()).ptr());
            return;
        }
        py::object raised = py::handle(PyExc_OSError)(code, FileSystemText(error.what()));
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised.ptr())), raised.ptr());
    } catch (const ParameterError& error) {
        PyErr_SetObject(PyExc_ValueError, FileSystemText(error.what()).ptr());
    } catch (const FileSystemFailure& error) {
        PyErr_SetObject(PyExc_OSError, FileSystemText(error.what()).ptr());
    }
}

py::tuple Texts(const auto& table) {
    py::list texts;
    for (const auto& text : table) texts.append(py::str(std::string(text)));
    return py::tuple(texts);
}

}  // namespace

}  // namespace vdx::python

PYBIND11_MODULE(_veldranox, module) {
    namespace py = pybind11;
    using namespace vdx::python;
    module.doc() = "The compiled part of the veldranox package; import veldranox instead.";
    module.attr("__version__") = std::string(vdx::ProgramVersion);
    module.attr("VORK_DETECTOR_LETTERS") = Texts(vdx::VorkDetectorLetters);
    module.attr("HELMI_FILE_LETTERS") = Texts(vdx::HelmiFileLetters);
    module.attr("HELMI_DETECTOR_NAMES") = Texts(vdx::HelmiDetectorNames);
    py::register_exception_translator(&TranslateRefusals);
    // Every docstring begins with the signature as Python spells it, which help() and
    // inspect.signature() read; the generated ones would name C++ and internal types.
    py::options options;
    options.disable_function_signatures();
    RegisterNotesWarning(module);
    RegisterProtocolLines(module);
    RegisterReaders(module);
    RegisterConversions(module);
    RegisterSampleHelpers(module);
    RegisterPoleFigures(module);
}
