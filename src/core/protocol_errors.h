// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol.h"

// The error lines of a protocol grouped by the spectrum file they were reported for. A run
// read in the wrong byte order reports millions of errors, each naming only a channel; the
// file they belong to is told only by the "Trying to access the file:" announcement above
// them. A file's lines run from its announcement to the next announcement or the next empty
// line (the end of a run's block of files); errors outside any file's lines form groups of
// their own without a file.

namespace vdx {

struct ProtocolErrorGroup {
    std::string file;                  // as the protocol shows it; empty outside any file
    std::size_t announcementLine = 0;  // the "Trying to access the file:" line, when a file
    // The group's error lines are ErrorLines()[firstError, firstError + lineCount).
    std::size_t firstError = 0;
    std::size_t lineCount = 0;
    std::size_t eventCount = 0;  // lines carrying the error mark; the rest explain them
    // The channel of the group's first "at channel N" error, if it has one.
    std::optional<std::size_t> firstChannel;
};

// The groups in protocol order, each with at least one error line. Reads every line once.
std::vector<ProtocolErrorGroup> GroupErrorsByFile(const Protocol& protocol);

}  // namespace vdx
