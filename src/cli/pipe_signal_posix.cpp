// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pipe_signal.h"

#include <pthread.h>

namespace vdx::cli {

// The signal is held back on the calling thread, the one that writes standard output (and
// the threads it starts meanwhile, which write none). A write into a pipe without a reader
// then fails with EPIPE and leaves the signal pending.
PipeSignalHeld::PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    held_ = pthread_sigmask(SIG_BLOCK, &pipe, &previous_) == 0;
}

// Letting it through delivers a pending one now, with whatever action the tool has for it.
PipeSignalHeld::~PipeSignalHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vdx::cli
