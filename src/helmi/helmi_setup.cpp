// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_setup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

// Moves HELMI detector and vanadium assignments between the settings and an editable draft, and
// builds the lists, notes and text view that show them. Loading copies the settings into the
// draft, choosing files or assigning by hand changes it, and applying writes it back. A letter
// refers to its vanadium file by an index into the draft's file array; NotAssigned (111) lies
// outside 0..14, so the index is range-checked before it is used there. Choosing and hand
// assignment share one file-size check.
HelmiNormalizationControls HelmiNormalizationControlsFor(bool normalize, bool reassign) {
    HelmiNormalizationControls controls;
    if (!normalize) return controls;
    controls.selectVanadium = true;
    controls.sameOrReassign = true;
    controls.multiplier = true;
    controls.assignByHand = reassign;
    return controls;
}

std::vector<std::string_view> HelmiDialogLetters() {
    return {HelmiFileLetters.begin(), HelmiFileLetters.begin() + HelmiLetterCount};
}

// A position in this list is not the detector number: the list starts with QueltL5 (number 5), and
// its fourth name, QueltR5, is number 12.
std::vector<std::string_view> HelmiDialogDetectorNames() {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < HelmiDetectorNames.size(); ++i) {
        if (HelmiDetectorInstalled[i]) names.push_back(HelmiDetectorNames[i]);
    }
    return names;
}

HelmiDialogChoices LoadHelmiSetup(HelmiAssignmentDraft& draft, const CommonSettings& common,
                                  const HelmiSettings& settings) {
    draft.detectorOf = settings.detectorOf;
    draft.vanadiumOf = settings.vanadiumOf;
    draft.vanadiumFiles = settings.vanadiumFiles;
    HelmiDialogChoices choices;
    choices.normalize = settings.normalizeSpectra;
    choices.reassign = settings.vanadiumReassigned;
    choices.multiplier = settings.multiplier;
    choices.fixNegative = settings.fixNegative;
    choices.makeScriptFile = common.makeScriptFile;
    choices.makeProtocolFile = common.makeProtocolFile;
    return choices;
}

void ApplyHelmiSetup(CommonSettings& common, HelmiSettings& settings,
                     const HelmiAssignmentDraft& draft, const HelmiDialogChoices& choices) {
    settings.scriptRead = draft.scriptRead;
    // When no script was read, the settings keep their earlier file name beside the cleared flag.
    if (draft.scriptRead) settings.scriptFileName = draft.scriptFileName;
    settings.detectorOf = draft.detectorOf;
    settings.normalizeSpectra = choices.normalize;
    settings.fixNegative = choices.fixNegative;
    // With normalisation off, vanadium edits stay in the draft alone, and the next LoadHelmiSetup
    // overwrites them with the settings' older values.
    if (choices.normalize) {
        settings.multiplier = choices.multiplier;
        settings.vanadiumReassigned = choices.reassign;
        settings.vanadiumOf = draft.vanadiumOf;
        settings.vanadiumFiles = draft.vanadiumFiles;
    }
    common.makeScriptFile = choices.makeScriptFile;
    common.makeProtocolFile = choices.makeProtocolFile;
}

Result<void> CheckSetupVanadium(const std::string& path, const CommonSettings& common) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // On failure file_size returns the largest uintmax_t, so the error has to be tested too;
    // otherwise a size that cannot be read would count as a mismatch and refuse the file.
    if (error || size == HelmiExpectedBytes(common)) return {};
    return Failure{FailureKind::Refused,
                   RefusedVanadiumText(path, size, HelmiExpectedBytes(common))};
}

HelmiVanadiumSelection ChooseSetupVanadiumFiles(HelmiAssignmentDraft& draft,
                                                const CommonSettings& common,
                                                const std::vector<std::string>& paths) {
    HelmiVanadiumSelection choice;
    choice.shownNames = SelectVanadiumFiles(draft, paths);
    for (std::size_t j = 0; j < paths.size() && j < HelmiFileLetterTotal; ++j) {
        choice.checks.push_back(CheckSetupVanadium(paths[j], common));
        if (choice.checks.back()) continue;
        // Several letters may point at file j, so the whole table is scanned. The path itself
        // stays in the draft, which keeps the indices of the other files valid.
        for (std::int32_t& of : draft.vanadiumOf) {
            if (of == static_cast<std::int32_t>(j)) of = NotAssigned;
        }
    }
    // Has to follow the loop: a refused file counts as unused only once its letters are cleared.
    choice.leftAside = VanadiumFilesLeftAside(draft, paths, choice.checks);
    return choice;
}

TextView VanadiumFilesLeftAside(const HelmiAssignmentDraft& draft,
                                const std::vector<std::string>& chosen,
                                const std::vector<Result<void>>& checks) {
    TextView notes;
    auto usedByALetter = [&](std::size_t j) {
        return std::find(draft.vanadiumOf.begin(), draft.vanadiumOf.end(),
                         static_cast<std::int32_t>(j)) != draft.vanadiumOf.end();
    };
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        const std::string shown = FileNameOf(chosen[j]);
        // Tested before the draft is indexed, because its file array has fifteen places and j = 15
        // would read past the end.
        if (j >= HelmiFileLetterTotal) {
            notes.push_back("Left aside: " + shown + " (only the first 15 files are taken)");
            continue;
        }
        // The draft holds the files of the latest choice; another choice has replaced them.
        if (draft.vanadiumFiles[j] != chosen[j]) return {};
        if (usedByALetter(j)) continue;
        // Refusal is tested before the name's letter: a refused file has lost its letter and would
        // otherwise be described as merely unset.
        if (j < checks.size() && !checks[j]) {
            notes.push_back("Left aside: " + checks[j].failure().message);
            continue;
        }
        const std::optional<int> letter = FileLetterIndex(chosen[j]);
        if (!letter) {
            notes.push_back("Left aside: " + shown +
                            " (its name ends in no letter a..o; it can be set by hand)");
            continue;
        }
        const std::int32_t taken = draft.vanadiumOf[static_cast<std::size_t>(*letter)];
        const std::string quoted =
            "'" + std::string(HelmiFileLetters[static_cast<std::size_t>(*letter)]) + "'";
        // The upper bound keeps NotAssigned from becoming an index, since 111 > j alone would
        // pass. Example: files 0 and 1 both end in a, and letter a holds 1, so file 0 is noted as
        // replaced by a later file. If a was set by hand to file 2, whose name ends in b, the
        // letters differ and the other note is given.
        if (taken > static_cast<std::int32_t>(j) && taken < HelmiFileLetterTotal &&
            FileLetterIndex(draft.vanadiumFiles[static_cast<std::size_t>(taken)]) == letter) {
            notes.push_back("Left aside: " + shown + " (a later file is taken for " + quoted + ")");
        } else {
            notes.push_back("Left aside: " + shown + " (no letter is set to it, " + quoted +
                            " included; it can be set by hand)");
        }
    }
    return notes;
}

Result<void> AssignSetupVanadium(HelmiAssignmentDraft& draft, const CommonSettings& common,
                                 int letterIndex, int fileIndex) {
    // An index outside 0..14 names no file to check and goes straight to AssignVanadium.
    if (fileIndex >= 0 && fileIndex < HelmiFileLetterTotal) {
        const std::string& path = draft.vanadiumFiles[static_cast<std::size_t>(fileIndex)];
        if (Result<void> usable = CheckSetupVanadium(path, common); !usable) {
            Failure refused = usable.failure();
            refused.message = "Not set: " + refused.message;
            return refused;
        }
    }
    AssignVanadium(draft, letterIndex, fileIndex);
    return {};
}

void RedrawAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize,
                       const TextView& notes) {
    // `notes` must not be the same object as `view`, or this would empty it before its lines are
    // appended.
    view.clear();
    ListAssignments(draft, view, normalize);
    // Letters without a detector are not in the listing; their vanadium is still used.
    if (normalize) {
        for (std::size_t i = 0; i < HelmiFileLetterTotal; ++i) {
            const std::int32_t vanadium = draft.vanadiumOf[i];
            if (vanadium < 0 || vanadium >= HelmiFileLetterTotal ||
                draft.detectorOf[i] != NotAssigned) {
                continue;
            }
            view.push_back("    '" + std::string(HelmiFileLetters[i]) +
                           "' (no detector) :: normalize to:");
            view.push_back("     " + draft.vanadiumFiles[static_cast<std::size_t>(vanadium)]);
        }
    }
    view.insert(view.end(), notes.begin(), notes.end());
    if (!normalize) return;
    // Letters without a detector count here too. One letter with an index in range and a non-empty
    // path is enough to leave out the warning; an index to an empty place is not.
    for (std::size_t i = 0; i < HelmiFileLetterTotal; ++i) {
        const std::int32_t vanadium = draft.vanadiumOf[i];
        if (vanadium >= 0 && vanadium < HelmiFileLetterTotal &&
            !draft.vanadiumFiles[static_cast<std::size_t>(vanadium)].empty()) {
            return;
        }
    }
    view.emplace_back(
        "Normalisation is on, but no letter has a vanadium spectrum: the data files are written "
        "unnormalised");
}

}  // namespace vdx
