// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/progress.h"
#include "core/run.h"

// The Python module's side of a run: the dialogs are answered from the function's arguments,
// as the command-line tool answers them from its options, and progress goes to a callback.

namespace vdx::python {

namespace py = pybind11;

// Calls `callback(done, total)` at the start and after every step. The work runs without the
// interpreter's lock; each call takes it for as long as the callback runs. When the callback
// raises, it is not called again, and the exception is raised once the work is done (the run
// itself cannot be stopped half-way: its files are written whole or not at all).
class CallbackProgress final : public ProgressSink {
  public:
    explicit CallbackProgress(py::object callback);
    void Start(std::int64_t maximum) override;
    void Step() override;
    // Raises the callback's exception, if it raised one. Call with the lock held.
    void RaiseIfFailed();

  private:
    void Report();
    py::object callback_;  // None: no callback
    std::int64_t maximum_ = 0;
    std::int64_t position_ = 0;
    std::optional<py::error_already_set> failure_;
};

// The completion message goes nowhere: the caller has returned by the time anyone could read
// it, with the outcome.
class PythonRunHost final : public GivenChoicesHost {
  public:
    PythonRunHost(std::vector<std::string> dataFiles, std::optional<std::string> outputFolder,
                  ProgressSink& progress);

    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override;
    std::string CurrentDateText() override;
    char DecimalSeparator() override { return decimalSeparator_; }

  private:
    ProgressSink& progress_;
    char decimalSeparator_;
};

}  // namespace vdx::python
