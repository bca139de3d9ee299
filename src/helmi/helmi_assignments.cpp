// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_assignments.h"

#include "core/files.h"
#include "core/paths.h"

namespace vdx {

namespace {

// Looks up HELMI file letters and detector names, and edits and lists the draft that ties each
// letter to a detector and a vanadium file. Detector numbers count from 1, while letter and file
// indices count from 0, so a detector's name stands at its number minus one. A letter leads to its
// vanadium path in two steps, through vanadiumOf to an entry of vanadiumFiles. SelectVanadiumFiles
// refills both, and AssignVanadium changes only the first.
bool IsDetectorNumber(std::int32_t value) {
    return value >= 1 && value <= HelmiDetectorCount;
}

// Letter indices and vanadium file indices share the range 0..14.
bool IsSlotIndex(int value) {
    return value >= 0 && value < HelmiFileLetterTotal;
}

}  // namespace

std::optional<int> LetterIndexOf(std::string_view letter) {
    if (letter.size() != 1) return std::nullopt;
    const std::string lower = LowerAscii(letter);
    for (int i = 0; i < HelmiFileLetterTotal; ++i) {
        if (HelmiFileLetters[static_cast<std::size_t>(i)] == lower) return i;
    }
    return std::nullopt;
}

std::optional<int> FileLetterIndex(std::string_view path) {
    const std::string base = BaseNameOf(path);
    // Without this check, size() - 1 would wrap around for an empty base name and substr would
    // throw.
    if (base.empty()) return std::nullopt;
    return LetterIndexOf(std::string_view(base).substr(base.size() - 1));
}

std::optional<std::int32_t> DetectorNumberOf(std::string_view name) {
    const std::string lower = LowerAscii(name);
    for (int i = 0; i < HelmiDetectorCount; ++i) {
        if (LowerAscii(HelmiDetectorNames[static_cast<std::size_t>(i)]) == lower) return i + 1;
    }
    return std::nullopt;
}

std::string_view DetectorNameOf(std::int32_t detectorNumber) {
    // The empty result doubles as a test: ConvertHelmiFile takes it as a missing assignment and
    // falls back to bank 1.
    if (!IsDetectorNumber(detectorNumber)) return {};
    return HelmiDetectorNames[static_cast<std::size_t>(detectorNumber - 1)];
}

void ListAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize) {
    view.emplace_back("Current detector name assignments:");
    if (draft.scriptRead && !draft.scriptFileName.empty()) {
        view.push_back("(from file " + draft.scriptFileName + ")");
    }
    for (std::size_t i = 0; i < HelmiFileLetterTotal; ++i) {
        const std::int32_t detector = draft.detectorOf[i];
        if (!IsDetectorNumber(detector)) continue;
        std::string line = "    '";
        line += HelmiFileLetters[i];
        line += "' is ";
        line += DetectorNameOf(detector);
        const std::int32_t vanadium = draft.vanadiumOf[i];
        // The range check also guards the lookup in vanadiumFiles below.
        if (normalize && IsSlotIndex(vanadium)) {
            view.push_back(line + " :: normalize to:");
            view.push_back("     " + draft.vanadiumFiles[static_cast<std::size_t>(vanadium)]);
        } else {
            view.push_back(std::move(line));
        }
    }
}

void AssignDetector(HelmiAssignmentDraft& draft, int letterIndex, std::int32_t detectorNumber) {
    if (!IsSlotIndex(letterIndex) || !IsDetectorNumber(detectorNumber)) return;
    draft.detectorOf[static_cast<std::size_t>(letterIndex)] = detectorNumber;
    // scriptFileName keeps its value, but with the flag off ListAssignments no longer shows it.
    draft.scriptRead = false;
}

std::vector<std::string> SelectVanadiumFiles(HelmiAssignmentDraft& draft,
                                             const std::vector<std::string>& paths) {
    std::vector<std::string> shownNames;
    if (paths.empty()) return shownNames;
    // Cleared only after the check for an empty list, so an empty selection leaves the earlier
    // assignments alone.
    draft.vanadiumOf.fill(NotAssigned);
    // With 17 paths the count is 15: the last two are neither stored nor named in the result.
    const std::size_t count =
        paths.size() < HelmiFileLetterTotal ? paths.size() : HelmiFileLetterTotal;
    for (std::size_t j = 0; j < count; ++j) {
        draft.vanadiumFiles[j] = paths[j];
        shownNames.push_back(BaseNameOf(paths[j]) + "." + ExtensionOf(paths[j]));
        if (auto letter = FileLetterIndex(paths[j])) {
            // For "x_a.dat" and then "y_a.dat", letter index 0 first gets 0 and then 1, so the
            // second file stays. A file without a proper letter is still stored and can be
            // assigned by hand.
            draft.vanadiumOf[static_cast<std::size_t>(*letter)] = static_cast<std::int32_t>(j);
        }
    }
    return shownNames;
}

bool AssignVanadium(HelmiAssignmentDraft& draft, int letterIndex, int fileIndex) {
    if (!IsSlotIndex(letterIndex) || !IsSlotIndex(fileIndex)) return false;
    draft.vanadiumOf[static_cast<std::size_t>(letterIndex)] = fileIndex;
    return true;
}

}  // namespace vdx
