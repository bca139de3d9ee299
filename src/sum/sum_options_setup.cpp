// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_options_setup.h"

#include "core/numbers.h"

namespace vdx {

Result<void> CheckSumName(const std::string& name) {
    if (name.empty()) return Failure{FailureKind::Refused, "must not be empty"};
    // Both separators are refused on every platform, so a name is judged alike wherever the
    // program runs: "a/b" and "a\b" both fail.
    if (name.find_first_of("/\\") != std::string::npos) {
        return Failure{FailureKind::Refused, "is a file name without folder, not '" + name + "'"};
    }
    return {};
}

// Reading without a failure is not enough, as a file in a known form may still hold no value;
// `read` is tested first because valuesRead exists only on success.
bool CoefficientsTaken(const Result<DetectorCoefficientsRead>& read) {
    return read && read->valuesRead > 0;
}

// Meant for a result that CoefficientsTaken turned down. A successful read gets the "no
// coefficient" text without a look at valuesRead.
std::string CoefficientsRefusal(const Result<DetectorCoefficientsRead>& read) {
    if (!read) return read.failure().message;
    return "gives no coefficient: no value line (a space, then the number) stands where its "
           "values begin (the first line of a list, the line after the key line of a "
           "parameter file)";
}

std::string DecimalSeparatorNote(char separator, bool given, ParameterSpelling spelling) {
    // A comma is answered with a point, and any other separator with a comma.
    const char other = separator == ',' ? '.' : ',';
    const std::string_view row = "decimal-separator";
    // The first piece has to be a std::string: adding a char to a plain literal would move the
    // pointer instead of appending the character.
    return std::string("(numbers are read with the decimal separator '") + separator + "' " +
           (given ? "given by " + SpelledParameter(spelling, row)
                  : std::string("of the system's number format")) +
           "; to read them with '" + other + "', give " +
           SpelledChoice(spelling, row, std::string(1, other)) + ")";
}

// Samples are handled in order and the first failure ends the call. The selections made until
// then, including the path of the failing file, stay in `inputs`.
Result<void> SelectSumOptions(SumInputs& inputs, const SumOptions& options,
                              const std::optional<std::string>& outputFolder,
                              std::optional<char> givenSeparator, char systemSeparator,
                              const SetupMessages& voice) {
    const char decimalSeparator = givenSeparator.value_or(systemSeparator);
    // Set before the data files, so that SelectDataFile finds a folder and leaves it; with none
    // set, sample 1's data folder becomes the output folder.
    if (outputFolder) SelectOutputFolder(inputs, *outputFolder);
    inputs.partialSums = options.partialSums;
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        const int sample = static_cast<int>(i) + 1;
        // A sample without a data file is skipped whole: its monitor and coefficients options are
        // not looked at, and its entry in `inputs` stays as it was.
        if (!options.dataFiles[i]) continue;
        SelectDataFile(inputs, sample, *options.dataFiles[i]);
        if (const auto& path = options.monitorFiles[i]) {
            // Every failure is refused here, including those after which SelectMonitorFile has
            // filled in counts and the window would carry on.
            if (const Result<void> read = SelectMonitorFile(inputs, sample, *path); !read) {
                // The wording follows the reader's message: a bad number lies in the file, while
                // other failures concern the file itself.
                const bool number = read.failure().kind == FailureKind::NotANumber;
                return Failure{read.failure().kind, read.failure().message + '\n' +
                                                        (number ? "(in the monitor file of sample "
                                                                : "(the monitor file of sample ") +
                                                        IntegerText(sample) + ": " + *path + ")"};
            }
        }
        if (const auto& path = options.coefficientsFiles[i]) {
            const Result<DetectorCoefficientsRead> read =
                SelectCoefficientsFile(inputs, sample, *path, decimalSeparator);
            // Handled apart from the other failures because a wrong decimal separator can cause
            // it, so the message adds which separator was used and how to choose the other.
            if (!read && read.failure().kind == FailureKind::NotANumber) {
                return Failure{
                    FailureKind::NotANumber,
                    read.failure().message + "\n(in the detector coefficients file of sample " +
                        IntegerText(sample) + ": " + *path + ")\n" +
                        DecimalSeparatorNote(decimalSeparator, givenSeparator.has_value(),
                                             voice.spelling)};
            }
            // What is left is a failure of another kind or a file that read well but gave no
            // value.
            if (!CoefficientsTaken(read)) {
                return Failure{
                    read ? FailureKind::Refused : read.failure().kind,
                    std::string(voice.speaker) + "the detector coefficients file of sample " +
                        IntegerText(sample) + ' ' + CoefficientsRefusal(read) + ": " + *path};
            }
        }
    }
    return {};
}

std::array<SumFileKind, SumSampleCount> KindsOf(const SumOptions& options) {
    std::array<SumFileKind, SumSampleCount> kinds{};
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        kinds[i] = options.prepared[i] ? SumFileKind::Prepared : SumFileKind::Original;
    }
    return kinds;
}

SumResult SumUpOptions(SumInputs& inputs, const SumOptions& options, ProgressSink& progress,
                       const Cancellation* cancellation) {
    std::array<std::int32_t, SumSampleCount> rotations{};
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        // A sample without a rotation option is not turned.
        rotations[i] = options.rotations[i].value_or(0);
    }
    // The output name comes from the options, and the name stored in `inputs` is not changed.
    // SelectSumOptions has to run first, as the files and corrections are taken from `inputs`.
    return SumUp(inputs, KindsOf(options), rotations, options.name, progress, cancellation);
}

}  // namespace vdx
