// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/spectrum_inspection.h"
#include "helmi/helmi_settings.h"

namespace vdx {

// The chosen HELMI spectrum files, one row each in the given order: whether each is there and
// of the right size, its counts, and what the conversion would make of it with its letter's
// vanadium spectrum and the lift to non-negative values (clamped values, values GSAS readers
// would misread). HELMI files have one byte order only, so no byte-order check is made.
// Reads the files, writes nothing and changes no setting.
SampleInspection InspectHelmiFiles(const std::vector<std::string>& paths,
                                   const CommonSettings& common, const HelmiSettings& helmi);

}  // namespace vdx
