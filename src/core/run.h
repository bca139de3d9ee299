// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/byte_order_check.h"
#include "core/cancellation.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/protocol.h"
#include "core/replaced_inputs.h"
#include "core/settings.h"

// A conversion run: from the data-file dialog to the protocol file and the completion message.

namespace vdx {

inline constexpr std::string_view DataFileDialogTitle = "Select data file/files to convert";
inline constexpr std::string_view OutputFolderDialogTitle = "Select the output folder";
inline constexpr std::string_view TestFolderCaption = "Please select the path";
inline constexpr std::string_view CompletionMessage = "Data conversion is completed!";
inline constexpr std::string_view CancelledMessage = "Data conversion is cancelled!";
inline constexpr std::string_view ProtocolFileName = "VELDRANOX_protocol.txt";

// What a run stopped by a lack of memory tells the user, in its protocol and its message.
inline constexpr std::string_view OutOfMemoryDuringRun =
    "Out of memory while converting the data files: the run was stopped. The files written "
    "until then are whole.";
inline constexpr std::string_view OutOfMemoryDuringProtocolFile =
    "Out of memory while writing the protocol file.";
// What a run stopped by the limit on open files tells, in its protocol and its message: every
// later file would meet the same limit and be reported as a fault of its own.
inline constexpr std::string_view OpenFileLimitDuringRun =
    "The limit on open files was reached: the run was stopped. The files written until then "
    "are whole.";

// A question before a run writes anything: the chosen files look like files of another type
// than the settings say (VORK spectra in the other byte order).
struct TypeQuestion {
    std::string text;         // "The spectra look like ... files. Convert them as that type?"
    std::string otherChoice;  // the caption of the answer that converts them as that type
};

// The answers: convert as the settings say, convert as the type the files look like (with a
// copy of the settings: the settings of later runs stay as they are), or write nothing.
enum class TypeChoice { AsChosen, AsOther, Cancel };

// What a run did, for the completion message and the caller.
struct RunOutcome {
    bool started = false;    // both file dialogs were confirmed
    bool cancelled = false;  // the user stopped the conversion before all its files were done
    std::vector<std::string> chosenFiles;  // what the data-file dialog gave
    // Why a confirmed run did not begin (its output folder is in use by another run); nothing
    // was read or written and the protocol is the earlier one. Empty when it began.
    std::string refusal;
    // Why the run was stopped before its end (OutOfMemoryDuringRun, ...); the completion
    // message is not shown then. Empty when it ran to its end.
    std::string_view failure;
    std::int64_t errorCount = 0;
    bool protocolFileFailed = false;        // the protocol file was wanted but not written whole
    std::string protocolFilePath;           // empty when no protocol file was wanted
    std::string outputFolder;               // where the run wrote
    bool folderUnlocked = false;            // no lock could be held on it (FolderNotLockedMessage)
    std::vector<std::string> writtenFiles;  // the conversion's files written whole, in order
    ByteOrderTally byteOrder;               // of the spectra read, for formats with two byte orders
    // Why the run converted nothing although it ran: its diffractometer has no conversion.
    std::string_view nothingConverted;
    // The answer to the question before the run, when its files looked like another type
    // than the settings say (RunSteps::lookBeforeWriting); nothing when it was not asked.
    std::optional<TypeChoice> typeChoice;
    std::string writeFailure;  // Run::writeFailure
};

// Everything a run needs from its surroundings: the dialogs, messages, progress, clock and
// the user's number format. The desktop program answers with its dialogs, the command-line
// tool from its arguments, tests from a script.
class RunHost {
  public:
    virtual ~RunHost() = default;
    // The data-file dialog (title DataFileDialogTitle, existing files only), opened in
    // `startFolder` when that is not empty. Returns the chosen paths, empty when cancelled.
    virtual std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                                     const std::string& startFolder) = 0;
    // The output-folder dialog (OutputFolderDialogTitle). Returns the folder, or nothing when
    // cancelled, which ends the run before anything is written.
    virtual std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) = 0;
    // A message box with an OK button; returns when the user has closed it.
    virtual void ShowMessage(std::string_view text) = 0;
    // The message that ends a run which passed both dialogs, shown once the protocol is
    // complete and saved. Plain hosts show CompletionMessage, or CancelledMessage for a run
    // the user stopped; the desktop program adds the run's figures (CompletionReport) and
    // ways to look at them.
    virtual void ShowCompletion(const RunOutcome& outcome) {
        ShowMessage(outcome.cancelled ? CancelledMessage : CompletionMessage);
    }
    // Asks `question` before the run writes anything. Hosts without a user convert as the
    // settings say; the command-line tool has said what it found before the run.
    virtual TypeChoice ChooseType(const TypeQuestion& question) {
        (void)question;
        return TypeChoice::AsChosen;
    }
    // Whether ChooseType asks anybody; a host that always converts as chosen spares the run
    // its look at the files.
    virtual bool AsksType() const { return false; }
    // The folder-browse dialog of the test entry (caption TestFolderCaption).
    virtual std::optional<std::string> BrowseForFolder(std::string_view caption) = 0;
    virtual ProgressSink& Progress() = 0;
    // The current time in the locale's time format and the current date in its short format.
    virtual std::string CurrentTimeText() = 0;
    virtual std::string CurrentDateText() = 0;
    // The decimal separator of the user's number format.
    virtual char DecimalSeparator() = 0;
    // The user's request to stop the run after the files in progress, which the host may set
    // from another thread or a signal handler while the run works. A host that offers no way
    // to stop a run has none.
    virtual const Cancellation* CancelSignal() { return nullptr; }
};

// A host whose dialogs are answered before the run, for the command-line tool and the Python
// module: the data files it was given, and the output folder given or, without one, the
// deepest folder that holds the data files (beside the data, as a first run in the desktop
// program suggests). Messages go nowhere: the caller has the outcome to tell.
class GivenChoicesHost : public RunHost {
  public:
    GivenChoicesHost(std::vector<std::string> dataFiles, std::optional<std::string> outputFolder)
        : dataFiles_(std::move(dataFiles)), outputFolder_(std::move(outputFolder)) {}

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override;
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override;
    void ShowMessage(std::string_view) override {}
    std::optional<std::string> BrowseForFolder(std::string_view) override { return std::nullopt; }

  private:
    std::vector<std::string> dataFiles_;
    std::optional<std::string> outputFolder_;
};

// What outlives a run for as long as the program runs.
struct RunMemory {
    std::string inputFolder;        // folder of the last chosen data file
    std::string outputFolder;       // last chosen output folder
    bool severalDataFiles = false;  // the data-file dialog's selection mode
    Protocol protocol;              // shown until the next run empties it
};

// The working record of one run, handed to the conversions. The spectra themselves do not
// live here: each conversion holds its buffers and hands them from step to step.
struct Run {
    Run(Protocol& protocolOfRun, ProgressSink& progressOfRun)
        : protocol(protocolOfRun), progress(progressOfRun) {}

    Protocol& protocol;
    ProgressSink& progress;
    char decimalSeparator = '.';
    std::int64_t errorCount = 0;
    std::vector<std::string> chosenFiles;  // the paths of the data-file dialog, in its order
    std::string inputFolder;
    std::string outputFolder;
    // The names (without folder) of the output files written whole, in the protocol's order.
    std::vector<std::string> writtenFiles;
    const Cancellation* cancellation = nullptr;  // the host's, when it offers one
    bool cancelled = false;  // the conversion left files undone at the user's request
    // Lines of the run's events were lost for lack of memory: the protocol no longer tells the
    // whole run, and is not written as its file.
    bool protocolIncomplete = false;
    // Why the run stops before its end (OpenFileLimitDuringRun); empty while it goes on.
    std::string_view failure;
    // Why the first output file that failed could not be created or written, in the system's
    // words ("Read-only file system", "No space left on device"); empty when none failed so.
    std::string writeFailure;
    // The spectrum files read, and how many of them look read in the wrong byte order.
    ByteOrderTally byteOrder;
    // The files the user named for the run (data files, monitor, script and vanadium files)
    // that stand in its output folder, which no output file may replace; none: no such files.
    // Shared by the runs of a conversion's chunks (RunParts).
    const InputsInOutputFolder* inputsInOutputFolder = nullptr;

    const std::string& chosenFile() const { return chosenFiles.front(); }

    // Whether the user has asked the run to stop. A conversion asks before each file; once it
    // has been asked, the run counts as cancelled and the conversion converts no further file
    // (it still closes what it has begun, such as the MAUD script).
    // A run that met a limit of the system (failure) stops the same way, without counting
    // as cancelled.
    bool StopRequested() {
        if (!failure.empty()) return true;
        if (CancelRequested(cancellation)) cancelled = true;
        return cancelled;
    }
    // Stops the run (failure) when the limit on open files kept a file closed: every later
    // file would meet it too.
    void StopAtOpenFileLimit(bool limitReached) {
        if (limitReached && failure.empty()) failure = OpenFileLimitDuringRun;
    }
};

// Appends the lines of one error event and counts it once.
void ReportError(Run& run, std::initializer_list<std::string_view> lines);
// The same for an event of one line made of pieces.
void ReportErrorLine(Run& run, std::initializer_list<std::string_view> pieces);
// Appends `lines`, each an error event of its own.
void ReportErrorLines(Run& run, const ProtocolLines& lines);

inline constexpr std::string_view ErrorMark = "   !!!ERROR!!!";

// Whether an output file named `name` would replace a file the run reads (see
// InputsInOutputFolder); reports that as an error event, "The data file run1a_b.gda would
// replace /data/run1a_b.gda, which this run reads: it is not written!", where `what` is "data
// file". The caller then writes nothing under that name.
[[nodiscard]] bool ReportReplacedInput(Run& run, std::string_view what, std::string_view name);

// The run of the chosen files as the type they look like: the question that offers it, the
// conversion with the settings of that type, and their parameter summary for the protocol file.
struct OtherTypeRun {
    TypeQuestion question;
    std::function<void(Run& run)> convert;
    std::vector<std::string> summary;
};

// What a run does between its dialogs and its end: the selected instrument's steps, which the
// instrument registry above this layer gives. The run itself knows no instrument.
struct RunSteps {
    // Converts the run's chosen files; empty: the run converts nothing.
    std::function<void(Run& run)> convert;
    // After the run, also one whose dialogs were cancelled; empty: nothing.
    std::function<void(Protocol& protocol, RunHost& host)> finish;
    // The files besides the chosen ones that the instrument's set-up names for the run (the
    // monitor, script and vanadium files), which no output of the run may replace.
    std::vector<std::string> namedInputs;
    // Why the selected diffractometer converts nothing (RunOutcome::nothingConverted); empty
    // for one that converts.
    std::string_view nothingConverted;
    // A look at a few of the chosen files after the output-folder dialog, before anything is
    // written: the run as another type when they look like files of that type, which the host
    // is asked about (RunHost::ChooseType). Empty, or nothing returned: no question.
    std::function<std::optional<OtherTypeRun>(const std::vector<std::string>& chosen)>
        lookBeforeWriting;
};

// The whole run with `steps`. `summary` is the parameter summary as the window shows it; it
// goes into the protocol file, written when `settings` ask for one (that of the other type for
// a run the user chose to convert as it). A question before the run that the user cancels ends
// the run as a cancelled dialog does: nothing is written and the protocol is the earlier one. The
// output folder is locked from the header to the protocol file; a folder that another run holds
// refuses the run, and so does a protocol file that would replace a file the run reads
// (ProtocolFileReplacesInput). A lack of memory stops the run: the protocol keeps what it
// gathered, ends with an error event and the usual end lines where memory allows, and is
// written as its file if it can be. A protocol that memory did not allow to close is not
// written: the earlier protocol file stays, and protocolFileFailed is set.
// A run that the user stopped (RunHost::CancelSignal) ends with the line of CancelledLine,
// then the error summary and the end lines as usual, and the protocol file; its closing
// message is CancelledMessage.
RunOutcome ConversionRun(const RunSteps& steps, const CommonSettings& settings, RunMemory& memory,
                         const std::vector<std::string>& summary, RunHost& host);

// Why a run whose protocol file would replace `input`, a file it reads, is refused.
std::string ProtocolFileReplacesInput(std::string_view input);

// "Data conversion cancelled by the user after 412 files were written!"
std::string CancelledLine(std::size_t filesWritten);

// The completion message and the run's figures, one a line: CompletionMessage (or
// CancelledMessage), with "with N error events" after "completed" when there were any, the
// number of error events, the output folder and the files the run wrote whole, data files
// named apart from the MAUD script file and the protocol file, e.g. "Errors encountered: 3",
// "Output folder: /data/out", "Files written: 1368 data files, the MAUD script file and the
// protocol file". A run that converted nothing says so and why instead of the figures; one
// with error events ends with where the window shows them.
std::vector<std::string> CompletionReport(const RunOutcome& outcome);

}  // namespace vdx
