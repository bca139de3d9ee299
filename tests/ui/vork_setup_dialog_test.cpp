// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "instruments/conversion_settings.h"
#include "ui/client_size.h"
#include "ui/program_state.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::ScriptedUiHost;
using test::TempFolder;
namespace names = vork_setup_dialog_names;

// The enabling checks walk this list as one group: these controls are live with "Multiple files"
// chosen and greyed with "Single file". A control that is to follow the same choice has to be
// added here, or its enabling goes unchecked.
const char* const MultipleFileControls[] = {names::FirstPositionEdit,  names::LastPositionEdit,
                                            names::FirstDetectorEdit,  names::LastDetectorEdit,
                                            names::SingleBankBox,      names::MonitorsToMeanBox,
                                            names::ReadMonitorsButton, names::MonitorList};
// The same kind of group for the "Enable data normalization" box. The multiplier and shift labels
// are not in it, so nothing is checked about their state.
const char* const NormalisationControls[] = {names::VanadiumList, names::MultiplierEdit,
                                             names::FixZeroesBox, names::ShiftEdit};

// A set-up dialog as the main window opens it, with the summary refresh counted.
struct Dialog {
    // Held by reference, so the state must outlive the dialog. Tests rely on this to inspect the
    // settings after a dialog is gone, or to open several dialogs in turn on one state.
    ProgramState& state;
    // Stands in for the user at file prompts: tests queue the answers in openFiles and read back
    // the prompt titles, the filters and the error messages.
    ScriptedUiHost host;
    // Declared before the form because members are built in order of declaration: the counter is
    // already zero if the form's callback runs, and it is destroyed after the form.
    int refreshes = 0;
    TForm2 form;

    // The callback captures this, so it is valid only while the object stays in place and alive.
    explicit Dialog(ProgramState& programState)
        : state(programState), form(programState, host, [this] {
              // The summary is rebuilt for real before the count goes up, so a test can check both
              // how often the refresh ran and what state.summary then holds.
              RebuildSummary(state);
              ++refreshes;
          }) {
        // show() returns at once and lets the test body drive the controls, where exec() would
        // block until the dialog closed.
        form.show();
    }

    // Bracket syntax cannot take a template argument, so dialog[name] yields a plain QWidget, and
    // a test that needs the concrete class writes dialog.operator[]<QSpinBox>(name).
    template <typename Widget = QWidget>
    Widget* operator[](const char* name) {
        return test::Control<Widget>(form, name);
    }
    void Click(const char* name) { QTest::mouseClick((*this)[name], Qt::LeftButton); }
    // The keys go in at the cursor and nothing is removed first, so a caller that wants to replace
    // the content clears the field beforehand.
    void Type(const char* name, const char* keys) {
        auto* edit = (*this)[name];
        edit->setFocus();
        QTest::keyClicks(edit, keys);
    }
    // isEnabled() takes the parents into account: a control inside a disabled group box counts as
    // disabled too, whichever of the two the form switches.
    bool Enabled(const char* name) { return (*this)[name]->isEnabled(); }
    std::vector<std::string> MonitorList() {
        return test::TextLines(
            (*this).operator[]<QPlainTextEdit>(names::MonitorList)->toPlainText());
    }
};

TEST(VorkSetupDialog, OpensFromTheSettingsWithItsEnablingRules) {
    ProgramState state;
    {
        // The scope destroys this dialog before the settings are altered below, so the second
        // dialog can get its values only by reading the settings as it opens.
        Dialog dialog(state);
        EXPECT_EQ(dialog.form.windowTitle(), "VORK to MAUD - set up the conversion parameters");
        // The size is pinned to the pixel, so a deliberate change of the layout's dimensions has
        // to be made here as well.
        EXPECT_EQ(dialog.form.size(), QSize(489, 338));
        EXPECT_TRUE(LayoutFits(dialog.form));
        // Reading "checked" as a property works alike for radio buttons and check boxes, without
        // naming the class.
        EXPECT_TRUE(dialog[names::MultipleFilesButton]->property("checked").toBool());
        EXPECT_TRUE(dialog[names::OriginalSpectraButton]->property("checked").toBool());
        // Index 1 is "Vanadium 2004 smoothed", the choice a fresh state holds.
        EXPECT_EQ(dialog.operator[]<QComboBox>(names::VanadiumList)->currentIndex(), 1);
        EXPECT_TRUE(dialog[names::ScriptFileBox]->property("checked").toBool());
        // The box is ticked but greyed: the dialog shows that a script file will be made and gives
        // the user no way to turn it off.
        EXPECT_FALSE(dialog.Enabled(names::ScriptFileBox));
        for (const char* name : MultipleFileControls) EXPECT_TRUE(dialog.Enabled(name)) << name;
        for (const char* name : NormalisationControls) EXPECT_FALSE(dialog.Enabled(name)) << name;

        // Going to "Single file" and back tests both directions of the rule, since a handler that
        // only disables would pass the first loop and fail the second.
        dialog.Click(names::SingleFileButton);
        for (const char* name : MultipleFileControls) EXPECT_FALSE(dialog.Enabled(name)) << name;
        dialog.Click(names::MultipleFilesButton);
        for (const char* name : MultipleFileControls) EXPECT_TRUE(dialog.Enabled(name)) << name;
        // The box starts unticked, so the first click enables the group and the second restores
        // the greyed state.
        dialog.Click(names::NormalizeBox);
        for (const char* name : NormalisationControls) EXPECT_TRUE(dialog.Enabled(name)) << name;
        dialog.Click(names::NormalizeBox);
        for (const char* name : NormalisationControls) EXPECT_FALSE(dialog.Enabled(name)) << name;
    }

    // These five values all differ from the defaults (multiple files, no normalization, original
    // spectra, vanadium 2004, shift 0), so a field the dialog forgot to load would show up.
    state.settings.vork.multipleFiles = false;
    state.settings.vork.normalizeSpectra = true;
    state.settings.vork.preparedSpectra = true;
    state.settings.vork.vanadiumSpectrum = VanadiumChoice::Vanadium1999Smoothed;
    state.settings.vork.vanadiumShift = -3;
    Dialog reopened(state);
    EXPECT_TRUE(reopened[names::SingleFileButton]->property("checked").toBool());
    EXPECT_TRUE(reopened[names::PreparedSpectraButton]->property("checked").toBool());
    // No click has happened in this dialog: the enabling rules must also be worked out from the
    // settings at opening, not just in the click handlers.
    for (const char* name : MultipleFileControls) EXPECT_FALSE(reopened.Enabled(name)) << name;
    for (const char* name : NormalisationControls) EXPECT_TRUE(reopened.Enabled(name)) << name;
    EXPECT_EQ(reopened.operator[]<QComboBox>(names::VanadiumList)->currentIndex(), 0);
    EXPECT_EQ(reopened.operator[]<QSpinBox>(names::ShiftEdit)->value(), -3);
}

TEST(VorkSetupDialog, ControlsCarryTheirCaptionsAndHints) {
    ProgramState state;
    Dialog dialog(state);
    // A null caption skips the caption check, while an empty hint is still compared: the group
    // boxes and labels listed with "" must have no tooltip.
    struct Case {
        const char* name;
        const char* caption;  // nothing for controls without caption
        const char* hint;
    } cases[] = {
        {names::FileTypeGroup, "Type of datafiles", ""},
        {names::OriginalSpectraButton, "VORK original spectra (big-endian)",
         "Check to convert VORK original spectra"},
        {names::FilesGroup, "Files to convert", ""},
        {names::SingleFileButton, "Single file", "Check to convert a single file"},
        {names::MultipleFilesButton, "Multiple files", "Check to convert multiple files"},
        {names::DetectorsLabel, "Detectors from", ""},
        {names::FirstDetectorEdit, nullptr,
         "Enter the starting detector name for multiple file conversion"},
        {names::LastDetectorEdit, nullptr,
         "Enter the finishing detector name for multiple file conversion"},
        {names::PositionsLabel, "Positions from", ""},
        {names::FirstPositionEdit, nullptr,
         "Enter the starting sample position for multiple file conversion"},
        {names::LastPositionEdit, nullptr,
         "Enter the finishing sample position for multiple file conversion"},
        {names::SingleBankBox, "Use single detector bank for all spectra",
         "Check to attribute all the spectra to detector A (Bank No. 1)"},
        {names::MonitorsToMeanBox, "Normalize monitor coefficients to mean",
         "Check to normalize monitor coefficients to their mean value"},
        {names::ReadMonitorsButton, "Read monitor coefficients",
         "Click to read monitor coefficients from the standard VORK protocol file (.txt)"},
        {names::MonitorList, nullptr,
         "The list of VORK monitor coefficients (will show up once the VORK protocol file has "
         "been read)"},
        {names::NormalizationGroup, "Data normalization", ""},
        {names::NormalizeBox, "Enable data normalization", "Check to enable spectra normalization"},
        {names::VanadiumList, nullptr, "Select an appropriate vanadium spectrum"},
        {names::MultiplierLabel, "Multiplier", ""},
        {names::MultiplierEdit, nullptr, "Enter the spectra multiplier"},
        {names::ShiftLabel, "Shift", ""},
        {names::ShiftEdit, nullptr, "Enter the shift of the vanadium spectrum"},
        {names::FixZeroesBox, "Fix zero values",
         "Check to set all zero intensity values on each normalized spectrum equal to min. "
         "non-zero value on the same spectrum"},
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
        QWidget* control = dialog[c.name];
        // A missing control ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->toolTip(), c.hint) << c.name;
        if (c.caption == nullptr) continue;
        EXPECT_EQ(test::ShownCaption(*control), c.caption) << c.name;
    }
    // The position range 0 to 71 gives the 72 positions that the monitor warnings speak of. The
    // same limits are the values that out-of-range typing settles on in SpinEditsKeepWhatIsTyped.
    struct Range {
        const char* name;
        int minimum;
        int maximum;
    } ranges[] = {{names::FirstPositionEdit, 0, 71},
                  {names::LastPositionEdit, 0, 71},
                  {names::MultiplierEdit, 1, 100000},
                  {names::ShiftEdit, -10, 10}};
    for (const Range& r : ranges) {
        auto* spin = dialog.operator[]<QSpinBox>(r.name);
        EXPECT_EQ(spin->minimum(), r.minimum) << r.name;
        EXPECT_EQ(spin->maximum(), r.maximum) << r.name;
    }
    auto* vanadium = dialog.operator[]<QComboBox>(names::VanadiumList);
    EXPECT_FALSE(vanadium->isEditable());
    // The order of the items matters: other tests select by index, with 0 for 1999 and 1 for 2004,
    // and expect the matching VanadiumChoice.
    EXPECT_EQ(vanadium->itemText(0), "Vanadium 1999 smoothed");
    EXPECT_EQ(vanadium->itemText(1), "Vanadium 2004 smoothed");
    // Being the default button is what makes the Enter key apply the dialog from inside a field.
    EXPECT_TRUE(dialog.operator[]<QPushButton>(names::ApplyButton)->isDefault());
}

TEST(VorkSetupDialog, ApplyOrdersPositionsUpperCasesLettersAndRefreshesTheSummary) {
    ProgramState state;
    Dialog dialog(state);
    // The field holds one letter at most, so the old letter must go before a new one fits. Of
    // "9cd" the 9 is refused, c is taken and d finds no room; Apply then stores "C".
    dialog.operator[]<QLineEdit>(names::FirstDetectorEdit)->clear();
    dialog.Type(names::FirstDetectorEdit, "9cd");  // a digit is refused, one letter at most
    dialog.operator[]<QLineEdit>(names::LastDetectorEdit)->clear();  // left empty: keeps its letter
    // The positions are entered in reverse, 40 to 10, and Apply has to store them as 10 to 40.
    dialog.operator[]<QSpinBox>(names::FirstPositionEdit)->setValue(40);
    dialog.operator[]<QSpinBox>(names::LastPositionEdit)->setValue(10);
    dialog.Click(names::ProtocolFileBox);  // no protocol file
    dialog.Click(names::SingleBankBox);
    dialog.Click(names::SingleFileButton);  // disabled controls are applied all the same
    dialog.Click(names::ApplyButton);

    const ConversionSettings& s = state.settings;
    EXPECT_EQ(dialog.form.result(), QDialog::Accepted);
    EXPECT_EQ(s.vork.firstDetector, "C");
    // "S" is the letter the settings held before; the emptied field must not overwrite it with an
    // empty name.
    EXPECT_EQ(s.vork.lastDetector, "S");
    EXPECT_EQ(s.vork.firstPosition, 10);
    EXPECT_EQ(s.vork.lastPosition, 40);
    EXPECT_FALSE(s.makeProtocolFile);
    EXPECT_TRUE(s.makeScriptFile);
    EXPECT_TRUE(s.vork.singleBank);
    EXPECT_FALSE(s.vork.multipleFiles);
    // No protocol file was read in this test, so Apply has no counts to put in force.
    EXPECT_FALSE(s.vork.monitorsRead);
    // Exactly one refresh also shows that opening the dialog and changing its controls did not
    // trigger any.
    EXPECT_EQ(dialog.refreshes, 1);
    // The summary must have at least four lines for this to be valid. The "NO" also proves the
    // order inside Apply: the settings are stored first and the refresh runs after, otherwise the
    // old "YES" would still be listed.
    const std::vector<std::string> tail(state.summary.end() - 4, state.summary.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Make protocol file:", "    NO",
                                              "Make MAUD script file:", "    YES"}));
}

TEST(VorkSetupDialog, EqualPositionsAndTheLabelClickApply) {
    ProgramState state;
    Dialog dialog(state);
    // Equal ends are the boundary of the ordering step: 12 and 12 must come through unchanged,
    // whether or not they are swapped.
    dialog.operator[]<QSpinBox>(names::FirstPositionEdit)->setValue(12);
    dialog.operator[]<QSpinBox>(names::LastPositionEdit)->setValue(12);
    // A click on the "Detectors from" label acts like the Apply button: the dialog is accepted,
    // the settings are stored and the summary is refreshed once.
    dialog.Click(names::DetectorsLabel);
    EXPECT_EQ(dialog.form.result(), QDialog::Accepted);
    EXPECT_EQ(state.settings.vork.firstPosition, 12);
    EXPECT_EQ(state.settings.vork.lastPosition, 12);
    EXPECT_EQ(dialog.refreshes, 1);
}

TEST(VorkSetupDialog, NormalisationValuesAreAppliedOnlyWhileEnabled) {
    for (bool enabled : {false, true}) {
        ProgramState state;
        // 7 differs from the 250 set below, so the result tells a kept value from an applied one.
        state.settings.vork.multiplier = 7;
        Dialog dialog(state);
        if (enabled) dialog.Click(names::NormalizeBox);
        // Values set into the controls, enabled or not.
        dialog.operator[]<QComboBox>(names::VanadiumList)->setCurrentIndex(0);
        // setValue() works on a disabled control, which is how the test gets changed values into a
        // group the user could not reach.
        dialog.operator[]<QSpinBox>(names::MultiplierEdit)->setValue(250);
        dialog.operator[]<QSpinBox>(names::ShiftEdit)->setValue(-4);
        dialog.operator[]<QCheckBox>(names::FixZeroesBox)->setChecked(true);
        dialog.Click(names::ApplyButton);

        const ConversionSettings& s = state.settings;
        // The flag itself is stored in both passes. With it off, the other four keep what the
        // settings held: vanadium 2004, multiplier 7, shift 0 and no zero fixing. This differs
        // from the multiple-file controls, which are applied even when greyed.
        EXPECT_EQ(s.vork.normalizeSpectra, enabled);
        EXPECT_EQ(s.vork.vanadiumSpectrum, enabled ? VanadiumChoice::Vanadium1999Smoothed
                                                   : VanadiumChoice::Vanadium2004Smoothed);
        EXPECT_EQ(s.vork.multiplier, enabled ? 250 : 7);
        EXPECT_EQ(s.vork.vanadiumShift, enabled ? -4 : 0);
        EXPECT_EQ(s.vork.fixZeroes, enabled);
    }
}

// What is typed into a spin edit is kept whole; a value beyond its range goes to the nearer
// end, visibly, when the focus leaves the field.
TEST(VorkSetupDialog, SpinEditsKeepWhatIsTyped) {
    // settled is the value expected once the field has lost the focus: "150000" becomes 100000,
    // while "25000" lies in range and stays.
    struct Case {
        const char* name;
        const char* typed;
        int settled;
    } cases[] = {
        {names::LastPositionEdit, "72", 71},
        {names::LastPositionEdit, "35", 35},
        {names::FirstPositionEdit, "-3", 0},
        {names::MultiplierEdit, "150000", 100000},
        {names::MultiplierEdit, "25000", 25000},
        {names::ShiftEdit, "-15", -10},
        {names::ShiftEdit, "7", 7},
    };
    ProgramState state;
    Dialog dialog(state);
    // The multiplier and shift fields are greyed until normalization is on and could not be typed
    // into.
    dialog.Click(names::NormalizeBox);
    for (const Case& c : cases) {
        auto* spin = dialog.operator[]<QSpinBox>(c.name);
        test::Retype(*spin, c.typed);
        // Checked before the focus leaves, so a field that clamps or refuses characters during
        // typing fails here.
        EXPECT_EQ(spin->text(), c.typed) << c.name << " " << c.typed;
        test::LeaveField(*spin);
        EXPECT_EQ(spin->value(), c.settled) << c.name << " " << c.typed;
        // The text is compared as well as the value, because the correction must be visible to the
        // user.
        EXPECT_EQ(spin->text(), QString::number(c.settled)) << c.name << " " << c.typed;
    }
}

// Apply while the focus is still in a field being typed into takes the settled value: by the
// Enter key, and by a click on "Detectors from", which takes no focus.
TEST(VorkSetupDialog, ApplySettlesTheFieldBeingTypedInto) {
    for (const char* way : {"Enter", names::DetectorsLabel}) {
        ProgramState state;
        Dialog dialog(state);
        dialog.Click(names::NormalizeBox);
        test::Retype(*dialog[names::MultiplierEdit], "150000");
        // This field is typed into last and is the one still being edited when the dialog is
        // applied, so its "72" has yet to settle to 71.
        test::Retype(*dialog[names::LastPositionEdit], "72");
        // The comparison goes through string_view to compare characters; == on two const char
        // pointers would compare addresses.
        if (std::string_view(way) == "Enter") {
            // The key is sent to the field, not to the button, so it takes the route of a user who
            // presses Enter while typing.
            QTest::keyClick(dialog[names::LastPositionEdit], Qt::Key_Return);
        } else {
            dialog.Click(way);
        }
        EXPECT_EQ(dialog.form.result(), QDialog::Accepted) << way;
        EXPECT_EQ(state.settings.vork.multiplier, 100000) << way;
        EXPECT_EQ(state.settings.vork.lastPosition, 71) << way;
    }
}

TEST(VorkSetupDialog, DiscardEscapeAndCloseLeaveTheSettings) {
    for (const char* way : {names::DiscardButton, "Escape", "close"}) {
        ProgramState state;
        Dialog dialog(state);
        // These three changes all move away from the defaults, so any that leaked into the
        // settings would be caught below.
        dialog.Click(names::PreparedSpectraButton);
        dialog.Click(names::NormalizeBox);
        dialog.operator[]<QSpinBox>(names::FirstPositionEdit)->setValue(30);
        if (std::string_view(way) == names::DiscardButton) {
            dialog.Click(names::DiscardButton);
        } else if (std::string_view(way) == "Escape") {
            QTest::keyClick(&dialog.form, Qt::Key_Escape);
        } else {
            dialog.form.close();
        }
        EXPECT_EQ(dialog.form.result(), QDialog::Rejected) << way;
        // QDialog's result is Rejected (0) even before it closes, so the hidden window is the
        // proof that each way really closed it.
        EXPECT_FALSE(dialog.form.isVisible()) << way;
        EXPECT_FALSE(state.settings.vork.preparedSpectra) << way;
        EXPECT_FALSE(state.settings.vork.normalizeSpectra) << way;
        EXPECT_EQ(state.settings.vork.firstPosition, 0) << way;
        EXPECT_EQ(dialog.refreshes, 0) << way;
    }
}

TEST(VorkSetupDialog, VanadiumCaptionFollowsThePickOfTheLatestDialog) {
    ProgramState state;
    {
        Dialog dialog(state);
        dialog.Click(names::NormalizeBox);
        // The pick changes state.vanadiumCaption at once, without Apply. The caption lies outside
        // the settings, so Discard leaves it at 1999 while the stored choice stays 2004.
        dialog.operator[]<QComboBox>(names::VanadiumList)->setCurrentIndex(0);
        dialog.Click(names::DiscardButton);
    }
    EXPECT_EQ(state.vanadiumCaption, "Vanadium 1999 smoothed");
    EXPECT_EQ(state.settings.vork.vanadiumSpectrum, VanadiumChoice::Vanadium2004Smoothed);
    Dialog next(state);  // a new dialog shows the settings' choice again
    EXPECT_EQ(state.vanadiumCaption, "Vanadium 2004 smoothed");
}

TEST(VorkSetupDialog, ReadCountsAreAppliedAtALaterOpening) {
    TempFolder folder;
    const std::string path = (folder / "steel_protocol.txt").string();
    // A count stands before its "$" position marker, with any amount of blanks between them here:
    // 1500 belongs to position 07 and 2200 to position 12. The first line has no marker and adds
    // nothing to the list.
    const std::string text = "Log of sample steel\r\n 1500 $07 and  2200   $12\r\n";
    test::WriteBytes(path, text);
    // The size is taken from the text itself and counts each "\r\n" as two bytes, which gives 48
    // bytes here.
    const std::string size = std::to_string(text.size()) + " bytes";
    ProgramState state;
    {
        Dialog dialog(state);
        dialog.host.openFiles = {path};
        dialog.Click(names::ReadMonitorsButton);
        EXPECT_EQ(dialog.host.openFileTitles,
                  std::vector<std::string>{"Select VORK protocol file (.txt)"});
        EXPECT_EQ(dialog.host.openFileFilters,
                  std::vector<std::string>{"VORK protocol files (*.txt)"});
        // Eight lines in all: three about the file, two for each of the two positions and one
        // warning about the 70 positions without a count.
        EXPECT_EQ(dialog.MonitorList(),
                  (std::vector<std::string>{
                      "VORK protocol file name: " + path, "VORK protocol file size: " + size,
                      "VORK protocol bytes read: " + size, "Sample position: 07",
                      "Monitor counts: 1500", "Sample position: 12", "Monitor counts: 2200",
                      "WARNING: monitor counts for 2 of the 72 positions; the others keep the "
                      "counts they had (1 unless read from an earlier file)"}));
        // A good reading is parked in state.monitorReading, outside both the dialog and the
        // settings, so Discard does not throw it away.
        EXPECT_TRUE(state.monitorReading.pendingMonitorsRead);
        dialog.Click(names::DiscardButton);
    }
    EXPECT_FALSE(state.settings.vork.monitorsRead);

    Dialog later(state);
    // The counts are still pending and not in force, so the new dialog lists nothing, yet its
    // Apply puts them into the settings.
    EXPECT_TRUE(later.MonitorList().empty());
    later.Click(names::ApplyButton);
    EXPECT_TRUE(state.settings.vork.monitorsRead);
    EXPECT_EQ(state.settings.vork.protocolFileName, path);
    // counts is indexed by sample position: "$07" fills element 7. Position 0 is not in the file
    // and keeps its initial 1.
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[7], 1500);
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[12], 2200);
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[0], 1);

    // With the counts in force, a reopened dialog lists them again, warnings and all.
    Dialog again(state);
    // The size is asserted because the lines below index into the list. Index 6 is the second
    // count: three file lines, the pair for 07 at 3 and 4, then the pair for 12 at 5 and 6.
    ASSERT_EQ(again.MonitorList().size(), 8u);
    EXPECT_EQ(again.MonitorList()[0], "VORK protocol file name: " + path);
    EXPECT_EQ(again.MonitorList()[6], "Monitor counts: 2200");
}

TEST(VorkSetupDialog, RepeatedAndZeroPositionsAreFlaggedWithTheCountUsed) {
    TempFolder folder;
    const std::string path = (folder / "repeated.txt").string();
    // Position 00 comes twice and 01 has a zero count. The words before the numbers do no harm, as
    // the number next to the marker is the one used.
    test::WriteBytes(path, "interrupted, beam off 21748 $00\r\nrepeated 152236 $00\r\n 0 $01\r\n");
    ProgramState state;
    Dialog dialog(state);
    dialog.host.openFiles = {path};
    dialog.Click(names::ReadMonitorsButton);
    const std::vector<std::string> listed = dialog.MonitorList();
    // The next checks reach back three lines from the end. The warnings come in a set order:
    // repeated positions, zero counts, then incomplete coverage.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed.end()[-3],
              "WARNING: position 00 is given 2 times (21748, 152236): the last, 152236, is used");
    EXPECT_EQ(listed.end()[-2],
              "WARNING: position 01 has a monitor count of 0, which gives its files the monitor "
              "coefficient 0 in the MAUD script: MAUD scales their calculated intensity to 0");
    // rfind with start 0 returns 0 only if the line begins with this text. Three markers give 2
    // positions, since a repeated one counts once.
    EXPECT_EQ(listed.back().rfind("WARNING: monitor counts for 2 of the 72 positions", 0), 0u);
    dialog.Click(names::ApplyButton);
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[0], 152236);
}

TEST(VorkSetupDialog, FailedReadingsAreListedAndSetNothing) {
    TempFolder folder;
    // What a file's listing starts with: its name, its size and the bytes read.
    auto write = [&](const char* name, const std::string& text) {
        const std::string path = (folder / name).string();
        test::WriteBytes(path, text);
        const std::string size = std::to_string(text.size()) + " bytes";
        return std::make_pair(path, std::vector<std::string>{"VORK protocol file name: " + path,
                                                             "VORK protocol file size: " + size,
                                                             "VORK protocol bytes read: " + size});
    };
    auto [previous, previousListing] = write("previous.txt", "no markers");
    // Any text file reads, but one without a marker gives no count: the list says so.
    previousListing.push_back(
        "WARNING: monitor counts for 0 of the 72 positions; the others keep the counts they "
        "had (1 unless read from an earlier file)");
    // The marker is the first thing in the file, so no count can precede it; the file opens, and
    // the two failure lines follow its three opening lines.
    auto [atStart, atStartListing] = write("at_start.txt", "$07 is not preceded by a count");
    // Position 07 reads well before "x15" fails, so its two lines stay in the list. This failure
    // is reported as an error message by the host, not by the two failure lines.
    auto [badCount, badCountListing] = write("bad_count.txt", " 1500 $07  x15 $08");
    const std::vector<std::string> failure = {"Protocol file read ERROR!!!", "Check this file!"};
    // lines is taken by value, so extending it leaves the caller's listing intact for the other
    // cases.
    auto joined = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // listed is the whole list expected after the failed attempt, and errors the messages shown to
    // the user, empty where the list itself reports the failure.
    struct Case {
        std::string path;
        std::vector<std::string> listed;
        std::vector<std::string> errors;
    } cases[] = {
        // A file that cannot be opened leaves the earlier list and adds the two lines.
        {(folder / "missing.txt").string(), joined(previousListing, failure), {}},
        {atStart, joined(atStartListing, failure), {}},
        {badCount,
         joined(badCountListing, {"Sample position: 07", "Monitor counts: 1500"}),
         {"'x15' is not a valid integer value"}},
    };
    for (const Case& c : cases) {
        ProgramState state;
        Dialog dialog(state);
        // One answer per click on the read button: a file that reads, the failing one, then no
        // file, which is a cancelled prompt.
        dialog.host.openFiles = {previous, c.path, std::nullopt};
        dialog.Click(names::ReadMonitorsButton);
        // Asserted because the missing-file case expects these lines to remain in the list.
        ASSERT_EQ(dialog.MonitorList(), previousListing);
        state.monitorReading.pendingMonitorsRead = false;  // to see what the failed attempt does

        dialog.Click(names::ReadMonitorsButton);
        EXPECT_EQ(dialog.MonitorList(), c.listed) << c.path;
        EXPECT_EQ(dialog.host.errors, c.errors) << c.path;
        EXPECT_FALSE(state.monitorReading.pendingMonitorsRead) << c.path;

        dialog.Click(names::ReadMonitorsButton);  // cancelled: nothing happens
        EXPECT_EQ(dialog.MonitorList(), c.listed) << c.path;
        dialog.Click(names::ApplyButton);
        // With the pending flag cleared by hand and not set again by the failure or the cancelled
        // prompt, Apply has nothing to put in force.
        EXPECT_FALSE(state.settings.vork.monitorsRead) << c.path;
    }
}

// A reading that fails, however it fails, leaves the counts and the file name of the last
// good reading for Apply: the summary never names one file beside another file's counts.
TEST(VorkSetupDialog, AFailedReadingKeepsTheLastGoodCountsAndTheirFile) {
    TempFolder folder;
    const std::string good = (folder / "good.txt").string();
    test::WriteBytes(good, "run 1500 $07\r\n");
    const std::string atStart = (folder / "at_start.txt").string();
    test::WriteBytes(atStart, "$07 is not preceded by a count");
    const std::string badCount = (folder / "bad_count.txt").string();
    // Position 07 gets a valid 2500 before "x15" fails. If counts were stored as they are read,
    // this would replace the 1500 of the good file, so they must be taken over only when the whole
    // file has been read.
    test::WriteBytes(badCount, " 2500 $07  x15 $08");
    // The three ways to fail: a file that cannot be opened, a marker without a count, and a count
    // that is not a number.
    for (const std::string& failing : {(folder / "missing.txt").string(), atStart, badCount}) {
        ProgramState state;
        Dialog dialog(state);
        dialog.host.openFiles = {good, failing};
        dialog.Click(names::ReadMonitorsButton);
        dialog.Click(names::ReadMonitorsButton);
        dialog.Click(names::ApplyButton);
        // The failed second reading must not withdraw the pending state set by the first, so Apply
        // still puts the good file's counts in force under its own name.
        EXPECT_TRUE(state.settings.vork.monitorsRead) << failing;
        EXPECT_EQ(state.settings.vork.protocolFileName, good) << failing;
        EXPECT_EQ(state.settings.vork.monitorCounts.counts[7], 1500) << failing;
    }
}

}  // namespace
}  // namespace vdx
