// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/run.h"
#include "core/spectrum.h"

// GSAS raw-data files with constant time steps (".gda"): an 80-character title line, a BANK
// line with CONST binning, and STD records of ten 8-character counts, every line ended by
// CR LF.

namespace vdx {

// Trailing blanks after "STD" that make the bank line 80 characters for an instrument's
// channel parameters; one fewer when the bank number has two digits. Each instrument states
// its own.
struct BankLineBlanks {
    int oneDigitBank;
    int twoDigitBank;
};

// A data file between its creation and its writing. `created` is false when it could not be
// created; writing then reaches nothing.
struct GsasDataFile {
    OutputFile file;
    bool created = false;
    std::string name;  // without folder
};

// GSAS readers take each 8-character count field as a 2-digit counter and a 6-digit count, so
// they misread a count of more than six digits, or a negative one of more than five.
inline constexpr std::int32_t LargestReadableCount = 999999;
inline constexpr std::int32_t SmallestReadableCount = -99999;
inline bool GsasReadable(std::int32_t count) {
    return count >= SmallestReadableCount && count <= LargestReadableCount;
}

// The channels of `spectrum` that GSAS readers would misread in a data file.
std::int64_t CountGsasUnreadable(const Spectrum& spectrum);

// Begins `fileName` in the run's output folder (it replaces a file of that name once it is
// written whole); reports "Could not create a data file!" when that fails, and begins nothing
// when the name is that of a file the run reads (ReportReplacedInput); then names the file in
// the protocol ("Writing to file:", the name).
GsasDataFile CreateGsasDataFile(Run& run, std::string_view fileName);

struct GsasText {
    std::string_view bytes;                    // the whole file
    std::int64_t firstUnreadableChannel = -1;  // first count GSAS readers would misread
};

// Formats the whole file into `buffer`, which keeps its size between calls so that it is
// allocated once per run, and returns the file's bytes within it.
GsasText FormatGsasDataFile(std::string& buffer, std::string_view title, int bank,
                            const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                            int channelWidth);

// Writes the title, bank line and records in one write, reports the bytes written and
// closes the file, which then stands under its name and is listed in the run's written
// files. A file that does not stand there whole (a full disk, a folder of its name) is
// reported as an error event after the byte count, and the name keeps what it had; so is a
// count that GSAS readers, which take each field as a 2-digit counter and a 6-digit count,
// would misread, and a title that holds a line break or other control character, written
// with "?" in its place so that it stays one line.
// The file's text is made in `scratch`, which the caller keeps from file to file so that it
// is allocated once.
// Returns whether the data file now stands whole under its name.
bool WriteGsasDataFile(Run& run, GsasDataFile& data, std::string& scratch, std::string_view title,
                       int bank, const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                       int channelWidth);

}  // namespace vdx
