// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_host.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/system_locale.h"
#include "python/python_values.h"

namespace vdx::python {

namespace {

// The cancellations of the work in progress. Never destroyed: it is used while the process
// exits.
struct RunsInProgress {
    // Guards runs, whose pointers are not owned: each points into a living CallbackProgress, which
    // removes its own entry.
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<Cancellation*> runs;
};

RunsInProgress& Runs() {
    static auto* runs = new RunsInProgress;
    return *runs;
}

bool OnMainThread() {
    const py::module_ threading = py::module_::import("threading");
    return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

}  // namespace

CallbackProgress::CallbackProgress(py::object callback)
    : callback_(std::move(callback)), handlesSignals_(OnMainThread()) {
    // Checked before the registration below: a constructor that throws gets no destructor call, so
    // an entry made earlier would stay behind as a dangling pointer.
    if (!callback_.is_none() && PyCallable_Check(callback_.ptr()) == 0) {
        throw py::type_error("progress must be a callable taking (done, total), or None");
    }
    const std::lock_guard lock(Runs().mutex);
    Runs().runs.push_back(&cancellation_);
}

CallbackProgress::~CallbackProgress() {
    RunsInProgress& runs = Runs();
    {
        const std::lock_guard lock(runs.mutex);
        std::erase(runs.runs, &cancellation_);
    }
    runs.ended.notify_all();
}

void StopRunsAtExit() {
    const InterpreterUnlocked unlocked;  // for the runs to end, which takes the lock
    RunsInProgress& runs = Runs();
    std::unique_lock lock(runs.mutex);
    // The mutex is held here, so no run can be destroyed while its pointer is in use; wait then
    // releases it, which lets the destructors remove their entries.
    for (Cancellation* run : runs.runs) run->Request();
    runs.ended.wait(lock, [&] { return runs.runs.empty(); });
}

void CallbackProgress::Start(std::int64_t maximum) {
    maximum_ = maximum;
    position_ = 0;
    Report();
}

// After Start(3), three steps report (1, 3), (2, 3) and (3, 3), following the (0, 3) from Start.
void CallbackProgress::Step() {
    ++position_;
    Report();
}

void CallbackProgress::Report() {
    // After a failure nothing more is called, so the first exception is the one kept.
    if ((callback_.is_none() && !handlesSignals_) || failure_) return;
    // A daemon thread's run while the interpreter exits: there is no one left to tell, and the
    // run stops after the files in progress.
    if (InterpreterExiting()) {
        // Tested before the lock is asked for, because a thread cannot count on getting it from an
        // exiting interpreter.
        cancellation_.Request();
        return;
    }
    const InterpreterLocked lock;
    try {
        if (handlesSignals_ && PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (!callback_.is_none()) callback_(position_, maximum_);
    } catch (py::error_already_set& error) {
        // Kept instead of thrown, so that it does not unwind through the work in progress;
        // RaiseIfFailed throws it later.
        failure_ = std::move(error);
        cancellation_.Request();
    }
}

void CallbackProgress::RaiseIfFailed() {
    if (failure_) throw *failure_;
}

// Only a reference to progress is stored, so it must outlive this host.
PythonRunHost::PythonRunHost(std::vector<std::string> dataFiles,
                             std::optional<std::string> outputFolder, char decimalSeparator,
                             CallbackProgress& progress)
    : GivenChoicesHost(std::move(dataFiles), std::move(outputFolder)),
      progress_(progress),
      decimalSeparator_(decimalSeparator) {}

std::string PythonRunHost::CurrentTimeText() {
    return LocalTimeText();
}

std::string PythonRunHost::CurrentDateText() {
    return LocalDateText();
}

}  // namespace vdx::python
