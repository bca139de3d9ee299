// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "instruments/conversion_settings.h"
#include "python/keyword_rows.h"
#include "vork/vork_parameters.h"

// The keywords that convert_vork and pole_figure share: how the spectra of a VORK sample are
// read and corrected.

namespace vdx::python {

struct VorkCorrectionKeywords {
    py::handle detectors, positions, prepared, monitors, mean, vanadium, multiplier, shift,
        fixZeroes;
};

// Sets the rows of the keywords, each checked by its type and its row.
void SetVorkCorrections(KeywordRows<VorkOptions>& rows, const VorkCorrectionKeywords& keywords);

// Checks the data file (returned absolute, as found on disk), the output folder and the monitor
// file of the options, then goes through the set-up step into `settings`; a monitor file that
// cannot be taken is a ValueError in the program's words.
std::string ApplyVorkKeywords(ConversionSettings& settings, VorkOptions& options,
                              const std::string& dataFile,
                              std::optional<std::string>& outputFolder);

}  // namespace vdx::python
