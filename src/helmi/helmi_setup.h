// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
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

// The vanadium files of one choice in the dialog: the names its file list offers (entry j is
// vanadium file j), a line for every file the choice left aside and why, and the answer of
// CheckSetupVanadium for each of the first 15 files. The sizes are asked once, when the files
// are chosen: a file on a share that has stopped answering would hold whoever asks.
struct HelmiVanadiumSelection {
    std::vector<std::string> shownNames;
    TextView leftAside;
    std::vector<Result<void>> checks;
};

// "Select vanadium spectra": takes the files as SelectVanadiumFiles does, then takes the
// assignment away from every file that is not one spectrum's size (`common`'s channel count
// and bytes per channel), and tells each file left aside: refused, not ending in a letter,
// replaced by a later file of its letter, or beyond the fifteenth.
HelmiVanadiumSelection ChooseSetupVanadiumFiles(HelmiAssignmentDraft& draft,
                                                const CommonSettings& common,
                                                const std::vector<std::string>& paths);

// The files of the vanadium choice `chosen` (the paths in the dialog's order) that no letter
// of the draft is normalised to, each with why: beyond the fifteenth, refused (not one
// spectrum's size), ending in no letter, replaced by a later file of its letter, or set aside
// by hand. None once a later choice has replaced those files in the draft. `checks` are the
// answers of CheckSetupVanadium for the chosen files, as ChooseSetupVanadiumFiles gave them.
TextView VanadiumFilesLeftAside(const HelmiAssignmentDraft& draft,
                                const std::vector<std::string>& chosen,
                                const std::vector<Result<void>>& checks);

// Fails (Refused, with the line that says so) for a vanadium file of the draft that is not
// one spectrum's size; succeeds when it is, or when that cannot be told (a missing file is
// reported by the conversion).
Result<void> CheckSetupVanadium(const std::string& path, const CommonSettings& common);

// The vanadium "Set!": AssignVanadium, unless the file is refused by CheckSetupVanadium; the
// failure's line then begins with "Not set: ", and the assignment stays unchanged.
Result<void> AssignSetupVanadium(HelmiAssignmentDraft& draft, const CommonSettings& common,
                                 int letterIndex, int fileIndex);

// Replaces the view by the listing of the draft, then the lines of `notes` and, while
// normalisation is enabled but no letter has a vanadium file, the line saying that the data
// files are then written unnormalised.
void RedrawAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize,
                       const TextView& notes = {});

}  // namespace vdx
