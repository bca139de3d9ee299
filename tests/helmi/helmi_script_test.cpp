// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "helmi/helmi_script.h"
#include "helmi_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

using Assignments = std::map<char, std::int32_t>;  // letter -> detector number

// Slots that hold NotAssigned are left out, so a case lists just the letters it expects, and a
// letter assigned by mistake still breaks the comparison. Both arrays share one order: slot 0
// holding 5 and slot 1 holding 12 give {a: 5, b: 12}.
Assignments AssignedLetters(const std::array<std::int32_t, HelmiFileLetterTotal>& detectorOf) {
    Assignments assigned;
    for (std::size_t i = 0; i < detectorOf.size(); ++i) {
        if (detectorOf[i] != NotAssigned) assigned[HelmiFileLetters[i][0]] = detectorOf[i];
    }
    return assigned;
}

// The expected numbers are detector numbers: QueltL5 is 5, QueltR5 is 12 and BS is 15. A block can
// end well in two ways, at a line that is no entry or at the end of the file after a complete
// line; an entry that breaks off makes the read fail.
TEST(HelmiScriptBlock, FollowsTheBlockRules) {
    struct Case {
        const char* what;
        std::string bytes;
        bool read;  // the block is whole
        // Checked for failed reads too: entries completed before the break stay in the array, as
        // {b: 15} does in "name without CR".
        Assignments assigned;
    } cases[] = {
        {"two entries",
         "#Detectors:\r\n#-a-QueltL5\r\n#-b-QueltR5\r\n",
         true,
         {{'a', 5}, {'b', 12}}},
        {"block inside a script, ended by a code line",
         "x = 1\r\n#Detectors:\r\n#-a-BS\r\nrun()\r\n#-b-BS\r\n",
         true,
         {{'a', 15}}},
        {"block ended by the end of the file", "#Detectors:\r\n#-c-QueltL7\r\n", true, {{'c', 7}}},
        {"first line after the start is no comment",
         "#Detectors:\r\nrun()\r\n#-a-BS\r\n",
         false,
         {}},
        {"nothing after the start", "#Detectors:\r\n", false, {}},
        {"no block start", "#-a-BS\r\n", false, {}},
        {"blank before the CR of the start", "#Detectors: \r\n#-a-BS\r\n", false, {}},
        {"start in other letter case", "#detectors:\r\n#-a-BS\r\n", false, {}},
        {"LF line ends", "#Detectors:\n#-a-BS\n#-b-QueltL5\nrun()\n", true, {{'a', 15}, {'b', 5}}},
        {"LF and CR LF mixed",
         "#Detectors:\r\n#-a-BS\n#-b-QueltL5\r\n",
         true,
         {{'a', 15}, {'b', 5}}},
        {"blank before the LF of the start", "#Detectors: \n#-a-BS\n", false, {}},
        {"first start that a line end follows",
         "#Detectors: \r\n#-a-BS\r\n#Detectors:\n#-b-BS\n",
         true,
         {{'b', 15}}},
        {"name without line end", "#Detectors:\n#-b-BS\n#-a-BS", false, {{'b', 15}}},
        {"upper-case letter ends the block",
         "#Detectors:\r\n#-a-BS\r\n#-A-QueltL5\r\n#-b-QueltL7\r\n",
         true,
         {{'a', 15}}},
        {"letter after o ends the block",
         "#Detectors:\r\n#-b-BS\r\n#-p-BS\r\n#-c-BS\r\n",
         true,
         {{'b', 15}}},
        {"names ignore case",
         "#Detectors:\r\n#-c-queltr7\r\n#-d-BS\r\n",
         true,
         {{'c', 14}, {'d', 15}}},
        {"blank before the name assigns nothing",
         "#Detectors:\r\n#-a- BS\r\n#-b-BS \r\n",
         true,
         {}},
        {"unknown name assigns nothing",
         "#Detectors:\r\n#-a-QueltX9\r\n#-b-BS\r\n",
         true,
         {{'b', 15}}},
        {"text before the first dash",
         "#Detectors:\r\n# left bank -e-QueltL6\r\n",
         true,
         {{'e', 6}}},
        {"text between letter and second dash",
         "#Detectors:\r\n#-fxyz-QueltR6\r\n",
         true,
         {{'f', 13}}},
        {"later entry overrides", "#Detectors:\r\n#-a-BS\r\n#-a-QueltL5\r\n", true, {{'a', 5}}},
        {"first block start counts",
         "#Detectors:\r\n#-a-BS\r\nx\r\n#Detectors:\r\n#-b-BS\r\n",
         true,
         {{'a', 15}}},
        {"dashes are searched across lines", "#Detectors:\r\n#\r\n#-g-BS\r\n", true, {{'g', 15}}},
        {"no dash up to the end", "#Detectors:\r\n#-a-BS\r\n#abc\r\n", false, {{'a', 15}}},
        {"dash as the last byte", "#Detectors:\r\n#-", false, {}},
        {"no second dash", "#Detectors:\r\n#-a\r\n", false, {}},
        {"name without CR", "#Detectors:\r\n#-b-BS\r\n#-a-BS", false, {{'b', 15}}},
    };
    for (const auto& c : cases) {
        std::array<std::int32_t, HelmiFileLetterTotal> detectorOf;
        // A 3 left in some slot would show up below as an extra letter, so the rows that expect {}
        // prove the reset for failed reads as well.
        detectorOf.fill(3);  // whatever was there before is reset
        const Result<void> read = ScanHelmiScript(detectorOf, c.bytes);
        EXPECT_EQ(static_cast<bool>(read), c.read) << c.what;
        // The text is the same whatever broke the block. Its line feed matters to
        // ReadScriptIntoDraft, which shows the two halves as separate view lines.
        if (!read) {
            EXPECT_EQ(read.failure().message, "Script file read ERROR!!!\nCheck this file!");
        }
        EXPECT_EQ(AssignedLetters(detectorOf), c.assigned) << c.what;
    }
}

// Fifteen entries use up the letters, so a further one has to repeat a letter. As a later entry
// overrides an earlier one, reading the sixteenth would turn slot 0 from 1 into 15, which the last
// loop would catch.
TEST(HelmiScriptBlock, ReadsAtMostFifteenEntries) {
    std::vector<std::string> entries;
    for (std::string_view letter : HelmiFileLetters)
        entries.push_back("#-" + std::string(letter) + "-QueltL1");
    entries.push_back("#-a-BS");  // the sixteenth
    std::array<std::int32_t, HelmiFileLetterTotal> detectorOf;
    // Reaching the limit ends the block as a success, not as a failure.
    ASSERT_TRUE(ScanHelmiScript(detectorOf, test::ScriptWithBlock(entries)));
    for (std::int32_t detector : detectorOf) EXPECT_EQ(detector, 1);
}

// The folder has to be declared before the path: members are initialised in the order of
// declaration, and the path is built from the folder. Keeping the folder as a member also keeps it
// alive as long as the script is in use.
struct ScriptFile {
    test::TempFolder folder;
    std::string path;
    explicit ScriptFile(std::string_view bytes) : path((folder / "setup.py").string()) {
        test::WriteBytes(path, bytes);
    }
};

TEST(ReadHelmiScript, ListsTheFileAndItsAssignments) {
    const std::string bytes = test::ScriptWithBlock({"#-a-QueltL5", "#-b-queltr5"});
    ScriptFile script(bytes);
    HelmiAssignmentDraft draft;
    // A detector for 'c', which the script does not mention, shows that a read replaces the whole
    // set of assignments and does not merge into it.
    draft.detectorOf[2] = 15;
    // The value is an index into vanadiumFiles, so 'a' is normalised to the file in slot 0.
    // Reading a script leaves this pairing alone, and the listing below prints it.
    draft.vanadiumOf[0] = 0;
    draft.vanadiumFiles[0] = "/v/vana.dat";
    TextView view = {"old listing"};

    ASSERT_TRUE(ReadHelmiScript(draft, script.path, view, true));
    const std::string size = std::to_string(bytes.size());
    // The old view line is gone. 'b' was written as queltr5 but is listed as QueltR5, because the
    // draft stores the number 12 and the listing looks the name up again.
    EXPECT_EQ(
        view,
        (TextView{
            "HELMI script file name: " + script.path, "HELMI script file size: " + size + " bytes",
            "HELMI script bytes read: " + size + " bytes", "Current detector name assignments:",
            "    'a' is QueltL5 :: normalize to:", "     /v/vana.dat", "    'b' is QueltR5"}));
    EXPECT_EQ(draft.scriptFileName, script.path);
    EXPECT_FALSE(draft.scriptRead);  // the caller marks a successful read
    EXPECT_EQ(draft.detectorOf[2], NotAssigned);

    // Once the dialog has marked the read, every later listing names the file.
    ASSERT_TRUE(ReadScriptIntoDraft(draft, script.path, view, false));
    EXPECT_TRUE(draft.scriptRead);
    EXPECT_EQ(view[4], "    'a' is QueltL5");
    ASSERT_TRUE(ReadHelmiScript(draft, script.path, view, false));
    EXPECT_EQ(view[4], "(from file " + script.path + ")");
}

TEST(ReadHelmiScript, FailuresLeaveTheDraftAsItWas) {
    HelmiAssignmentDraft draft;
    draft.detectorOf[0] = 6;
    draft.scriptRead = true;
    draft.scriptFileName = "/old/setup.py";
    TextView view = {"old listing"};

    // A file that cannot be opened changes nothing, not even the view.
    test::TempFolder folder;
    const std::string missing = (folder / "none.py").string();
    // On a file that cannot be opened the message is appended below the old listing; the view is
    // not cleared first.
    EXPECT_FALSE(ReadScriptIntoDraft(draft, missing, view, true));
    EXPECT_EQ(view, (TextView{"old listing", "Script file read ERROR!!!", "Check this file!"}));
    EXPECT_EQ(draft.detectorOf[0], 6);
    EXPECT_EQ(draft.scriptFileName, "/old/setup.py");
    // A folder is tried as well because on Linux it can be opened for reading and fails just at
    // the read, which a check of the opening alone would miss.
    EXPECT_FALSE(ReadHelmiScript(draft, folder.str(), view, true));

    // A block that fails after the file was read: the file lines and the error, no listing,
    // and the assignments and their file as they stood before.
    ScriptFile script("#Detectors:\r\n#-b-BS\r\n#-a-BS");
    EXPECT_FALSE(ReadScriptIntoDraft(draft, script.path, view, true));
    // Three file lines and two error lines make five, so the old listing was dropped once the file
    // had been read. The assertion stops the test before the indexing below.
    ASSERT_EQ(view.size(), 5u);
    EXPECT_EQ(view[0], "HELMI script file name: " + script.path);
    EXPECT_EQ(view[3], "Script file read ERROR!!!");
    EXPECT_EQ(view[4], "Check this file!");
    EXPECT_EQ(draft.scriptFileName, "/old/setup.py");
    EXPECT_TRUE(draft.scriptRead);  // left as it was
    EXPECT_EQ(draft.detectorOf[0], 6);
    // The scan had already taken 'b' as 15 before it broke off at 'a'. An unassigned 'b' here
    // proves that the scan's result reaches the draft only after the whole block was read.
    EXPECT_EQ(draft.detectorOf[1], NotAssigned);
}

}  // namespace
}  // namespace vdx
