// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "core/run.h"
#include "core/settings.h"
#include "formats/gsas_file.h"
#include "helmi/helmi_settings.h"

namespace vdx {

// The blanks that end the bank line of a HELMI data file (3900 channels of 2 microseconds).
inline constexpr BankLineBlanks HelmiBankLineBlanks{47, 46};

// What a HELMI run found that the settings must learn: a letter whose vanadium file cannot be
// opened loses its assignment for good, so that later runs and the set-up dialog see it
// without vanadium. The run only notes it, since windows read the settings while it works;
// ApplyHelmiRunChanges applies it once the run has ended.
struct HelmiRunChanges {
    std::vector<std::size_t> unassignedVanadiumLetters;  // indexes into HelmiFileLetters
};

void ApplyHelmiRunChanges(HelmiSettings& helmi, const HelmiRunChanges& changes);

// Converts the chosen HELMI spectrum files, letter by letter, into GSAS data files; the
// settings are only read.
void ConvertHelmi(Run& run, const CommonSettings& common, const HelmiSettings& helmi,
                  HelmiRunChanges& changes);

}  // namespace vdx
