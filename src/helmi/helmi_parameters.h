// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/parameter_table.h"
#include "helmi/helmi_settings.h"

// The parameters of a HELMI conversion, one row each: what the command line's helmi command
// takes, the Python module's keywords, the help and the manual, and the words of the
// parameter summary. They are the steps of the HELMI set-up dialog in its own order: the
// script, the detectors by hand, the vanadium files, their assignment by hand, the check
// boxes; HelmiSetupFromOptions goes through them.

namespace vdx {

struct HelmiOptions {
    std::optional<std::string> scriptFile;
    std::vector<std::pair<int, std::int32_t>> detectors;  // letter index, detector number
    std::vector<std::string> vanadiumFiles;
    std::vector<std::pair<int, int>> vanadiumOf;  // letter index, vanadium file index
    std::vector<std::string> vanadiumOfTexts;     // as given, for the messages
    bool normalize = true;
    std::optional<std::int32_t> multiplier;
    bool fixNegative = true;
};

std::span<const Parameter<HelmiOptions>> HelmiParameters();

// The row named `name`.
const ParameterInfo& HelmiParameter(std::string_view name);

}  // namespace vdx
