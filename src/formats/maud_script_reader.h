// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

// Reads back the MAUD script files this program writes, as MAUD itself takes them: it skips
// to "loop_", takes the tags that follow, and splits the values on blanks, tabs, line ends,
// commas and apostrophes, one row per tag count. A data-file name holding one of those
// characters therefore reads as MAUD would misread it, which is what a script should see.

namespace vdx {

struct MaudScriptRow {
    std::string dataFile;  // relative to the script's folder, as MAUD opens it
    double chi = 0;        // degrees
    double phi = 0;
    std::optional<double> monitor;  // the coefficient or count, when the loop lists one
};

struct MaudScriptRows {
    bool hasMonitor = false;  // the loop has the _pd_meas_counts_monitor column
    std::vector<MaudScriptRow> rows;
};

// Parses the whole text of a script. The loop's columns may stand in any order, but they must
// be the data file, chi and phi, and optionally the monitor value: the columns this program
// writes. A text that is not such a script is a Malformed failure whose message says why, as a
// sentence.
Result<MaudScriptRows> ParseMaudScript(std::string_view text);

// Reads and parses the file at `path`; a file that cannot be opened, or is larger than the
// limit of text input files, is refused with a reason (CannotOpen, TooLarge).
Result<MaudScriptRows> ReadMaudScriptFile(const std::string& path);

}  // namespace vdx
