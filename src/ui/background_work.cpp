// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_work.h"

#include <QMetaObject>
#include <utility>

namespace vdx {

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    cancellation_.Request();
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    answered_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWork::Start(std::function<void()> work,
                           std::function<void(std::exception_ptr)> finished) {
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // the last work, which has ended
    cancellation_.Reset();
    running_ = true;
    finished_ = std::move(finished);
    thread_ = std::thread([this, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            workFailure_ = failure;
        }
        // Dropped by Qt when this object is gone by then.
        QMetaObject::invokeMethod(this, &BackgroundWork::FinishWork, Qt::QueuedConnection);
    });
}

void BackgroundWork::FinishWork() {
    if (thread_.joinable()) thread_.join();
    std::exception_ptr failure;
    {
        const std::lock_guard lock(mutex_);
        failure = std::exchange(workFailure_, nullptr);
    }
    running_ = false;
    // `finished` may start the next work, which brings a `finished` of its own.
    const std::function<void(std::exception_ptr)> finished = std::move(finished_);
    finished(failure);
}

void BackgroundWork::RunOnGuiThread(const std::function<void()>& call) {
    // Queued under the lock, which the wait gives up only once the call is queued: what this
    // thread made for the call (Qt's queued call among it) is handed over with the lock.
    std::unique_lock lock(mutex_);
    handedCall_ = &call;
    callAnswered_ = false;
    callFailure_ = nullptr;
    QMetaObject::invokeMethod(this, &BackgroundWork::RunHandedCall, Qt::QueuedConnection);
    answered_.wait(lock, [&] { return callAnswered_ || abandoned_; });
    handedCall_ = nullptr;
    if (std::exception_ptr failure = std::exchange(callFailure_, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void BackgroundWork::RunHandedCall() {
    // Runs only while this object lives: Qt drops calls queued for a destroyed one, and the
    // destructor, on this thread too, cannot overlap it.
    const std::function<void()>* call = nullptr;
    {
        const std::lock_guard lock(mutex_);
        call = handedCall_;
    }
    if (call == nullptr) return;
    std::exception_ptr failure;
    try {
        (*call)();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        callAnswered_ = true;
        callFailure_ = failure;
    }
    answered_.notify_all();
}

}  // namespace vdx
