// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "instruments/conversion_settings.h"
#include "ui/client_size.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/program_state.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::ScriptedUiHost;
using test::TempFolder;
using Lines = std::vector<std::string>;
namespace names = helmi_setup_dialog_names;

// Drives the HELMI set-up dialog with clicks, picks and typed text, then compares its controls,
// its listing and the program state. A test fills a ProgramState and opens a Dialog on it; answers
// for the file choosers are queued in the scripted host before the click that asks for them. Edits
// show up in state.helmiDraft while the dialog is open, and state.settings takes them when Apply
// is clicked. The draft outlives a discarded dialog, so a script mark set in one opening can
// appear in the next on the same state. The listing text is the main evidence of what the dialog
// currently holds.
const Lines DefaultListing = {"Current detector name assignments:", "    'a' is QueltL6",
                              "    'b' is QueltL7", "    'c' is BS"};
// Under the listing while normalisation is on and no letter has a vanadium file.
const std::string NoVanadiumLine =
    "Normalisation is on, but no letter has a vanadium spectrum: the data files are written "
    "unnormalised";
// Closes the listing after a failed read, both for a file that cannot be opened and for one
// without a detector block.
const Lines ReadFailure = {"Script file read ERROR!!!", "Check this file!"};

// The order matters: the first four need normalisation alone, the last three also need "Reassign".
// The expected vectors in the enabling test are seven long and match this array position by
// position, so a new entry here needs one there too.
const char* const NormalisationControls[] = {
    names::SelectVanadiumButton, names::SameAssignmentButton, names::ReassignButton,
    names::MultiplierEdit,       names::SetVanadiumButton,    names::VanadiumLetterList,
    names::VanadiumFileList};
// Controls that normalisation must not govern, checked while it is on with "Reassign" selected.
// The script file box is left out because it is expected to be disabled.
const char* const AlwaysEnabled[] = {
    names::LetterList,   names::DetectorList,   names::SetDetectorButton, names::ReadScriptButton,
    names::NormalizeBox, names::FixNegativeBox, names::AssignmentList,    names::ProtocolFileBox,
    names::ApplyButton,  names::DiscardButton};

// The first list is taken by value and extended as a copy, so shared constants such as
// DefaultListing stay unchanged when passed in.
Lines Joined(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A HELMI set-up dialog as the main window opens it, with the summary refresh counted.
struct Dialog {
    // Held by reference, so the state must outlive the dialog. Tests use this to look at draft and
    // settings after a click and to open a second dialog on the same state.
    ProgramState& state;
    // Declared before the form, as is the counter: members are built in declaration order, and the
    // form is constructed from the host and from a callback that uses the counter. Destruction
    // runs the other way, so the form goes first.
    ScriptedUiHost host;
    int refreshes = 0;
    TForm4 form;

    // The callback captures this object's address, so a Dialog has to stay where it was
    // constructed.
    explicit Dialog(ProgramState& programState)
        : state(programState), form(programState, host, [this] {
              RebuildSummary(state);
              ++refreshes;
          }) {
        // Shown without exec(), so the constructor returns at once and the test itself sends the
        // events. Accepted or Rejected is read later from form.result().
        form.show();
    }

    // The plain QWidget default is enough for clicks, hints and the enabled state; a test names
    // the real type when it needs that type's own members, such as a spin box's value.
    template <typename Widget = QWidget>
    Widget* Get(const char* name) {
        return test::Control<Widget>(form, name);
    }
    // Sent as a mouse event at the centre of the control, so it takes the same path as a user's
    // click, and a disabled control does not react to it.
    void Click(const char* name) { QTest::mouseClick(Get(name), Qt::LeftButton); }
    // Selects by exact text, so a test does not depend on an item's position. ASSERT_GE needs a
    // void function and returns from Pick alone: when the item is missing, the failure is recorded
    // and the calling test carries on.
    void Pick(const char* list, const char* item) {
        auto* combo = Get<QComboBox>(list);
        const int index = combo->findText(QString::fromLatin1(item));
        ASSERT_GE(index, 0) << list << " " << item;
        combo->setCurrentIndex(index);
    }
    // Reading the Qt property serves check boxes and radio buttons alike, without naming the type.
    // A control that has no such property would give false.
    bool Checked(const char* name) { return Get(name)->property("checked").toBool(); }
    bool Enabled(const char* name) { return Get(name)->isEnabled(); }
    Lines Listing() {
        return test::TextLines(Get<QPlainTextEdit>(names::AssignmentList)->toPlainText());
    }
    // Which normalisation controls are enabled, in the order of NormalisationControls.
    std::vector<bool> NormalisationEnabled() {
        // Collected into one vector so that a single comparison covers the whole pattern, and a
        // failure shows which positions differ.
        std::vector<bool> enabled;
        for (const char* name : NormalisationControls) enabled.push_back(Enabled(name));
        return enabled;
    }
};

// The three lines a script read starts the listing with.
Lines FileLines(const std::string& path, std::size_t size) {
    // One number serves both lines because a script is expected to be read whole. The count is in
    // bytes with line ends included: "#Detectors:" followed by CR LF counts as 13.
    const std::string bytes = std::to_string(size) + " bytes";
    return {"HELMI script file name: " + path, "HELMI script file size: " + bytes,
            "HELMI script bytes read: " + bytes};
}

// A fresh ProgramState has normalisation on but no vanadium file, so the expected listing is the
// default one plus the line saying that the data stay unnormalised.
TEST(HelmiSetupDialog, OpensWithTheDefaultsAndTheirListing) {
    ProgramState state;
    Dialog dialog(state);
    EXPECT_EQ(dialog.form.windowTitle(), "HELMI to MAUD - set up the conversion parameters");
    EXPECT_EQ(dialog.form.size(), QSize(489, 338));
    EXPECT_TRUE(LayoutFits(dialog.form));
    EXPECT_FALSE(dialog.form.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Returns the joined texts with the selected index, so one comparison covers the items, their
    // order and the selection. A list with nothing in it gives an empty text and index -1, as
    // expected for the vanadium files before any are chosen.
    auto items = [&](const char* name) {
        auto* combo = dialog.Get<QComboBox>(name);
        EXPECT_FALSE(combo->isEditable()) << name;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return std::make_pair(texts.join(' '), combo->currentIndex());
    };
    EXPECT_EQ(items(names::LetterList), std::make_pair(QString("a b c"), 0));
    EXPECT_EQ(items(names::VanadiumLetterList), std::make_pair(QString("a b c"), 0));
    EXPECT_EQ(items(names::DetectorList),
              std::make_pair(QString("QueltL5 QueltL6 QueltL7 QueltR5 QueltR6 QueltR7 BS"), 0));
    EXPECT_EQ(items(names::VanadiumFileList), std::make_pair(QString(), -1));

    EXPECT_EQ(dialog.Listing(), Joined(DefaultListing, {NoVanadiumLine}));
    EXPECT_TRUE(dialog.Checked(names::NormalizeBox));
    EXPECT_TRUE(dialog.Checked(names::SameAssignmentButton));
    EXPECT_TRUE(dialog.Checked(names::FixNegativeBox));
    EXPECT_TRUE(dialog.Checked(names::ScriptFileBox));
    // The script box is checked as in the VORK dialog; the note beside it says what HELMI writes.
    EXPECT_EQ(dialog.Get<QLabel>(names::WrittenFilesNote)->text(),
              "HELMI writes a GSAS data file for each spectrum file, and no MAUD script file.");
    EXPECT_TRUE(dialog.Checked(names::ProtocolFileBox));
    auto* multiplier = dialog.Get<QSpinBox>(names::MultiplierEdit);
    EXPECT_EQ(multiplier->value(), 1);
    EXPECT_EQ(multiplier->minimum(), 1);
    EXPECT_EQ(multiplier->maximum(), 100000);
    // Being the default button is what lets Return in the multiplier field apply the dialog, which
    // the multiplier test relies on.
    EXPECT_TRUE(dialog.Get<QPushButton>(names::ApplyButton)->isDefault());
}

// An empty hint in the table is a demand, that the control has no tool tip, while a null caption
// means that there is no caption to compare.
TEST(HelmiSetupDialog, ControlsCarryTheirCaptionsAndHints) {
    ProgramState state;
    Dialog dialog(state);
    struct Case {
        const char* name;
        const char* caption;  // nothing for controls without caption
        const char* hint;
    } cases[] = {
        {names::AssignmentGroup, "Detector name assignments for datafiles", ""},
        {names::SetLabel, "Set", ""},
        {names::LetterList, nullptr, "Select a datafile letter from the list"},
        {names::AsLabel, "as", ""},
        {names::DetectorList, nullptr, "Select a detector name from the list"},
        {names::SetDetectorButton, "Set!",
         "Click to assign specified datafile letter as specified detector"},
        {names::FromFileLabel, "From file:", ""},
        {names::ReadScriptButton, "Read script (.py or .txt)",
         "Click to select HELMI script file and read detector name assignments from it"},
        {names::NormalizationGroup, "Data normalization", ""},
        {names::NormalizeBox, "Enable data normalization", "Check to enable spectra normalization"},
        {names::MultiplierLabel, "Multiplier", ""},
        {names::MultiplierEdit, nullptr, "Enter the spectra multiplier"},
        {names::FromFilesLabel, "From files:", ""},
        {names::SelectVanadiumButton, "Select vanadium spectra",
         "Click to select vanadium spectra to normalize all the datafiles"},
        {names::SameAssignmentButton, "Use the same assignment as datafiles",
         "Check to use the same assignment as datafiles (spectra with 'a' letter will be "
         "divided onto vanadium spectrum 'a', etc.)"},
        {names::ReassignButton, "Reassign",
         "Check to change the assignment for vanadium spectra files manually (spectra with any "
         "letter will be divided onto user specified vanadium spectrum, etc.)"},
        {names::VanadiumLetterLabel, "Normalize data files", ""},
        {names::VanadiumLetterList, nullptr, "Select a datafile letter from the list"},
        {names::VanadiumFileLabel, "to", ""},
        {names::VanadiumFileList, nullptr,
         "Select a datafile with vanadium spectrum from the list"},
        {names::SetVanadiumButton, "Set!",
         "Click to assign datafile with specified letter to be divided onto specified vanadium "
         "spectum"},
        {names::CorrectionsGroup, "Datafile corrections", ""},
        {names::FixNegativeBox, "Fix negative intensity values on spectra",
         "Check to fix negative intensity values on spectra (constant background will be added "
         "to ensure non-negativity condition)"},
        {names::AssignmentList, nullptr, "List of current detector name assignments"},
        {names::ScriptFileBox, "Make MAUD script file (.cif)",
         "Check to create the script file (.cif) for input in MAUD"},
        {names::ProtocolFileBox, "Make protocol file (.txt)",
         "Check to write VELDRANOX protocol to the file (.txt) after the data conversion"},
        {names::ApplyButton, "Apply and close",
         "Click to apply all the selected parameters and exit this window"},
        {names::DiscardButton, "Discard and close",
         "Click to discard all the selected parameters and exit this window"},
    };
    for (const Case& c : cases) {
        QWidget* control = dialog.Get(c.name);
        // Stops the test before a null pointer is used in the checks below.
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->toolTip(), c.hint) << c.name;
        // Comes after the hint check, so lists and edit fields without a caption still have their
        // hints compared.
        if (c.caption == nullptr) continue;
        EXPECT_EQ(test::ShownCaption(*control), c.caption) << c.name;
    }
}

TEST(HelmiSetupDialog, NormalisationAndReassignGovernWhatIsEnabled) {
    const std::vector<bool> allOff(7, false);
    // Four controls follow normalisation alone; the letter list, the file list and their "Set!"
    // button stay off until "Reassign" is selected.
    const std::vector<bool> sameAssignment = {true, true, true, true, false, false, false};
    const std::vector<bool> reassign(7, true);

    ProgramState state;
    // Set before the dialog is built, since it takes its starting values from the settings. The
    // two arrays work together: vanadiumOf is indexed by letter and holds an index into
    // vanadiumFiles, so here letter 'a' (0) uses file 0.
    state.settings.helmi.vanadiumFiles[0] = "/v/vanadium_a.dat";
    state.settings.helmi.vanadiumOf[0] = 0;
    {
        // The inner scope destroys this dialog before the settings are changed and a second one is
        // opened on the same state.
        Dialog dialog(state);
        EXPECT_EQ(dialog.NormalisationEnabled(), sameAssignment);
        dialog.Click(names::ReassignButton);
        EXPECT_EQ(dialog.NormalisationEnabled(), reassign);
        dialog.Click(names::SameAssignmentButton);
        EXPECT_EQ(dialog.NormalisationEnabled(), sameAssignment);
        dialog.Click(names::ReassignButton);

        // Switching normalisation off disables everything and redraws the listing without the
        // vanadium file; on again, "Reassign" is still selected.
        EXPECT_EQ(dialog.Listing()[1], "    'a' is QueltL6 :: normalize to:");
        dialog.Click(names::NormalizeBox);
        EXPECT_EQ(dialog.NormalisationEnabled(), allOff);
        EXPECT_EQ(dialog.Listing(), DefaultListing);
        dialog.Click(names::NormalizeBox);
        EXPECT_EQ(dialog.NormalisationEnabled(), reassign);
        // A normalised letter takes two lines: its detector at index 1, and the path of its
        // vanadium file at index 2.
        EXPECT_EQ(dialog.Listing()[2], "     /v/vanadium_a.dat");

        for (const char* name : AlwaysEnabled) EXPECT_TRUE(dialog.Enabled(name)) << name;
        EXPECT_FALSE(dialog.Enabled(names::ScriptFileBox));
    }

    // Normalisation outranks a stored "Reassign": the radio button comes up selected, but all
    // seven controls are disabled. The vanadium file set above is still in the settings, and the
    // listing leaves it out.
    state.settings.helmi.normalizeSpectra = false;
    state.settings.helmi.vanadiumReassigned = true;
    Dialog reopened(state);
    EXPECT_TRUE(reopened.Checked(names::ReassignButton));
    EXPECT_EQ(reopened.NormalisationEnabled(), allOff);
    EXPECT_EQ(reopened.Listing(), DefaultListing);
}

// The multiplier keeps every digit typed, and Apply takes it settled into its range.
TEST(HelmiSetupDialog, MultiplierKeepsWhatIsTyped) {
    ProgramState state;
    Dialog dialog(state);
    auto* multiplier = dialog.Get<QSpinBox>(names::MultiplierEdit);
    // 150000 lies above the maximum of 100000. The text must stay as typed while the field is
    // being edited, and is pulled down to 100000 when the field is left.
    test::Retype(*multiplier, "150000");
    EXPECT_EQ(multiplier->text(), "150000");
    test::LeaveField(*multiplier);
    EXPECT_EQ(multiplier->text(), "100000");
    test::Retype(*multiplier, "15000");
    // Return is pressed inside the field, without leaving it first, so this also checks that Apply
    // picks up a value still being edited.
    QTest::keyClick(multiplier, Qt::Key_Return);
    EXPECT_EQ(dialog.form.result(), QDialog::Accepted);
    EXPECT_EQ(state.settings.helmi.multiplier, 15000);
}

TEST(HelmiSetupDialog, ScriptReadsListTheFileAndMarkTheAssignments) {
    TempFolder folder;
    const std::string good = (folder / "helmi_setup.py").string();
    // The second detector name is in lower case, yet the listing must show it as QueltR5: names
    // are matched without regard to case. With CR LF ends the text is 53 bytes long, the number
    // expected in the listing.
    const std::string goodText = "x = 1\r\n#Detectors:\r\n#-a-QueltL5\r\n#-b-queltr5\r\nrun()\r\n";
    test::WriteBytes(good, goodText);
    const std::string noBlock = (folder / "plain.txt").string();
    // The blank keeps the heading from being recognised, so the well-formed assignment below it is
    // not read either.
    const std::string noBlockText = "#Detectors: \r\n#-a-QueltL5\r\n";  // a blank before the CR
    test::WriteBytes(noBlock, noBlockText);
    const std::string missing = (folder / "missing.py").string();

    ProgramState state;
    Dialog dialog(state);
    // One answer for each click on the read button, in this order; std::nullopt stands for a
    // cancelled chooser. Adding or removing a click below shifts the later answers.
    dialog.host.openFiles = {good, good, noBlock, missing, std::nullopt};
    const Lines readListing = {"Current detector name assignments:", "    'a' is QueltL5",
                               "    'b' is QueltR5"};

    // The first read draws its listing before the dialog marks the script as read.
    dialog.Click(names::ReadScriptButton);
    EXPECT_EQ(dialog.host.openFileTitles, Lines{"Select script (.py or .txt)"});
    EXPECT_EQ(dialog.host.openFileFilters, Lines{"Script files (*.py, *.txt)|*.py;*.txt"});
    EXPECT_EQ(dialog.Listing(), Joined(FileLines(good, goodText.size()), readListing));
    EXPECT_TRUE(state.helmiDraft.scriptRead);

    dialog.Click(names::ReadScriptButton);
    Lines marked = readListing;
    // The mark goes directly under the heading, above the first letter.
    marked.insert(marked.begin() + 1, "(from file " + good + ")");
    EXPECT_EQ(dialog.Listing(), Joined(FileLines(good, goodText.size()), marked));

    // A file without the block: its lines and the two error lines; the assignments read
    // before stand, with their file.
    auto goodAssignments = AllNotAssigned();
    // Letters index the array from 'a' = 0, and the values are detector codes, not positions in
    // the detector list: QueltL5 is 5 and QueltR5 is 12, although they stand at positions 0 and 3
    // there.
    goodAssignments[0] = 5;
    goodAssignments[1] = 12;
    dialog.Click(names::ReadScriptButton);
    // This failure starts a new listing, because the file was opened and its size is known; the
    // missing file further down only adds to the listing already shown.
    EXPECT_EQ(dialog.Listing(), Joined(FileLines(noBlock, noBlockText.size()), ReadFailure));
    EXPECT_EQ(state.helmiDraft.detectorOf, goodAssignments);
    EXPECT_EQ(state.helmiDraft.scriptFileName, good);
    EXPECT_TRUE(state.helmiDraft.scriptRead);  // a failed read leaves the mark as it was

    // A file that cannot be opened changes nothing and adds the error lines below.
    const Lines beforeMissing = dialog.Listing();
    dialog.Click(names::ReadScriptButton);
    EXPECT_EQ(dialog.Listing(), Joined(beforeMissing, ReadFailure));

    dialog.Click(names::ReadScriptButton);  // cancelled
    EXPECT_EQ(dialog.Listing(), Joined(beforeMissing, ReadFailure));
    // Checked before Apply: four clicks on the read button have changed the draft, and the
    // settings still hold the defaults.
    EXPECT_EQ(state.settings.helmi.detectorOf, DefaultHelmiDetectors());
    dialog.Click(names::ApplyButton);
    EXPECT_EQ(state.settings.helmi.detectorOf, goodAssignments);
    EXPECT_EQ(state.settings.helmi.scriptFileName, good);
}

// Scripts written on Linux end their lines with LF alone; they read like those from Windows.
TEST(HelmiSetupDialog, ReadsAScriptWithLfLineEnds) {
    TempFolder folder;
    const std::string script = (folder / "helmi_setup.py").string();
    const std::string text = "import helmi\n#Detectors:\n#-a-QueltR7\n#-c-QueltL5\nrun()\n";
    test::WriteBytes(script, text);
    ProgramState state;
    Dialog dialog(state);
    dialog.host.openFiles = {script};
    dialog.Click(names::ReadScriptButton);
    EXPECT_EQ(dialog.Listing(), Joined(FileLines(script, text.size()),
                                       {"Current detector name assignments:", "    'a' is QueltR7",
                                        "    'c' is QueltL5"}));
    dialog.Click(names::ApplyButton);
    EXPECT_TRUE(state.settings.helmi.scriptRead);
    EXPECT_EQ(state.settings.helmi.detectorOf[0], 14);
    // The default for 'b' was QueltL7; the script skips that letter, so the read clears it rather
    // than leaving the default.
    EXPECT_EQ(state.settings.helmi.detectorOf[1], NotAssigned);
    EXPECT_EQ(state.settings.helmi.detectorOf[2], 5);
}

TEST(HelmiSetupDialog, SetAssignsByHandAndEndsTheScriptMark) {
    TempFolder folder;
    const std::string script = (folder / "helmi_setup.txt").string();
    test::WriteBytes(script, "#Detectors:\r\n#-c-QueltR6\r\n");
    ProgramState state;
    Dialog dialog(state);
    dialog.host.openFiles = {script};
    dialog.Click(names::ReadScriptButton);
    dialog.Click(names::NormalizeBox);  // redraws the listing, now marked as read from the script
    // An ASSERT, because the rest of the test means nothing unless the mark is there to be
    // removed.
    ASSERT_EQ(dialog.Listing(), (Lines{"Current detector name assignments:",
                                       "(from file " + script + ")", "    'c' is QueltR6"}));

    dialog.Pick(names::LetterList, "b");
    dialog.Pick(names::DetectorList, "QueltR7");
    // Changes one letter and keeps the others: 'c' still comes from the script. The list is then
    // no longer what the file says, so the line naming the file goes and scriptRead becomes false.
    dialog.Click(names::SetDetectorButton);
    EXPECT_EQ(dialog.Listing(), (Lines{"Current detector name assignments:", "    'b' is QueltR7",
                                       "    'c' is QueltR6"}));
    EXPECT_FALSE(state.helmiDraft.scriptRead);
}

TEST(HelmiSetupDialog, VanadiumFilesAreAssignedByLetterAndThenByHand) {
    ProgramState state;
    Dialog dialog(state);
    const Lines first = {"/v/run_a.dat", "/v/run_b.dat", "/v/run_7.dat"};
    const Lines second = {"/w/van_c.dat", "/w/van_b.dat"};
    // Three choices in turn: a first set, an empty one for a cancelled chooser, and a second set
    // that replaces the first.
    dialog.host.openFileSets = {first, {}, second};
    // Selected first so that the checks after the choice can show it being switched back to "Use
    // the same assignment".
    dialog.Click(names::ReassignButton);

    dialog.Click(names::SelectVanadiumButton);
    EXPECT_EQ(dialog.host.openFileSetTitles, Lines{"Select vanadium spectra"});
    EXPECT_TRUE(dialog.Checked(names::SameAssignmentButton));  // new files go by their own letters
    EXPECT_FALSE(dialog.Enabled(names::SetVanadiumButton));
    auto* files = dialog.Get<QComboBox>(names::VanadiumFileList);
    EXPECT_EQ(files->count(), 3);
    // The list shows the bare file name, while the listing and the draft keep the full path.
    EXPECT_EQ(files->itemText(2), "run_7.dat");
    EXPECT_EQ(files->currentIndex(), 0);
    EXPECT_EQ(dialog.Listing(),
              (Lines{"Current detector name assignments:", "    'a' is QueltL6 :: normalize to:",
                     "     /v/run_a.dat",
                     "    'b' is QueltL7 :: normalize to:", "     /v/run_b.dat", "    'c' is BS",
                     "Left aside: run_7.dat (its name ends in no letter a..o; it can be set by "
                     "hand)"}));

    // The file ending in a digit normalises nothing until it is assigned by hand; then it is
    // no longer left aside.
    dialog.Click(names::ReassignButton);
    dialog.Pick(names::VanadiumLetterList, "c");
    dialog.Pick(names::VanadiumFileList, "run_7.dat");
    dialog.Click(names::SetVanadiumButton);
    EXPECT_EQ(dialog.Listing().back(), "     /v/run_7.dat");
    // Letter 'c' is index 2 and run_7.dat is the third file, also index 2.
    EXPECT_EQ(state.helmiDraft.vanadiumOf[2], 2);

    dialog.Click(names::SelectVanadiumButton);  // cancelled: nothing changes
    EXPECT_EQ(files->count(), 3);
    EXPECT_TRUE(dialog.Checked(names::ReassignButton));

    // A second choice replaces the first in the list; the old third file stays stored.
    dialog.Click(names::SelectVanadiumButton);
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->itemText(0), "van_c.dat");
    EXPECT_EQ(files->itemText(1), "van_b.dat");
    // The new files are matched by their own letters: van_c.dat is file 0 and van_b.dat file 1, so
    // 'c' gets 0, 'b' gets 1 and 'a' has none. The assignment of 'c' made by hand is overwritten.
    EXPECT_EQ(state.helmiDraft.vanadiumOf[0], NotAssigned);
    EXPECT_EQ(state.helmiDraft.vanadiumOf[1], 1);
    EXPECT_EQ(state.helmiDraft.vanadiumOf[2], 0);
    // The shorter choice overwrites the first two entries only. No letter refers to the leftover
    // path, so the entries in vanadiumOf, not the stored paths, tell which files are in use.
    EXPECT_EQ(state.helmiDraft.vanadiumFiles[2], "/v/run_7.dat");
}

// The settings hold a file for 'b', but no spectra have been chosen in this opening, so "Set!" has
// nothing to assign to 'a' and must leave the draft as it was loaded.
TEST(HelmiSetupDialog, SetWithoutVanadiumFilesDoesNothing) {
    ProgramState state;
    state.settings.helmi.vanadiumFiles[0] = "/v/vanadium_b.dat";
    state.settings.helmi.vanadiumOf[1] = 0;
    state.settings.helmi.vanadiumReassigned = true;
    Dialog dialog(state);
    // Without this, a disabled button would also leave everything unchanged and the test would
    // pass for the wrong reason.
    ASSERT_TRUE(dialog.Enabled(names::SetVanadiumButton));
    const Lines before = dialog.Listing();
    dialog.Pick(names::VanadiumLetterList, "a");
    dialog.Click(names::SetVanadiumButton);
    EXPECT_EQ(dialog.Listing(), before);
    EXPECT_EQ(state.helmiDraft.vanadiumOf, state.settings.helmi.vanadiumOf);
}

TEST(HelmiSetupDialog, ApplyTakesTheNormalisationValuesOnlyWhileEnabled) {
    for (bool normalize : {false, true}) {
        ProgramState state;
        // Differs from both the default 1 and the 250 entered below, so the final value tells
        // whether Apply wrote the field or left the setting alone.
        state.settings.helmi.multiplier = 7;
        Dialog dialog(state);
        dialog.host.openFileSets = {{"/v/run_a.dat"}};
        // Has to come before "Reassign", because choosing files switches the selection back to the
        // same assignment.
        dialog.Click(names::SelectVanadiumButton);
        dialog.Click(names::ReassignButton);
        dialog.Get<QSpinBox>(names::MultiplierEdit)->setValue(250);
        dialog.Pick(names::LetterList, "a");
        dialog.Pick(names::DetectorList, "QueltR5");
        dialog.Click(names::SetDetectorButton);
        dialog.Click(names::FixNegativeBox);
        dialog.Click(names::ProtocolFileBox);
        // Left until last, since the normalisation controls above react only while normalisation
        // is on. The values entered there are then present but must not be applied.
        if (!normalize) dialog.Click(names::NormalizeBox);
        dialog.Click(names::ApplyButton);

        const ConversionSettings& s = state.settings;
        EXPECT_EQ(dialog.form.result(), QDialog::Accepted) << normalize;
        EXPECT_EQ(dialog.refreshes, 1) << normalize;
        EXPECT_EQ(s.helmi.detectorOf[0], 12) << normalize;  // QueltR5
        EXPECT_EQ(s.helmi.normalizeSpectra, normalize);
        EXPECT_FALSE(s.helmi.fixNegative) << normalize;
        EXPECT_FALSE(s.makeProtocolFile) << normalize;
        EXPECT_TRUE(s.makeScriptFile) << normalize;  // disabled, written back as loaded
        // With normalisation off, the multiplier, the "Reassign" choice and the vanadium files
        // keep their old settings, while the detector, the correction and the protocol choice are
        // taken in both runs.
        EXPECT_EQ(s.helmi.multiplier, normalize ? 250 : 7);
        EXPECT_EQ(s.helmi.vanadiumReassigned, normalize);
        EXPECT_EQ(s.helmi.vanadiumOf[0], normalize ? 0 : NotAssigned);
        EXPECT_EQ(s.helmi.vanadiumFiles[0], normalize ? "/v/run_a.dat" : "");
    }
}

TEST(HelmiSetupDialog, DiscardKeepsTheSettingsButNotTheScriptMark) {
    TempFolder folder;
    const std::string script = (folder / "helmi_setup.py").string();
    test::WriteBytes(script, "#Detectors:\r\n#-a-QueltL7\r\n");
    // Shared by both passes and by the last dialog, since the test is about what a discarded
    // opening leaves behind in the state.
    ProgramState state;
    for (bool byButton : {true, false}) {
        Dialog dialog(state);
        dialog.host.openFiles = {script};
        dialog.Click(names::ReadScriptButton);
        // Gives the dialog a second change to throw away; normalizeSpectra is expected to be still
        // true after both passes.
        dialog.Click(names::NormalizeBox);
        if (byButton) {
            dialog.Click(names::DiscardButton);
        } else {
            // Closing the window must count as a discard: same result, no summary refresh.
            dialog.form.close();
        }
        EXPECT_EQ(dialog.form.result(), QDialog::Rejected) << byButton;
        EXPECT_FALSE(dialog.form.isVisible()) << byButton;
        EXPECT_EQ(dialog.refreshes, 0) << byButton;
    }
    EXPECT_FALSE(state.settings.helmi.scriptRead);
    EXPECT_EQ(state.settings.helmi.detectorOf, DefaultHelmiDetectors());
    EXPECT_TRUE(state.settings.helmi.normalizeSpectra);

    // The next opening lists the settings' assignments under the mark of the discarded read,
    // and Apply then stores that mark with its file.
    Dialog next(state);
    // The script gave 'a' as QueltL7, but the listing shows the default QueltL6: assignments are
    // loaded afresh from the settings, while the mark and its file name carry over. DefaultListing
    // is taken from its second line because the heading is already in the first part.
    EXPECT_EQ(next.Listing(),
              Joined({"Current detector name assignments:", "(from file " + script + ")"},
                     Joined({DefaultListing.begin() + 1, DefaultListing.end()}, {NoVanadiumLine})));
    next.Click(names::ApplyButton);
    EXPECT_TRUE(state.settings.helmi.scriptRead);
    EXPECT_EQ(state.settings.helmi.scriptFileName, script);
    EXPECT_EQ(state.settings.helmi.detectorOf, DefaultHelmiDetectors());
}

}  // namespace
}  // namespace vdx
