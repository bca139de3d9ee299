// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbers.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace vdx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The offending text between apostrophes, as it stands in the file. A NUL byte would end the
// message where it is shown, cutting off its explanation, so it stands as "?".
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\0' ? '?' : c;
    quoted += '\'';
    return quoted;
}

[[noreturn]] void NotAnInteger(std::string_view text) {
    throw ConversionError(Quoted(text) + " is not a valid integer value");
}

[[noreturn]] void NotAFloat(std::string_view text) {
    throw ConversionError(Quoted(text) + " is not a valid floating point value");
}

}  // namespace

// Accepts leading blanks, one optional sign and then digits up to the end, so "  +12" gives 12
// while "12 " throws because of its trailing blank.
std::int32_t ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Reached with nothing left to read: empty text, blanks alone or a lone sign.
    if (i == text.size()) NotAnInteger(text);
    std::int64_t value = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!IsDigit(text[j])) NotAnInteger(text);
        value = value * 10 + (text[j] - '0');
        // Checked after each digit, so that a long row of digits cannot overflow the 64-bit value.
        // The bound is one above the 32-bit maximum because the sign is applied later, and
        // -2147483648 must get through.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            NotAnInteger(text);
        }
    }
    if (negative) value = -value;
    // Turns away 2147483648 without a minus sign, which the looser bound in the loop let pass.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        NotAnInteger(text);
    }
    return static_cast<std::int32_t>(value);
}

// Checks the syntax itself and leaves the conversion to std::from_chars. Blanks are allowed at
// both ends, but not inside; with ',' as separator, "1.5" is refused.
double ParseFloat(std::string_view text, char decimalSeparator) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;

    // Rebuild the number in the form std::from_chars reads: "." as separator, no "+".
    std::string plain;
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    // Counts the digits on both sides of the separator together, so ".5" and "5." are numbers, but
    // a lone separator is not.
    int digits = 0;
    bool separatorSeen = false;
    for (; i < end; ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            plain += c;
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen) {
            plain += '.';
            separatorSeen = true;
        } else {
            // A second separator also ends up here; whatever is left must be an exponent, or the
            // text is refused below.
            break;
        }
    }
    if (digits == 0) NotAFloat(text);
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        // A "+" may be copied here, since std::from_chars refuses it only in front of the whole
        // number.
        if (i < end && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
        if (exponentDigits == 0) NotAFloat(text);
    }
    if (i != end) NotAFloat(text);

    double value = 0.0;
    auto [ptr, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Well-formed text can still fail here: "1E999" is beyond the range of a double.
    if (error != std::errc{} || ptr != plain.data() + plain.size()) NotAFloat(text);
    return value;
}

std::string FormatGeneral(double value, char decimalSeparator) {
    // Negative zero compares equal to 0.0 too, so it loses its sign here.
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");

    // Round to 15 significant digits, then drop trailing zeros.
    std::array<char, 64> buffer{};
    // One digit before the point and 14 after it make the 15. From 1234.5 comes
    // "1.23450000000000e+03", which is taken apart below into the digits "12345" and the exponent
    // 3.
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific, 14);
    std::string_view scientific(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    std::size_t e = scientific.find('e');
    bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (IsDigit(c)) digits += c;
    }
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus sign, so a "+" is stepped over.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    double magnitude = std::fabs(value);
    // The exponent is that of the rounded number: 999999999999999.9 rounds up to 1 with exponent
    // 15 and is therefore written as "1E+15", not with 16 digits.
    if (magnitude >= 0.00001 && exponent < 15) {
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            // For 0.00123, with digits "123" and exponent -3, two zeros follow the separator.
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                text += digits;
                // Puts back zeros that were dropped as trailing but belong to the integer part:
                // 1200 has the digits "12" and needs four places.
                text.append(integerDigits - digits.size(), '0');
            } else {
                text += digits.substr(0, integerDigits);
                text += decimalSeparator;
                text += digits.substr(integerDigits);
            }
        }
    } else {
        text += digits.front();
        if (digits.size() > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        // The exponent is written without padding, as in "1E-7".
        AppendInteger(text, exponent < 0 ? -exponent : exponent);
    }
    return text;
}

void AppendInteger(std::string& text, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    std::array<char, 24> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.append(buffer.data(), result.ptr);
}

std::string IntegerText(std::int64_t value) {
    std::string text;
    AppendInteger(text, value);
    return text;
}

void AppendFixed(std::string& text, double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals at any finite value.
    std::array<char, 400> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed, decimals);
    text.append(buffer.data(), result.ptr);
}

// Returns the position just after the last digit and writes no terminating NUL. 42 in width 5
// becomes three blanks and "42". A number longer than `width` is written whole, so the caller's
// buffer must have room for it.
char* WriteRightJustified(char* at, std::int64_t value, int width) {
    std::array<char, 24> digits;
    auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    auto length = static_cast<int>(result.ptr - digits.data());
    if (length < width) {
        std::memset(at, ' ', static_cast<std::size_t>(width - length));
        at += width - length;
    }
    std::memcpy(at, digits.data(), static_cast<std::size_t>(length));
    return at + length;
}

std::string CountedText(std::int64_t count, std::string_view singular, std::string_view plural) {
    std::string text = IntegerText(count);
    text += ' ';
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    text += count == 1 ? singular : plural;
    return text;
}

}  // namespace vdx
