// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/protocol.h"
#include "core/protocol_errors.h"

namespace vdx {
namespace {

// Checks how GroupErrorsByFile sorts a protocol's marked error lines into groups by the file
// announced above them. Small helpers write announcements and errors as lines, HandMadeProtocol
// puts them together into a run, and the tests compare the groups with a table written by hand.
// AppendError takes the line count before it appends, because MarkErrorEvent wants the index of
// the event's first line; the event then covers the lines from there to the end of the protocol.
void AppendError(Protocol& protocol, std::initializer_list<std::string_view> lines) {
    const std::size_t first = protocol.LineCount();
    for (std::string_view line : lines) protocol.Append(line);
    protocol.MarkErrorEvent(first);
}

// The name stands on its own line, three spaces in. A group's file comes from this line without
// the spaces, its announcementLine is the line above.
void AppendFile(Protocol& protocol, std::string_view announcement, std::string_view name) {
    protocol.Append(announcement);
    protocol.Append({"   ", name});
}

// A run's protocol: an error before any file, a file without errors, one read in the wrong
// byte order, one found under another letter case with a size error, and a run-end error
// after the empty line that closes the files.
Protocol HandMadeProtocol() {
    Protocol protocol;
    protocol.Append("Number of files to convert: 4");
    AppendError(protocol, {"   !!!ERROR!!!", "Could not access vanadium spectrum van.dat"});
    protocol.AppendEmpty();
    // A file without errors gets no group, so the expected table goes straight on to swapped.A01.
    AppendFile(protocol, "Trying to access the file:", "clean.A00");
    protocol.Append("Bytes read:");
    protocol.Append("   8192");
    AppendFile(protocol, "Trying to access the file:", "swapped.A01");
    protocol.Append("Bytes read:");
    // Three events of one line each under one file make one group with three lines and three
    // events. Its channel is 17, that of the first event, not 3, the lowest.
    AppendError(protocol, {"   !!!ERROR!!!=Very high (>32767) intensity at channel 17 or wrong "
                           "data file!"});
    AppendError(protocol, {"   !!!ERROR!!!=Very high (>32767) intensity at channel 40 or wrong "
                           "data file!"});
    AppendError(protocol, {"   !!!ERROR!!!=Very high (>32767) intensity at channel 3 or wrong "
                           "data file!"});
    AppendFile(protocol, "Trying to access the file: read as SHORT.A02", "short.A02");
    AppendError(protocol, {"   !!!ERROR!!!", "File size is not equal to 8192"});
    protocol.Append("Bytes read:");
    // The empty line ends the last file's part. Without it the error below would count for
    // short.A02 instead of for no file.
    protocol.AppendEmpty();
    AppendError(protocol, {"   !!!ERROR!!!", "Out of memory"});
    // Holds the error text but is not marked, so the last group still has two lines.
    protocol.Append("Look for instances of !!!ERROR!!! in protocol");
    return protocol;
}

TEST(ProtocolErrors, GroupsErrorLinesByTheFileAnnouncedAboveThem) {
    const Protocol protocol = HandMadeProtocol();
    const std::vector<ProtocolErrorGroup> groups = GroupErrorsByFile(protocol);
    struct Expected {
        std::string file;
        std::size_t lineCount, eventCount;
        std::optional<std::size_t> firstChannel;
        std::string firstLine;
    };
    const std::vector<Expected> expected = {
        {"", 2, 1, std::nullopt, "   !!!ERROR!!!"},
        {"swapped.A01", 3, 3, 17,
         "   !!!ERROR!!!=Very high (>32767) intensity at channel 17 or wrong data file!"},
        {"short.A02", 2, 1, std::nullopt, "   !!!ERROR!!!"},
        {"", 2, 1, std::nullopt, "   !!!ERROR!!!"},
    };
    ASSERT_EQ(groups.size(), expected.size());
    std::size_t errorsSeen = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(groups[i].file, expected[i].file);
        EXPECT_EQ(groups[i].lineCount, expected[i].lineCount);
        EXPECT_EQ(groups[i].eventCount, expected[i].eventCount);
        EXPECT_EQ(groups[i].firstChannel, expected[i].firstChannel);
        // The groups cover the error lines in order, without gaps.
        EXPECT_EQ(groups[i].firstError, errorsSeen);
        // firstError is an index into ErrorLines(), not a line number: the groups begin at 0, 2, 5
        // and 7, and nine error lines are seen in the end.
        errorsSeen += groups[i].lineCount;
        EXPECT_EQ(protocol.Line(protocol.ErrorLines()[groups[i].firstError]),
                  expected[i].firstLine);
    }
    EXPECT_EQ(errorsSeen, protocol.ErrorLines().size());
    EXPECT_EQ(protocol.Line(groups[1].announcementLine), "Trying to access the file:");
    EXPECT_EQ(protocol.Line(groups[2].announcementLine),
              "Trying to access the file: read as SHORT.A02");
}

TEST(ProtocolErrors, NoErrorsNoGroups) {
    Protocol protocol;
    EXPECT_TRUE(GroupErrorsByFile(protocol).empty());
    AppendFile(protocol, "Trying to access the file:", "clean.A00");
    protocol.Append("Bytes read:");
    EXPECT_TRUE(GroupErrorsByFile(protocol).empty());
}

}  // namespace
}  // namespace vdx
