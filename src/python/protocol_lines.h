// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "core/protocol.h"

// The protocol of a run as a read-only sequence of str. A sample read with the wrong byte
// order has millions of lines; they stay in the run's own line store and each becomes a str
// only when it is asked for.

namespace vdx::python {

namespace py = pybind11;

struct ProtocolLines {
    std::shared_ptr<const Protocol> protocol;
};

void RegisterProtocolLines(py::module_& module);

}  // namespace vdx::python
