// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// veldranox-cli as the user meets it: the built program started as a process of its own, with
// its standard streams and limits set as a shell would set them.

namespace vdx::faults {

enum class StandardOutput {
    Captured,    // into a file, read back
    FullDevice,  // /dev/full: every write fails as on a full disk
    ClosedPipe,  // a pipe whose reader has gone, as with `| head` after head has ended
};

struct CliInvocation {
    std::vector<std::string> args;  // after the program's name
    std::string standardInput;      // given through a pipe
    StandardOutput standardOutput = StandardOutput::Captured;
    std::optional<std::uint64_t> fileSizeLimit;      // bytes, as `ulimit -f` sets it
    std::optional<std::uint64_t> addressSpaceLimit;  // bytes, as `ulimit -v` sets it
    std::optional<std::uint64_t> openFileLimit;      // descriptors, as `ulimit -n` sets it
    // How long the program may take before it is killed (CliExit::timedOut); no limit without.
    std::optional<std::chrono::milliseconds> timeLimit;
};

struct CliExit {
    int status = -1;        // the exit status, or -1 when a signal ended it
    int signal = 0;         // the signal that ended it, or 0
    bool timedOut = false;  // it was still running at the time limit, and was killed
    std::string out;
    std::string err;
};

// Runs veldranox-cli and waits for it.
CliExit RunCliProcess(const CliInvocation& invocation);

// Starts veldranox-cli with its output thrown away, and returns at once.
pid_t StartCliProcess(const std::vector<std::string>& args);

// Waits for a process started by StartCliProcess; returns its wait status.
int WaitForProcess(pid_t process);

}  // namespace vdx::faults
