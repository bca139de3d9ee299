// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/cancellation.h"

// Long work (a conversion run, a summation) on a thread of its own, so that the window's
// event loop keeps running: the window can be moved, repainted and asked to cancel. What the
// work needs from the user (dialogs, messages) is carried over to the window's thread, where
// all widgets live, and the work waits for the answer.

namespace vdx {

class BackgroundWork final : public QObject {
    Q_OBJECT

  public:
    explicit BackgroundWork(QObject* parent = nullptr);
    // Cancels the work, answers every call it still waits for with nothing, and waits for it
    // to end.
    ~BackgroundWork() override;

    // GUI thread. Starts `work` on a thread of its own with a fresh cancellation; `finished`
    // runs on this object's thread once the work has ended, with the exception that escaped
    // it, if one did. Starts nothing while work is running.
    void Start(std::function<void()> work, std::function<void(std::exception_ptr)> finished);
    // From the start until `finished` has run.
    bool Running() const { return running_; }

    // The user's Cancel: the work stops after the files in progress.
    void Cancel() { cancellation_.Request(); }
    const Cancellation& cancellation() const { return cancellation_; }

    // Work thread. Runs `call` on this object's thread and returns its result once it has
    // run; an exception it throws is thrown here. Once the object is being destroyed, `call`
    // does not run and a default result is returned.
    template <typename Call>
    std::invoke_result_t<Call&> OnGuiThread(Call&& call) {
        using Result = std::invoke_result_t<Call&>;
        if constexpr (std::is_void_v<Result>) {
            RunOnGuiThread([&] { call(); });
        } else {
            std::optional<Result> result;
            RunOnGuiThread([&] { result.emplace(call()); });
            return result ? std::move(*result) : Result{};
        }
    }

  private:
    void RunOnGuiThread(const std::function<void()>& call);
    // GUI thread: the call handed over by RunOnGuiThread, and the end of the work. What the
    // two threads hand each other goes through members guarded by mutex_ (not through the
    // captures of Qt's queued calls), in the C++ memory model's own terms; so the thread
    // sanitizer, which cannot see inside Qt, sees every hand-over too.
    void RunHandedCall();
    void FinishWork();

    Cancellation cancellation_;
    bool running_ = false;
    std::thread thread_;
    std::function<void(std::exception_ptr)> finished_;

    std::mutex mutex_;
    std::condition_variable answered_;
    bool abandoned_ = false;                             // guarded by mutex_
    const std::function<void()>* handedCall_ = nullptr;  // guarded by mutex_
    bool callAnswered_ = false;                          // guarded by mutex_
    std::exception_ptr callFailure_;                     // guarded by mutex_
    std::exception_ptr workFailure_;                     // guarded by mutex_
};

}  // namespace vdx
