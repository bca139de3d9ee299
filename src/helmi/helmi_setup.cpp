// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_setup.h"

namespace vdx {

// Moves the HELMI choices between the conversion settings and the dialog's draft and control
// states. LoadHelmiSetup fills both from the settings, and ApplyHelmiSetup is the one function
// here that writes settings. Load before applying: the detector table is copied back
// unconditionally, so a draft that was never loaded would replace the stored assignments.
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
        // A skipped detector shifts the later names, so a list position is not a table index: with
        // entry 1 not installed, entry 2 is offered at position 1.
        if (HelmiDetectorInstalled[i]) names.push_back(HelmiDetectorNames[i]);
    }
    return names;
}

HelmiDialogChoices LoadHelmiSetup(HelmiAssignmentDraft& draft, const ConversionSettings& settings) {
    draft.detectorOf = settings.helmiDetectorOf;
    draft.vanadiumOf = settings.helmiVanadiumOf;
    draft.vanadiumFiles = settings.helmiVanadiumFiles;
    HelmiDialogChoices choices;
    choices.normalize = settings.helmiNormalize;
    choices.reassign = settings.helmiVanadiumReassigned;
    choices.multiplier = settings.helmiMultiplier;
    choices.fixNegative = settings.helmiFixNegative;
    choices.makeScriptFile = settings.makeScriptFile;
    choices.makeProtocolFile = settings.makeProtocolFile;
    return choices;
}

void ApplyHelmiSetup(ConversionSettings& settings, const HelmiAssignmentDraft& draft,
                     const HelmiDialogChoices& choices) {
    settings.helmiScriptRead = draft.scriptRead;
    // Without a script in the draft, the settings keep their earlier file name although the flag
    // above becomes false.
    if (draft.scriptRead) settings.helmiScriptFileName = draft.scriptFileName;
    settings.helmiDetectorOf = draft.detectorOf;
    settings.helmiNormalize = choices.normalize;
    settings.helmiFixNegative = choices.fixNegative;
    // With normalisation off, the stored multiplier and vanadium tables survive, and the next
    // LoadHelmiSetup brings them back in place of the draft's.
    if (choices.normalize) {
        settings.helmiMultiplier = choices.multiplier;
        settings.helmiVanadiumReassigned = choices.reassign;
        settings.helmiVanadiumOf = draft.vanadiumOf;
        settings.helmiVanadiumFiles = draft.vanadiumFiles;
    }
    settings.makeScriptFile = choices.makeScriptFile;
    settings.makeProtocolFile = choices.makeProtocolFile;
}

void RedrawAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize) {
    view.clear();
    ListAssignments(draft, view, normalize);
}

}  // namespace vdx
