#include "helmi/helmi_script.h"

#include "core/files.h"
#include "core/numbers.h"

namespace vdx {

namespace {

constexpr std::string_view BlockStart = "#Detectors:\r\n";
constexpr std::size_t MaxEntries = HelmiFileLetterTotal;

// The exact, case-sensitive letter index of one byte.
int LetterIndexOfByte(char byte) {
    for (int i = 0; i < HelmiFileLetterTotal; ++i) {
        if (HelmiFileLetters[static_cast<std::size_t>(i)][0] == byte) return i;
    }
    return -1;
}

}  // namespace

ReadStatus ScanHelmiScript(std::array<std::int32_t, HelmiFileLetterTotal>& detectorOf,
                           std::string_view bytes) {
    detectorOf.fill(NotAssigned);
    std::size_t p = bytes.find(BlockStart);
    if (p == std::string_view::npos) return ReadStatus::Failure;
    p += BlockStart.size();

    for (std::size_t entry = 0; entry < MaxEntries; ++entry) {
        if (p >= bytes.size() || bytes[p] != '#') {
            // A block without a single entry is no assignment block.
            if (entry == 0) return ReadStatus::Failure;
            break;
        }
        // Line ends are not special here: the dashes are searched across lines.
        std::size_t dash = bytes.find('-', p);
        if (dash == std::string_view::npos || dash + 1 >= bytes.size()) {
            return ReadStatus::Failure;
        }
        p = dash + 1;
        const int letter = LetterIndexOfByte(bytes[p]);
        if (letter < 0) break;  // an entry of no known letter ends the block
        dash = bytes.find('-', p);
        if (dash == std::string_view::npos) return ReadStatus::Failure;
        p = dash + 1;
        const std::size_t cr = bytes.find('\r', p);
        if (cr == std::string_view::npos) return ReadStatus::Failure;
        if (auto number = DetectorNumberOf(bytes.substr(p, cr - p))) {
            detectorOf[static_cast<std::size_t>(letter)] = *number;
        }
        p = cr + 2;  // the LF after the CR is taken for granted
    }
    return ReadStatus::Success;
}

ReadStatus ReadHelmiScript(HelmiAssignmentDraft& draft, const std::string& path, TextView& view,
                           bool normalize) {
    WholeRead file = ReadWholeFile(path);
    if (!file.opened) return ReadStatus::Failure;
    draft.scriptFileName = path;
    view.clear();
    view.push_back("HELMI script file name: " + path);
    view.push_back("HELMI script file size: " + IntegerText(static_cast<std::int64_t>(file.size)) +
                   " bytes");
    view.push_back("HELMI script bytes read: " +
                   IntegerText(static_cast<std::int64_t>(file.bytes.size())) + " bytes");
    if (ScanHelmiScript(draft.detectorOf, file.bytes) != ReadStatus::Success) {
        return ReadStatus::Failure;
    }
    ListAssignments(draft, view, normalize);
    return ReadStatus::Success;
}

ReadStatus ReadScriptIntoDraft(HelmiAssignmentDraft& draft, const std::string& path, TextView& view,
                               bool normalize) {
    ReadStatus status = ReadHelmiScript(draft, path, view, normalize);
    if (status == ReadStatus::Success) {
        draft.scriptRead = true;
    } else {
        AppendReadFailure(view, ScriptFileReadFailure);
    }
    return status;
}

}  // namespace vdx
