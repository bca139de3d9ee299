// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "helmi/helmi_script.h"
#include "helmi/helmi_setup.h"
#include "helmi_fixtures.h"
#include "instruments/conversion_settings.h"
#include "test_support.h"

// The set-up dialog's steps without the window: opening, the enabling rule and Apply.

namespace vdx {
namespace {

// What the dialog does when it opens: load the draft and the controls, draw the listing.
HelmiDialogChoices Open(HelmiAssignmentDraft& draft, const ConversionSettings& settings,
                        TextView& view) {
    HelmiDialogChoices choices = LoadHelmiSetup(draft, settings, settings.helmi);
    RedrawAssignments(draft, view, choices.normalize);
    return choices;
}

TEST(HelmiSetup, OffersTheFirstThreeLettersAndTheInstalledDetectors) {
    EXPECT_EQ(HelmiDialogLetters(), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(HelmiDialogDetectorNames(),
              (std::vector<std::string_view>{"QueltL5", "QueltL6", "QueltL7", "QueltR5", "QueltR6",
                                             "QueltR7", "BS"}));
}

TEST(HelmiSetup, OpensWithTheSettingsAssignmentsAndControls) {
    ConversionSettings settings;
    HelmiAssignmentDraft draft;
    TextView view = {"left from before"};
    HelmiDialogChoices choices = Open(draft, settings, view);
    EXPECT_EQ(view, (TextView{"Current detector name assignments:", "    'a' is QueltL6",
                              "    'b' is QueltL7", "    'c' is BS"}));
    EXPECT_TRUE(choices.normalize);
    EXPECT_FALSE(choices.reassign);
    EXPECT_EQ(choices.multiplier, 1);
    EXPECT_TRUE(choices.fixNegative);
    EXPECT_TRUE(choices.makeScriptFile);
    EXPECT_TRUE(choices.makeProtocolFile);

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
        HelmiNormalizationControls expected;
    } cases[] = {
        {false, false, {false, false, false, false}},
        {false, true, {false, false, false, false}},
        {true, false, {true, true, true, false}},
        {true, true, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        HelmiNormalizationControls got = HelmiNormalizationControlsFor(c.normalize, c.reassign);
        EXPECT_EQ(got.selectVanadium, c.expected.selectVanadium) << c.normalize << c.reassign;
        EXPECT_EQ(got.sameOrReassign, c.expected.sameOrReassign) << c.normalize << c.reassign;
        EXPECT_EQ(got.multiplier, c.expected.multiplier) << c.normalize << c.reassign;
        EXPECT_EQ(got.assignByHand, c.expected.assignByHand) << c.normalize << c.reassign;
    }
}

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
    EXPECT_EQ(settings.helmi.multiplier, 7);
    EXPECT_FALSE(settings.helmi.vanadiumReassigned);
    EXPECT_EQ(settings.helmi.vanadiumOf[0], 0);
    EXPECT_EQ(settings.helmi.vanadiumFiles[0], "/v/old_a.dat");

    choices.normalize = true;
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    EXPECT_EQ(settings.helmi.multiplier, 99);
    EXPECT_TRUE(settings.helmi.vanadiumReassigned);
    EXPECT_EQ(settings.helmi.vanadiumOf[0], NotAssigned);
    EXPECT_EQ(settings.helmi.vanadiumOf[1], 0);
    EXPECT_EQ(settings.helmi.vanadiumFiles[0], "/v/new_b.dat");
}

TEST(HelmiSetup, AScriptReadOutlivesADiscardedDialog) {
    test::TempFolder folder;
    const std::string script = (folder / "setup.txt").string();
    test::WriteBytes(script, test::ScriptWithBlock({"#-a-QueltR6", "#-b-QueltR7"}));
    ConversionSettings settings;
    const ConversionSettings untouched = settings;
    HelmiAssignmentDraft draft;  // lives as long as the program
    TextView view;

    Open(draft, settings, view);
    ASSERT_EQ(ReadScriptIntoDraft(draft, script, view, true), ReadStatus::Success);
    // "Discard and close": the settings stay; the next opening reloads the assignments but
    // keeps the script origin of the draft.
    EXPECT_EQ(settings.helmi.detectorOf, untouched.helmi.detectorOf);
    HelmiDialogChoices choices = Open(draft, settings, view);
    EXPECT_EQ(view, (TextView{"Current detector name assignments:", "(from file " + script + ")",
                              "    'a' is QueltL6", "    'b' is QueltL7", "    'c' is BS"}));

    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    EXPECT_TRUE(settings.helmi.scriptRead);
    EXPECT_EQ(settings.helmi.scriptFileName, script);

    // A detector set by hand ends the script origin; the file name stays as it was stored.
    AssignDetector(draft, 1, 5);
    RedrawAssignments(draft, view, true);
    EXPECT_EQ(view[1], "    'a' is QueltL6");
    ApplyHelmiSetup(settings, settings.helmi, draft, choices);
    EXPECT_FALSE(settings.helmi.scriptRead);
    EXPECT_EQ(settings.helmi.scriptFileName, script);
    EXPECT_EQ(settings.helmi.detectorOf[1], 5);
}

}  // namespace
}  // namespace vdx
