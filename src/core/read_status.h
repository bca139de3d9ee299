// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Readers of input files outside a run (the set-up dialogs' and the sum tool's files) return a
// status. The dialog that called one lists what was read in a text view and, when the reading
// failed, ends the listing with two lines that say so.

namespace vdx {

enum class ReadStatus { Success = 0, Failure = 1 };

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

}  // namespace vdx
