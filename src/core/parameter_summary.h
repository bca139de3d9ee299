// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace vdx {

// The text listing of the current settings shown in the main window's parameter list and
// copied into every protocol file. `vanadiumCaption` is the text of the VORK set-up dialog's
// vanadium selector; it is used only while VORK normalisation is on.
std::vector<std::string> BuildParameterSummary(const ConversionSettings& settings,
                                               std::string_view diffractometerCaption,
                                               std::string_view vanadiumCaption);

}  // namespace vdx
