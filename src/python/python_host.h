// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cancellation.h"
#include "core/progress.h"
#include "core/run.h"

// The Python module's side of a run: the dialogs are answered from the function's arguments,
// as the command-line tool answers them from its options, and progress goes to a callback.

namespace vdx::python {

namespace py = pybind11;

// Calls `callback(done, total)` at the start and after every step. The work runs without the
// interpreter's lock; each call takes it for as long as the callback runs. On the main thread
// each step also lets the interpreter handle the signals that came meanwhile (Ctrl+C). When the
// callback raises or a signal handler does (KeyboardInterrupt), the work is cancelled as the
// window's Cancel button cancels it: the files in progress are finished, no further file is
// begun, and the exception is raised once the work is done.
class CallbackProgress final : public ProgressSink {
  public:
    // Call with the interpreter's lock held. The work counts as in progress (StopRunsAtExit)
    // until this is destroyed.
    explicit CallbackProgress(py::object callback);
    ~CallbackProgress() override;
    CallbackProgress(const CallbackProgress&) = delete;
    CallbackProgress& operator=(const CallbackProgress&) = delete;
    void Start(std::int64_t maximum) override;
    void Step() override;
    // Requested once the callback or a signal handler has raised.
    const Cancellation* CancelSignal() const { return &cancellation_; }
    // Raises the exception of the callback or of a signal handler, if one raised. Call with the
    // lock held.
    void RaiseIfFailed();

  private:
    void Report();
    py::object callback_;  // None: no callback
    bool handlesSignals_;  // called on the main thread, where Python runs its signal handlers
    std::int64_t maximum_ = 0;
    std::int64_t position_ = 0;
    std::optional<py::error_already_set> failure_;
    Cancellation cancellation_;
};

// Registered with atexit: cancels the work in progress on other (daemon) threads as Cancel
// does, and waits until each has finished its files in progress and returned, so that no run
// goes on while the process ends beneath it.
void StopRunsAtExit();

// The completion message goes nowhere: the caller has returned by the time anyone could read
// it, with the outcome.
class PythonRunHost final : public GivenChoicesHost {
  public:
    PythonRunHost(std::vector<std::string> dataFiles, std::optional<std::string> outputFolder,
                  char decimalSeparator, CallbackProgress& progress);

    ProgressSink& Progress() override { return progress_; }
    const Cancellation* CancelSignal() override { return progress_.CancelSignal(); }
    std::string CurrentTimeText() override;
    std::string CurrentDateText() override;
    char DecimalSeparator() override { return decimalSeparator_; }

  private:
    CallbackProgress& progress_;
    char decimalSeparator_;
};

}  // namespace vdx::python
