// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/interruption.h"
#include "core/buffered_line_sink.h"
#include "core/run.h"
#include "core/setup_messages.h"

// The command-line tool's side of a run: the dialogs are answered from the arguments.

namespace vdx::cli {

// What the tool reads from and writes to its surroundings, so tests can run it in-process.
struct CliEnvironment {
    std::ostream& out;
    std::ostream& err;
    std::function<std::string()> timeText;
    std::function<std::string()> dateText;
    char decimalSeparator = '.';
    bool progressOnTerminal = false;  // standard error is a terminal
    bool outputOnTerminal = false;    // standard output is a terminal
    // Where Ctrl+C and SIGTERM ask a run to stop; none in tests that do not interrupt.
    Interruption* interruption = nullptr;
};

// Draws "  37% (512 of 1368)" on standard error, at most once per percent.
class TerminalProgress final : public ProgressSink {
  public:
    TerminalProgress(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    ~TerminalProgress() override { End(); }
    void Start(std::int64_t maximum) override;
    void Step() override;
    // Ends the line drawn, if any, so that what comes next stands on a line of its own.
    void End();

  private:
    void Draw();
    std::ostream& err_;
    bool enabled_;
    std::int64_t maximum_ = 0;
    std::int64_t position_ = 0;
    int shownPercent_ = -1;
    bool drawn_ = false;
};

// The completion message is the end of the protocol on standard output; nothing to add.
class CliHost final : public GivenChoicesHost {
  public:
    // `progressLine`: whether the progress line is drawn on standard error.
    CliHost(CliEnvironment& environment, std::vector<std::string> dataFiles,
            std::optional<std::string> outputFolder, bool progressLine);

    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return environment_.timeText(); }
    std::string CurrentDateText() override { return environment_.dateText(); }
    char DecimalSeparator() override { return environment_.decimalSeparator; }
    const Cancellation* CancelSignal() override;
    // Ends the progress line before the protocol and the run's summary are printed.
    void EndProgressLine() { progress_.End(); }

  private:
    CliEnvironment& environment_;
    TerminalProgress progress_;
};

// Prints a protocol's lines to `out` as they come, as the protocol view shows them: one line
// per line, LF ends. Throws std::bad_alloc when memory for its buffer is lacking.
class ProtocolPrinter final : public BufferedLineSink {
  public:
    explicit ProtocolPrinter(std::ostream& out) : BufferedLineSink("\n"), out_(out) {}
    // Writes out what the buffer still holds.
    void Finish() noexcept;

  private:
    void WriteOut(std::string_view bytes) noexcept override;
    std::ostream& out_;
};

// The exit status of a run: 0 without error events; 1 with them, when the run was stopped or
// when the protocol file could not be written; 2 when the run was refused; 128 plus the
// signal's number when an interrupt asked the run to stop. Whatever is not in the protocol is
// said on standard error.
int ExitStatusOf(const RunOutcome& outcome, const CliEnvironment& environment);

// The exit statuses of the commands besides 0 (all well) and the interrupts' 130 and 143.
// Error events in the data (and output files that could not be written) are the data's
// matter; a failure of the tool itself (out of memory, the protocol file or standard output
// not written) is told apart, so that a batch system can run such a job again.
inline constexpr int ExitErrorEvents = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitToolFailure = 3;

// Where the set-up steps say what they found: standard error, after the tool's name.
inline SetupMessages ToolMessages(std::ostream& err) {
    return {err, "veldranox-cli: "};
}

}  // namespace vdx::cli
