// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vork/vork_settings.h"

namespace vdx {

// The VORK lines of the parameter summary. `vanadiumCaption` is the text of the VORK set-up
// dialog's vanadium selector; it is used only while normalisation is on.
void AppendVorkSummary(std::vector<std::string>& lines, const VorkSettings& settings,
                       std::string_view vanadiumCaption);

}  // namespace vdx
