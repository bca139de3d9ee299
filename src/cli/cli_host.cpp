// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_host.h"

#include <ostream>

#include "vork/spectrum_file.h"

namespace vdx::cli {

// Draws a run's progress on the error stream, passes protocol lines to an output stream and turns
// a run's outcome into messages and an exit status. Start and Step both go through Draw, which
// marks that an unfinished line stands on the terminal. End closes that line and clears the mark,
// so a second End, such as the destructor's, prints nothing.
void TerminalProgress::End() {
    if (drawn_) err_ << '\n' << std::flush;
    drawn_ = false;
}

void TerminalProgress::Start(std::int64_t maximum) {
    maximum_ = maximum;
    position_ = 0;
    // No percentage equals -1, so the first Draw after Start shows 0% even when an earlier count
    // ended there.
    shownPercent_ = -1;
    Draw();
}

void TerminalProgress::Step() {
    ++position_;
    Draw();
}

void TerminalProgress::Draw() {
    if (!enabled_ || maximum_ <= 0) return;
    // The division rounds down: 512 of 1368 gives 51200 / 1368 = 37, and step 513 gives 37 again,
    // so nothing is redrawn.
    int percent = static_cast<int>(position_ * 100 / maximum_);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    err_ << "\r  " << percent << "% (" << position_ << " of " << maximum_ << ")" << std::flush;
    drawn_ = true;
}

CliHost::CliHost(CliEnvironment& environment, std::vector<std::string> dataFiles,
                 std::optional<std::string> outputFolder, bool progressLine)
    : GivenChoicesHost(std::move(dataFiles), std::move(outputFolder)),
      environment_(environment),
      progress_(environment.err, progressLine) {}

const Cancellation* CliHost::CancelSignal() {
    return environment_.interruption != nullptr ? &environment_.interruption->cancellation
                                                : nullptr;
}

void ProtocolPrinter::WriteOut(std::string_view bytes) noexcept {
    // A stream that failed (a full disk, a reader gone) takes no more; the tool says so at
    // its end.
    if (out_) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ProtocolPrinter::Finish() noexcept {
    // The buffered lines have to reach the stream before the stream itself is flushed.
    FlushLines();
    out_.flush();
}

// A refusal returns at once. After that the later check wins: a tool failure replaces the 1 of
// error events with 3, and an interrupt's status replaces either, while each message is still
// printed.
int ExitStatusOf(const RunOutcome& outcome, const CliEnvironment& environment) {
    std::ostream& err = environment.err;
    if (!outcome.refusal.empty()) {
        err << "veldranox-cli: " << outcome.refusal << '\n';
        return ExitUsage;
    }
    int status = outcome.errorCount > 0 ? ExitErrorEvents : 0;
    if (!outcome.failure.empty()) {
        err << "veldranox-cli: " << outcome.failure << '\n';
        status = ExitToolFailure;
    }
    if (outcome.protocolFileFailed) {
        err << "veldranox-cli: the protocol file " << outcome.protocolFilePath
            << " could not be written\n";
        status = ExitToolFailure;
    }
    if (environment.interruption != nullptr && environment.interruption->Requested()) {
        environment.err << "veldranox-cli: interrupted: "
                        << (outcome.cancelled ? "the run stopped after the files in progress"
                                              : "the run had ended")
                        << "; the protocol tells what was written\n";
        status = environment.interruption->ExitStatus();
    }
    return status;
}

}  // namespace vdx::cli
