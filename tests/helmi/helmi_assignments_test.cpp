// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "helmi/helmi_assignments.h"

namespace vdx {
namespace {

// Checks how HELMI files, detectors and vanadium spectra are tied together by the letter that ends
// a file's base name. A draft holds for each letter a detector number and the index of a vanadium
// file, and the tests change it through AssignDetector, AssignVanadium and SelectVanadiumFiles,
// then read its fields or the text of ListAssignments. Letters and file slots count from 0,
// detector numbers from 1.
TEST(FileLetterIndex, IsTheLastLetterOfTheBaseName) {
    struct Case {
        const char* path;
        // 0 stands for "a" and 14 for "o", the last letter accepted; "p" gives no value, just as a
        // digit does.
        std::optional<int> letter;
    } cases[] = {
        {"/data/run12a.dat", 0},
        {"/data/run12B.dat", 1},  // letter case is ignored
        {"run12o", 14},
        {"/data/run12p.dat", std::nullopt},
        {"/data/run125.dat", std::nullopt},
        {"/data/.dat", std::nullopt},  // empty base name
        {"", std::nullopt},
        {"/data/vana_c.2012.txt", std::nullopt},  // base name vana_c.2012
    };
    for (const auto& c : cases) EXPECT_EQ(FileLetterIndex(c.path), c.letter) << c.path;
}

TEST(DetectorNumberOf, MatchesTheFifteenNamesIgnoringCase) {
    EXPECT_EQ(DetectorNumberOf("QueltL1"), 1);
    EXPECT_EQ(DetectorNumberOf("queltr7"), 14);
    EXPECT_EQ(DetectorNumberOf("bs"), 15);
    // Names are compared whole: a leading blank is not trimmed away.
    EXPECT_EQ(DetectorNumberOf(" BS"), std::nullopt);
    EXPECT_EQ(DetectorNumberOf("QueltL8"), std::nullopt);
    EXPECT_EQ(DetectorNumberOf(""), std::nullopt);
}

TEST(ListAssignments, ListsAssignedLettersWithTheirVanadiumWhenNormalising) {
    HelmiAssignmentDraft draft;
    draft.detectorOf[0] = 6;
    draft.detectorOf[4] = 15;  // e: listed although only a..c are offered in the dialog
    // The value is an index into vanadiumFiles, not a letter: slot 1 holds vana_a.dat, which is
    // the path listed under "a" below.
    draft.vanadiumOf[0] = 1;
    draft.vanadiumOf[1] = 0;  // b has vanadium but no detector: not listed
    draft.vanadiumFiles = {"/v/vana_b.dat", "/v/vana_a.dat"};
    draft.scriptRead = true;  // without a file name there is no "(from file" line

    // The list is appended to the view, so the line already there must survive.
    TextView on = {"kept"};
    ListAssignments(draft, on, true);
    EXPECT_EQ(on, (TextView{"kept", "Current detector name assignments:",
                            "    'a' is QueltL6 :: normalize to:", "     /v/vana_a.dat",
                            "    'e' is BS"}));

    draft.scriptFileName = "/s/setup.py";
    TextView off;
    ListAssignments(draft, off, false);
    EXPECT_EQ(off, (TextView{"Current detector name assignments:", "(from file /s/setup.py)",
                             "    'a' is QueltL6", "    'e' is BS"}));
}

TEST(AssignDetector, SetsTheLetterAndEndsTheScriptOrigin) {
    HelmiAssignmentDraft draft;
    draft.scriptRead = true;
    AssignDetector(draft, 2, 12);
    EXPECT_EQ(draft.detectorOf[2], 12);
    EXPECT_FALSE(draft.scriptRead);

    draft.scriptRead = true;
    // Letter 15 lies past "o" and detector 16 past BS. Both calls are ignored as a whole, so the
    // script origin stays as well.
    AssignDetector(draft, 15, 1);
    AssignDetector(draft, 0, 16);
    EXPECT_TRUE(draft.scriptRead);
    EXPECT_EQ(draft.detectorOf[0], NotAssigned);
}

TEST(SelectVanadiumFiles, AssignsEachFileToTheLetterItEndsIn) {
    HelmiAssignmentDraft draft;
    // An earlier assignment of "d" to slot 4, which a new selection has to clear even though no
    // new file ends in "d".
    draft.vanadiumOf[3] = 4;
    draft.vanadiumFiles[3] = "/old/vana_x.dat";
    auto names = SelectVanadiumFiles(draft, {"/v/vana_a.dat", "/v/vana_b.dat", "/v/vana_1.dat"});
    EXPECT_EQ(names, (std::vector<std::string>{"vana_a.dat", "vana_b.dat", "vana_1.dat"}));
    auto expected = AllNotAssigned();
    expected[0] = 0;
    expected[1] = 1;
    EXPECT_EQ(draft.vanadiumOf, expected);
    EXPECT_EQ(draft.vanadiumFiles[2], "/v/vana_1.dat");
    EXPECT_EQ(draft.vanadiumFiles[3], "/old/vana_x.dat");  // past the selection: kept

    // The third file normalises nothing until it is assigned by hand.
    EXPECT_TRUE(AssignVanadium(draft, 2, 2));
    EXPECT_EQ(draft.vanadiumOf[2], 2);
    // Slots run from 0 to 14, so 15 is refused, as is letter -1, and the assignment made before
    // stays.
    EXPECT_FALSE(AssignVanadium(draft, 2, 15));
    EXPECT_FALSE(AssignVanadium(draft, -1, 0));
    EXPECT_EQ(draft.vanadiumOf[2], 2);

    // An empty selection changes nothing.
    EXPECT_TRUE(SelectVanadiumFiles(draft, {}).empty());
    EXPECT_EQ(draft.vanadiumOf[2], 2);
}

TEST(SelectVanadiumFiles, TakesTheFirstFifteenAndTheLastFileOfALetter) {
    HelmiAssignmentDraft draft;
    std::vector<std::string> paths = {"/v/first_a.dat", "/v/second_a.dat"};
    // Two paths and these 14 make 16, one more than the slots: extra0c.dat goes to slot 2,
    // extra12c.dat to slot 14, and extra13c.dat is dropped.
    for (int i = 0; i < 14; ++i) paths.push_back("/v/extra" + std::to_string(i) + "c.dat");
    auto names = SelectVanadiumFiles(draft, paths);
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.back(), "extra12c.dat");
    // Both first_a.dat and second_a.dat end in "a"; the later one, in slot 1, wins.
    EXPECT_EQ(draft.vanadiumOf[0], 1);
    EXPECT_EQ(draft.vanadiumOf[2], 14);
    EXPECT_EQ(draft.vanadiumFiles[14], "/v/extra12c.dat");
}

}  // namespace
}  // namespace vdx
