// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interruption.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <string_view>

#include "core/input_waits.h"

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
constexpr std::string_view EndingMessage =
    "\nveldranox-cli: interrupted while waiting for input: ended at once; every file written "
    "until then is whole\n";

void WriteToStandardError(std::string_view text) {
#ifdef _WIN32
    (void)_write(2, text.data(), static_cast<unsigned>(text.size()));
#else
    // Nothing is left to do if standard error is gone; the result is kept only because the
    // hardened C library insists that it is looked at.
    const auto written = ::write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(written);
#endif
}

// Only what is safe in a signal handler: atomics, write(), raise() and resetting the
// handlers, so that the next signal ends the program. A second signal that another thread
// takes while the first is being handled ends the program too, and so does a first one while
// the program waits on input (a FIFO without writer, a terminal): no file is in progress
// then, and the wait could last for ever.
void OnInterrupt(int signalNumber) {
    if (signalsReceived.fetch_add(1, std::memory_order_relaxed) > 0) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    if (WaitingOnInput()) {
        WriteToStandardError(EndingMessage);
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    if (handlesInterrupt) std::signal(SIGINT, SIG_DFL);
    if (handlesTerminate) std::signal(SIGTERM, SIG_DFL);
    if (reportTo != nullptr) reportTo->Request(signalNumber);
    WriteToStandardError(StoppingMessage);
}

#ifdef _WIN32
// Set when the handlers go: a console event that ends the session waits for it. Made once,
// and kept for the process's life, so that a handler never waits on a handle closed under it.
HANDLE runEnded = nullptr;
#endif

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

#ifdef _WIN32
bool OnConsoleEvent(unsigned long event) {
    switch (event) {
        case CTRL_BREAK_EVENT:
            // As Ctrl+C: the first one stops the run after the files in progress, the next one
            // ends the program.
            OnInterrupt(SIGINT);
            return true;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // Windows ends the program when this handler returns (or some seconds after the event
            // at the latest): it returns only once the run has finished the files in progress and
            // written its script and protocol.
            signalsReceived.fetch_add(1, std::memory_order_relaxed);
            if (reportTo != nullptr) reportTo->Request(SIGTERM);
            (void)_write(2, StoppingMessage.data(), static_cast<unsigned>(StoppingMessage.size()));
            if (runEnded != nullptr) WaitForSingleObject(runEnded, INFINITE);
            return true;
        default:
            return false;  // Ctrl+C comes to the SIGINT handler through the C library
    }
}

namespace {

BOOL WINAPI ConsoleEventHandler(DWORD event) {
    return OnConsoleEvent(event) ? TRUE : FALSE;
}

}  // namespace
#endif

InterruptHandlers::InterruptHandlers(Interruption& interruption) {
    reportTo = &interruption;
    signalsReceived.store(0, std::memory_order_relaxed);
    previousInterrupt_ = Install(SIGINT, handlesInterrupt);
    previousTerminate_ = Install(SIGTERM, handlesTerminate);
#ifdef _WIN32
    if (runEnded == nullptr) {
        runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } else {
        ResetEvent(runEnded);
    }
    SetConsoleCtrlHandler(ConsoleEventHandler, TRUE);
#endif
}

InterruptHandlers::~InterruptHandlers() {
#ifdef _WIN32
    // A handler waiting for the run's end returns, and Windows ends the program.
    SetConsoleCtrlHandler(ConsoleEventHandler, FALSE);
    if (runEnded != nullptr) SetEvent(runEnded);
#endif
    std::signal(SIGINT, previousInterrupt_ == SIG_ERR ? SIG_DFL : previousInterrupt_);
    std::signal(SIGTERM, previousTerminate_ == SIG_ERR ? SIG_DFL : previousTerminate_);
    handlesInterrupt = 0;
    handlesTerminate = 0;
    reportTo = nullptr;
}

}  // namespace vdx::cli
