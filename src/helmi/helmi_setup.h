// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_settings.h"

// The data side of the HELMI set-up dialog: what it loads when it opens, which of its controls
// are enabled, and what "Apply and close" writes back. The dialog window and the command-line
// tool both go through these, so they cannot drift apart.

namespace vdx {

// The dialog's check boxes, radio buttons and multiplier.
struct HelmiDialogChoices {
    bool normalize = true;        // "Enable data normalization"
    bool reassign = false;        // "Reassign" selected rather than "Use the same assignment..."
    std::int32_t multiplier = 1;  // MultiplierRange
    bool fixNegative = true;      // "Fix negative intensity values on spectra"
    bool makeScriptFile = true;   // always disabled: written back as loaded
    bool makeProtocolFile = true;
};

// Which of the normalisation controls can be used.
struct HelmiNormalizationControls {
    bool selectVanadium = false;  // "Select vanadium spectra"
    bool sameOrReassign = false;  // the two radio buttons
    bool multiplier = false;      // the multiplier spin box
    bool assignByHand = false;    // the letter list, the vanadium file list and their "Set!"
};

// Normalisation off disables them all; on, everything but the hand assignment, which needs
// "Reassign" selected.
HelmiNormalizationControls HelmiNormalizationControlsFor(bool normalize, bool reassign);

// The letters offered in the dialog's letter lists: the first HelmiLetterCount letters.
std::vector<std::string_view> HelmiDialogLetters();

// The detector names offered in the detector list: the installed ones, in table order.
std::vector<std::string_view> HelmiDialogDetectorNames();

// Opening the dialog: copies the detector and vanadium assignments of the settings into the
// draft and returns the control states it shows. The draft's script flag and file name stay
// as the last use of the dialog left them.
HelmiDialogChoices LoadHelmiSetup(HelmiAssignmentDraft& draft, const CommonSettings& common,
                                  const HelmiSettings& helmi);

// "Apply and close": the script flag (and, when it is set, the script file), the detector
// assignments, the normalisation and negative-fix flags; the multiplier, the radio choice and
// the vanadium assignments and files only while normalisation is enabled; then the two
// output-file flags.
void ApplyHelmiSetup(CommonSettings& common, HelmiSettings& helmi,
                     const HelmiAssignmentDraft& draft, const HelmiDialogChoices& choices);

// Replaces the view by the listing of the draft.
void RedrawAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize);

}  // namespace vdx
