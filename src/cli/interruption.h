// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <csignal>

#include "core/cancellation.h"

// Ctrl+C (SIGINT) and SIGTERM, as a logout or a batch system's time limit sends them, ask the
// command-line tool to stop after the files in progress: every file it wrote is whole, the
// protocol says that the run was cancelled and is written as usual, and the tool exits with
// 128 plus the signal's number (130, 143), as shells expect of an interrupted program. A
// second signal ends the tool at once, as it would without this, and so does the first one
// while the tool waits on input (core/input_waits.h): nothing is in progress then that could
// end, and the wait could last for ever.
//
// On Windows, Ctrl+Break, closing the console window, logging off and shutting down come as
// console events: each asks to stop as Ctrl+C does (Ctrl+Break with Ctrl+C's 130, the others
// with SIGTERM's 143), and the handler of the last three holds the program until the run has
// written its files, script and protocol, since Windows ends the program when it returns.

namespace vdx::cli {

struct Interruption {
    Cancellation cancellation;
    std::atomic<int> signal{0};  // the first signal that asked to stop; 0 while none did

    // Safe in a signal handler.
    void Request(int signalNumber) noexcept {
        int none = 0;
        signal.compare_exchange_strong(none, signalNumber, std::memory_order_relaxed);
        cancellation.Request();
    }
    bool Requested() const noexcept { return signal.load(std::memory_order_relaxed) != 0; }
    // 128 plus the signal's number.
    int ExitStatus() const noexcept { return 128 + signal.load(std::memory_order_relaxed); }
};

// While it lives, SIGINT and SIGTERM go to `interruption` (the first of them; the next one
// ends the program); the handlers that stood before are put back afterwards.
class InterruptHandlers {
  public:
    explicit InterruptHandlers(Interruption& interruption);
    ~InterruptHandlers();
    InterruptHandlers(const InterruptHandlers&) = delete;
    InterruptHandlers& operator=(const InterruptHandlers&) = delete;

  private:
    using Handler = void (*)(int);
    Handler previousInterrupt_;
    Handler previousTerminate_;
};

#ifdef _WIN32
// What the console's control handler does with `event` (a CTRL_..._EVENT) while the handlers
// live: true when it was taken, false for those left to others (Ctrl+C, which the C library
// turns into SIGINT). For the events that end the session, it returns when the handlers go.
bool OnConsoleEvent(unsigned long event);
#endif

}  // namespace vdx::cli
