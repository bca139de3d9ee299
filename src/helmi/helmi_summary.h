// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "helmi/helmi_settings.h"

namespace vdx {

// The HELMI lines of the parameter summary: the normalisation, the letters' detectors and
// vanadium files, and the lift to non-negative values.
void AppendHelmiSummary(std::vector<std::string>& lines, const HelmiSettings& settings);

}  // namespace vdx
