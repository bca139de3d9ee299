// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run.h"
#include "core/settings.h"
#include "formats/gsas_file.h"
#include "helmi/helmi_settings.h"

namespace vdx {

// The blanks that end the bank line of a HELMI data file (3900 channels of 2 microseconds).
inline constexpr BankLineBlanks HelmiBankLineBlanks{47, 46};

// Converts the chosen HELMI spectrum files, letter by letter, into GSAS data files. Clears the
// vanadium assignment of a letter whose vanadium file cannot be opened.
void ConvertHelmi(Run& run, const CommonSettings& common, HelmiSettings& helmi);

}  // namespace vdx
