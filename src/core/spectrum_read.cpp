// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spectrum_read.h"

#include "core/numbers.h"

namespace vdx {

bool ReportSpectrumRead(Run& run, std::string_view shownName, const PrefixRead& read,
                        std::size_t expectedBytes, MissingFilePolicy policy) {
    if (read.foundName.empty()) {
        run.protocol.Append("Trying to access the file:");
    } else {
        // Found under another letter case: the protocol names the file that was read.
        run.protocol.Append({"Trying to access the file: read as ", read.foundName});
    }
    run.protocol.Append({"   ", shownName});
    // A file that stands there but could not be opened is told as what it is, never as one
    // that is missing.
    if (!read.opened && !read.openFailure.empty()) {
        ReportErrorLine(run, {"   !!!ERROR!!!=File cannot be read: ", read.openFailure, "!"});
        run.StopAtOpenFileLimit(read.openFileLimit);
        if (policy == MissingFilePolicy::ReportNotFound || read.openFileLimit) return false;
    } else if (!read.opened && policy == MissingFilePolicy::ReportNotFound) {
        ReportErrorLine(run, {"   !!!ERROR!!!=File not found!"});
        return false;
    }
    if (!read.sizeMatches) {
        ReportError(run, {ErrorMark, "File size is not equal to " +
                                         IntegerText(static_cast<std::int64_t>(expectedBytes))});
    }
    run.protocol.Append("Bytes read:");
    run.protocol.Append({"   ", IntegerText(static_cast<std::int64_t>(read.bytesRead))});
    return true;
}

}  // namespace vdx
