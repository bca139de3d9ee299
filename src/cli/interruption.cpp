// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interruption.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <string_view>

namespace vdx::cli {

namespace {

static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// What a handler reaches; a signal handler can reach nothing but globals.
Interruption* reportTo = nullptr;
volatile std::sig_atomic_t handlesInterrupt = 0;
volatile std::sig_atomic_t handlesTerminate = 0;
std::atomic<int> signalsReceived{0};

constexpr std::string_view StoppingMessage =
    "\nveldranox-cli: interrupted: stopping after the files in progress "
    "(interrupt again to end at once)\n";

// Only what is safe in a signal handler: atomics, write(), raise() and resetting the
// handlers, so that the next signal ends the program. A second signal that another thread
// takes while the first is being handled ends the program too.
void OnInterrupt(int signalNumber) {
    if (signalsReceived.fetch_add(1, std::memory_order_relaxed) > 0) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    if (handlesInterrupt) std::signal(SIGINT, SIG_DFL);
    if (handlesTerminate) std::signal(SIGTERM, SIG_DFL);
    if (reportTo != nullptr) reportTo->Request(signalNumber);
#ifdef _WIN32
    (void)_write(2, StoppingMessage.data(), static_cast<unsigned>(StoppingMessage.size()));
#else
    // Nothing is left to do if standard error is gone; the result is kept only because the
    // hardened C library insists that it is looked at.
    const auto written = ::write(STDERR_FILENO, StoppingMessage.data(), StoppingMessage.size());
    static_cast<void>(written);
#endif
}

using Handler = void (*)(int);

// Installs the handler for `signalNumber` unless the signal was ignored when the program
// started: a shell starts background jobs that way, so that Ctrl+C leaves them alone.
Handler Install(int signalNumber, volatile std::sig_atomic_t& handles) {
    const Handler previous = std::signal(signalNumber, OnInterrupt);
    handles = previous != SIG_IGN && previous != SIG_ERR;
    if (previous == SIG_IGN) std::signal(signalNumber, SIG_IGN);
    return previous;
}

}  // namespace

InterruptHandlers::InterruptHandlers(Interruption& interruption) {
    reportTo = &interruption;
    signalsReceived.store(0, std::memory_order_relaxed);
    previousInterrupt_ = Install(SIGINT, handlesInterrupt);
    previousTerminate_ = Install(SIGTERM, handlesTerminate);
}

InterruptHandlers::~InterruptHandlers() {
    std::signal(SIGINT, previousInterrupt_ == SIG_ERR ? SIG_DFL : previousInterrupt_);
    std::signal(SIGTERM, previousTerminate_ == SIG_ERR ? SIG_DFL : previousTerminate_);
    handlesInterrupt = 0;
    handlesTerminate = 0;
    reportTo = nullptr;
}

}  // namespace vdx::cli
