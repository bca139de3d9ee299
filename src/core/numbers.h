// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/result.h"

// Text <-> number conversions. Numbers shown to the user and numbers read from text files use
// the decimal separator of the user's locale, which the caller passes in; numbers in output
// files always use ".". Nothing here consults the process locale.

namespace vdx {

// A number in an input file that does not convert. The message is the one the user sees.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The failure of a reading that met a number that does not convert, in the number's words.
inline Failure NotANumber(const ConversionError& error) {
    return {FailureKind::NotANumber, error.what()};
}

// Optional leading blanks, an optional sign and decimal digits, nothing else, within the
// signed 32-bit range. Throws ConversionError "'text' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

// Blanks around it, an optional sign, digits with at most one decimal separator and an
// optional exponent (E or e, optional sign, digits). Throws ConversionError
// "'text' is not a valid floating point value".
double ParseFloat(std::string_view text, char decimalSeparator);

// The shortest text of at most 15 significant digits: fixed notation for magnitudes from
// 0.00001 up to 15 integer digits (and for zero), otherwise scientific with "E" (1.5E-6).
std::string FormatGeneral(double value, char decimalSeparator);

// The largest integer not above x, as std::floor, but without a library call on processors
// without a rounding instruction (the normalisations call it for every channel). Every double
// of magnitude 2^52 or more is already an integer.
inline double FloorOf(double x) {
    if (!(x > -4503599627370496.0 && x < 4503599627370496.0)) return x;
    double truncated = static_cast<double>(static_cast<std::int64_t>(x));
    return truncated > x ? truncated - 1.0 : truncated;
}

// Decimal text of an integer, as std::to_string but without locale or allocation overhead
// when appended.
void AppendInteger(std::string& text, std::int64_t value);
std::string IntegerText(std::int64_t value);

// The count and the noun that goes with it: "1 channel", "2 channels".
std::string CountedText(std::int64_t count, std::string_view singular, std::string_view plural);

// Fixed notation with `decimals` decimals and "." (the %.2f and %.8f of the output files).
void AppendFixed(std::string& text, double value, int decimals);

// Writes `value` right-justified in `width` characters at `at` (wider values widen the field,
// as %8i does) and returns the end of what was written. `at` needs room for 20 characters.
char* WriteRightJustified(char* at, std::int64_t value, int width);

}  // namespace vdx
