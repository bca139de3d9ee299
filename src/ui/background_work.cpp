// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_work.h"

#include <QMetaObject>
#include <memory>

namespace vdx {

namespace {

// One call carried over to the GUI thread, answered there.
struct CarriedCall {
    bool answered = false;
    std::exception_ptr failure;
};

}  // namespace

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
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Dropped by Qt when this object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, finished, failure] {
                if (thread_.joinable()) thread_.join();
                running_ = false;
                finished(failure);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::RunOnGuiThread(const std::function<void()>& call) {
    auto carried = std::make_shared<CarriedCall>();
    QMetaObject::invokeMethod(
        this,
        [this, carried, &call] {
            // Runs only while this object lives: Qt drops calls queued for a destroyed one,
            // and the destructor, on this thread too, cannot overlap it.
            std::exception_ptr failure;
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                carried->answered = true;
                carried->failure = failure;
            }
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] { return carried->answered || abandoned_; });
    if (carried->failure) std::rethrow_exception(carried->failure);
}

}  // namespace vdx
