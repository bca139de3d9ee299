// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_options_setup.h"

#include "core/read_failure.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_script.h"
#include "helmi/helmi_setup.h"

namespace vdx {

std::optional<std::size_t> VanadiumChoiceWithoutFile(const HelmiOptions& options) {
    for (std::size_t i = 0; i < options.vanadiumOf.size(); ++i) {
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
    if (options.multiplier) choices.multiplier = *options.multiplier;

    TextView view;
    if (options.scriptFile) {
        Result<void> read =
            ReadScriptIntoDraft(draft, *options.scriptFile, view, choices.normalize);
        if (!read) return read;
    }
    for (const auto& [letter, detector] : options.detectors) {
        AssignDetector(draft, letter, detector);
    }
    if (!options.vanadiumFiles.empty()) {
        (void)SelectVanadiumFiles(draft, options.vanadiumFiles);
        choices.reassign = false;
    }
    for (const auto& [letter, fileIndex] : options.vanadiumOf) {
        (void)AssignVanadium(draft, letter, fileIndex);
        choices.reassign = true;
    }
    ApplyHelmiSetup(common, helmi, draft, choices);
    return {};
}

}  // namespace vdx
