// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/detector_coefficients.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "core/files.h"
#include "core/numbers.h"

// Both forms are read line by line from a start position: a value line begins with one or
// more spaces (0x20 only; a tab is no space), then the number, then the rest of the line up to
// its LF is passed over. A line that does not begin with a space, or the end of the file, ends
// the reading and the remaining detectors keep 1.0. Line ends do not end a number: a number
// directly followed by CR LF runs into the next line and fails to convert, and the user sees
// that text as it stands.

namespace vdx {

namespace {

constexpr char Space = ' ';
constexpr std::string_view ParameterFileStart = "data_global\r\n";
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The key line over the column of values: a 31-byte key shaped
// _i???_i??_s???????_s?????_f????r ("?" any byte) directly followed by CR LF.
constexpr std::size_t KeyLineLength = 33;
struct FixedByte {
    std::size_t offset;
    char byte;
};
constexpr FixedByte KeyLinePattern[] = {
    {0, '_'},  {1, 'i'},  {5, '_'},  {6, 'i'},  {9, '_'},   {10, 's'},  {18, '_'},
    {19, 's'}, {24, '_'}, {25, 'f'}, {30, 'r'}, {31, '\r'}, {32, '\n'},
};

bool KeyLineAt(std::string_view bytes, std::size_t at) {
    for (const FixedByte& fixed : KeyLinePattern) {
        if (bytes[at + fixed.offset] != fixed.byte) return false;
    }
    return true;
}

// Where the value lines of the parameter-file form begin: right after the first key line, or
// at byte 0 (which holds "d" and so ends the reading at once) when there is none.
std::size_t ValueLinesStart(std::string_view bytes) {
    for (std::size_t at = 0; at + KeyLineLength <= bytes.size(); ++at) {
        if (KeyLineAt(bytes, at)) return at + KeyLineLength;
    }
    return 0;
}

// The end of a text starting at `from`: the first of `stops`, or the end of the file.
std::size_t EndOfText(std::string_view bytes, std::size_t from, std::string_view stops) {
    std::size_t end = bytes.find_first_of(stops, from);
    return end == std::string_view::npos ? bytes.size() : end;
}

// The start of the next line after `from`, or the end of the file when no LF follows.
std::size_t NextLine(std::string_view bytes, std::size_t from) {
    std::size_t lineFeed = bytes.find('\n', from);
    return lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
}

// Positions `at` on the number of a value line and returns true, or returns false when the
// line is no value line (it does not begin with a space, or the file has ended).
bool EnterValueLine(std::string_view bytes, std::size_t& at) {
    if (at >= bytes.size() || bytes[at] != Space) return false;
    while (at < bytes.size() && bytes[at] == Space) ++at;
    return true;
}

// The number of the line (from 1) that holds byte `at`.
std::size_t LineNumberAt(std::string_view bytes, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += bytes[i] == '\n' ? 1 : 0;
    return line;
}

// A mantissa and exponent that make no number (1E400 is beyond any double, 0E400 is 0 times
// that) would turn every sum they enter into 32767 or 0: they are refused as a value that does
// not convert is.
void RefuseNonFinite(double value, std::string_view bytes, std::size_t start, std::size_t end) {
    if (std::isfinite(value)) return;
    throw ConversionError("'" + std::string(bytes.substr(start, end - start)) + "' on line " +
                          std::to_string(LineNumberAt(bytes, start)) + " is not a finite number");
}

// Value lines " <mantissa>[E<exponent>] ..." under the key line, from A to S. The mantissa ends
// at a space, "E" or "(" (so "0.9864(14)" reads 0.9864), the exponent at a space or "(".
// Returns how many values were read.
int ReadParameterColumn(std::string_view bytes, char decimalSeparator,
                        DetectorCoefficients& coefficients) {
    std::size_t at = ValueLinesStart(bytes);
    int read = 0;
    for (double& coefficient : coefficients.values) {
        if (!EnterValueLine(bytes, at)) return read;
        const std::size_t mantissaStart = at;
        const std::size_t mantissaEnd = EndOfText(bytes, mantissaStart, " E(");
        double value =
            ParseFloat(bytes.substr(mantissaStart, mantissaEnd - mantissaStart), decimalSeparator);
        std::size_t lineSearchFrom = mantissaStart;
        if (mantissaEnd < bytes.size() && bytes[mantissaEnd] == 'E') {
            const std::size_t exponentStart = mantissaEnd + 1;
            const std::size_t exponentEnd = EndOfText(bytes, exponentStart, " (");
            std::int32_t exponent =
                ParseInteger(bytes.substr(exponentStart, exponentEnd - exponentStart));
            value = std::pow(10.0, static_cast<double>(exponent)) * value;
            RefuseNonFinite(value, bytes, mantissaStart, exponentEnd);
            lineSearchFrom = exponentStart;
        }
        coefficient = value;
        ++read;
        at = NextLine(bytes, lineSearchFrom);
    }
    return read;
}

// Value lines " <number> ..." from byte 0, A to S or S to A. Only a space ends the number.
// Returns how many values were read.
int ReadList(std::string_view bytes, char decimalSeparator, bool descending,
             DetectorCoefficients& coefficients) {
    std::size_t at = 0;
    for (int line = 0; line < VorkDetectorCount; ++line) {
        if (!EnterValueLine(bytes, at)) return line;
        const std::size_t numberStart = at;
        const std::size_t numberEnd = EndOfText(bytes, numberStart, " ");
        int detector = descending ? VorkDetectorCount - 1 - line : line;
        coefficients.values[static_cast<std::size_t>(detector)] =
            ParseFloat(bytes.substr(numberStart, numberEnd - numberStart), decimalSeparator);
        at = NextLine(bytes, numberStart);
    }
    return VorkDetectorCount;
}

enum class CoefficientsForm { ParameterFile, ListAscending, ListDescending, Unknown };

// The parameter-file form is told by its first line; otherwise the letter right after the
// file's first ";" tells the list form's direction.
CoefficientsForm FormOf(std::string_view bytes) {
    if (bytes.substr(0, ParameterFileStart.size()) == ParameterFileStart) {
        return CoefficientsForm::ParameterFile;
    }
    std::size_t semicolon = bytes.find(';');
    if (semicolon == std::string_view::npos || semicolon + 1 >= bytes.size()) {
        return CoefficientsForm::Unknown;
    }
    switch (bytes[semicolon + 1]) {
        case 'A':
        case 'a':
            return CoefficientsForm::ListAscending;
        case 'S':
        case 's':
            return CoefficientsForm::ListDescending;
        default:
            return CoefficientsForm::Unknown;
    }
}

}  // namespace

Result<DetectorCoefficientsRead> ScanDetectorCoefficients(std::string_view bytes,
                                                          char decimalSeparator) {
    DetectorCoefficientsRead read;
    // A byte-order mark, which editors on Windows put before UTF-8 text, is no part of the text.
    if (bytes.starts_with(Utf8ByteOrderMark)) bytes.remove_prefix(Utf8ByteOrderMark.size());
    try {
        switch (FormOf(bytes)) {
            case CoefficientsForm::ParameterFile:
                read.valuesRead = ReadParameterColumn(bytes, decimalSeparator, read.coefficients);
                break;
            case CoefficientsForm::ListAscending:
                read.valuesRead = ReadList(bytes, decimalSeparator, false, read.coefficients);
                break;
            case CoefficientsForm::ListDescending:
                read.valuesRead = ReadList(bytes, decimalSeparator, true, read.coefficients);
                break;
            case CoefficientsForm::Unknown:
                return Failure{FailureKind::Malformed,
                               "is in neither form (a first line \"data_global\", or a \";A\" "
                               "or \";S\" comment)"};
        }
    } catch (const ConversionError& error) {
        return NotANumber(error);
    }
    return read;
}

Result<DetectorCoefficientsRead> ReadDetectorCoefficients(const std::string& path,
                                                          char decimalSeparator) {
    WholeRead file = ReadWholeFile(path);
    if (!file.opened) return Failure{FailureKind::CannotOpen, "cannot be read"};
    if (file.tooLarge) {
        return Failure{FailureKind::TooLarge,
                       "is larger than " + IntegerText(static_cast<std::int64_t>(WholeFileLimit)) +
                           " bytes and is not read"};
    }
    return ScanDetectorCoefficients(file.bytes, decimalSeparator);
}

}  // namespace vdx
