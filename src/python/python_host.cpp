// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_host.h"

#include "core/paths.h"
#include "core/system_locale.h"

namespace vdx::python {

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
        failure_ = std::move(error);
    }
}

void CallbackProgress::RaiseIfFailed() {
    if (failure_) throw *failure_;
}

PythonRunHost::PythonRunHost(std::vector<std::string> dataFiles,
                             std::optional<std::string> outputFolder, ProgressSink& progress)
    : dataFiles_(std::move(dataFiles)),
      outputFolder_(std::move(outputFolder)),
      progress_(progress),
      decimalSeparator_(LocaleDecimalSeparator()) {}

std::vector<std::string> PythonRunHost::ChooseDataFiles(bool, const std::string&) {
    return dataFiles_;
}

// Without an output folder the files go beside the data files, as with veldranox-cli.
std::optional<std::string> PythonRunHost::ChooseOutputFolder(const std::string&) {
    if (outputFolder_) return outputFolder_;
    return CommonFolderOf(dataFiles_.data(), dataFiles_.size());
}

std::string PythonRunHost::CurrentTimeText() {
    return LocalTimeText();
}

std::string PythonRunHost::CurrentDateText() {
    return LocalDateText();
}

}  // namespace vdx::python
