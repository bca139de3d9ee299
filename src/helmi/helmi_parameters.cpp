// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_parameters.h"

#include <array>

#include "helmi/helmi_assignments.h"

namespace vdx {

namespace {

using Row = Parameter<HelmiOptions>;

// "L=VALUE" with L one of the data-file letters a..o (either case).
std::pair<int, std::string> LetterAndValue(std::string_view option, const std::string& value) {
    // Splits at the equals sign: "b=QueltL3" gives letter index 1 and the text "QueltL3".
    auto [letter, rest] = SplitPair(option, value, '=');
    std::optional<int> index = LetterIndexOf(letter);
    // Tests whether there is an index, not its value, since the letter a has the valid index 0.
    if (!index) {
        throw ParameterError(std::string(option) + ": unknown data-file letter '" + letter +
                             "' (letters a to o)");
    }
    // The text after the sign is returned unchecked; the calling function decides what it may be.
    return {*index, rest};
}

// Joins the names from the table itself, so that the error message lists the same names as the
// table holds.
std::string DetectorNameList() {
    std::string list;
    for (std::string_view name : HelmiDetectorNames) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

// Turns the name into its detector number at once, so the options hold numbers only. A letter
// given twice gets two entries, which ApplyHelmiOptions goes through in the order given.
void ApplyDetector(HelmiOptions& o, std::string_view option, const std::string& value) {
    auto [letter, name] = LetterAndValue(option, value);
    std::optional<std::int32_t> number = DetectorNumberOf(name);
    if (!number) {
        throw ParameterError(std::string(option) + ": '" + name + "' is no detector name (" +
                             DetectorNameList() + ")");
    }
    o.detectors.emplace_back(letter, *number);
}

// Keeps each choice twice, as numbers and as the text the user typed, for messages that have to
// quote it.
void ApplyVanadiumOf(HelmiOptions& o, std::string_view option, const std::string& value) {
    auto [letter, index] = LetterAndValue(option, value);
    // Only the fixed range is checked here, because further vanadium files may still follow on the
    // command line. Whether the index names a given file is found later by
    // VanadiumChoiceWithoutFile.
    o.vanadiumOf.emplace_back(letter, IntegerInRange(option, index, VanadiumFileIndexRange));
    // Added after the index has been checked, so a refused value enters neither list. Entry i here
    // belongs to entry i of vanadiumOf, and the index that VanadiumChoiceWithoutFile returns fits
    // both.
    o.vanadiumOfTexts.push_back(value);
}

// Each row joins a parameter's description to the function that stores its value in the options.
// The two "no-" rows ignore the value and turn off a flag that is on by default. The rows that
// only make sense with normalisation name "no-normalize" as excluded. The array size must be kept
// equal to the number of rows: too small does not compile, too large leaves an empty row at the
// end.
constexpr std::array<Row, 7> Rows = {{
    {{.name = "script",
      .kind = ValueKind::File,
      .valueName = "FILE",
      .help = "read detector assignments from a HELMI script file (- for standard\ninput)",
      .manual = "Reads the detector assignments of the data-file letters from the #Detectors: "
                "comment block of a HELMI script file (.py or .txt), in lines #-letter-detector "
                "ended by CR LF or LF; - reads it from standard input. A file that cannot be "
                "read stops the command with exit status 2."},
     [](HelmiOptions& o, std::string_view, const std::string& v) { o.scriptFile = v; }},
    {{.name = "detector",
      .kind = ValueKind::Text,
      .valueName = "L=NAME",
      .help = "assign letter L to detector NAME (after --script)",
      .manual = "Assigns the data-file letter L (a to o) to the detector NAME, one of QueltL1 to "
                "QueltL7, QueltR1 to QueltR7 and BS; applied after --script. Repeatable.",
      .repeatable = true,
      .summary = "Current detector name assignments:"},
     &ApplyDetector},
    {{.name = "vanadium",
      .kind = ValueKind::File,
      .valueName = "FILE",
      .help = "vanadium spectrum file, assigned by its letter (repeatable)",
      .manual = "Adds a vanadium spectrum file to the selection; each is assigned to the letter "
                "its base name ends in. Repeatable, up to 15 files.",
      .excludes = "no-normalize",
      .repeatable = true},
     [](HelmiOptions& o, std::string_view, const std::string& v) { o.vanadiumFiles.push_back(v); }},
    {{.name = "vanadium-of",
      .kind = ValueKind::Text,
      .valueName = "L=N",
      .help = "normalise letter L by the N-th --vanadium file, from 0",
      .manual = "Normalises the files of letter L by the N-th --vanadium file, counted from 0, "
                "whatever its name. Repeatable.",
      .excludes = "no-normalize",
      .repeatable = true,
      .range = VanadiumFileIndexRange},
     &ApplyVanadiumOf},
    {{.name = "no-normalize",
      .help = "do not normalise by vanadium spectra",
      .manual = "Does not divide the spectra by vanadium spectra. By default the files of each "
                "letter that has a vanadium file are divided by it.",
      .summary = "Normalize spectra:"},
     [](HelmiOptions& o, std::string_view, const std::string&) { o.normalize = false; }},
    IntegerRow<HelmiOptions, MultiplierRange, &HelmiOptions::multiplier>(
        {.name = "multiplier",
         .valueName = "K",
         .help = "intensity multiplier 1..100000",
         .manual = "Multiplies the normalised intensities by K, 1 to 100000 (default 1). As for "
                   "vork, intensities beyond six digits are error events.",
         .excludes = "no-normalize",
         .summary = "Intensity multiplier: "}),
    {{.name = "no-fix-negative",
      .help = "do not lift spectra to non-negative values",
      .manual = "Keeps negative intensities instead of lifting each spectrum so that none is "
                "negative.",
      .summary = "Fix negative intensity values:"},
     [](HelmiOptions& o, std::string_view, const std::string&) { o.fixNegative = false; }},
}};

}  // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const Parameter<HelmiOptions>> HelmiParameters() {
    return Rows;
}

// Searches the same table, so the words shown for a parameter and the way it is read come from one
// row.
const ParameterInfo& HelmiParameter(std::string_view name) {
    return ParameterNamed(HelmiParameters(), name);
}

}  // namespace vdx
