// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_parameters.h"

#include <utility>

#include "core/numbers.h"

namespace vdx {

namespace {

using Row = Parameter<SumOptions>;

// Turns the number as typed into an array index, "1" into 0 and "3" into 2. The range passed along
// is what keeps the subtraction from going below 0.
std::size_t SampleIndexOf(std::string_view option, const std::string& number) {
    return static_cast<std::size_t>(IntegerInRange(option, number, SumSampleNumbers) - 1);
}

// Refuses a second value for the same sample instead of letting it silently replace the first.
// `index` serves only the message, which names the sample by its number; the caller picks the
// slot.
template <typename Value>
void SetOnce(std::string_view option, std::size_t index, std::optional<Value>& slot, Value value) {
    if (slot) {
        throw ParameterError(std::string(option) + " is given twice for sample " +
                             IntegerText(static_cast<int>(index) + 1));
    }
    slot = std::move(value);
}

// "N=FILE" for one of the per-sample file options.
void SampleFile(PerSample& files, std::string_view option, const std::string& value) {
    // "2=run.dat" gives the number "2" and the path "run.dat", which lands in files[1].
    auto [number, path] = SplitPair(option, value, '=');
    // The number is checked before it indexes `files`, so a bad sample number ends in an error and
    // not in an access outside the array.
    std::size_t index = SampleIndexOf(option, number);
    SetOnce(option, index, files[index], std::move(path));
}

// The sum turns a sample by whole positions of 5 degrees; the window's edit steps by 5, and a
// value between would be truncated to a position unseen.
void ApplyRotation(SumOptions& o, std::string_view option, const std::string& value) {
    auto [number, degrees] = SplitPair(option, value, '=');
    std::size_t index = SampleIndexOf(option, number);
    const std::int32_t rotation = IntegerInRange(option, degrees, RotationRange);
    // In C++ the remainder takes the sign of the dividend, so the test is for unequal to 0, not
    // greater: -7 % 5 is -2 and is refused, while -15 % 5 is 0 and passes.
    if (rotation % 5 != 0) {
        throw ParameterError(std::string(option) +
                             " takes multiples of 5 degrees (one sample position), not '" +
                             degrees + "'");
    }
    // A rotation of 0 fills the slot too, so "1=0" followed by "1=5" counts as given twice.
    SetOnce(option, index, o.rotations[index], rotation);
}

// What becomes of an output file that only some samples had: "keep", "scale" or "skip".
void ApplyPartialSums(SumOptions& o, std::string_view option, const std::string& value) {
    // The words are compared exactly, so "Keep" is refused. Unlike the per-sample options this one
    // has no slot to check, and a later call simply overwrites the value.
    if (value == "keep") {
        o.partialSums = PartialSums::Keep;
    } else if (value == "scale") {
        o.partialSums = PartialSums::Scale;
    } else if (value == "skip") {
        o.partialSums = PartialSums::Skip;
    } else {
        throw ParameterError(std::string(option) + " takes keep, scale or skip, not '" + value +
                             "'");
    }
}

// Each row joins an option's description to the function that stores its value in SumOptions. The
// 7 has to grow with the table: a row too many does not compile, while a number too large would
// leave blank rows at the end. A row's range is for its description; the functions that store
// values pass their ranges to IntegerInRange themselves, so both places need the same change.
constexpr std::array<Row, 7> Rows = {{
    {{.name = "sample",
      .kind = ValueKind::File,
      .valueName = "N=FILE",
      .help = "any spectrum file of sample N (sample 1 is required)",
      .manual = "Takes part with sample N, of which FILE is any one spectrum file. Sample 1 is "
                "required."},
     [](SumOptions& o, std::string_view option, const std::string& v) {
         // The three file options differ only in the array they fill, so each sample can have one
         // file of each sort.
         SampleFile(o.dataFiles, option, v);
     }},
    {{.name = "monitors",
      .kind = ValueKind::File,
      .valueName = "N=FILE",
      .help = "VORK protocol file with sample N's monitor counts",
      .manual =
          "Corrects sample N by the monitor counts of a VORK protocol file; N=- reads it from "
          "standard input."},
     [](SumOptions& o, std::string_view option, const std::string& v) {
         // The path is stored as typed, including "-"; nothing is opened while the options are
         // being read.
         SampleFile(o.monitorFiles, option, v);
     }},
    {{.name = "coefficients",
      .kind = ValueKind::File,
      .valueName = "N=FILE",
      .help = "detector coefficients file of sample N",
      .manual = "Corrects sample N by a detector coefficients file: a parameter file beginning "
                "with data_global or a list of \"value ;A\" lines from A to S (or from S to A); "
                "N=- reads it from standard input. Only one "
                "file can come from standard input."},
     [](SumOptions& o, std::string_view option, const std::string& v) {
         SampleFile(o.coefficientsFiles, option, v);
     }},
    {{.name = "prepared",
      .kind = ValueKind::Integer,
      .valueName = "N",
      .help = "sample N's files are 'prepared' (little-endian)",
      .manual = "The files of sample N are 'prepared' ones (low byte first).",
      .repeatable = true,
      .range = SumSampleNumbers},
     [](SumOptions& o, std::string_view option, const std::string& v) {
         // The value is the bare sample number, so "3" sets prepared[2]. Naming a sample twice
         // does no harm, since the flag is just set again, and SetOnce is not needed.
         o.prepared[SampleIndexOf(option, v)] = true;
     }},
    {{.name = "rotate",
      .kind = ValueKind::Text,
      .valueName = "N=DEGREES",
      .help = "rotate sample N about the pole figure's centre, -180..180\nin steps of 5 degrees",
      .manual = "Rotates sample N about the pole figure's centre by DEGREES (-180 to 180, a "
                "multiple of 5: the sample turns in whole positions of 5 degrees; other values "
                "are refused).",
      .range = RotationRange},
     &ApplyRotation},
    {{.name = "name",
      .kind = ValueKind::Text,
      .valueName = "NAME",
      .help = "output name (default SumSample)",
      .manual = "Names the summed sample (default SumSample)."},
     [](SumOptions& o, std::string_view, const std::string& v) { o.name = v; }},
    {{.name = "partial-sums",
      .kind = ValueKind::Text,
      .valueName = "HOW",
      .help = "summed files not every sample had: keep (default),\nscale or skip",
      .manual = "What becomes of a summed file that fewer than all samples had a file for: keep "
                "writes the sum of the samples that had it (the default), scale multiplies it by "
                "(samples taking part) / (samples that had the file), skip writes only the files "
                "every sample fed. The summation's protocol lists every file with its samples."},
     &ApplyPartialSums},
}};

}  // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it. Its order is that of the rows above.
std::span<const Parameter<SumOptions>> SumParameters() {
    return Rows;
}

}  // namespace vdx
