// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/result.h"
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

// What a file in one of the two forms gave, also when it gave fewer than 19 values.
struct DetectorCoefficientsRead {
    DetectorCoefficients coefficients;
    // How many detectors the file gave a value for (0 for a file in a known form whose values
    // do not begin where the form has them: an empty or unknown first line).
    int valuesRead = 0;
};

// The failures of these readers say what the file is, as the end of a sentence that names it
// ("is in neither form (...)"), except a number that does not convert (NotANumber), which
// keeps the number reader's own sentence.

// Reads the coefficients from the whole file's `bytes`. Numbers are read with the user's
// `decimalSeparator`; a UTF-8 byte-order mark at the start is passed over. Fails (Malformed)
// for a file in neither form, and (NotANumber, with the number's text exactly as it stands in
// the file) when a value does not convert or is not finite (1E400, 0E400: the message names
// its line then).
Result<DetectorCoefficientsRead> ScanDetectorCoefficients(std::string_view bytes,
                                                          char decimalSeparator);

// Opens and reads `path` whole, then scans it. Fails (CannotOpen) when the file cannot be
// opened, and (TooLarge) when it is larger than WholeFileLimit.
Result<DetectorCoefficientsRead> ReadDetectorCoefficients(const std::string& path,
                                                          char decimalSeparator);

}  // namespace vdx
