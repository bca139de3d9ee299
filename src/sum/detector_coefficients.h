// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "vork/vork_settings.h"

// The detector coefficients file: one efficiency coefficient for each VORK detector A..S, in
// one of two text forms. The parameter-file form begins with the line "data_global" and holds
// the values as a column under a key line; the list form holds one value per line, with a
// ";A" or ";S" comment telling whether the lines run from A to S or from S to A.

namespace vdx {

// Coefficients by detector index (0 for "A" .. 18 for "S"); a new set holds 1.0 everywhere,
// which is also what a detector keeps when the file gives no value for it.
struct DetectorCoefficients {
    std::array<double, VorkDetectorCount> values;
    DetectorCoefficients() { values.fill(1.0); }
    friend bool operator==(const DetectorCoefficients&, const DetectorCoefficients&) = default;
};

struct DetectorCoefficientsRead {
    // False when the file cannot be opened or is in neither form; the coefficients are then
    // all 1.0. True otherwise, also when fewer than 19 values were found.
    bool success = false;
    DetectorCoefficients coefficients;
    // How many detectors the file gave a value for (0 for a file in a known form whose values
    // do not begin where the form has them: an empty or unknown first line).
    int valuesRead = 0;
    // Why a file gave nothing, for the messages: it could not be opened, or it was opened but
    // is larger than the limit of whole text files and was not read.
    bool opened = false;
    bool tooLarge = false;
};

// Reads the coefficients from the whole file's `bytes`. Numbers are read with the user's
// `decimalSeparator`; a UTF-8 byte-order mark at the start is passed over. Throws
// ConversionError, with the number's text exactly as it stands in the file, when a value does
// not convert or is not finite (1E400, 0E400: the message names its line then); no
// coefficients are delivered then.
[[nodiscard]] DetectorCoefficientsRead ScanDetectorCoefficients(std::string_view bytes,
                                                                char decimalSeparator);

// Opens and reads `path` whole, then scans it. A file that cannot be opened gives
// success false and all 1.0.
[[nodiscard]] DetectorCoefficientsRead ReadDetectorCoefficients(const std::string& path,
                                                                char decimalSeparator);

}  // namespace vdx
