#pragma once

#include "core/run.h"
#include "core/settings.h"

namespace vdx {

// Converts the chosen HELMI spectrum files, letter by letter, into GSAS data files. Clears the
// vanadium assignment of a letter whose vanadium file cannot be opened.
void ConvertHelmi(Run& run, ConversionSettings& settings);

}  // namespace vdx
