// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_parameters.h"

#include <algorithm>
#include <array>

#include "core/files.h"

namespace vdx {

namespace {

using Row = Parameter<VorkOptions>;

// "X-Y" of two detector letters A..S, either case, taken as typed: Apply upper-cases them.
// Any other letter would be taken for A or S by the conversion, unseen.
void ApplyDetectors(VorkOptions& o, std::string_view option, const std::string& value) {
    // Both halves stay strings here. The order is not checked either: S-A is stored as S and A,
    // and VorkDetectorRange swaps the indices when the conversion asks for its range.
    auto [first, last] = SplitPair(option, value, '-');
    // The text is upper-cased only for the comparison, so "c" matches the table's "C" while the
    // caller's string keeps its case.
    auto isDetector = [](const std::string& text) {
        return text.size() == 1 && std::find(VorkDetectorLetters.begin(), VorkDetectorLetters.end(),
                                             UpperAscii(text)) != VorkDetectorLetters.end();
    };
    // Both letters are checked before either is stored, so a refused pair such as A-T leaves the
    // choices as they were. The message quotes the whole value, not just the half that failed.
    if (!isDetector(first) || !isDetector(last)) {
        throw ParameterError(std::string(option) +
                             " expects two detector letters A to S such as A-S, not '" + value +
                             "'");
    }
    o.choices.firstLetter = first;
    o.choices.lastLetter = last;
}

// "A-B" of two positions, in either order as the dialog's two boxes: Apply orders them.
void ApplyPositions(VorkOptions& o, std::string_view option, const std::string& value) {
    // The hyphen is the separator between the two numbers, so "10-3" means the positions 10 and 3.
    auto [first, last] = SplitPair(option, value, '-');
    // Each number is held to PositionRange, 0 to 71, because positions later index the 72 monitor
    // counts directly. For "10-3" the boxes become 10 and 3, and ApplyVorkSetup turns them into
    // the range 3 to 10.
    o.choices.firstPositionBox = IntegerInRange(option, first, PositionRange);
    o.choices.lastPositionBox = IntegerInRange(option, last, PositionRange);
}

// Each row pairs the texts of a parameter with the function that stores its value in VorkOptions.
// The rows without a value ignore the string they are handed and move one choice away from its
// default, so leaving the parameter out is the way to keep that default. The setters capture
// nothing and write only to the options they are given; the settings change later, in
// ApplyVorkSetup. The array size has to grow with each added row, as surplus initialisers do not
// compile.
constexpr std::array<Row, 11> Rows = {{
    {{.name = "single",
      .help = "convert only DATAFILE instead of the whole sample",
      .manual = "Converts only DATAFILE instead of the whole sample. Its bank and angles come "
                "from its extension when that has the form Lpp.",
      .summary = "Files to convert:"},
     [](VorkOptions& o, std::string_view, const std::string&) { o.choices.singleFile = true; }},
    {{.name = "prepared",
      .help = "'prepared' spectra (little-endian) instead of original ones",
      .manual = "The spectrum files are 'prepared' ones (16-bit counts with the low byte first, "
                "from an external pre-processing or from the sum tool) instead of original ones "
                "from the instrument (high byte first).",
      .summary = "Type of datafiles:"},
     [](VorkOptions& o, std::string_view, const std::string&) {
         // This only records the choice. ApplyVorkSetup copies it into the settings, and from
         // there it decides the byte order with which the spectrum files are read.
         o.choices.preparedSpectra = true;
     }},
    {{.name = "detectors",
      .kind = ValueKind::Text,
      .valueName = "X-Y",
      .help = "detector letters A..S of the sample, either case (default A-S)",
      .manual = "Converts the detectors with the letters X to Y (default A-S); lower-case "
                "letters are taken as upper-case ones, and S-A means A-S. Letters other than A "
                "to S are refused.",
      .summary = "    Detectors from "},
     &ApplyDetectors},
    {{.name = "positions",
      .kind = ValueKind::Text,
      .valueName = "A-B",
      .help = "sample positions 0..71 (default 0-71)",
      .manual = "Converts the sample positions A to B, each 0 to 71, in either order (default "
                "0-71).",
      .range = PositionRange,
      .summary = "    Positions from "},
     &ApplyPositions},
    {{.name = "single-bank",
      .help = "attribute every spectrum to detector A (bank 1)",
      .manual = "Writes every spectrum into bank 1, as if detector A had taken it.",
      .summary = "Use single detector bank for all spectra:"},
     [](VorkOptions& o, std::string_view, const std::string&) { o.choices.singleBank = true; }},
    {{.name = "monitors",
      .kind = ValueKind::File,
      .valueName = "FILE",
      .help = "read monitor counts from a VORK protocol file (- for standard input)",
      .manual = "Reads the monitor counts of the 72 sample positions from a VORK protocol file "
                "(free text in which each count is followed by blanks and a marker $pp). A file "
                "that cannot be read prints \"Protocol file read ERROR!!!\" and \"Check this "
                "file!\" and stops with exit status 2. The file may be a pipe, or - for standard "
                "input; it is read to its end. When it gives no count for some positions of the "
                "range, standard error says how many it gives; the others count as 1. Without it "
                "every position's monitor count is 1.",
      .summary = "Monitor coefficients have been read:"},
     [](VorkOptions& o, std::string_view, const std::string& v) { o.monitorFile = v; }},
    {{.name = "no-mean",
      .help = "do not normalise the monitor counts to their mean",
      .manual = "Lists the monitor counts themselves in the MAUD script file instead of dividing "
                "them by their mean over the position range.",
      .summary = "Normalize monitor coefficients to mean:"},
     [](VorkOptions& o, std::string_view, const std::string&) {
         // The one switch here that turns a choice off, since the mean is on in fresh settings.
         // With it off, ConvertVorkMultiple skips the coefficients and puts the counts of the
         // table into the script rows.
         o.choices.normalizeMonitorsToMean = false;
     }},
    {{.name = "vanadium",
      .kind = ValueKind::Text,
      .valueName = "1999|2004",
      .help = "normalise by a built-in smoothed vanadium spectrum",
      .manual = "Divides every spectrum by the built-in smoothed vanadium spectrum of 1999 or "
                "2004.",
      .summary = "Normalize spectra:"},
     [](VorkOptions& o, std::string_view option, const std::string& v) {
         // The year is converted first: a refused value throws before normalisation is switched
         // on, so the choices stay unchanged.
         o.choices.vanadiumSpectrum = VanadiumOf(option, v);
         // Naming a spectrum is what switches normalisation on. ApplyVorkSetup copies the
         // multiplier, the shift and the zero fixing only when this is true, which is why their
         // rows need "vanadium".
         o.choices.normalizeSpectra = true;
     }},
    IntegerRow<VorkOptions, MultiplierRange, &VorkOptions::choices, &VorkSetupChoices::multiplier>(
        {.name = "multiplier",
         .valueName = "M",
         .help = "intensity multiplier 1..100000 (with --vanadium)",
         .manual = "Multiplies the normalised intensities by M, 1 to 100000 (default 1). A GSAS "
                   "data file holds counts of at most six digits: a multiplier that lifts an "
                   "intensity beyond 999999 is reported as one error event per file (does not "
                   "fit 6 digits).",
         .needs = "vanadium",
         .summary = "Intensity multiplier: "}),
    IntegerRow<VorkOptions, VanadiumShiftRange, &VorkOptions::choices,
               &VorkSetupChoices::vanadiumShift>(
        {.name = "shift",
         .valueName = "S",
         .help = "vanadium spectrum shift -10..10 channels (with --vanadium)",
         .manual = "Shifts the vanadium spectrum by S channels, -10 to 10 (default 0).",
         .needs = "vanadium",
         .summary = "Vanadium spectrum shift: "}),
    {{.name = "fix-zeroes",
      .help = "set zero intensities to the spectrum's smallest non-zero one",
      .manual = "Sets the zero intensities of a normalised spectrum to its smallest non-zero "
                "one.",
      .needs = "vanadium",
      .summary = "Fix zeroes:"},
     [](VorkOptions& o, std::string_view, const std::string&) { o.choices.fixZeroes = true; }},
}};

}  // namespace

// The span views a constant table of static storage, so it stays valid for the whole run and
// callers may keep it or references to its rows.
std::span<const Parameter<VorkOptions>> VorkParameters() {
    return Rows;
}

// The search goes through the same table that VorkParameters hands out, so a text looked up by
// name cannot differ from the one listed there.
const ParameterInfo& VorkParameter(std::string_view name) {
    return ParameterNamed(VorkParameters(), name);
}

// The comparison is exact, so "99" or "1999 " with a trailing blank is refused rather than matched
// loosely. A refusal throws ParameterError instead of falling back to a default, because a
// mistyped year would otherwise normalise the spectra by a vanadium spectrum the user did not ask
// for. The option's name is passed in only to begin the message.
VanadiumChoice VanadiumOf(std::string_view option, const std::string& value) {
    if (value == "1999") return VanadiumChoice::Vanadium1999Smoothed;
    if (value == "2004") return VanadiumChoice::Vanadium2004Smoothed;
    throw ParameterError(std::string(option) + " must be 1999 or 2004, not '" + value + "'");
}

}  // namespace vdx
