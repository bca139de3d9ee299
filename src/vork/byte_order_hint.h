// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/byte_order_check.h"
#include "vork/spectrum_file.h"

// What the program tells the user about the byte order of VORK spectra: the captions of the
// two types and the lines that report a byte-order check.

namespace vdx {

// The set-up dialog's caption of a type: "VORK original spectra (big-endian)" or
// "VORK 'prepared' spectra (little-endian)".
std::string_view VorkSpectraCaption(VorkByteOrder order);

// The files of a type: "VORK original (big-endian)" or "VORK 'prepared' (little-endian)".
std::string_view VorkFileKind(VorkByteOrder order);

// "The spectra look like VORK 'prepared' (little-endian) files" when `chosen` is original,
// and the other way round.
std::string SwappedByteOrderFinding(VorkByteOrder chosen);

// The question after a run whose spectra look read in the wrong byte order:
// "The spectra look like VORK 'prepared' (little-endian) files; convert again with that type?"
std::string ConvertAgainQuestion(VorkByteOrder chosen);

// The question before a run whose spectra look read in the wrong byte order:
// "The spectra look like VORK 'prepared' (little-endian) files. Convert them as that type?"
std::string ConvertAsThatTypeQuestion(VorkByteOrder chosen);

// Its answer that converts them as that type: "Convert as VORK 'prepared' (little-endian)".
std::string ConvertAsOtherTypeChoice(VorkByteOrder chosen);

// Two lines on the check of spectra read in `chosen`: in how many files counts lie above 32767
// in either order, then the verdict. None when no file was read.
std::vector<std::string> ByteOrderCheckLines(const ByteOrderTally& tally, VorkByteOrder chosen);

}  // namespace vdx
