// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_summary.h"
#include "instruments/conversion_settings.h"

#include <ostream>
#include <string>

#include "core/files.h"
#include "core/numbers.h"
#include "vork/byte_order_hint.h"

namespace vdx::cli {

namespace {

// Turns the outcome of a finished conversion into lines for standard error. Two helpers word the
// files written and the state of the errors and protocol, and PrintRunSummary prints those two
// lines in every case. Lines on failed writes, an unlocked folder and a suspected byte order
// follow only when the outcome calls for them. Nothing here changes the outcome or the exit
// status.
constexpr std::string_view Prefix = "veldranox-cli: ";

// Names ending in .gda in any letter case count as data, and the rest as scripts: a.gda, B.GDA and
// c.txt give two data files and one script file. An empty folder is shown as a dot.
std::string WrittenFiles(const RunOutcome& outcome) {
    std::int64_t data = 0;
    for (const std::string& name : outcome.writtenFiles) {
        data += LowerAscii(name).ends_with(".gda");
    }
    const auto scripts = static_cast<std::int64_t>(outcome.writtenFiles.size()) - data;
    std::string text =
        data == 0 && scripts == 0 ? "no file" : CountedText(data, "data file", "data files");
    if (scripts > 0) text += " and " + CountedText(scripts, "script file", "script files");
    const std::string folder = outcome.outputFolder.empty() ? "." : outcome.outputFolder;
    return text + " written to " + folder;
}

std::string ErrorsAndProtocol(const RunOutcome& outcome) {
    std::string text = outcome.errorCount == 0
                           ? std::string("no error events")
                           : CountedText(outcome.errorCount, "error event", "error events");
    // An empty path means that no protocol file was asked for, so it is tested before the failure
    // flag.
    if (outcome.protocolFilePath.empty()) return text + "; no protocol file (--no-protocol-file)";
    if (outcome.protocolFileFailed) return text + "; the protocol file could not be written";
    return text + "; protocol file " + outcome.protocolFilePath;
}

}  // namespace

void PrintRunSummary(std::ostream& err, const RunOutcome& outcome,
                     const ConversionSettings& settings) {
    err << Prefix << WrittenFiles(outcome) << '\n' << Prefix << ErrorsAndProtocol(outcome) << '\n';
    // Once, where a person reads the run: the protocol's error events do not give it.
    if (!outcome.writeFailure.empty()) {
        err << Prefix << "files could not be written: " << outcome.writeFailure << '\n';
    }
    if (outcome.folderUnlocked)
        err << Prefix << FolderNotLockedMessage(outcome.outputFolder) << '\n';
    // The hint names the opposite of the order used: spectra read as Original are to be converted
    // again with --prepared, others without it.
    if (JudgeByteOrder(outcome.byteOrder) == ByteOrderVerdict::LooksSwapped) {
        const VorkByteOrder chosen = ByteOrderOf(settings.vork);
        err << Prefix << "hint: the spectra look like " << VorkFileKind(OtherByteOrder(chosen))
            << " files; convert again " << (chosen == VorkByteOrder::Original ? "with" : "without")
            << " --prepared\n";
    }
    err.flush();
}

}  // namespace vdx::cli
