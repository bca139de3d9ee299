// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/summation.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <span>
#include <system_error>

#include "core/caught_failure.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/replaced_inputs.h"
#include "core/system_paths.h"
#include "core/work_parts.h"
#include "sum/sum_protocol.h"
#include "vork/spectrum_file.h"

namespace vdx {

namespace {

// A folder's path resolved as far as it exists, so that different spellings of it (relative,
// with "..", through a link) compare equal.
std::string ResolvedFolder(std::string_view folder) {
    const std::string path(folder.empty() ? std::string_view(".") : folder);
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(path, error);
    if (error) absolute = FileSystemPath(path);
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    ThrowIfOutOfMemory(error);
    return PathText((error ? absolute : resolved).lexically_normal() / "");
}

// Whether two folders are one: by their identity, whatever their spellings (a link to one, a
// second mount of it, on Windows an 8.3 name, "\\.\C:\..." or a second drive letter); by
// their resolved paths where either cannot be reached.
bool SameFolder(const std::string& a, const std::string& b) {
    const auto identityA = platform::IdentityOf(a);
    const auto identityB = platform::IdentityOf(b);
    if (identityA && identityB) return *identityA == *identityB;
    const std::string resolvedA = ResolvedFolder(a);
    const std::string resolvedB = ResolvedFolder(b);
    return FileNamesIgnoreCase() ? CaseFoldedName(resolvedA) == CaseFoldedName(resolvedB)
                                 : resolvedA == resolvedB;
}

struct TakingPart {
    SumSampleInput* input;
    std::string baseName;
    int steps;
    SumFileKind kind;
    std::size_t slot;  // the sample's place in SumInputs::samples (sample number - 1)
    std::uint8_t bit;  // the sample's bit in SumResult::fedBy
};

// The entries of the samples' tables that a run used: a missing monitor count or coefficient
// (0) is used as 1, and the run leaves 1 in the tables for each one it used.
struct UsedEntries {
    std::array<std::array<bool, PositionCount>, SumSampleCount> monitors{};
    std::array<std::array<bool, VorkDetectorCount>, SumSampleCount> coefficients{};
};

template <typename Value>
double UsedValue(Value value) {
    return value == Value{0} ? 1.0 : static_cast<double>(value);
}

// What each thread of a run keeps: buffers of its own, which serve each of its output files in
// turn (nothing of one file carries over: the sums are cleared and every input buffer is
// filled or zero-filled), folder listings of its own, and what it found of the samples (the
// entries it used, the byte-order tallies), which do not depend on the files' order.
struct SumWorker {
    ChannelSums sums;
    std::vector<std::uint8_t> raw = std::vector<std::uint8_t>(SumFileBytes);
    std::string output = std::string(SumFileBytes, '\0');
    InputFinder finder;
    UsedEntries used;
    std::array<ByteOrderTally, SumSampleCount> byteOrder{};  // by SumInputs::samples
};

// The outcome of a chunk of output files, joined to the run's in file order.
struct SumChunk {
    std::vector<std::string> writtenFiles;
    std::vector<std::string> filesNotWritten;
    std::vector<std::string> foundUnderOtherCase;
    std::vector<std::string> inputsNotRead;
    std::vector<SumResult::PartialSum> partialFiles;
    std::string writeFailure;  // the system's reason for the first file that failed
    bool cancelled = false;
};

void LeaveUsedAsOne(const std::vector<TakingPart>& samples, const UsedEntries& used) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SumSampleInput& input = *samples[i].input;
        for (std::size_t s = 0; s < input.monitorsByPosition.size(); ++s) {
            if (used.monitors[i][s] && input.monitorsByPosition[s] == 0) {
                input.monitorsByPosition[s] = 1;
            }
        }
        for (std::size_t d = 0; d < input.coefficientsByDetector.size(); ++d) {
            if (used.coefficients[i][d] && input.coefficientsByDetector[d] == 0.0) {
                input.coefficientsByDetector[d] = 1.0;
            }
        }
    }
}

// Sums the input files of output file `file` (detector file / 72, position file % 72) and
// writes the sum when any of them opened. An input that stands there but cannot be read
// (another program holds it) would be missing from the sum without a word: that sum is not
// written, and the input is told with the system's reason. `fedBy` receives the samples that
// had an input; a sum that only some of them fed is scaled up or left out as the inputs ask.
// One progress step per taking-part sample.
void SumOutputFile(const SumInputs& inputs, const std::vector<TakingPart>& samples, int file,
                   SumWorker& own, SumChunk& part, std::uint8_t& fedBy,
                   const std::function<void()>& step) {
    const int d = file / PositionCount;
    const int r = file % PositionCount;
    const auto detector = static_cast<std::size_t>(d);
    own.sums.Clear();
    std::uint8_t fed = 0;
    int feeding = 0;
    bool inputUnread = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TakingPart& sample = samples[i];
        step();
        const int s = SourcePosition(r, sample.steps);
        std::string asked = VorkSpectrumFileName(sample.baseName, d, s);
        PrefixRead read = own.finder.ReadPrefix(sample.input->dataFolder, asked, own.raw,
                                                FileOrigin::FoundByName);
        if (!read.opened && !read.openFailure.empty()) {
            part.inputsNotRead.push_back(JoinPath(sample.input->dataFolder, asked) + ": " +
                                         read.openFailure);
            inputUnread = true;
        }
        if (!read.opened) continue;
        fed |= sample.bit;
        ++feeding;
        // On a file system that tells case apart, STEEL.B07 may be another sample's file.
        if (!read.foundName.empty()) {
            part.foundUnderOtherCase.push_back(std::move(asked) + " read as " + read.foundName);
        }
        const auto position = static_cast<std::size_t>(s);
        const auto& monitors = sample.input->monitorsByPosition;
        const auto& coefficients = sample.input->coefficientsByDetector;
        own.used.monitors[i][position] = own.used.monitors[i][0] = true;
        own.used.coefficients[i][detector] = own.used.coefficients[i][0] = true;
        // The tally of the summation's own reads makes the byte-order check after the run:
        // no second read of the samples.
        own.sums.Add(own.raw, sample.kind, UsedValue(monitors[0]), UsedValue(monitors[position]),
                     UsedValue(coefficients[0]), UsedValue(coefficients[detector]),
                     own.byteOrder[sample.slot]);
    }
    fedBy = fed;
    std::string name = VorkSpectrumFileName(inputs.sumOutputName, d, r);
    if (inputUnread) {
        part.filesNotWritten.push_back(std::move(name));
        return;
    }
    if (feeding == 0) return;
    const int takingPart = static_cast<int>(samples.size());
    double scale = 1.0;
    if (feeding < takingPart) {
        part.partialFiles.push_back({name, fed});
        if (inputs.partialSums == PartialSums::Skip) return;
        if (inputs.partialSums == PartialSums::Scale) {
            scale = static_cast<double>(takingPart) / feeding;
        }
    }

    own.sums.Put(scale,
                 std::span(reinterpret_cast<std::uint8_t*>(own.output.data()), own.output.size()));
    OutputFile summed;
    bool complete = summed.Create(JoinPath(inputs.sumOutputFolder, name)) &&
                    summed.Write(own.output) == own.output.size();
    if (complete) {
        // Listed before it is put in place: a lack of memory cannot leave a file in place
        // unlisted.
        part.writtenFiles.push_back(name);
        complete = summed.Close();
        if (!complete) part.writtenFiles.pop_back();
    }
    if (!complete) {
        if (part.writeFailure.empty()) part.writeFailure = summed.SystemFailure();
        part.filesNotWritten.push_back(std::move(name));
    }
}

}  // namespace

int RotationSteps(std::int32_t degrees) {
    return degrees / 5;
}

int SourcePosition(int outputPosition, int steps) {
    int source = (outputPosition - steps) % PositionCount;
    return source < 0 ? source + PositionCount : source;
}

std::string EffectiveOutputName(const SumInputs& inputs, std::string_view nameText) {
    return nameText.empty() ? inputs.sumOutputName : std::string(nameText);
}

Result<void> CheckOutputOverwrite(const SumInputs& inputs, std::string_view nameText) {
    auto refuse = [](std::string message) {
        return Failure{FailureKind::Refused, std::move(message)};
    };
    const std::string name = EffectiveOutputName(inputs, nameText);
    // The spectra are found by their names ignoring case, as the instruments' file systems did.
    for (int sample = 1; sample <= SumSampleCount; ++sample) {
        const SumSampleInput& input = SampleOf(inputs, sample);
        if (input.dataFile.empty()) continue;
        if (CaseFoldedName(name) == CaseFoldedName(BaseNameOf(input.dataFile)) &&
            SameFolder(inputs.sumOutputFolder, input.dataFolder)) {
            return refuse("The output folder and filename are those of sample No." +
                          IntegerText(sample) +
                          ": the summed files would replace its data files. Please choose another "
                          "output folder or filename!");
        }
    }
    // The monitor and coefficients files were read already, but are the user's files.
    InputsInOutputFolder named(inputs.sumOutputFolder);
    for (const SumSampleInput& input : inputs.samples) {
        if (input.dataFile.empty()) continue;
        if (!input.monitorFile.empty()) named.Add(input.monitorFile);
        if (!input.coefficientsFile.empty()) named.Add(input.coefficientsFile);
    }
    for (int d = 0; d < VorkDetectorCount; ++d) {
        for (int r = 0; r < PositionCount; ++r) {
            const std::string file = VorkSpectrumFileName(name, d, r);
            if (const std::string* input = named.ReplacedBy(file)) {
                return refuse("The summed file " + file + " would replace " + *input +
                              ", which the summation reads. Please choose another output folder or "
                              "filename!");
            }
        }
    }
    const std::string protocol = SumProtocolFileName(name);
    if (const std::string* input = named.ReplacedBy(protocol)) {
        return refuse(
            "The summation's protocol " + protocol + " would replace " + *input +
            ", which the summation reads. Please choose another output folder or filename!");
    }
    return {};
}

namespace {

// The summation proper, once the output is known to be safe and the folder is held.
void SumSamples(SumInputs& inputs, const std::array<SumFileKind, SumSampleCount>& kinds,
                const std::array<std::int32_t, SumSampleCount>& rotations,
                std::string_view nameText, SumProgress& progress, const Cancellation* cancellation,
                SumResult& result) {
    std::vector<TakingPart> samples;
    for (std::size_t i = 0; i < inputs.samples.size(); ++i) {
        SumSampleInput& input = inputs.samples[i];
        if (input.dataFile.empty()) continue;
        const auto bit = static_cast<std::uint8_t>(1U << i);
        samples.push_back(
            {&input, BaseNameOf(input.dataFile), RotationSteps(rotations[i]), kinds[i], i, bit});
        result.takingPart |= bit;
    }
    result.partialSums = inputs.partialSums;
    result.fedBy.fill(SumResult::NotReached);
    if (!nameText.empty()) inputs.sumOutputName = nameText;
    result.outputFolder = inputs.sumOutputFolder;
    result.outputName = inputs.sumOutputName;

    progress.Start(static_cast<std::int64_t>(samples.size()) * SumFilesPerSample + 1);

    // The output files are independent of each other: threads take them in chunks, each
    // thread with its own buffers, and the chunks' outcomes are joined in file order as soon
    // as the earlier ones are, also when one of them failed (room for that is had first:
    // joining must not need memory that may be lacking then). A chunk stops before its next
    // file once the user has asked to stop, and no further chunk begins.
    WorkPool pool(WorkPartsFor(SumFilesPerSample));
    std::vector<std::optional<SumWorker>> workers(pool.Threads());
    std::vector<SumChunk> chunks(WorkPool::ChunksFor(SumFilesPerSample));
    result.writtenFiles.reserve(SumFilesPerSample);
    result.filesNotWritten.reserve(SumFilesPerSample);
    result.foundUnderOtherCase.reserve(samples.size() * SumFilesPerSample);
    result.inputsNotRead.reserve(samples.size() * SumFilesPerSample);
    result.partialFiles.reserve(SumFilesPerSample);
    const std::exception_ptr failure = CaughtFailure([&] {
        pool.Run(
            SumFilesPerSample, progress,
            [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>& step) {
                std::optional<SumWorker>& own = workers[worker];  // this thread's alone
                if (!own) own.emplace();
                SumChunk& part = chunks[chunk.index];
                for (std::size_t file = chunk.first; file < chunk.last; ++file) {
                    if (CancelRequested(cancellation)) {
                        part.cancelled = true;
                        return false;
                    }
                    SumOutputFile(inputs, samples, static_cast<int>(file), *own, part,
                                  result.fedBy[file], step);
                }
                return true;
            },
            [&](const WorkPart& chunk) {
                SumChunk part = std::move(chunks[chunk.index]);
                std::move(part.writtenFiles.begin(), part.writtenFiles.end(),
                          std::back_inserter(result.writtenFiles));
                std::move(part.filesNotWritten.begin(), part.filesNotWritten.end(),
                          std::back_inserter(result.filesNotWritten));
                std::move(part.foundUnderOtherCase.begin(), part.foundUnderOtherCase.end(),
                          std::back_inserter(result.foundUnderOtherCase));
                std::move(part.inputsNotRead.begin(), part.inputsNotRead.end(),
                          std::back_inserter(result.inputsNotRead));
                std::move(part.partialFiles.begin(), part.partialFiles.end(),
                          std::back_inserter(result.partialFiles));
                // Joined in file order: the first reason is that of the first failure.
                if (result.writeFailure.empty()) result.writeFailure = std::move(part.writeFailure);
                result.cancelled = result.cancelled || part.cancelled;
                return true;
            });
    });
    for (const std::optional<SumWorker>& own : workers) {
        if (!own) continue;
        LeaveUsedAsOne(samples, own->used);
        for (std::size_t i = 0; i < own->byteOrder.size(); ++i) {
            result.byteOrder[i] += own->byteOrder[i];
        }
    }
    if (failure) std::rethrow_exception(failure);
    WriteSumProtocol(inputs, kinds, rotations, result);
    if (!result.cancelled) progress.Step();
}

}  // namespace

SumResult SumUp(SumInputs& inputs, const std::array<SumFileKind, SumSampleCount>& kinds,
                const std::array<std::int32_t, SumSampleCount>& rotations,
                std::string_view nameText, SumProgress& progress,
                const Cancellation* cancellation) {
    SumResult result;
    if (inputs.samples[0].dataFile.empty()) return result;
    if (const Result<void> safe = CheckOutputOverwrite(inputs, nameText); !safe) {
        result.refusal = safe.failure().message;
        return result;
    }
    // Another run writing into the folder would mix its files with these.
    const FolderLock lock(inputs.sumOutputFolder);
    if (lock.InUse()) {
        result.refusal = FolderInUseMessage(inputs.sumOutputFolder);
        return result;
    }
    result.ran = true;
    result.folderUnlocked = !lock.Held();
    try {
        SumSamples(inputs, kinds, rotations, nameText, progress, cancellation, result);
    } catch (const std::bad_alloc&) {
        result.failure = OutOfMemoryDuringSum;
    }
    return result;
}

namespace {

std::string FolderShown(const SumResult& result) {
    return result.outputFolder.empty() ? std::string(".") : result.outputFolder;
}

}  // namespace

std::string UnwrittenFilesMessage(const SumResult& result) {
    const std::size_t count = result.filesNotWritten.size();
    if (count == 0) return {};
    const std::string folder = FolderShown(result);
    return IntegerText(static_cast<std::int64_t>(count)) +
           (count == 1 ? " summed file could not be written to the folder "
                       : " summed files could not be written to the folder ") +
           folder + "!";
}

std::string OtherCaseMessage(const SumResult& result) {
    const std::size_t count = result.foundUnderOtherCase.size();
    if (count == 0) return {};
    return CountedText(static_cast<std::int64_t>(count),
                       "spectrum file was found only under another letter case and summed: ",
                       "spectrum files were found only under another letter case and summed, "
                       "the first: ") +
           result.foundUnderOtherCase.front();
}

std::string UnreadInputsMessage(const SumResult& result) {
    const std::size_t count = result.inputsNotRead.size();
    if (count == 0) return {};
    return CountedText(static_cast<std::int64_t>(count),
                       "sample file could not be read, so its sum was not written: ",
                       "sample files could not be read, so their sums were not written; the "
                       "first: ") +
           result.inputsNotRead.front();
}

std::string SumProtocolFileName(std::string_view outputName) {
    return std::string(outputName) + "_protocol.txt";
}

int SampleCountOf(std::uint8_t samples) {
    int count = 0;
    for (int i = 0; i < SumSampleCount; ++i) count += (samples >> i) & 1;
    return count;
}

std::string SamplesText(std::uint8_t samples) {
    std::vector<std::string> numbers;
    for (int i = 0; i < SumSampleCount; ++i) {
        if ((samples >> i) & 1) numbers.push_back(IntegerText(i + 1));
    }
    if (numbers.empty()) return "no sample";
    std::string text = numbers.size() == 1 ? "sample " : "samples ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
        text += numbers[i];
    }
    return text;
}

std::string AllSamplesText(std::uint8_t takingPart) {
    const int count = SampleCountOf(takingPart);
    return count == 2 ? std::string("both samples") : "all " + IntegerText(count) + " samples";
}

std::string PartialSumsMessage(const SumResult& result) {
    const auto count = static_cast<std::int64_t>(result.partialFiles.size());
    if (count == 0) return {};
    const std::string all = AllSamplesText(result.takingPart);
    const std::string see = " (see " + SumProtocolFileName(result.outputName) + ")";
    switch (result.partialSums) {
        case PartialSums::Scale:
            return CountedText(count, "summed file held", "summed files held") + " fewer than " +
                   all + " and " + (count == 1 ? "was" : "were") +
                   " scaled by (samples taking part) / (samples that had the file)" + see;
        case PartialSums::Skip:
            return CountedText(count, "summed file", "summed files") + " fewer than " + all +
                   " had " + (count == 1 ? "was" : "were") + " not written" + see;
        case PartialSums::Keep:
            break;
    }
    return CountedText(count, "summed file holds", "summed files hold") + " fewer than " + all +
           ": " + (count == 1 ? "its" : "their") +
           " counts are those of the samples that had the file, lower than the others'" + see;
}

std::vector<std::string> PartialSumLines(const SumResult& result) {
    std::vector<std::string> lines;
    lines.reserve(result.partialFiles.size());
    for (const SumResult::PartialSum& file : result.partialFiles) {
        lines.push_back(file.name + ": " + SamplesText(file.samples));
    }
    return lines;
}

std::vector<std::string> SumCompletionReport(const SumResult& result) {
    std::vector<std::string> lines = {
        std::string(result.cancelled ? SumCancelledMessage : SumCompletionMessage),
        "Summed files written: " + IntegerText(result.FilesWritten()),
        "Output folder: " + FolderShown(result)};
    if (!result.partialFiles.empty()) lines.push_back(PartialSumsMessage(result));
    if (!result.foundUnderOtherCase.empty()) lines.push_back(OtherCaseMessage(result));
    if (!result.filesNotWritten.empty()) {
        lines.push_back(UnwrittenFilesMessage(result));
        if (!result.inputsNotRead.empty()) lines.push_back(UnreadInputsMessage(result));
    } else if (result.FilesWritten() == 0 && !result.cancelled) {
        lines.push_back("No spectrum file of the samples was found.");
    }
    if (!result.protocolFile.empty()) {
        lines.push_back("Protocol: " + result.protocolFile);
    } else if (result.protocolFileFailed) {
        lines.push_back("The protocol " + SumProtocolFileName(result.outputName) +
                        " could not be written!");
    }
    // Once, for the summed files and the protocol alike.
    if (!result.writeFailure.empty()) {
        lines.push_back("Files could not be written: " + result.writeFailure);
    }
    return lines;
}

}  // namespace vdx
