// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/run.h"
#include "core/settings.h"
#include "core/spectrum.h"
#include "formats/gsas_file.h"
#include "vork/vork_settings.h"

// The two VORK conversions a run dispatches to.

namespace vdx {

// The blanks that end the bank line of a VORK data file (3100 channels of 64 microseconds).
inline constexpr BankLineBlanks VorkBankLineBlanks{45, 44};

// All spectra of one sample over the detector and position ranges: GSAS data files and one
// MAUD script with the monitor column.
void ConvertVorkMultiple(Run& run, const CommonSettings& common, const VorkSettings& vork);

// The one chosen file: one GSAS data file and a script of one row, bank and angles taken from
// the file's extension when it has the VORK form.
void ConvertVorkSingle(Run& run, const CommonSettings& common, const VorkSettings& vork);

// The data-file title: the spectrum file's name, with the normalisation suffix
// " Normalized*<multiplier> VanadiumShift=<shift>" while normalisation is on.
std::string VorkDataTitle(std::string_view shownName, const VorkSettings& settings);

// Normalises the spectrum when the settings ask for it, reporting clamped values.
void NormaliseVorkSpectrum(Run& run, Spectrum& spectrum, const VorkSettings& settings);

// The monitor counts of [first, last] divided by their mean. Fails (empty result) when the
// counts of the range sum to 0.
std::vector<float> MonitorCoefficients(const MonitorTable& table, int first, int last);

}  // namespace vdx
