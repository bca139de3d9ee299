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

struct MaudScript {
    OutputFile file;
    bool created = false;
    MonitorColumn monitorColumn = MonitorColumn::Without;
    std::string name;  // without folder
    std::string text;  // header and rows, written out when the script is closed
};

// Sample name + "_MAUD_script.cif".
std::string MaudScriptFileName(std::string_view sampleName);

// Creates (or replaces) the script in the run's output folder with its header; reports
// "Could not create a MAUD script file!" when that fails, and every row is then dropped.
MaudScript CreateMaudScript(Run& run, std::string_view sampleName, MonitorColumn monitorColumn);

// Rows: "  name chi phi" with %.2f angles, and the monitor value as %.8f (a coefficient) or
// %i (a count).
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      float monitorCoefficient);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      std::int32_t monitorCount);

// Writes the script out and closes it; a write that stops short is one error event.
void CloseMaudScript(Run& run, MaudScript& script);

}  // namespace vdx
