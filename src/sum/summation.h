// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_order_check.h"
#include "core/cancellation.h"
#include "core/progress.h"
#include "core/result.h"
#include "sum/channel_sums.h"
#include "sum/sum_inputs.h"
#include "vork/spectrum_file.h"

// The VORK sum tool's summation: for every detector A..S and sample position 00..71 it adds up
// the corresponding spectra of the selected samples, each brought to the monitor count of its
// own position 00 and to the coefficient of its own detector A, and writes the sums as a new
// set of VORK 'prepared' spectrum files <output name>.<letter><position>.

namespace vdx {

using SumProgress = ProgressSink;

inline constexpr int SumFilesPerSample = VorkDetectorCount * PositionCount;  // 1368

// One sample position is 5 degrees about the pole figure's centre; a rotation becomes whole
// steps, truncated toward zero (7 degrees is one step, -7 is minus one).
int RotationSteps(std::int32_t degrees);

// The sample position that feeds output position `outputPosition` when the sample is turned
// by `steps`: outputPosition - steps, wrapped into 0..71.
int SourcePosition(int outputPosition, int steps);

// The output name a run with `nameText` uses: the text, or the stored name when it is empty.
std::string EffectiveOutputName(const SumInputs& inputs, std::string_view nameText);

// Refuses an output folder and name that are a taking-part sample's own folder and name: the
// summed files would replace that sample's files while the run still reads them. Folders are
// compared by identity (a link to the folder, a second mount of it are the folder), names
// ignoring ASCII letter case since the input files are found that way. Refuses as well a
// summed file that would replace a taking-part sample's monitor or coefficients file. Fails
// (Refused) with the message for the user; succeeds when the output is safe.
Result<void> CheckOutputOverwrite(const SumInputs& inputs, std::string_view nameText);

// What a summation stopped by a lack of memory tells the user.
inline constexpr std::string_view OutOfMemoryDuringSum =
    "Out of memory while summing the samples: the summation was stopped. The files written "
    "until then are whole.";

struct SumResult {
    bool ran = false;        // false: sample 1 has no data file, or the output was refused
    std::string refusal;     // the user's message when the output was refused
    bool cancelled = false;  // the user stopped the run before all output files were done
    // Not empty when the summation was stopped before its end (OutOfMemoryDuringSum).
    std::string_view failure;
    std::vector<std::string> writtenFiles;     // names of the files written whole, in order
    std::vector<std::string> filesNotWritten;  // names of the files that failed, in order
    // The input files found only under another letter case, in output order, as
    // "steel.B07 read as STEEL.B07".
    std::vector<std::string> foundUnderOtherCase;
    // The input files that stand but could not be read (another program holds them), each
    // "<path>: <the system's reason>"; the sums they belong to are among filesNotWritten.
    std::vector<std::string> inputsNotRead;
    std::string outputFolder;
    std::string outputName;
    bool folderUnlocked = false;  // no lock could be held on it (FolderNotLockedMessage)

    // Which samples had the input file of each output file (detector index x 72 + position):
    // bit 0 for sample 1, bit 1 for sample 2, bit 2 for sample 3; NotReached for the files a
    // cancelled run did not come to.
    static constexpr std::uint8_t NotReached = 0xFF;
    std::array<std::uint8_t, SumFilesPerSample> fedBy{};
    std::uint8_t takingPart = 0;  // the bits of the samples that took part
    PartialSums partialSums = PartialSums::Keep;
    // The output files that fewer than all taking-part samples had an input file for, in
    // output order, with the bits of the samples that had it: written (scaled with
    // PartialSums::Scale) or, with PartialSums::Skip, left out.
    struct PartialSum {
        std::string name;
        std::uint8_t samples;
    };
    std::vector<PartialSum> partialFiles;
    // The run's protocol file (SumProtocolFileName) in the output folder once written whole;
    // empty when it was not.
    std::string protocolFile;
    bool protocolFileFailed = false;
    // Why the first summed file (or the protocol) that failed could not be created or written,
    // in the system's words ("Read-only file system", "No space left on device"); empty when
    // none failed so.
    std::string writeFailure;
    // The byte order of each sample's files (by sample number - 1), tallied from every file
    // the summation read; JudgeByteOrder gives the verdict.
    std::array<ByteOrderTally, SumSampleCount> byteOrder{};

    std::int64_t FilesWritten() const { return static_cast<std::int64_t>(writtenFiles.size()); }
};

// Runs the summation over the samples with a data file; nothing at all happens while sample 1
// has none. Kinds and rotations (-180..180 degrees) are indexed by sample, `nameText` is the
// output-name field (empty: the stored name stays). Refuses, before anything is changed or
// written, when CheckOutputOverwrite refuses the output; and before anything is read or
// written, when another run holds the output folder. Every output file appears whole or not
// at all; a lack of memory stops the summation with `failure` set. A run replaces a missing monitor
// count or coefficient (0) that it uses by 1 in `inputs`. An input file that cannot be opened
// adds nothing; channels a short file does not supply add 0; a letter and position without
// any input file gives no output file. Progress: the maximum n x 1368 + 1, one step per
// taking-part sample and output file, one final step. Once `cancellation` is requested, the
// output files in progress are finished and no further one is begun; the final step is left
// out then.
SumResult SumUp(SumInputs& inputs, const std::array<SumFileKind, SumSampleCount>& kinds,
                const std::array<std::int32_t, SumSampleCount>& rotations,
                std::string_view nameText, SumProgress& progress,
                const Cancellation* cancellation = nullptr);

// What the user is told after a run in which output files could not be written, e.g.
// "3 summed files could not be written to the folder /data/out!"; empty when all were.
std::string UnwrittenFilesMessage(const SumResult& result);

// What the user is told when input files were found only under another letter case: "1
// spectrum file was found only under another letter case and summed: steel.B07 read as
// STEEL.B07" (for several, their number and the first); empty when none was.
std::string OtherCaseMessage(const SumResult& result);

// What the user is told of the input files that stand but could not be read: "1 sample file
// could not be read, so its sum was not written: <path>: <the system's reason>" (for several,
// their number and the first); empty when none.
std::string UnreadInputsMessage(const SumResult& result);

// The protocol a summation writes beside its files: "<output name>_protocol.txt".
std::string SumProtocolFileName(std::string_view outputName);

// The samples of a SumResult::fedBy entry in words: "sample 2", "samples 1 and 3", "samples
// 1, 2 and 3".
std::string SamplesText(std::uint8_t samples);

// How many samples took part, as a number.
int SampleCountOf(std::uint8_t samples);

// The samples taking part as the messages name them: "both samples" for two, else "all 3
// samples" (and "all 1 samples", which no message needs).
std::string AllSamplesText(std::uint8_t takingPart);

// What the user is told when output files were fed by fewer than all samples, by the choice
// made for them, e.g. "2 summed files hold fewer than all 3 samples: their counts are lower
// than the others' (see SumSample_protocol.txt)", or "... fewer than both samples ..." when
// two took part; empty when there were none.
std::string PartialSumsMessage(const SumResult& result);

// One line per such file, e.g. "SumSample.A00: samples 1 and 2".
std::vector<std::string> PartialSumLines(const SumResult& result);

inline constexpr std::string_view SumCompletionMessage = "Summation is completed!";
inline constexpr std::string_view SumCancelledMessage = "Summation is cancelled!";

// The message that ends a summation that ran, one a line: SumCompletionMessage (or
// SumCancelledMessage), how many summed files were written, the output folder, then
// PartialSumsMessage when files were fed by fewer than all samples, OtherCaseMessage when
// input files were found under another letter case, UnwrittenFilesMessage when files could
// not be written (and UnreadInputsMessage when inputs could not be read) or a note that no
// input file was found when none was (and the run was not cancelled), the protocol file (or
// that it could not be written), and last the system's reason for the first file that could
// not be written.
std::vector<std::string> SumCompletionReport(const SumResult& result);

}  // namespace vdx
