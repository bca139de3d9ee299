// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run.h"

#include <new>
#include <utility>

#include "core/numbers.h"
#include "core/paths.h"
#include "core/protocol_file_writer.h"

namespace vdx {

void ReportError(Run& run, std::initializer_list<std::string_view> lines) {
    const std::size_t first = run.protocol.LineCount();
    for (std::string_view line : lines) run.protocol.Append(line);
    run.protocol.MarkErrorEvent(first);
    ++run.errorCount;
}

// Differs from ReportError in passing the whole list to one Append, which joins the pieces into a
// single line.
void ReportErrorLine(Run& run, std::initializer_list<std::string_view> pieces) {
    const std::size_t first = run.protocol.LineCount();
    run.protocol.Append(pieces);
    run.protocol.MarkErrorEvent(first);
    ++run.errorCount;
}

void ReportErrorLines(Run& run, const ProtocolLines& lines) {
    const std::size_t first = run.protocol.LineCount();
    // The lines that found room are events, also when memory ran out for the rest.
    const auto count = [&] {
        run.protocol.MarkErrorEvent(first);
        run.errorCount += static_cast<std::int64_t>(run.protocol.LineCount() - first);
    };
    try {
        run.protocol.AppendLines(lines);
    } catch (...) {
        count();
        throw;
    }
    count();
}

bool ReportReplacedInput(Run& run, std::string_view what, std::string_view name) {
    if (run.inputsInOutputFolder == nullptr) return false;
    const std::string* input = run.inputsInOutputFolder->ReplacedBy(name);
    if (input == nullptr) return false;
    ReportError(
        run, {ErrorMark, "The " + std::string(what) + " " + std::string(name) + " would replace " +
                             *input + ", which this run reads: it is not written!"});
    return true;
}

std::string ProtocolFileReplacesInput(std::string_view input) {
    return "The protocol file " + std::string(ProtocolFileName) + " of this run would replace " +
           std::string(input) +
           ", which the run reads. Please choose another output folder, or rename that file!";
}

namespace {

void AppendTimeLine(Protocol& protocol, RunHost& host) {
    // The strings returned by the host are temporaries that live until Append returns, long enough
    // because Append copies the pieces into its block.
    protocol.Append({host.CurrentTimeText(), " (", host.CurrentDateText(), ")"});
}

// WriteProtocolFile relies on this layout: it puts the summary after the first three lines, which
// are the title, the time and one empty line. The second empty line then follows the summary.
// Adding or removing a line before that point moves the summary.
void AppendHeader(Protocol& protocol, RunHost& host, const Run& run) {
    protocol.Append("VELDRANOX protocol file start at");
    AppendTimeLine(protocol, host);
    protocol.AppendEmpty();
    protocol.AppendEmpty();
    protocol.Append("Reading data from the folder:");
    protocol.Append({"   ", run.inputFolder});
    protocol.AppendEmpty();
    protocol.Append("Writing data to the folder:");
    protocol.Append({"   ", run.outputFolder});
    protocol.AppendEmpty();
}

// The count is of error events, so one event of several lines adds one to it.
void AppendErrorSummary(Protocol& protocol, std::int64_t errorCount) {
    protocol.AppendEmpty();
    if (errorCount > 0) {
        protocol.Append({"Errors encountered:  ", IntegerText(errorCount)});
        protocol.Append("It may be due to absent datafiles, wrong data format, etc.");
        protocol.Append("Look for instances of !!!ERROR!!! in protocol");
    } else {
        protocol.Append("Program encountered no errors!");
    }
}

// The protocol from its header to its end lines, with the conversion in between. A lack of
// memory anywhere in it ends the conversion where it stands; the protocol is then closed as
// far as memory allows. Returns whether the protocol is whole: it holds every event of the
// run, the lack of memory among them, and its end lines.
[[nodiscard]] bool ConvertAndRecord(const std::function<void(Run& run)>& convert, Run& run,
                                    RunHost& host, RunOutcome& outcome) {
    Protocol& protocol = run.protocol;
    bool whole = true;
    try {
        protocol.Clear();
        AppendHeader(protocol, host, run);
        if (convert) convert(run);
        if (run.cancelled) {
            protocol.AppendEmpty();
            protocol.Append(CancelledLine(run.writtenFiles.size()));
        }
        if (!run.failure.empty()) {
            outcome.failure = run.failure;
            ReportError(run, {ErrorMark, run.failure});
        }
    } catch (const std::bad_alloc&) {
        outcome.failure = OutOfMemoryDuringRun;
        // The conversion's buffers went as it unwound; the protocol is still needed.
        const std::int64_t errorsBefore = run.errorCount;
        try {
            ReportError(run, {ErrorMark, OutOfMemoryDuringRun});
        } catch (const std::bad_alloc&) {
            // The event is one all the same, though no line of the protocol can tell it.
            run.errorCount = errorsBefore + 1;
            whole = false;
        }
    }
    try {
        AppendErrorSummary(protocol, run.errorCount);
        protocol.AppendEmpty();
        protocol.Append("VELDRANOX protocol file end at");
        AppendTimeLine(protocol, host);
    } catch (const std::bad_alloc&) {
        if (outcome.failure.empty()) outcome.failure = OutOfMemoryDuringRun;
        whole = false;
    }
    return whole && !run.protocolIncomplete;
}

}  // namespace

RunOutcome ConversionRun(const RunSteps& steps, const CommonSettings& settings, RunMemory& memory,
                         const std::vector<std::string>& summary, RunHost& host) {
    auto finish = [&] {
        if (steps.finish) steps.finish(memory.protocol, host);
    };
    RunOutcome outcome;
    std::vector<std::string> chosen =
        host.ChooseDataFiles(memory.severalDataFiles, memory.inputFolder);
    if (chosen.empty()) {
        finish();
        return outcome;
    }
    memory.inputFolder = CommonFolderOf(chosen.data(), chosen.size());
    // Cancelling the output folder ends the run as cancelling the data file does: converting
    // into the folder of an earlier run would replace its files without a word.
    std::optional<std::string> folder = host.ChooseOutputFolder(memory.outputFolder);
    if (!folder) {
        finish();
        return outcome;
    }
    memory.outputFolder = WithoutTrailingSeparator(*folder);
    if (memory.outputFolder.empty()) memory.outputFolder = memory.inputFolder;

    // Files that look like another type than the settings say would give a run of nothing
    // but error events: the user decides before anything is written.
    std::optional<OtherTypeRun> otherType;
    if (steps.lookBeforeWriting && host.AsksType()) otherType = steps.lookBeforeWriting(chosen);
    if (otherType) {
        outcome.typeChoice = host.ChooseType(otherType->question);
        if (*outcome.typeChoice == TypeChoice::Cancel) {
            finish();
            return outcome;
        }
    }
    const bool asOtherType = outcome.typeChoice == TypeChoice::AsOther;
    const std::function<void(Run&)>& convert = asOtherType ? otherType->convert : steps.convert;
    const std::vector<std::string>& summaryOfRun = asOtherType ? otherType->summary : summary;

    outcome.started = true;
    outcome.nothingConverted = steps.nothingConverted;
    outcome.outputFolder = memory.outputFolder;
    outcome.protocolFilePath = JoinPath(memory.outputFolder, ProtocolFileName);

    {
        // A second run into the folder would mix its files with this run's and replace this
        // run's protocol file: it is refused before anything is read or written. The lock
        // goes before the completion message, which waits for the user.
        const FolderLock lock(memory.outputFolder);
        if (lock.InUse()) {
            outcome.refusal = FolderInUseMessage(memory.outputFolder);
            return outcome;
        }
        outcome.folderUnlocked = !lock.Held();

        // Nothing is read or written before an output that would replace an input is known.
        InputsInOutputFolder inputs(memory.outputFolder);
        for (const std::string& path : chosen) inputs.Add(path);
        for (const std::string& path : steps.namedInputs) inputs.Add(path);
        if (settings.makeProtocolFile) {
            if (const std::string* input = inputs.ReplacedBy(ProtocolFileName)) {
                outcome.refusal = ProtocolFileReplacesInput(*input);
                return outcome;
            }
        }

        // The protocol file is written as the lines come, so that it never needs the whole
        // protocol in memory; it is put in place only when the protocol is whole.
        std::optional<ProtocolFileWriter> protocolFile;
        bool protocolFileBegun = false;
        if (settings.makeProtocolFile) {
            try {
                protocolFile.emplace(summaryOfRun);
                protocolFileBegun = protocolFile->Begin(outcome.protocolFilePath);
            } catch (const std::bad_alloc&) {
                outcome.failure = OutOfMemoryDuringProtocolFile;
            }
        }

        Run run{memory.protocol, host.Progress()};
        run.inputsInOutputFolder = &inputs;
        run.cancellation = host.CancelSignal();
        run.decimalSeparator = host.DecimalSeparator();
        outcome.chosenFiles = chosen;
        run.chosenFiles = std::move(chosen);
        run.inputFolder = memory.inputFolder;
        run.outputFolder = memory.outputFolder;
        bool wholeProtocol = false;
        {
            const PassingLinesOn filed(memory.protocol,
                                       protocolFileBegun ? &*protocolFile : nullptr);
            wholeProtocol = ConvertAndRecord(convert, run, host, outcome);
        }
        outcome.errorCount = run.errorCount;
        outcome.writeFailure = run.writeFailure;
        outcome.cancelled = run.cancelled;
        outcome.writtenFiles = std::move(run.writtenFiles);
        outcome.byteOrder = run.byteOrder;

        if (!settings.makeProtocolFile) {
            outcome.protocolFilePath.clear();
        } else if (!protocolFileBegun || !wholeProtocol) {
            // A file that could not be begun, or a protocol that memory did not allow to close,
            // which would replace the earlier run's whole protocol file with a fragment: that
            // file is kept instead.
            if (protocolFile) protocolFile->Discard();
            outcome.protocolFileFailed = true;
        } else {
            try {
                outcome.protocolFileFailed = !protocolFile->Finish();
            } catch (const std::bad_alloc&) {
                protocolFile->Discard();
                outcome.protocolFileFailed = true;
                if (outcome.failure.empty()) outcome.failure = OutOfMemoryDuringProtocolFile;
            }
        }
    }
    if (outcome.failure.empty()) host.ShowCompletion(outcome);
    finish();
    return outcome;
}

std::string CancelledLine(std::size_t filesWritten) {
    return "Data conversion cancelled by the user after " +
           CountedText(static_cast<std::int64_t>(filesWritten), "file was written!",
                       "files were written!");
}

std::vector<std::string> CompletionReport(const RunOutcome& outcome) {
    // The files counted as the protocol counts them ("... after 53 files were written!"), the
    // protocol file, written after that line, named apart.
    const bool protocolFileWritten =
        !outcome.protocolFilePath.empty() && !outcome.protocolFileFailed;
    if (!outcome.nothingConverted.empty() && !outcome.cancelled) {
        return {"Nothing was converted: " + std::string(outcome.nothingConverted),
                "Output folder: " + outcome.outputFolder,
                protocolFileWritten ? "Files written: the protocol file" : "Files written: none"};
    }
    std::string first(outcome.cancelled ? CancelledMessage : CompletionMessage);
    if (!outcome.cancelled && outcome.errorCount > 0) {
        first.insert(first.size() - 1,
                     " with " + CountedText(outcome.errorCount, "error event", "error events"));
    }
    // The MAUD script file is the run's one .cif; every other file is a data file.
    std::int64_t scripts = 0;
    for (const std::string& file : outcome.writtenFiles) {
        if (file.ends_with(".cif")) ++scripts;
    }
    const auto dataFiles = static_cast<std::int64_t>(outcome.writtenFiles.size()) - scripts;
    std::vector<std::string> parts = {CountedText(dataFiles, "data file", "data files")};
    if (scripts > 0) parts.emplace_back("the MAUD script file");
    if (protocolFileWritten) parts.emplace_back("the protocol file");
    std::string files = "Files written: " + parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        files += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    std::vector<std::string> lines = {std::move(first),
                                      "Errors encountered: " + IntegerText(outcome.errorCount),
                                      "Output folder: " + outcome.outputFolder, std::move(files)};
    if (!outcome.writeFailure.empty()) {
        lines.push_back("Files could not be written: " + outcome.writeFailure);
    }
    if (outcome.errorCount > 0) {
        lines.emplace_back(
            "The protocol's \"Errors only\" lists the error events, \"First error\" goes to the "
            "first.");
    }
    return lines;
}

// Both arguments are ignored. An empty list ends the run as a cancelled dialog does.
std::vector<std::string> GivenChoicesHost::ChooseDataFiles(bool, const std::string&) {
    return dataFiles_;
}

// There is always an answer, so with this host a run cannot end at the output-folder step.
std::optional<std::string> GivenChoicesHost::ChooseOutputFolder(const std::string&) {
    if (outputFolder_) return outputFolder_;
    return CommonFolderOf(dataFiles_.data(), dataFiles_.size());
}

}  // namespace vdx
