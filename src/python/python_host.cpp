// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_host.h"

#include "core/system_locale.h"

namespace vdx::python {

// Reports a run's progress to a Python callback and gives the run its local time, date and decimal
// separator. Start sets the counters and each Step advances them; both go through Report, which
// keeps the first exception until RaiseIfFailed throws it after the work.
CallbackProgress::CallbackProgress(py::object callback) : callback_(std::move(callback)) {
    if (!callback_.is_none() && PyCallable_Check(callback_.ptr()) == 0) {
        throw py::type_error("progress must be a callable taking (done, total), or None");
    }
}

void CallbackProgress::Start(std::int64_t maximum) {
    maximum_ = maximum;
    position_ = 0;
    Report();
}

void CallbackProgress::Step() {
    ++position_;
    Report();
}

void CallbackProgress::Report() {
    if (callback_.is_none() || failure_) return;
    py::gil_scoped_acquire lock;
    try {
        callback_(position_, maximum_);
    } catch (py::error_already_set& error) {
        // Stored while the lock is still held, as the exception's Python references need; once
        // set, failure_ makes later calls return before taking the lock.
        failure_ = std::move(error);
    }
}

void CallbackProgress::RaiseIfFailed() {
    if (failure_) throw *failure_;
}

PythonRunHost::PythonRunHost(std::vector<std::string> dataFiles,
                             std::optional<std::string> outputFolder, ProgressSink& progress)
    : GivenChoicesHost(std::move(dataFiles), std::move(outputFolder)),
      progress_(progress),
      decimalSeparator_(LocaleDecimalSeparator()) {}

std::string PythonRunHost::CurrentTimeText() {
    return LocalTimeText();
}

std::string PythonRunHost::CurrentDateText() {
    return LocalDateText();
}

}  // namespace vdx::python
