// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <thread>

#include "ui/progress_bar_sink.h"

namespace vdx {
namespace {

// The work reports from its own thread; the bar shows the figures on the window's thread while
// it follows them, and the last figures when it stops.
TEST(ProgressBarSink, TheBarFollowsFiguresReportedFromAnotherThread) {
    QProgressBar bar;
    ProgressBarSink sink(bar);
    sink.Follow();
    EXPECT_EQ(bar.maximum(), 100);  // untouched until the work starts
    EXPECT_EQ(bar.value(), 0);

    std::thread work([&] {
        sink.Start(3);
        for (int i = 0; i < 2; ++i) sink.Step();
    });
    work.join();
    QElapsedTimer waited;
    waited.start();
    while (bar.value() != 2 && waited.elapsed() < 5000) QTest::qWait(5);
    EXPECT_EQ(bar.maximum(), 3);
    EXPECT_EQ(bar.value(), 2);

    for (int i = 0; i < 3; ++i) sink.Step();  // more than announced stays at the end
    sink.StopFollowing();
    EXPECT_EQ(bar.value(), 3);
    sink.Start(10);  // not shown until the bar follows again
    QTest::qWait(3 * ProgressBarSink::RefreshIntervalMs);
    EXPECT_EQ(bar.maximum(), 3);
}

}  // namespace
}  // namespace vdx
