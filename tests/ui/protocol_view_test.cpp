#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include "core/protocol.h"
#include "ui/protocol_list_model.h"
#include "ui/protocol_view.h"

namespace vdx {
namespace {

QString Row(const ProtocolView& view, int row) {
    return view.model()->index(row, 0).data().toString();
}

TEST(ProtocolView, ShowsTheStoreAndCopiesTheSelectedLinesInOrder) {
    Protocol protocol;
    for (const char* line : {"first", "", "   !!!ERROR!!!=File not found!", "last"}) {
        protocol.Append(line);
    }
    ProtocolView view(protocol);
    view.show();
    view.ShowProtocol();
    ASSERT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(Row(view, 2), "   !!!ERROR!!!=File not found!");

    // Selected bottom-up, copied top-down.
    auto* selection = view.selectionModel();
    selection->select(view.model()->index(3, 0), QItemSelectionModel::Select);
    selection->select(view.model()->index(0, 0), QItemSelectionModel::Select);
    selection->select(view.model()->index(2, 0), QItemSelectionModel::Select);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "first\n   !!!ERROR!!!=File not found!\nlast");
}

// A run empties the store and refills it while the view still shows the previous protocol;
// the view may paint meanwhile and must not read past the store.
TEST(ProtocolView, RowsBeyondAShrunkStoreAreEmptyUntilShownAgain) {
    Protocol protocol;
    for (int i = 0; i < 10; ++i) protocol.Append("old line");
    ProtocolView view(protocol);
    view.ShowProtocol();
    protocol.Clear();
    protocol.Append("new header");
    EXPECT_EQ(view.model()->rowCount(), 10);
    EXPECT_EQ(Row(view, 0), "new header");
    EXPECT_FALSE(view.model()->index(9, 0).data().isValid());
    view.ShowProtocol();
    EXPECT_EQ(view.model()->rowCount(), 1);
}

TEST(ProtocolView, RowsAreAsWideAsTheLongestLine) {
    Protocol protocol;
    protocol.Append("short");
    protocol.Append(std::string(300, 'x'));
    ProtocolView view(protocol);
    view.resize(200, 100);
    view.show();
    view.ShowProtocol();
    QSize row = view.model()->index(0, 0).data(Qt::SizeHintRole).toSize();
    EXPECT_GE(row.width(), QFontMetrics(view.font()).horizontalAdvance(QString(300, 'x')));
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace vdx
