// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_host.h"

#include <array>
#include <cstring>
#include <ostream>

#include "vork/spectrum_file.h"

namespace vdx::cli {

void TerminalProgress::End() {
    if (drawn_) err_ << '\n' << std::flush;
    drawn_ = false;
}

void TerminalProgress::Start(std::int64_t maximum) {
    maximum_ = maximum;
    position_ = 0;
    shownPercent_ = -1;
    Draw();
}

void TerminalProgress::Step() {
    ++position_;
    Draw();
}

void TerminalProgress::Draw() {
    if (!enabled_ || maximum_ <= 0) return;
    int percent = static_cast<int>(position_ * 100 / maximum_);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    err_ << "\r  " << percent << "% (" << position_ << " of " << maximum_ << ")" << std::flush;
    drawn_ = true;
}

CliHost::CliHost(CliEnvironment& environment, std::vector<std::string> dataFiles,
                 std::optional<std::string> outputFolder)
    : GivenChoicesHost(std::move(dataFiles), std::move(outputFolder)),
      environment_(environment),
      progress_(environment.err, environment.progressOnTerminal) {}

const Cancellation* CliHost::CancelSignal() {
    return environment_.interruption != nullptr ? &environment_.interruption->cancellation
                                                : nullptr;
}

void PrintProtocol(std::ostream& out, const Protocol& protocol) {
    // The protocol keeps CR LF line ends for its file; standard output gets LF alone. The
    // lines go out through a buffer of fixed size, so that printing needs no memory: it may
    // follow a run that memory ran out in.
    std::array<char, std::size_t{1} << 16> buffer;
    std::size_t used = 0;
    auto flush = [&] {
        out.write(buffer.data(), static_cast<std::streamsize>(used));
        used = 0;
    };
    for (std::size_t index = 0; index < protocol.LineCount(); ++index) {
        const std::string_view line = protocol.Line(index);
        if (used + line.size() + 1 > buffer.size()) flush();
        if (line.size() + 1 > buffer.size()) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
        } else {
            std::memcpy(buffer.data() + used, line.data(), line.size());
            used += line.size();
        }
        buffer[used++] = '\n';
    }
    flush();
    out.flush();
}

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
