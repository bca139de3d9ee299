// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "instruments/instrument_registry.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/program_state.h"
#include "widget_test_support.h"

// The HELMI set-up dialog's notes on the vanadium files left aside follow every change of
// what they depend on: the assignments by hand, the normalisation, the detectors, the script.

namespace vdx {
namespace {

using test::Control;
using test::TempFolder;
using Lines = std::vector<std::string>;
namespace names = helmi_setup_dialog_names;

bool Holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of the listing that are notes of the vanadium choice.
Lines Notes(TForm4& form) {
    Lines notes;
    for (const std::string& line :
         test::TextLines(Control<QPlainTextEdit>(form, names::AssignmentList)->toPlainText())) {
        if (line.starts_with("Left aside:") || line.starts_with("Not set:")) notes.push_back(line);
    }
    return notes;
}

TEST(HelmiSetupDialogNotes, FollowTheAssignmentsTheNormalisationAndTheScript) {
    TempFolder folder;
    const std::string spectrum(3900 * 4, '\0');  // one HELMI spectrum of 4-byte counts
    const std::string vanA = (folder / "van_a.dat").string();
    const std::string garbage = (folder / "van_b.dat").string();
    const std::string van7 = (folder / "van_7.dat").string();
    const std::string script = (folder / "detectors.txt").string();
    test::WriteBytes(vanA, spectrum);
    test::WriteBytes(garbage, std::string(200'000, '\x5a'));
    test::WriteBytes(van7, spectrum);
    test::WriteBytes(script, "#Detectors:\r\n#-c-QueltR6\r\n");

    ProgramState state;
    ApplyDiffractometerSelection(state.settings, DiffractometerKind::Helmi);
    test::ScriptedUiHost host;
    host.openFileSets = {{vanA, garbage, van7}};
    host.openFiles = {script};
    TForm4 form(state, host, [] {});
    form.show();
    auto click = [&](const char* name) { QTest::mouseClick(Control(form, name), Qt::LeftButton); };
    auto pick = [&](const char* list, const char* item) {
        auto* combo = Control<QComboBox>(form, list);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(item)));
    };
    ASSERT_TRUE(Control<QCheckBox>(form, names::NormalizeBox)->isChecked());

    click(names::SelectVanadiumButton);
    const std::string refused = "Left aside: Vanadium spectrum " + garbage +
                                " holds 200000 bytes, not the 15600 bytes of one spectrum: it is "
                                "not used";
    const std::string noLetter =
        "Left aside: van_7.dat (its name ends in no letter a..o; it can be set by hand)";
    EXPECT_EQ(Notes(form), (Lines{refused, noLetter}));

    // Without normalisation no file is used, and none is left aside; back on, they are, as
    // the files were when chosen: redrawing the notes asks the file system nothing, so a file
    // on a share that has stopped answering cannot hold the window there.
    std::filesystem::remove(garbage);
    click(names::NormalizeBox);
    EXPECT_EQ(Notes(form), Lines{});
    click(names::NormalizeBox);
    EXPECT_EQ(Notes(form), (Lines{refused, noLetter}));
    test::WriteBytes(garbage, std::string(200'000, '\x5a'));

    // 'a' set to the file of no letter by hand: that one is used now, the 'a' file not.
    click(names::ReassignButton);
    pick(names::VanadiumLetterList, "a");
    pick(names::VanadiumFileList, "van_7.dat");
    click(names::SetVanadiumButton);
    const std::string unused =
        "Left aside: van_a.dat (no letter is set to it, 'a' included; it can be set by hand)";
    EXPECT_EQ(Notes(form), (Lines{unused, refused}));

    // A refused "Set!" answers once; the next change redraws the notes as they stand.
    pick(names::VanadiumLetterList, "b");
    pick(names::VanadiumFileList, "van_b.dat");
    click(names::SetVanadiumButton);
    EXPECT_EQ(Notes(form), (Lines{unused, refused, "Not set: " + refused.substr(12)}));
    pick(names::LetterList, "b");
    pick(names::DetectorList, "QueltR7");
    click(names::SetDetectorButton);
    EXPECT_EQ(Notes(form), (Lines{unused, refused}));

    // A script read lists the file and the assignments, then the notes.
    click(names::ReadScriptButton);
    const Lines listing =
        test::TextLines(Control<QPlainTextEdit>(form, names::AssignmentList)->toPlainText());
    EXPECT_TRUE(Holds(listing, "    'c' is QueltR6")) << listing.size();
    EXPECT_EQ(Notes(form), (Lines{unused, refused}));
}

}  // namespace
}  // namespace vdx
