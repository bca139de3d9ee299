// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_script.h"

#include "core/files.h"
#include "core/numbers.h"

namespace vdx {

namespace {

constexpr std::string_view BlockTitle = "#Detectors:";
constexpr std::size_t MaxEntries = HelmiFileLetterTotal;

// Scripts written on Windows end their lines with CR LF, those written on Linux with LF.
// Returns the position after the line end at `at`, or npos when there is none.
std::size_t AfterLineEnd(std::string_view bytes, std::size_t at) {
    if (bytes.substr(at, 2) == "\r\n") return at + 2;
    if (bytes.substr(at, 1) == "\n") return at + 1;
    return std::string_view::npos;
}

// The position just after the first "#Detectors:" that a line end follows directly.
std::size_t AfterBlockStart(std::string_view bytes) {
    for (std::size_t at = bytes.find(BlockTitle); at != std::string_view::npos;
         at = bytes.find(BlockTitle, at + 1)) {
        std::size_t after = AfterLineEnd(bytes, at + BlockTitle.size());
        if (after != std::string_view::npos) return after;
    }
    return std::string_view::npos;
}

// The exact, case-sensitive letter index of one byte.
int LetterIndexOfByte(char byte) {
    for (int i = 0; i < HelmiFileLetterTotal; ++i) {
        if (HelmiFileLetters[static_cast<std::size_t>(i)][0] == byte) return i;
    }
    return -1;
}

Failure Unreadable(FailureKind kind = FailureKind::Malformed) {
    return ReadFailure(kind, ScriptFileReadFailure);
}

}  // namespace

Result<void> ScanHelmiScript(std::array<std::int32_t, HelmiFileLetterTotal>& detectorOf,
                             std::string_view bytes) {
    detectorOf.fill(NotAssigned);
    std::size_t p = AfterBlockStart(bytes);
    if (p == std::string_view::npos) return Unreadable();

    for (std::size_t entry = 0; entry < MaxEntries; ++entry) {
        if (p >= bytes.size() || bytes[p] != '#') {
            // A block without a single entry is no assignment block.
            if (entry == 0) return Unreadable();
            break;
        }
        // Line ends are not special here: the dashes are searched across lines.
        std::size_t dash = bytes.find('-', p);
        if (dash == std::string_view::npos || dash + 1 >= bytes.size()) {
            return Unreadable();
        }
        p = dash + 1;
        const int letter = LetterIndexOfByte(bytes[p]);
        if (letter < 0) break;  // an entry of no known letter ends the block
        dash = bytes.find('-', p);
        if (dash == std::string_view::npos) return Unreadable();
        p = dash + 1;
        // The name runs to the line end: the first CR, or an LF that comes before any CR.
        const std::size_t end = bytes.find_first_of("\r\n", p);
        if (end == std::string_view::npos) return Unreadable();
        if (auto number = DetectorNumberOf(bytes.substr(p, end - p))) {
            detectorOf[static_cast<std::size_t>(letter)] = *number;
        }
        p = end + (bytes[end] == '\r' ? 2 : 1);  // the LF after a CR is taken for granted
    }
    return {};
}

Result<void> ReadHelmiScript(HelmiAssignmentDraft& draft, const std::string& path, TextView& view,
                             bool normalize) {
    WholeRead file = ReadWholeFile(path);
    if (!file.opened) return Unreadable(FailureKind::CannotOpen);
    view.clear();
    view.push_back("HELMI script file name: " + path);
    view.push_back("HELMI script file size: " + IntegerText(static_cast<std::int64_t>(file.size)) +
                   " bytes");
    view.push_back("HELMI script bytes read: " +
                   IntegerText(static_cast<std::int64_t>(file.bytes.size())) + " bytes");
    if (file.tooLarge) return Unreadable(FailureKind::TooLarge);
    // A script that fails leaves the assignments, and the file they came from, as they were.
    std::array<std::int32_t, HelmiFileLetterTotal> detectorOf{};
    if (Result<void> scan = ScanHelmiScript(detectorOf, file.bytes); !scan) return scan;
    draft.detectorOf = detectorOf;
    draft.scriptFileName = path;
    ListAssignments(draft, view, normalize);
    return {};
}

Result<void> ReadScriptIntoDraft(HelmiAssignmentDraft& draft, const std::string& path,
                                 TextView& view, bool normalize) {
    Result<void> read = ReadHelmiScript(draft, path, view, normalize);
    if (read) {
        draft.scriptRead = true;
    } else {
        AppendReadFailure(view, ScriptFileReadFailure);
    }
    return read;
}

}  // namespace vdx
