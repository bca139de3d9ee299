// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/run.h"

// The MAUD script file: a CIF loop that lists every data file of a conversion with the sample
// orientation (chi, phi in degrees) and, for a whole sample, the monitor value of its position.

namespace vdx {

// Whether the script lists a monitor value for each data file: for a whole sample it does.
enum class MonitorColumn { Without, With };

// The first row whose data file name MAUD's import cannot take as one value.
struct UnreadableMaudRow {
    std::int64_t row = 0;     // counted from 1; 0: every row so far is readable
    std::string name;         // the data file name as written
    std::string_view reason;  // what MAUD makes of it
};

struct MaudScript {
    OutputFile file;
    bool created = false;
    std::string name;  // without folder
    std::string text;  // header and rows, written out when the script is closed
    std::int64_t rows = 0;
    UnreadableMaudRow unreadable;
};

// Why MAUD's import of the script cannot read `dataFileName` as the one value of its column,
// or nothing when it can. The import splits a row at blanks, tabs, commas and apostrophes,
// takes "#" as the start of a comment and a value beginning with "_", "data_" or "loop_" as a
// reserved word, and ends the row at a line break.
std::string_view MaudUnreadableReason(std::string_view dataFileName);

// Sample name + "_MAUD_script.cif".
std::string MaudScriptFileName(std::string_view sampleName);

// Begins the script in the run's output folder with its header (an earlier script of that
// name stays until this one is closed whole); reports "Could not create a MAUD script file!"
// when that fails, or that the script would replace a file the run reads
// (ReportReplacedInput), and every row is then dropped.
MaudScript CreateMaudScript(Run& run, std::string_view sampleName, MonitorColumn monitorColumn);

// Rows: "  name chi phi" with %.2f angles, and the monitor value as %.8f (a coefficient) or
// %i (a count).
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      float monitorCoefficient);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      std::int32_t monitorCount);

// Writes the script out and puts it in place under its name; a script that does not stand
// there whole is one error event. So is a script with rows that MAUD cannot import (one event
// per script, naming the first such row); the rows are written all the same.
void CloseMaudScript(Run& run, MaudScript& script);

}  // namespace vdx
