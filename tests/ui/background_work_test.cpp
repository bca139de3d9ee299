// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_work.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace vdx {
namespace {

// Spins the event loop until `done` or 5 s have passed.
template <typename Done>
bool WaitFor(Done&& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) QTest::qWait(2);
    // Asks once more after the loop, so a condition met just as the time ran out still counts. The
    // waits between process events; without them calls sent to this thread would never run.
    return done();
}

// The work notes its own thread and that of the call it sends back. The locals need no lock
// because the test reads them only after the finish callback has run on this thread.
TEST(BackgroundWork, RunsOffTheGuiThreadAndCarriesCallsBack) {
    BackgroundWork work;
    QThread* gui = QThread::currentThread();
    QThread* workedOn = nullptr;
    QThread* calledOn = nullptr;
    std::string answer;
    bool finished = false;
    work.Start(
        [&] {
            workedOn = QThread::currentThread();
            answer = work.OnGuiThread([&] {
                calledOn = QThread::currentThread();
                return std::string("from the window");
            });
        },
        [&](std::exception_ptr failure) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(QThread::currentThread(), gui);
            finished = true;
        });
    // The work cannot have finished yet: its call needs this thread's event loop, which first
    // turns inside WaitFor.
    EXPECT_TRUE(work.Running());
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    EXPECT_FALSE(work.Running());
    EXPECT_NE(workedOn, gui);
    EXPECT_EQ(calledOn, gui);
    EXPECT_EQ(answer, "from the window");
}

// Follows one object through a cancelled run and a second start. The work ends by throwing, and
// the exception must arrive in the finish callback as a pointer that can be rethrown here.
TEST(BackgroundWork, CancelReachesTheWorkAndFailuresTheWindow) {
    BackgroundWork work;
    std::atomic<bool> started{false};
    std::exception_ptr failure;
    bool finished = false;
    work.Start(
        [&] {
            started = true;
            while (!work.cancellation().Requested()) std::this_thread::yield();
            throw std::runtime_error("stopped");
        },
        [&](std::exception_ptr thrown) {
            failure = thrown;
            finished = true;
        });
    // Cancelling only after the work has begun makes sure that the request meets a running loop.
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    work.Cancel();
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);

    // A new start withdraws the last cancellation.
    finished = false;
    work.Start([&] { EXPECT_FALSE(work.cancellation().Requested()); },
               [&](std::exception_ptr) { finished = true; });
    EXPECT_TRUE(WaitFor([&] { return finished; }));
}

TEST(BackgroundWork, DestroyingItAnswersWaitingCallsAndWaitsForTheWork) {
    // The window goes while the work waits for it: the call is answered with nothing, the
    // work is cancelled and ends before the destructor returns.
    std::atomic<bool> waiting{false};
    // A start value that differs from the expected answer shows whether the call returned at all.
    std::string answer = "unset";
    bool cancelled = false;
    {
        auto work = std::make_unique<BackgroundWork>();
        // `w` refers to the object itself, so the work does not reach through the unique_ptr while
        // that is being destroyed.
        work->Start(
            [&, &w = *work] {
                waiting = true;
                answer = w.OnGuiThread([] { return std::string("never"); });
                cancelled = w.cancellation().Requested();
            },
            [](std::exception_ptr) { ADD_FAILURE() << "finished after the window went"; });
        while (!waiting) std::this_thread::yield();
    }
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(cancelled);
    QTest::qWait(20);  // a finish queued for the destroyed object must not arrive
}

}  // namespace
}  // namespace vdx
