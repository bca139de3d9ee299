// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_options_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/read_failure.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_script.h"
#include "helmi/helmi_setup.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

// Carries a set of HELMI options into the settings by the same steps as the set-up dialog, and
// tells the user afterwards what will come of the vanadium choices. A caller first looks for a
// vanadium choice whose index has no file, then applies the options, then asks for the notes,
// which read the settings that the applying has made. While the options are applied, a draft and
// the dialog choices collect everything, and the settings take them over in one last step.
std::optional<std::size_t> VanadiumChoiceWithoutFile(const HelmiOptions& options) {
    for (std::size_t i = 0; i < options.vanadiumOf.size(); ++i) {
        // The cast turns a negative index into a huge one, so it is found too. With two files, 0
        // and 1 pass and 2 is reported; with no files, even 0 is.
        if (static_cast<std::size_t>(options.vanadiumOf[i].second) >= options.vanadiumFiles.size())
            return i;
    }
    return std::nullopt;
}

// The dialog's steps in its own order: open, read the script, assign detectors by hand,
// choose the vanadium files, assign vanadium files by hand, apply.
Result<void> ApplyHelmiOptions(CommonSettings& common, HelmiSettings& helmi,
                               const HelmiOptions& options, bool makeProtocolFile) {
    HelmiAssignmentDraft draft;
    HelmiDialogChoices choices = LoadHelmiSetup(draft, common, helmi);
    choices.normalize = options.normalize;
    choices.fixNegative = options.fixNegative;
    choices.makeProtocolFile = makeProtocolFile;
    // Without a multiplier in the options, the value loaded from the settings stays.
    if (options.multiplier) choices.multiplier = *options.multiplier;

    TextView view;
    if (options.scriptFile) {
        Result<void> read =
            ReadScriptIntoDraft(draft, *options.scriptFile, view, choices.normalize);
        // Leaves before ApplyHelmiSetup, so nothing of the draft reaches the settings.
        if (!read) return read;
    }
    for (const auto& [letter, detector] : options.detectors) {
        AssignDetector(draft, letter, detector);
    }
    if (!options.vanadiumFiles.empty()) {
        (void)SelectVanadiumFiles(draft, options.vanadiumFiles);
        // A selection of files clears this flag and any assignment by hand sets it again below;
        // with neither, the loaded value stands.
        choices.reassign = false;
    }
    for (const auto& [letter, fileIndex] : options.vanadiumOf) {
        (void)AssignVanadium(draft, letter, fileIndex);
        choices.reassign = true;
    }
    ApplyHelmiSetup(common, helmi, draft, choices);
    return {};
}

void SayVanadiumNotes(const SetupMessages& notes, const HelmiOptions& options,
                      const CommonSettings& common, const HelmiSettings& helmi) {
    if (!helmi.normalizeSpectra) return;
    for (const std::string& file : options.vanadiumFiles) {
        // Paths are compared as text, so a file counts as used only if a letter holds the very
        // string given.
        bool used = false;
        for (std::size_t letter = 0; letter < HelmiFileLetterTotal && !used; ++letter) {
            const std::string* path = UsableVanadiumFile(helmi, letter);
            used = path != nullptr && *path == file;
        }
        if (!used) {
            const std::string assignment = SpelledPlaceholder(
                notes.spelling, "vanadium-of",
                notes.spelling == ParameterSpelling::CommandLine ? "L=N" : "{L: N}");
            Say(notes) << "the vanadium file " << file
                       << " is used by no letter: its name ends in no data-file letter; assign "
                          "it with "
                       << assignment << '\n';
        }
    }
    bool anySpectrum = false;
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal && !anySpectrum; ++letter) {
        anySpectrum = UsableVanadiumFile(helmi, letter) != nullptr;
    }
    if (!anySpectrum) {
        Say(notes) << "normalisation is on, but no letter has a vanadium spectrum: the data files "
                      "are written unnormalised (give "
                   << SpelledPlaceholder(notes.spelling, "vanadium", "FILE") << ", or "
                   << SpelledFlag(notes.spelling, "no-normalize") << ")\n";
    }
    // The spectrum's size is HELMI's, which the run takes on when it starts.
    CommonSettings helmiValues = common;
    // The layout is set on a copy, because the caller's settings are only read here.
    helmiValues.SetLayout(HelmiChannelLayout);
    std::vector<std::string> told;
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        const std::string* file = UsableVanadiumFile(helmi, letter);
        // A file shared by several letters is checked once: given for a and c, it yields at most
        // one message.
        if (file == nullptr || std::find(told.begin(), told.end(), *file) != told.end()) continue;
        told.push_back(*file);
        if (const Result<void> usable = CheckSetupVanadium(*file, helmiValues); !usable) {
            Say(notes) << usable.failure().message
                       << "; its letter's files are written unnormalised\n";
        }
    }
}

}  // namespace vdx
