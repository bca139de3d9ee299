// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pipe_signal.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

namespace vdx::cli {

namespace {

// Whether standard output is a pipe that nobody reads any more (the system marks it so).
bool StandardOutputReaderGone() {
    pollfd out{STDOUT_FILENO, 0, 0};
    return ::poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0;
}

}  // namespace

// Ignored for the whole process: the protocol's lines may be written by any of the run's
// threads, and a signal held back on one thread would be lost with it.
PipeSignalHeld::PipeSignalHeld() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}

PipeSignalHeld::~PipeSignalHeld() {
    if (previous_ == SIG_ERR) return;
    std::signal(SIGPIPE, previous_);
    if (previous_ != SIG_IGN && StandardOutputReaderGone()) std::raise(SIGPIPE);
}

}  // namespace vdx::cli
