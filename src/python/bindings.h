// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

// The parts of the module, each registering its functions and result types.

namespace vdx::python {

namespace py = pybind11;

void RegisterReaders(py::module_& module);
void RegisterConversions(py::module_& module);
void RegisterSampleHelpers(py::module_& module);
void RegisterPoleFigures(py::module_& module);

}  // namespace vdx::python
