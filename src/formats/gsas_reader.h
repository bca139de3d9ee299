// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

// Reads back the GSAS raw-data files this program writes: a title line, one BANK line with
// constant time steps ("CONST") and STD records of ten 8-character counts. Other GSAS forms
// (other binnings, ESD/ALT/FXYE records, several banks) are refused with a reason, so that a
// plot or a script never shows a misread file as if it were data.

namespace vdx {

struct GsasConstantStepData {
    std::string title;  // the title line without its trailing blanks
    int bank = 0;
    int channelCount = 0;              // points announced by the BANK line
    double start = 0;                  // time of the first channel (the channel width in our files)
    double step = 0;                   // time step between channels; microseconds in our files
    std::vector<std::int32_t> counts;  // ten per record, in channel order
};

// Parses the whole text of a file. Lines may end in CR LF or LF alone. A text that is not such
// a file is a Malformed failure whose message says why, as a sentence.
Result<GsasConstantStepData> ParseGsasConstantStep(std::string_view text);

// Reads and parses the file at `path`; a file that cannot be opened, or is larger than any
// data file could be, is refused with a reason (CannotOpen, TooLarge).
Result<GsasConstantStepData> ReadGsasConstantStepFile(const std::string& path);

}  // namespace vdx
