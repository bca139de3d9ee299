// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

// Readers of input files outside a run (the set-up dialogs' and the sum tool's files) return a
// Result (core/result.h). The dialog that called one lists what was read in a text view and,
// when the reading failed, ends the listing with two lines that say so; those two lines are
// also what the failure says to the command line and to Python.

namespace vdx {

// The lines of a text view: a dialog's listing.
using TextView = std::vector<std::string>;

using ReadFailureLines = std::array<std::string_view, 2>;
inline constexpr ReadFailureLines ProtocolFileReadFailure = {"Protocol file read ERROR!!!",
                                                             "Check this file!"};
inline constexpr ReadFailureLines ScriptFileReadFailure = {"Script file read ERROR!!!",
                                                           "Check this file!"};

inline void AppendReadFailure(TextView& view, const ReadFailureLines& lines) {
    view.insert(view.end(), lines.begin(), lines.end());
}

// A failed reading that the listing ends with `lines`: its message is the two lines, joined by
// a line feed.
inline Failure ReadFailure(FailureKind kind, const ReadFailureLines& lines) {
    return {kind, std::string(lines[0]) + '\n' + std::string(lines[1])};
}

}  // namespace vdx
