// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "core/files.h"
#include "core/run.h"

// The protocol lines of reading one spectrum file, the same for every instrument:
//
//   Trying to access the file:         ("Trying to access the file: read as <found name>"
//      <name>                          when the file was found under another letter case)
//   (the size error, when the file does not hold exactly the bytes expected)
//   Bytes read:
//      <bytes read>

namespace vdx {

// What a conversion does with a spectrum file that cannot be opened.
enum class MissingFilePolicy {
    ReportNotFound,  // "   !!!ERROR!!!=File not found!" and no spectrum (for a file that
                     // stands but cannot be opened, "...=File cannot be read: <why>!")
    ReadAsEmpty,     // go on as with a file of 0 bytes: the size error, then an empty spectrum
};

// Writes the lines of reading the file shown as `shownName`, as `read` found it. Returns false
// when the file could not be opened and `policy` has it reported as not found: the lines then
// end with that error event and the conversion skips the file. A file that the limit on open
// files kept closed stops the run (Run::StopAtOpenFileLimit) and is skipped whatever the
// policy. Returns true otherwise.
bool ReportSpectrumRead(Run& run, std::string_view shownName, const PrefixRead& read,
                        std::size_t expectedBytes, MissingFilePolicy policy);

}  // namespace vdx
