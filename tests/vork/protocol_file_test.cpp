// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "vork/protocol_file.h"

namespace vdx {
namespace {

struct Scan {
    VorkProtocolReaderState state;
    std::vector<std::string> listing;
    Result<void> read;
};

Scan ScanText(std::string_view text) {
    Scan scan;
    scan.read = ScanVorkProtocol(scan.state, text, &scan.listing);
    return scan;
}

std::int32_t CountAt(const Scan& scan, int position) {
    return scan.state.pendingMonitorCounts.counts[static_cast<std::size_t>(position)];
}

TEST(VorkProtocolFile, FindsCountsBeforeMarkers) {
    struct Case {
        const char* text;
        int position;
        std::int32_t count;
    } cases[] = {
        {"x 1500 $07", 7, 1500},
        {"x 1500    $07", 7, 1500},    // several blanks
        {"x 1500 a$07", 7, 1500},      // marker inside its word
        {"x 99 x\r\n1500 $07", 7, 1},  // a line break joins words: "x\r\n1500" fails
        {"pos 12 mon 152340 $12 ok\r\n", 12, 152340},
        {"x 1500 #a$07", 7, 1},              // "#" two places before: no marker
        {"x free $07", 7, 1},                // count word beginning with "f"
        {"x 1500 $07 x 1600 $07", 7, 1600},  // the later marker wins
    };
    for (const auto& c : cases) {
        Scan scan = ScanText(c.text);
        if (!scan.read) {
            EXPECT_EQ(scan.read.failure().kind, FailureKind::NotANumber) << c.text;
            EXPECT_EQ(c.count, 1) << c.text;
            continue;
        }
        EXPECT_EQ(CountAt(scan, c.position), c.count) << c.text;
    }
}

TEST(VorkProtocolFile, ListsMarkersAsTheyStand) {
    Scan scan = ScanText("run 0152 $03 and free $4x\r\n");
    EXPECT_TRUE(scan.read);
    EXPECT_EQ(CountAt(scan, 3), 152);
    EXPECT_EQ(scan.listing,
              (std::vector<std::string>{"Sample position: 03", "Monitor counts: 0152"}));
}

TEST(VorkProtocolFile, ConversionErrorsNameTheText) {
    VorkProtocolReaderState state;
    Result<void> read = ScanVorkProtocol(state, " 100 $01 1x5 $02", nullptr);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().kind, FailureKind::NotANumber);
    EXPECT_EQ(read.failure().message, "'1x5' is not a valid integer value");
    EXPECT_EQ(state.pendingMonitorCounts.counts[1], 100);
    read = ScanVorkProtocol(state, " 100 $0x", nullptr);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().kind, FailureKind::NotANumber);
}

TEST(VorkProtocolFile, TooLittleTextBeforeAMarkerFails) {
    for (const char* text : {"$07", "1500 $07", "   $01", "ab$07", "f $01"}) {
        VorkProtocolReaderState state;
        const Result<void> read = ScanVorkProtocol(state, text, nullptr);
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.failure().kind, FailureKind::Malformed) << text;
        EXPECT_EQ(read.failure().message, "Protocol file read ERROR!!!\nCheck this file!");
    }
}

TEST(VorkProtocolFile, AWordOfManyMarkersIsWalkedBackOnce) {
    // Every "$" of the word is a marker with the same count word before it. Walking back from
    // each of them anew took hours for a file of the reader's design size.
    // The count word begins with "f", so those markers store nothing and the scan goes on.
    Scan scan = ScanText(" free " + std::string(1'000'000, '$') + " 12 $07");
    EXPECT_TRUE(scan.read);
    EXPECT_EQ(scan.listing,
              (std::vector<std::string>{"Sample position: 07", "Monitor counts: 12"}));
}

TEST(VorkProtocolFile, PositionsOutsideTheTableAndTruncatedMarkersAreNotStored) {
    Scan scan = ScanText(" 100 $72 200 $99 300 $-1 400 $7");
    EXPECT_TRUE(scan.read);
    EXPECT_EQ(scan.state.pendingMonitorCounts, MonitorTable());
    ASSERT_EQ(scan.listing.size(), 6u);
    EXPECT_EQ(scan.listing[0], "Sample position: 72 (no VORK sample position: ignored)");
    EXPECT_EQ(scan.listing[1], "Monitor counts: 100");
}

TEST(VorkProtocolFile, MarksThePositionsItStores) {
    // Position 05 keeps the earlier reading's count; only what this file gives is marked,
    // also a count equal to the table's default, and nothing outside the table.
    VorkProtocolReaderState state;
    state.pendingMonitorCounts.counts[5] = 777;
    PositionsRead read{};
    ASSERT_TRUE(ScanVorkProtocol(state, " 1 $00 free $01 300 $71 9 $72 # $03", nullptr, &read));
    PositionsRead expected{};
    expected[0] = expected[71] = true;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(state.pendingMonitorCounts.counts[5], 777);
}

TEST(VorkProtocolFile, ReadsFilesWithAListingAndKeepsEarlierCounts) {
    test::TempFolder folder;
    std::string text = "VORK log\r\n 00 1000 $00\r\n 01 2000 $01\r\n";
    test::WriteBytes(folder / "log.txt", text);
    VorkProtocolReaderState state;
    state.pendingMonitorCounts.counts[5] = 55;
    std::vector<std::string> listing = {"old"};
    std::string path = (folder / "log.txt").string();
    ASSERT_TRUE(ReadVorkProtocolFile(state, path, &listing));
    EXPECT_EQ(listing, (std::vector<std::string>{
                           "VORK protocol file name: " + path,
                           "VORK protocol file size: " + std::to_string(text.size()) + " bytes",
                           "VORK protocol bytes read: " + std::to_string(text.size()) + " bytes",
                           "Sample position: 00", "Monitor counts: 1000", "Sample position: 01",
                           "Monitor counts: 2000"}));
    EXPECT_EQ(state.pendingMonitorCounts.counts[1], 2000);
    EXPECT_EQ(state.pendingMonitorCounts.counts[5], 55);
    EXPECT_EQ(state.pendingProtocolFileName, path);

    std::vector<std::string> untouched = {"kept"};
    const Result<void> missing =
        ReadVorkProtocolFile(state, (folder / "none.txt").string(), &untouched);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().kind, FailureKind::CannotOpen);
    EXPECT_EQ(untouched, std::vector<std::string>{"kept"});
    EXPECT_EQ(state.pendingProtocolFileName, path);
}

}  // namespace
}  // namespace vdx
