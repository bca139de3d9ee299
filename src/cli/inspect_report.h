// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/spectrum_inspection.h"
#include "vork/spectrum_file.h"

// What `veldranox-cli inspect` prints: the sample map as text, or the same as one JSON
// document for pipelines.

namespace vdx::cli {

struct InspectionReport {
    const SampleInspection& inspection;
    std::string_view instrument;         // "VORK" or "HELMI"
    std::optional<VorkByteOrder> order;  // VORK: the byte order the files were read in
};

// The character of a state on the text map: '#' present, '.' missing, 's' wrong size,
// '!' counts above 32767, 'g' values GSAS readers would misread.
char StateMark(SpectrumFileState state);

// The map as text: a heading; for a sample one line per detector, one character per position,
// under a ruler of the positions; for a list one line per file; then the legend, the counts
// of the states and the byte-order check.
std::string InspectionText(const InspectionReport& report);

// The same as one JSON document (docs/user-guide/command-line.md names its members).
std::string InspectionJson(const InspectionReport& report);

}  // namespace vdx::cli
