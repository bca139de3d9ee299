// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/parameter_table.h"
#include "vork/vork_setup.h"

// The parameters of a VORK conversion, one row each: what the command line's vork command
// takes, the Python module's keywords, the help and the manual, and the words of the
// parameter summary. They set the values of the VORK set-up dialog, which its "Apply and
// close" writes into the settings, so every caller hands the run the same settings.

namespace vdx {

// What the VORK parameters set: the set-up dialog's values, as it opens on the settings of a
// fresh start, and the monitor file its "Read monitor coefficients" reads.
struct VorkOptions {
    VorkSetupChoices choices = LoadVorkSetup(CommonSettings{}, VorkSettings{});
    std::optional<std::string> monitorFile;
};

std::span<const Parameter<VorkOptions>> VorkParameters();

// The row named `name`.
const ParameterInfo& VorkParameter(std::string_view name);

// The built-in vanadium spectrum of "1999" or "2004" (--vanadium).
VanadiumChoice VanadiumOf(std::string_view option, const std::string& value);

}  // namespace vdx
