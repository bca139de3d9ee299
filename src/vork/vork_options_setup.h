// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/setup_messages.h"
#include "vork/protocol_file.h"
#include "vork/vork_parameters.h"
#include "vork/vork_settings.h"

// The set-up step of a VORK conversion that every caller (the command line, the Python
// module) goes through once its values are checked: the set-up dialog's "Read monitor
// coefficients" and "Apply and close".

namespace vdx {

// Reads the monitor file of `options` as the dialog's button does, saying the notes of its
// counts (repeated, zero, missing for some positions of the range) on `notes`, then applies
// the choices as "Apply and close". Fails with the monitor reading's failure when the file
// could not be taken; the settings are then as they were.
Result<void> ApplyVorkOptions(CommonSettings& common, VorkSettings& vork,
                              const VorkOptions& options, const SetupMessages& notes);

// Looks at the byte order of the sample of `dataFile` before a run and, when its spectra look
// like the other type, warns on `notes`: the run goes on as asked, but the user learns of it
// before 1368 files of the wrong order stand in the folder.
void SayByteOrderLook(const SetupMessages& notes, const std::string& dataFile,
                      const CommonSettings& common, const VorkSettings& vork);

// Says how many positions of [first, last] a monitor file (named by `what`, e.g. "the monitor
// file steel.txt") gave a count for (`found`), when it did not give one for every position:
// the others keep a count of 1, which the user may not have meant.
void SayMissingMonitorCounts(const SetupMessages& messages, std::string_view what,
                             const PositionsRead& found, int first, int last);

}  // namespace vdx
