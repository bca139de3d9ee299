// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/read_failure.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_settings.h"

// HELMI script files (".py" or ".txt"): the instrument's measurement scripts carry the
// detector of each data-file letter in one block of comment lines,
//
//   #Detectors:
//   #<anything without a dash>-<letter>-<detector name>
//
// every line ended by CR LF (written on Windows) or LF (on Linux). Nothing else in the file is
// read.

namespace vdx {

// Reads the "#Detectors:" block of `bytes` (a whole script file) into `detectorOf`, which is
// first reset to NotAssigned. A later entry for a letter overrides an earlier one; a name
// that is no detector leaves its letter unassigned. Fails (Malformed, with the
// ScriptFileReadFailure lines) when the block is missing, has no entry, or an entry is cut off
// by the end of the data; the entries read before stay.
Result<void> ScanHelmiScript(std::array<std::int32_t, HelmiFileLetterTotal>& detectorOf,
                             std::string_view bytes);

// Reads the script file at `path` into the draft's detector assignments and remembers the
// path. The view is replaced by the file's name, size and bytes read, followed by the listing
// (with the vanadium files when `normalize`) when the read succeeds. Fails when the file
// cannot be opened (CannotOpen; the view stays too), is larger than WholeFileLimit (TooLarge)
// or holds no complete block (Malformed); the draft then stays as it was. Does not touch the
// draft's scriptRead.
Result<void> ReadHelmiScript(HelmiAssignmentDraft& draft, const std::string& path, TextView& view,
                             bool normalize);

// The set-up dialog's "Read script" step: reads the script and marks the assignments as read
// from it on success; on failure appends "Script file read ERROR!!!" and "Check this file!",
// the failure's message.
Result<void> ReadScriptIntoDraft(HelmiAssignmentDraft& draft, const std::string& path,
                                 TextView& view, bool normalize);

}  // namespace vdx
