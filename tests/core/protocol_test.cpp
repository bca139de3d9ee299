// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/protocol.h"

namespace vdx {
namespace {

// Checks a store of text lines that can be read singly or as a range of text with CR LF after each
// line. Joined puts the pieces of such a range together, so the tests depend on the resulting text
// and not on where the pieces are divided. The range runs from first up to but not including last.
// Two tests build the expected text alongside the calls, with lines long enough to reach past one
// block.
std::string Joined(const Protocol& protocol, std::size_t first, std::size_t last) {
    std::string text;
    for (std::string_view piece : protocol.Text(first, last)) text += piece;
    return text;
}

TEST(Protocol, KeepsLinesInOrderWithCrLfText) {
    Protocol protocol;
    protocol.Append("first");
    // The pieces form one line with nothing put between them, which is why the blank is passed as
    // a piece of its own.
    protocol.Append({"Bytes read:", " ", "6200"});
    protocol.AppendEmpty();
    ASSERT_EQ(protocol.LineCount(), 3u);
    EXPECT_EQ(protocol.Line(1), "Bytes read: 6200");
    EXPECT_EQ(protocol.Line(2), "");
    EXPECT_EQ(Joined(protocol, 0, 3), "first\r\nBytes read: 6200\r\n\r\n");
    // The size includes the line ends: 5 + 2, 16 + 2 and 0 + 2 characters make 27.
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
    // The loop filled indices 0 to 199999, so the long line of 3145728 characters is at 200000 and
    // "after" follows it.
    EXPECT_EQ(protocol.Line(200000).size(), huge.size());
    EXPECT_EQ(protocol.Line(200001), "after");
    EXPECT_EQ(Joined(protocol, 0, protocol.LineCount()), expected);
    EXPECT_EQ(Joined(protocol, 3, 5), "line 3\r\nline 4\r\n");
}

TEST(Protocol, MovedLinesFollowInOrderAndAppendingGoesOn) {
    // The lines of a part of a run, some of them in blocks of their own, joined to the run's.
    Protocol whole, part;
    whole.Append("header");
    std::string expected = "header\r\n";
    const std::string longLine(3 << 20, 'y');
    for (const std::string& line : {std::string("first of part"), longLine, std::string("last")}) {
        part.Append(line);
        expected += line + "\r\n";
    }
    // Moving empties the source and puts its three lines behind "header", at indices 1 to 3. The
    // line appended next must then land at index 4.
    whole.MoveLinesFrom(part);
    whole.Append("after");
    expected += "after\r\n";

    EXPECT_EQ(part.LineCount(), 0u);
    EXPECT_EQ(part.TextSize(), 0u);
    ASSERT_EQ(whole.LineCount(), 5u);
    EXPECT_EQ(whole.Line(1), "first of part");
    EXPECT_EQ(whole.Line(2).size(), longLine.size());
    EXPECT_EQ(whole.Line(4), "after");
    EXPECT_EQ(Joined(whole, 0, whole.LineCount()), expected);
    EXPECT_EQ(whole.TextSize(), expected.size());
    // The longest line is measured without its line end. The value has to come over with the moved
    // lines and fall back to 0 in the emptied source.
    EXPECT_EQ(whole.LongestLine(), longLine.size());
    EXPECT_EQ(part.LongestLine(), 0u);
    // An emptied source must still take lines, counted from index 0 again.
    part.Append("part reused");
    EXPECT_EQ(part.Line(0), "part reused");
}

}  // namespace
}  // namespace vdx
