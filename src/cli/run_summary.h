// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "core/run.h"
#include "instruments/conversion_settings.h"

// The few lines a conversion command ends with on standard error, so that a user who did not
// read (or did not print) the protocol still learns how the run went.

namespace vdx::cli {

// "veldranox-cli: 1368 data files and 1 script file written to /out", then the error events
// and where the protocol file is, then, when the spectra look read in the wrong byte order,
// a hint that names the option to convert them with.
void PrintRunSummary(std::ostream& err, const RunOutcome& outcome,
                     const ConversionSettings& settings);

}  // namespace vdx::cli
