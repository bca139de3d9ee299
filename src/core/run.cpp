#include "core/run.h"

#include "core/numbers.h"
#include "core/paths.h"

namespace vdx {

void SelectDiffractometer(ConversionSettings& settings, RunMemory& memory,
                          DiffractometerKind kind) {
    switch (ApplyDiffractometerSelection(settings, kind)) {
        case FileSelectionMode::OneFile:
            memory.severalDataFiles = false;
            break;
        case FileSelectionMode::SeveralFiles:
            memory.severalDataFiles = true;
            break;
        case FileSelectionMode::Unchanged:
            break;
    }
}

void ReportError(Run& run, std::initializer_list<std::string_view> lines) {
    const std::size_t first = run.protocol.LineCount();
    for (std::string_view line : lines) run.protocol.Append(line);
    run.protocol.MarkErrorEvent(first);
    ++run.errorCount;
}

void ReportErrorLine(Run& run, std::initializer_list<std::string_view> pieces) {
    const std::size_t first = run.protocol.LineCount();
    run.protocol.Append(pieces);
    run.protocol.MarkErrorEvent(first);
    ++run.errorCount;
}

namespace {

void AppendTimeLine(Protocol& protocol, RunHost& host) {
    protocol.Append({host.CurrentTimeText(), " (", host.CurrentDateText(), ")"});
}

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

void Convert(Conversion conversion, Run& run, ConversionSettings& settings) {
    if (conversion != nullptr) conversion(run, settings);
}

void Dispatch(const RunConversions& conversions, Run& run, ConversionSettings& settings) {
    switch (settings.diffractometer) {
        case DiffractometerKind::VorkBefore2011:
            Convert(
                settings.multipleFiles ? conversions.vorkMultipleFiles : conversions.vorkSingleFile,
                run, settings);
            break;
        case DiffractometerKind::VorkAfter2011:
            run.protocol.Append("Sorry, this is not yet implemented!");
            break;
        case DiffractometerKind::Helmi:
            Convert(conversions.helmi, run, settings);
            break;
        case DiffractometerKind::GenericTest:
            break;
    }
}

void FinishTestEntry(const ConversionSettings& settings, Protocol& protocol, RunHost& host) {
    if (settings.diffractometer != DiffractometerKind::GenericTest) return;
    if (auto folder = host.BrowseForFolder(TestFolderCaption)) {
        host.ShowMessage("Path is " + *folder);
    }
    protocol.Append("This option is for test purposes only!");
}

}  // namespace

RunOutcome ConversionRun(const RunConversions& conversions, ConversionSettings& settings,
                         RunMemory& memory, const std::vector<std::string>& summary,
                         RunHost& host) {
    RunOutcome outcome;
    std::vector<std::string> chosen =
        host.ChooseDataFiles(memory.severalDataFiles, memory.inputFolder);
    if (chosen.empty()) {
        FinishTestEntry(settings, memory.protocol, host);
        return outcome;
    }
    memory.inputFolder = CommonFolderOf(chosen.data(), chosen.size());
    // Cancelling the output folder ends the run as cancelling the data file does: converting
    // into the folder of an earlier run would replace its files without a word.
    std::optional<std::string> folder = host.ChooseOutputFolder(memory.outputFolder);
    if (!folder) {
        FinishTestEntry(settings, memory.protocol, host);
        return outcome;
    }
    outcome.started = true;
    memory.outputFolder = WithoutTrailingSeparator(*folder);
    if (memory.outputFolder.empty()) memory.outputFolder = memory.inputFolder;

    Run run{memory.protocol, host.Progress()};
    run.cancellation = host.CancelSignal();
    run.decimalSeparator = host.DecimalSeparator();
    outcome.chosenFiles = chosen;
    run.chosenFiles = std::move(chosen);
    run.inputFolder = memory.inputFolder;
    run.outputFolder = memory.outputFolder;

    Protocol& protocol = memory.protocol;
    protocol.Clear();
    AppendHeader(protocol, host, run);
    Dispatch(conversions, run, settings);
    if (run.cancelled) {
        protocol.AppendEmpty();
        protocol.Append(CancelledLine(run.writtenFiles.size()));
    }
    AppendErrorSummary(protocol, run.errorCount);
    protocol.AppendEmpty();
    protocol.Append("VELDRANOX protocol file end at");
    AppendTimeLine(protocol, host);
    outcome.errorCount = run.errorCount;
    outcome.cancelled = run.cancelled;
    outcome.outputFolder = run.outputFolder;
    outcome.writtenFiles = std::move(run.writtenFiles);
    outcome.byteOrder = run.byteOrder;

    if (settings.makeProtocolFile) {
        outcome.protocolFilePath = JoinPath(memory.outputFolder, ProtocolFileName);
        outcome.protocolFileFailed =
            !WriteProtocolFile(outcome.protocolFilePath, protocol, summary);
    }
    host.ShowCompletion(outcome);
    FinishTestEntry(settings, protocol, host);
    return outcome;
}

std::string CancelledLine(std::size_t filesWritten) {
    return "Data conversion cancelled by the user after " +
           IntegerText(static_cast<std::int64_t>(filesWritten)) +
           (filesWritten == 1 ? " file was written!" : " files were written!");
}

std::vector<std::string> CompletionReport(const RunOutcome& outcome) {
    const bool protocolFileWritten =
        !outcome.protocolFilePath.empty() && !outcome.protocolFileFailed;
    const auto files =
        static_cast<std::int64_t>(outcome.writtenFiles.size()) + (protocolFileWritten ? 1 : 0);
    return {std::string(outcome.cancelled ? CancelledMessage : CompletionMessage),
            "Errors encountered: " + IntegerText(outcome.errorCount),
            "Output folder: " + outcome.outputFolder, "Files written: " + IntegerText(files)};
}

bool WriteProtocolFile(const std::string& path, const Protocol& protocol,
                       const std::vector<std::string>& summary) {
    OutputFile file;
    if (!file.Create(path)) return false;
    std::size_t expected = protocol.TextSize();
    // The summary is small; the protocol's own text goes out straight from its blocks.
    std::string summaryText;
    for (const std::string& line : summary) {
        summaryText += line;
        summaryText += "\r\n";
    }
    expected += summaryText.size();
    std::size_t written = 0;
    for (std::string_view piece : protocol.Text(0, 3)) written += file.Write(piece);
    written += file.Write(summaryText);
    for (std::string_view piece : protocol.Text(3, protocol.LineCount())) {
        written += file.Write(piece);
    }
    return file.Close() && written == expected;
}

}  // namespace vdx
