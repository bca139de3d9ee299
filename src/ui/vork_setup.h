#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "ui/program_state.h"

// The VORK set-up dialog's values as plain data, and what its Apply does with them. The dialog
// only maps its controls onto this record.

namespace vdx {

struct VorkSetupChoices {
    bool singleFile = false;       // "Single file" checked
    bool preparedSpectra = false;  // "VORK 'prepared' spectra" checked
    std::string firstLetter;       // as typed, any case
    std::string lastLetter;
    std::int32_t firstPositionBox = 0;  // the two position boxes, in either order
    std::int32_t lastPositionBox = 71;
    bool makeProtocolFile = true;
    bool makeScriptFile = true;
    bool singleBank = false;
    bool normalizeMonitorsToMean = false;
    bool normalizeSpectra = false;
    VanadiumChoice vanadiumSpectrum = VanadiumChoice::Vanadium2004Smoothed;
    std::int32_t spectraMultiplier = 1;
    bool fixZeroes = false;
    std::int32_t vanadiumShift = 0;
};

// The values a newly opened dialog shows.
VorkSetupChoices VorkSetupFromSettings(const ConversionSettings& settings);

// Apply: copies the choices into the settings, ordering the positions and upper-casing the
// letters; takes the pending monitor counts over once a monitor file has been read; the
// vanadium choice, multiplier, fix-zeroes and shift only while normalisation is chosen.
// Disabled controls count all the same. The caller rebuilds the summary.
void ApplyVorkSetup(ProgramState& state, const VorkSetupChoices& choices);

}  // namespace vdx
