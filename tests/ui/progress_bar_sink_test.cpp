#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>

#include "ui/progress_bar_sink.h"

namespace vdx {
namespace {

// Input that arrives while a run holds the window's thread is dropped, not handled after the
// run (where a queued click would start another run).
TEST(ProgressBarSink, AdvancesTheBarAndDropsInputMadeDuringTheRun) {
    QProgressBar bar;
    QLineEdit edit;
    bar.show();
    edit.show();
    ProgressBarSink sink(bar);

    sink.Start(3);
    EXPECT_EQ(bar.maximum(), 3);
    EXPECT_EQ(bar.value(), 0);
    QCoreApplication::postEvent(&edit,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    for (int i = 0; i < 4; ++i) sink.Step();  // one more than announced stays at the end
    EXPECT_EQ(bar.value(), 3);

    QApplication::processEvents();
    EXPECT_TRUE(edit.text().isEmpty());
}

}  // namespace
}  // namespace vdx
