#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/run.h"

// The MAUD script file: a CIF loop that lists every data file of a conversion with the sample
// orientation (chi, phi in degrees) and, for a whole sample, the monitor value of its position.

namespace vdx {

struct MaudScript {
    OutputFile file;
    bool created = false;
    bool monitorColumn = false;
    std::string text;  // header and rows, written out when the script is closed
};

// Sample name + "_MAUD_script.cif".
std::string MaudScriptFileName(std::string_view sampleName);

// Creates (or replaces) the script in the run's output folder with its header; reports
// "Could not create a MAUD script file!" when that fails, and every row is then dropped.
MaudScript CreateMaudScript(Run& run, std::string_view sampleName, bool monitorColumn);

// Rows: "  name chi phi" with %.2f angles, and the monitor value as %.8f (a coefficient) or
// %i (a count).
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      float monitorCoefficient);
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      std::int32_t monitorCount);

// Writes the script out and closes it; a write that stops short is one error event.
void CloseMaudScript(Run& run, MaudScript& script);

struct ChiPhi {
    double chi = 0.0;
    double phi = 0.0;
};

// The orientation of detector d (0..18) at sample position p (0..71): chi of the detector,
// phi = 5p + the detector's phi offset, reduced below 360.
ChiPhi VorkChiPhi(int detector, int position);

// The orientation for a single file from its extension: "[a-s][0-7][0-9]" gives the detector
// and position (phi not reduced, in single precision); anything else gives 0, 0.
ChiPhi VorkChiPhiFromExtension(std::string_view extension);

// The detector index 0..18 of an extension of exactly three characters whose first is a
// letter A..S in either case (the mask "[a-s]??"), or -1.
int VorkDetectorOfExtension(std::string_view extension);

}  // namespace vdx
