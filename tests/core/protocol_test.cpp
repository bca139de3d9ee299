// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/buffered_line_sink.h"
#include "core/protocol.h"
#include "core/protocol_file_writer.h"
#include "test_support.h"

namespace vdx {
namespace {

// Checks the protocol's ways in (Append, AppendLines, MoveLinesFrom) against its ways out: Line,
// Text and the sinks that get the lines as they are appended. A sink is attached for as long as
// its PassingLinesOn object lives; a buffered sink must then be finished, and the file writer
// needs Begin before the lines and Finish or Discard after them. Joined puts the pieces of Text
// together, with `last` excluded, so that the comparisons do not depend on where the text is cut
// into pieces.
std::string Joined(const Protocol& protocol, std::size_t first, std::size_t last) {
    std::string text;
    for (std::string_view piece : protocol.Text(first, last)) text += piece;
    return text;
}

TEST(Protocol, KeepsLinesInOrderWithCrLfText) {
    Protocol protocol;
    protocol.Append("first");
    // The pieces make one line with nothing put between them, which is why the space is a piece of
    // its own.
    protocol.Append({"Bytes read:", " ", "6200"});
    protocol.AppendEmpty();
    ASSERT_EQ(protocol.LineCount(), 3u);
    EXPECT_EQ(protocol.Line(1), "Bytes read: 6200");
    EXPECT_EQ(protocol.Line(2), "");
    EXPECT_EQ(Joined(protocol, 0, 3), "first\r\nBytes read: 6200\r\n\r\n");
    // The size counts the line ends too: 7 + 18 + 2 = 27 bytes for the three lines.
    EXPECT_EQ(protocol.TextSize(), Joined(protocol, 0, 3).size());
    protocol.Clear();
    EXPECT_EQ(protocol.LineCount(), 0u);
    EXPECT_EQ(protocol.TextSize(), 0u);
}

TEST(Protocol, LinesSurviveAcrossBlocks) {
    // Enough text to fill several internal blocks, plus one line longer than a block.
    Protocol protocol;
    std::string expected;
    // About 2.5 million bytes with the line ends.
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
    // Lines count from 0, so the long line follows the 200000 short ones at index 200000.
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
    // The longest line is counted without its line end, and its length moves over with the lines.
    EXPECT_EQ(whole.LongestLine(), longLine.size());
    EXPECT_EQ(part.LongestLine(), 0u);
    part.Append("part reused");
    EXPECT_EQ(part.Line(0), "part reused");
}

// Gathers what a buffered sink writes out.
struct GatheringSink final : BufferedLineSink {
    explicit GatheringSink(std::string_view lineEnd) : BufferedLineSink(lineEnd) {}
    std::string text;
    // The last lines may still stand in the buffer, so this must be called before `text` is
    // compared.
    void Finish() { FlushLines(); }
    void WriteOut(std::string_view bytes) noexcept override { text += bytes; }
};

TEST(Protocol, LinesAppendedAtOnceStandAsIfAppendedOneByOne) {
    // Batches of the size of a file's error lines, over several blocks and buffers, and one
    // line longer than both.
    Protocol atOnce, oneByOne, passedOn;
    passedOn.KeepLines(false);
    // Each sink sets its own line end. TextSize counts CR LF in any case, one byte a line more
    // than the LF sink gathers.
    GatheringSink crLf("\r\n"), lf("\n");
    std::string expectedLf;
    ProtocolLines lines;
    {
        const PassingLinesOn a(passedOn, &crLf), b(passedOn, &lf);
        for (int batch = 0; batch < 300; ++batch) {
            // The batch object is used again; without Clear the earlier lines would be appended a
            // second time.
            lines.Clear();
            for (int i = 0; i < 1500; ++i) {
                const std::string number = std::to_string(batch * 1500 + i);
                lines.Add({"channel ", number});
                oneByOne.Append({"channel ", number});
                expectedLf += "channel " + number + "\n";
            }
            // Batches 0 to 7 hold 8 * 1500 = 12000 numbered lines, so the long line gets index
            // 12000, and each numbered line after it stands one index higher than its number.
            if (batch == 7) {
                const std::string huge(3 << 20, 'h');
                lines.Add({huge});
                oneByOne.Append(huge);
                expectedLf += huge + "\n";
            }
            atOnce.AppendLines(lines);
            passedOn.AppendLines(lines);
        }
    }
    crLf.Finish();
    lf.Finish();
    ASSERT_EQ(atOnce.LineCount(), oneByOne.LineCount());
    const std::string expected = Joined(oneByOne, 0, oneByOne.LineCount());
    EXPECT_EQ(Joined(atOnce, 0, atOnce.LineCount()), expected);
    // The indexes lie on both sides of a batch's end (1499, 1500), on the long line (12000) and
    // right after it (12001).
    for (std::size_t line : {0u, 1499u, 1500u, 12000u, 12001u, 449999u}) {
        EXPECT_EQ(atOnce.Line(line), oneByOne.Line(line)) << line;
    }
    EXPECT_EQ(crLf.text, expected);
    EXPECT_EQ(lf.text, expectedLf);
    for (const Protocol* protocol : {&atOnce, &passedOn}) {
        EXPECT_EQ(protocol->LineCount(), oneByOne.LineCount());
        EXPECT_EQ(protocol->TextSize(), oneByOne.TextSize());
        EXPECT_EQ(protocol->LongestLine(), oneByOne.LongestLine());
    }
}

// Keeps the lines passed on to it, each with a "|" after it.
struct RecordingSink final : ProtocolSink {
    std::string text;
    void TakeLine(std::span<const std::string_view> pieces) noexcept override {
        for (std::string_view piece : pieces) text += piece;
        // The mark shows where each line ends, so an empty line can be seen as "||".
        text += '|';
    }
};

// Appends the lines of a small run to `protocol`, with the lines of a part joined among them:
// one line longer than any buffer or block, and an error event.
void AppendRunLines(Protocol& protocol) {
    protocol.Append("start");
    // Lines appended at once, across the third line that the protocol file's summary follows.
    ProtocolLines lines;
    lines.Add({"10:00:00", " (", "01.02.2026", ")"});
    lines.Add({});
    lines.Add({"at ", "once"});
    protocol.AppendLines(lines);
    Protocol part;
    part.Append("part line");
    part.Append(std::string(3 << 20, 'z'));
    // The index counts within the part. Four lines stand before it when it is joined, so the mark
    // moves from 1 to 5.
    part.MarkErrorEvent(1);
    protocol.MoveLinesFrom(part);
    protocol.Append({"after ", "the part"});
    protocol.MarkErrorEvent(protocol.LineCount() - 1);
    lines.Clear();
    lines.Add({"last ", "two"});
    lines.Add({"at once"});
    protocol.AppendLines(lines);
}

TEST(Protocol, PassesEveryLineOnInOrderWhetherItKeepsThemOrNot) {
    Protocol kept, passedOn;
    passedOn.KeepLines(false);
    RecordingSink keptSink, passedOnSink;
    {
        // Both objects end with this block, so the line appended to each protocol after it is
        // counted but reaches no sink.
        const PassingLinesOn a(kept, &keptSink), b(passedOn, &passedOnSink);
        AppendRunLines(kept);
        AppendRunLines(passedOn);
    }
    kept.Append("not passed on");
    passedOn.Append("not passed on");
    const std::string expected = "start|10:00:00 (01.02.2026)||at once|part line|" +
                                 std::string(3 << 20, 'z') + "|after the part|last two|at once|";
    EXPECT_EQ(keptSink.text, expected);
    EXPECT_EQ(passedOnSink.text, expected);
    // The protocol that passes its lines on only counts them, and keeps no error marks.
    EXPECT_EQ(passedOn.LineCount(), kept.LineCount());
    EXPECT_EQ(passedOn.TextSize(), kept.TextSize());
    EXPECT_EQ(passedOn.LongestLine(), kept.LongestLine());
    EXPECT_EQ(kept.ErrorLines(), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_TRUE(passedOn.ErrorLines().empty());
    passedOn.Clear();
    EXPECT_EQ(passedOn.LineCount(), 0u);
}

TEST(ProtocolFileWriter, WritesTheSummaryAfterTheThirdLineAndPutsTheFileInPlaceWhenFinished) {
    test::TempFolder folder;
    const std::string path = (folder / "VELDRANOX_protocol.txt").string();
    const std::vector<std::string> summary = {"Current diffractometer is:", "    VORK"};
    test::WriteBytes(path, "earlier\r\n");
    struct Case {
        int lines;  // of the run's lines; fewer than three put the summary last
        // -1 stands for the nine lines of AppendRunLines. The discarded case comes last, so that
        // the checks after the loop see what it leaves behind.
        bool finished;
    } cases[] = {{-1, true}, {2, true}, {0, true}, {-1, false}};
    for (const Case& c : cases) {
        Protocol protocol;
        ProtocolFileWriter writer(summary);
        ASSERT_TRUE(writer.Begin(path));
        {
            // The block ends the passing on before the writer is finished or discarded.
            const PassingLinesOn filed(protocol, &writer);
            if (c.lines < 0) {
                AppendRunLines(protocol);
            } else {
                for (int i = 0; i < c.lines; ++i) protocol.Append("line " + std::to_string(i));
            }
        }
        EXPECT_EQ(test::ReadBytes(path), "earlier\r\n") << "nothing in place before the end";
        if (!c.finished) {
            writer.Discard();
            continue;
        }
        ASSERT_TRUE(writer.Finish());
        // With nine lines the summary has three before it and six after. With two or none, `head`
        // is the line count and the second range is empty, so the summary ends the file.
        const std::size_t head = std::min<std::size_t>(3, protocol.LineCount());
        const std::string expected = Joined(protocol, 0, head) +
                                     "Current diffractometer is:\r\n    VORK\r\n" +
                                     Joined(protocol, head, protocol.LineCount());
        EXPECT_EQ(test::ReadBytes(path), expected) << c.lines;
        // Puts the earlier content back, which the next case expects to find until its own end.
        test::WriteBytes(path, "earlier\r\n");
    }
    EXPECT_EQ(test::ReadBytes(path), "earlier\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "no temporary file is left";
}

}  // namespace
}  // namespace vdx
