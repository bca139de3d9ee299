// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

// One entry per reader of outside input, shared by the libFuzzer targets and the regression
// test. Each takes the bytes of one input file (or, for the command line, the arguments
// separated by NUL bytes), runs it through the reader and on through what the program does
// next with the result, without touching any file, and returns 0.
//
// What a user may legitimately meet (a number that does not convert, a bad option) is an
// expected outcome. Anything else escapes: a sanitizer report, an exception the program would
// not catch, or a FuzzFinding when a result breaks a rule the readers promise.

namespace vdx::fuzz {

class FuzzFinding : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// VORK spectrum files as original (big-endian) and as 'prepared' (little-endian) spectra.
// The first bytes also choose the vanadium normalisation settings, so that the fuzzer
// explores those as well.
int FuzzVorkOriginalSpectrum(const std::uint8_t* data, std::size_t size);
int FuzzVorkPreparedSpectrum(const std::uint8_t* data, std::size_t size);

// The VORK protocol-file reader (monitor counts), with and without its listing.
int FuzzVorkProtocolFile(const std::uint8_t* data, std::size_t size);

// The HELMI script reader and the assignment listing it draws.
int FuzzHelmiScript(const std::uint8_t* data, std::size_t size);

// A HELMI data file, normalised by a fixed vanadium spectrum and lifted to non-negative values
// as the first bytes choose.
int FuzzHelmiSpectrum(const std::uint8_t* data, std::size_t size);

// A HELMI vanadium file, prepared for division and applied to a fixed spectrum that spans the
// whole 32-bit range.
int FuzzHelmiVanadium(const std::uint8_t* data, std::size_t size);

// The detector coefficients reader in both forms (the bytes decide the form), with "." and ","
// as decimal separator, and the sum tool's listing and channel arithmetic of what it read.
int FuzzDetectorCoefficients(const std::uint8_t* data, std::size_t size);

// The reader of the GSAS data files this program writes, and the writer on what it read.
int FuzzGsasReader(const std::uint8_t* data, std::size_t size);

// The reader of the MAUD script files this program writes, as MAUD splits them.
int FuzzMaudScript(const std::uint8_t* data, std::size_t size);

// The option parsing of veldranox-cli: NUL-separated arguments, the first of them the
// subcommand (vork, helmi or sum). Only the parsers run, never a command.
int FuzzCliOptions(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    std::string_view name;  // the fuzz executable's name and its regressions folder
    int (*entry)(const std::uint8_t*, std::size_t);
};

inline constexpr FuzzTarget FuzzTargets[] = {
    {"vork_spectrum_original", FuzzVorkOriginalSpectrum},
    {"vork_spectrum_prepared", FuzzVorkPreparedSpectrum},
    {"vork_protocol_file", FuzzVorkProtocolFile},
    {"helmi_script", FuzzHelmiScript},
    {"helmi_spectrum", FuzzHelmiSpectrum},
    {"helmi_vanadium", FuzzHelmiVanadium},
    {"detector_coefficients", FuzzDetectorCoefficients},
    {"gsas_reader", FuzzGsasReader},
    {"maud_script", FuzzMaudScript},
    {"cli_options", FuzzCliOptions},
};

}  // namespace vdx::fuzz
