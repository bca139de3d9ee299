// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_failure.h"
#include "helmi/helmi_settings.h"

// The detector and vanadium assignments of the HELMI data-file letters a..o. HELMI writes one
// spectrum file per detector and marks it by the last letter of the file's base name; the
// detector assigned to that letter gives the GSAS bank number, and the vanadium file assigned
// to it normalises the letter's spectra.

namespace vdx {

// The vanadium files of a selection are numbered from 0, one for each letter at most.
inline constexpr IntegerRange VanadiumFileIndexRange{0, HelmiFileLetterTotal - 1};

// The set-up dialog's working copy of the assignments. One instance lives as long as the
// program; the dialog loads it from the settings when it opens and writes it back on Apply.
struct HelmiAssignmentDraft {
    // Detector number 1..15 of each letter, or NotAssigned.
    std::array<std::int32_t, HelmiFileLetterTotal> detectorOf = AllNotAssigned();
    // Index into vanadiumFiles (VanadiumFileIndexRange) of each letter, or NotAssigned.
    std::array<std::int32_t, HelmiFileLetterTotal> vanadiumOf = AllNotAssigned();
    std::array<std::string, HelmiFileLetterTotal> vanadiumFiles;
    bool scriptRead = false;  // the detector assignments came from scriptFileName
    std::string scriptFileName;
};

// The letter index of the data-file letter that ends the base name of `path`, ignoring case
// ("run12B.dat" gives 1); nothing for an empty base name or another last character.
std::optional<int> FileLetterIndex(std::string_view path);

// The letter index of a one-letter text "a".."o", ignoring case.
std::optional<int> LetterIndexOf(std::string_view letter);

// The detector number 1..15 of a detector name, ignoring case; nothing when it names none.
std::optional<std::int32_t> DetectorNumberOf(std::string_view name);

// The name of a detector number 1..15.
std::string_view DetectorNameOf(std::int32_t detectorNumber);

// Appends the listing of the draft: a heading, the script file when the assignments came from
// one, and one line per letter with a detector (two when normalisation is on and the letter
// has a vanadium file). Letters without a detector are not listed.
void ListAssignments(const HelmiAssignmentDraft& draft, TextView& view, bool normalize);

// Assigns a detector by hand; the assignments no longer come from the script alone.
// Ignores a letter index or detector number out of range.
void AssignDetector(HelmiAssignmentDraft& draft, int letterIndex, std::int32_t detectorNumber);

// Takes the vanadium files of one file dialog, in its order: the first fifteen become the
// vanadium files, each assigned to the letter its base name ends in (the last one wins), and
// every other letter loses its vanadium. Returns their display names (file name without
// folder), entry j belonging to vanadium file j. An empty list changes nothing.
std::vector<std::string> SelectVanadiumFiles(HelmiAssignmentDraft& draft,
                                             const std::vector<std::string>& paths);

// Assigns vanadium file `fileIndex` of the latest selection to a letter by hand. Returns false
// and changes nothing when either index is out of range.
bool AssignVanadium(HelmiAssignmentDraft& draft, int letterIndex, int fileIndex);

}  // namespace vdx
