#include <gtest/gtest.h>

#include <string>

#include "core/protocol.h"

namespace vdx {
namespace {

std::string Joined(const Protocol& protocol, std::size_t first, std::size_t last) {
    std::string text;
    for (std::string_view piece : protocol.Text(first, last)) text += piece;
    return text;
}

TEST(Protocol, KeepsLinesInOrderWithCrLfText) {
    Protocol protocol;
    protocol.Append("first");
    protocol.Append({"Bytes read:", " ", "6200"});
    protocol.AppendEmpty();
    ASSERT_EQ(protocol.LineCount(), 3u);
    EXPECT_EQ(protocol.Line(1), "Bytes read: 6200");
    EXPECT_EQ(protocol.Line(2), "");
    EXPECT_EQ(Joined(protocol, 0, 3), "first\r\nBytes read: 6200\r\n\r\n");
    EXPECT_EQ(protocol.TextSize(), Joined(protocol, 0, 3).size());
    protocol.Clear();
    EXPECT_EQ(protocol.LineCount(), 0u);
    EXPECT_EQ(protocol.TextSize(), 0u);
}

TEST(Protocol, LinesSurviveAcrossBlocks) {
    // Enough text to fill several internal blocks, plus one line longer than a block.
    Protocol protocol;
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        std::string line = "line " + std::to_string(i);
        protocol.Append(line);
        expected += line + "\r\n";
    }
    std::string huge(3 << 20, 'x');
    protocol.Append(huge);
    expected += huge + "\r\n";
    protocol.Append("after");
    expected += "after\r\n";
    EXPECT_EQ(protocol.Line(123456), "line 123456");
    EXPECT_EQ(protocol.Line(200000).size(), huge.size());
    EXPECT_EQ(protocol.Line(200001), "after");
    EXPECT_EQ(Joined(protocol, 0, protocol.LineCount()), expected);
    EXPECT_EQ(Joined(protocol, 3, 5), "line 3\r\nline 4\r\n");
}

}  // namespace
}  // namespace vdx
