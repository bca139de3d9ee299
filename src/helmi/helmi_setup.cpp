// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_setup.h"

namespace vdx {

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
    if (draft.scriptRead) settings.scriptFileName = draft.scriptFileName;
    settings.detectorOf = draft.detectorOf;
    settings.normalizeSpectra = choices.normalize;
    settings.fixNegative = choices.fixNegative;
    if (choices.normalize) {
        settings.multiplier = choices.multiplier;
        settings.vanadiumReassigned = choices.reassign;
        settings.vanadiumOf = draft.vanadiumOf;
        settings.vanadiumFiles = draft.vanadiumFiles;
    }
    common.makeScriptFile = choices.makeScriptFile;
    common.makeProtocolFile = choices.makeProtocolFile;
}

void RedrawAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize) {
    view.clear();
    ListAssignments(draft, view, normalize);
}

}  // namespace vdx
