// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "helmi/helmi_script.h"
#include "helmi/helmi_setup.h"
#include "helmi_fixtures.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"

// The set-up dialog's steps without the window: opening, the enabling rule and Apply.

namespace vdx {
namespace {

// Expected as the last line of a listing when normalisation is on, no letter has a vanadium file
// and no notes follow.
const std::string NoVanadiumLine =
    "Normalisation is on, but no letter has a vanadium spectrum: the data files are written "
    "unnormalised";

// What the dialog does when it opens: load the draft and the controls, draw the listing.
HelmiDialogChoices Open(HelmiAssignmentDraft& draft, const ConversionSettings& settings,
                        TextView& view) {
    // Loading comes first because the listing is drawn from the draft and needs the normalise
    // choice that the load returns. The settings are const here, so opening the dialog cannot
    // change them.
    HelmiDialogChoices choices = LoadHelmiSetup(draft, settings, settings.helmi);
    RedrawAssignments(draft, view, choices.normalize);
    return choices;
}

TEST(HelmiSetup, OffersTheFirstThreeLettersAndTheInstalledDetectors) {
    // The dialog offers fewer letters than a script may use: the script scan accepts 'a' to 'o',
    // and also detectors missing from the list below, such as QueltL1.
    EXPECT_EQ(HelmiDialogLetters(), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(HelmiDialogDetectorNames(),
              (std::vector<std::string_view>{"QueltL5", "QueltL6", "QueltL7", "QueltR5", "QueltR6",
                                             "QueltR7", "BS"}));
}

// The first half pins the default settings, the second changes them and opens again with the same
// draft, to show that values from the earlier opening do not survive in it.
TEST(HelmiSetup, OpensWithTheSettingsAssignmentsAndControls) {
    ConversionSettings settings;
    HelmiAssignmentDraft draft;
    TextView view = {"left from before"};
    HelmiDialogChoices choices = Open(draft, settings, view);
    EXPECT_EQ(view, (TextView{"Current detector name assignments:", "    'a' is QueltL6",
                              "    'b' is QueltL7", "    'c' is BS", NoVanadiumLine}));
    EXPECT_TRUE(choices.normalize);
    EXPECT_FALSE(choices.reassign);
    EXPECT_EQ(choices.multiplier, 1);
    EXPECT_TRUE(choices.fixNegative);
    EXPECT_TRUE(choices.makeScriptFile);
    EXPECT_TRUE(choices.makeProtocolFile);

    // Letter 'b' (slot 1) takes file slot 0: file slots are numbered by their place in the file
    // list and not by letter.
    settings.helmi.vanadiumOf[1] = 0;
    settings.helmi.vanadiumFiles[0] = "/v/vana_b.dat";
    settings.helmi.normalizeSpectra = false;
    settings.helmi.vanadiumReassigned = true;
    settings.helmi.multiplier = 250;
    choices = Open(draft, settings, view);
    EXPECT_EQ(draft.vanadiumOf[1], 0);
    EXPECT_EQ(draft.vanadiumFiles[0], "/v/vana_b.dat");
    EXPECT_FALSE(choices.normalize);
    EXPECT_TRUE(choices.reassign);
    EXPECT_EQ(choices.multiplier, 250);
    EXPECT_EQ(view[2], "    'b' is QueltL7");  // normalisation off: no vanadium line
}

TEST(HelmiSetup, EnablesTheNormalisationControlsByCheckBoxAndRadioButton) {
    struct Case {
        bool normalize, reassign;
        // The first three members follow the check box alone, the fourth needs the radio button
        // too. With normalisation off the radio button has no effect, so the first two rows are
        // equal.
        HelmiNormalizationControls expected;
    } cases[] = {
        {false, false, {false, false, false, false}},
        {false, true, {false, false, false, false}},
        {true, false, {true, true, true, false}},
        {true, true, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        HelmiNormalizationControls got = HelmiNormalizationControlsFor(c.normalize, c.reassign);
        // The two flags are printed as digits after a failure: 10 means normalise on and reassign
        // off.
        EXPECT_EQ(got.selectVanadium, c.expected.selectVanadium) << c.normalize << c.reassign;
        EXPECT_EQ(got.sameOrReassign, c.expected.sameOrReassign) << c.normalize << c.reassign;
        EXPECT_EQ(got.multiplier, c.expected.multiplier) << c.normalize << c.reassign;
        EXPECT_EQ(got.assignByHand, c.expected.assignByHand) << c.normalize << c.reassign;
    }
}

// Apply runs twice on one draft and one set of choices. The first run, with normalisation off,
// takes over the detectors and the general switches but holds back what belongs to normalisation;
// the second, with it on, delivers the held-back values.
TEST(HelmiSetup, ApplyWithoutNormalisationKeepsTheVanadiumSettings) {
    ConversionSettings settings;
    settings.helmi.multiplier = 7;
    settings.helmi.vanadiumFiles[0] = "/v/old_a.dat";
    settings.helmi.vanadiumOf[0] = 0;
    HelmiAssignmentDraft draft;
    TextView view;
    HelmiDialogChoices choices = Open(draft, settings, view);
    (void)SelectVanadiumFiles(draft, {"/v/new_b.dat"});
    AssignDetector(draft, 0, 5);
    choices.normalize = false;
    choices.multiplier = 99;
    choices.reassign = true;
    choices.fixNegative = false;
    choices.makeProtocolFile = false;
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);

    EXPECT_FALSE(settings.helmi.normalizeSpectra);
    EXPECT_FALSE(settings.helmi.fixNegative);
    EXPECT_FALSE(settings.makeProtocolFile);
    EXPECT_EQ(settings.helmi.detectorOf[0], 5);
    // The 99 chosen in the dialog is not taken while normalisation is off, so the stored 7
    // remains.
    EXPECT_EQ(settings.helmi.multiplier, 7);
    EXPECT_FALSE(settings.helmi.vanadiumReassigned);
    EXPECT_EQ(settings.helmi.vanadiumOf[0], 0);
    EXPECT_EQ(settings.helmi.vanadiumFiles[0], "/v/old_a.dat");

    // The draft still holds the new vanadium file from before, so switching this one flag is
    // enough for the second Apply to store it.
    choices.normalize = true;
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    EXPECT_EQ(settings.helmi.multiplier, 99);
    EXPECT_TRUE(settings.helmi.vanadiumReassigned);
    // The new selection holds a single file, for 'b', and it takes file slot 0. 'a' pointed to
    // slot 0 as well and had to be reset, or it would now be normalised to the file of 'b'.
    EXPECT_EQ(settings.helmi.vanadiumOf[0], NotAssigned);
    EXPECT_EQ(settings.helmi.vanadiumOf[1], 0);
    EXPECT_EQ(settings.helmi.vanadiumFiles[0], "/v/new_b.dat");
}

// The sixteen paths cover the reasons for leaving a file aside: a later file for the same letter,
// a wrong size, a name without a letter, and a place beyond the limit of fifteen.
TEST(HelmiSetup, AVanadiumChoiceTellsEveryFileLeftAsideAndRefusesWrongSizes) {
    test::TempFolder folder;
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        test::WriteBytes(path, bytes);
        return path;
    };
    const std::string spectrum = test::HelmiBytes({5});
    const std::string earlierA = write("first_a.dat", spectrum);
    const std::string laterA = write("second_a.dat", spectrum);
    // The name ends in 'b', so the size alone can rule this file out: 200000 bytes against 3900 x
    // 4 = 15600.
    const std::string garbage = write("garbage_b.txt", std::string(200'000, '\x5a'));
    const std::string noLetter = write("vana_7.dat", spectrum);
    std::vector<std::string> paths = {earlierA, laterA, garbage, noLetter};
    // Four paths exist already, so twelve empty files x0 to x11 are added. Their names end in
    // digits and cannot compete for a letter; x11 is the sixteenth.
    for (int i = 0; paths.size() < 16; ++i) paths.push_back(write("x" + std::to_string(i), ""));
    const std::string sixteenth = paths.back();

    ConversionSettings settings;
    // This has to come before the choice, because the expected size of a spectrum comes from the
    // channel layout in the settings.
    ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);  // 3900 x 4 bytes
    HelmiAssignmentDraft draft;
    const HelmiVanadiumSelection chosen = ChooseSetupVanadiumFiles(draft, settings, paths);
    // Just the sixteenth path is dropped from the list. Files that were refused or have no letter
    // stay in it, which keeps the indexes equal to those of the paths and lets the user pick such
    // a file by hand.
    EXPECT_EQ(chosen.shownNames.size(), 15u);
    EXPECT_EQ(draft.vanadiumOf[0], 1);            // the later 'a' file
    EXPECT_EQ(draft.vanadiumOf[1], NotAssigned);  // the random bytes are refused
    const std::string refused = "Left aside: Vanadium spectrum " + garbage +
                                " holds 200000 bytes, not the 15600 bytes of one spectrum: it is "
                                "not used";
    for (const std::string& line : std::vector<std::string>{
             "Left aside: first_a.dat (a later file is taken for 'a')", refused,
             std::string(
                 "Left aside: vana_7.dat (its name ends in no letter a..o; it can be set by "
                 "hand)"),
             "Left aside: " + FileNameOf(sixteenth) + " (only the first 15 files are taken)"}) {
        // Only the presence of the line is checked, so the order of the notes and further notes
        // are left open.
        EXPECT_NE(std::find(chosen.leftAside.begin(), chosen.leftAside.end(), line),
                  chosen.leftAside.end())
            << line;
    }

    // By hand, the refused file is not set; the one of no letter is.
    const Result<void> notSet = AssignSetupVanadium(draft, settings, 2, 2);
    ASSERT_FALSE(notSet);
    EXPECT_EQ(notSet.failure().kind, FailureKind::Refused);
    // "Left aside: " has 12 characters; cutting it off leaves the reason, which both messages
    // share word for word.
    EXPECT_EQ(notSet.failure().message, "Not set: " + refused.substr(12));
    EXPECT_EQ(draft.vanadiumOf[2], NotAssigned);
    EXPECT_TRUE(AssignSetupVanadium(draft, settings, 2, 3));
    EXPECT_EQ(draft.vanadiumOf[2], 3);

    // The listing names every letter's vanadium, and the notes; with no vanadium left, it says
    // that the files are written unnormalised.
    HelmiAssignmentDraft noDetector = draft;
    // 'c' keeps its vanadium file but loses its detector, and the listing still shows the pairing.
    noDetector.detectorOf[2] = NotAssigned;
    TextView view;
    RedrawAssignments(noDetector, view, true, {"a note"});
    // Counting from the end avoids depending on the lines for 'a' and 'b'. The last three are the
    // letter, its file and the note.
    EXPECT_EQ(view.end()[-3], "    'c' (no detector) :: normalize to:");
    EXPECT_EQ(view.end()[-2], "     " + noLetter);
    EXPECT_EQ(view.back(), "a note");
    noDetector.vanadiumOf.fill(NotAssigned);
    RedrawAssignments(noDetector, view, true);
    EXPECT_EQ(view.back(), NoVanadiumLine);
    RedrawAssignments(noDetector, view, false);
    EXPECT_NE(view.back(), NoVanadiumLine);
}

TEST(HelmiSetup, AScriptReadOutlivesADiscardedDialog) {
    test::TempFolder folder;
    const std::string script = (folder / "setup.txt").string();
    test::WriteBytes(script, test::ScriptWithBlock({"#-a-QueltR6", "#-b-QueltR7"}));
    ConversionSettings settings;
    // A copy taken before the dialog opens, to compare with after the script was read.
    const ConversionSettings untouched = settings;
    HelmiAssignmentDraft draft;  // lives as long as the program
    TextView view;

    Open(draft, settings, view);
    ASSERT_TRUE(ReadScriptIntoDraft(draft, script, view, true));
    // "Discard and close": the settings stay; the next opening reloads the assignments but
    // keeps the script origin of the draft.
    EXPECT_EQ(settings.helmi.detectorOf, untouched.helmi.detectorOf);
    // The listing shows what is reloaded and what is not: the detectors are those of the settings
    // again, while the script's mark and file name come from the draft.
    HelmiDialogChoices choices = Open(draft, settings, view);
    EXPECT_EQ(view, (TextView{"Current detector name assignments:", "(from file " + script + ")",
                              "    'a' is QueltL6", "    'b' is QueltL7", "    'c' is BS",
                              NoVanadiumLine}));

    // Apply is the step that carries the script's origin from the draft into the settings.
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    EXPECT_TRUE(settings.helmi.scriptRead);
    EXPECT_EQ(settings.helmi.scriptFileName, script);

    // A detector set by hand ends the script origin; the file name stays as it was stored.
    AssignDetector(draft, 1, 5);
    RedrawAssignments(draft, view, true);
    // The "(from file ...)" line stood at index 1 before; with it gone, 'a' moves up.
    EXPECT_EQ(view[1], "    'a' is QueltL6");
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    // Whether a script is the origin is told by this flag and not by an empty file name, as the
    // name stays filled.
    EXPECT_FALSE(settings.helmi.scriptRead);
    EXPECT_EQ(settings.helmi.scriptFileName, script);
    EXPECT_EQ(settings.helmi.detectorOf[1], 5);
}

}  // namespace
}  // namespace vdx
