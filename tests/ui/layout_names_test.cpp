// SPDX-License-Identifier: GPL-3.0-or-later
// The layout names of the windows' controls, stated once here as the windows' layouts give
// them. Every other window test finds a control through the names tables of the windows'
// headers; this table is what ties those tables to the layouts, so that a name mistyped or two
// names swapped in a header cannot pass unseen.

#include <gtest/gtest.h>
#include <initializer_list>

#include "ui/helmi_setup_dialog.h"
#include "ui/main_window.h"
#include "ui/qt_ui_host.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"

namespace vdx {
namespace {

// Compares constants with literal names and opens no window, so it needs neither a QWidget nor a
// ProgramState. Each test hands ExpectLayoutNames a list of pairs from one window's names table;
// the sum window adds its three sample groups from an array that runs parallel to Samples. A
// layout name is unique only within its window: "Button3" is the exit button in the main window,
// but reads monitors in the VORK dialog and a script in the HELMI dialog.
struct LayoutName {
    const char* table;   // the entry of a window's names table
    const char* layout;  // the name the layout gives the control
};

// EXPECT_STREQ compares the characters, where == would compare two pointers. A mismatch does not
// stop the loop, so one run reports every wrong entry; the layout name is added to the message
// because all failures come from this same line.
void ExpectLayoutNames(std::initializer_list<LayoutName> names) {
    for (const LayoutName& name : names) EXPECT_STREQ(name.table, name.layout) << name.layout;
}

// The alias is local to each test, so the same short prefix can stand for a different window's
// table in each. The two file choosers have a table of their own, file_dialog_names.
TEST(LayoutNames, MainWindowAndItsFileDialogs) {
    namespace names = main_window_names;
    // The numbers do not follow the order of use: "Button2" sets up and "Button1" converts, which
    // is why each pair is written out instead of being derived.
    ExpectLayoutNames({
        {names::SelectionGroup, "GroupBox1"},
        {names::DiffractometerList, "ComboBox1"},
        {names::SetUpButton, "Button2"},
        {names::ParameterList, "RichEdit2"},
        {names::ConvertButton, "Button1"},
        {names::ProtocolView, "RichEdit1"},
        {names::ProgressBar, "ProgressBar1"},
        {names::ExitButton, "Button3"},
        {names::MenuBar, "MainMenu1"},
        {file_dialog_names::OpenFile, "OpenDialog1"},
        {file_dialog_names::OpenFiles, "OpenDialog2"},
    });
}

// The two ranges use different kinds of field: detectors have MaskEdit1 and MaskEdit2, positions
// CSpinEdit1 and CSpinEdit2. The labels between them are numbered crosswise, with StaticText4 for
// detectors and StaticText3 for positions.
TEST(LayoutNames, VorkSetUpDialog) {
    namespace names = vork_setup_dialog_names;
    ExpectLayoutNames({
        {names::FileTypeGroup, "GroupBox1"},
        {names::OriginalSpectraButton, "RadioButton1"},
        {names::PreparedSpectraButton, "RadioButton2"},
        {names::FilesGroup, "GroupBox2"},
        {names::SingleFileButton, "RadioButton3"},
        {names::MultipleFilesButton, "RadioButton4"},
        {names::DetectorsLabel, "StaticText1"},
        {names::FirstDetectorEdit, "MaskEdit1"},
        {names::DetectorsToLabel, "StaticText4"},
        {names::LastDetectorEdit, "MaskEdit2"},
        {names::PositionsLabel, "StaticText2"},
        {names::FirstPositionEdit, "CSpinEdit1"},
        {names::PositionsToLabel, "StaticText3"},
        {names::LastPositionEdit, "CSpinEdit2"},
        {names::SingleBankBox, "CheckBox3"},
        {names::MonitorsToMeanBox, "CheckBox6"},
        {names::ReadMonitorsButton, "Button3"},
        {names::MonitorList, "RichEdit1"},
        {names::NormalizationGroup, "GroupBox3"},
        {names::NormalizeBox, "CheckBox4"},
        {names::VanadiumList, "ComboBox1"},
        {names::MultiplierLabel, "StaticText5"},
        {names::MultiplierEdit, "CSpinEdit3"},
        {names::ShiftLabel, "StaticText6"},
        {names::ShiftEdit, "CSpinEdit4"},
        {names::FixZeroesBox, "CheckBox5"},
        {names::ScriptFileBox, "CheckBox1"},
        {names::ProtocolFileBox, "CheckBox2"},
        {names::ApplyButton, "Button1"},
        {names::DiscardButton, "Button2"},
    });
}

// Both "Set!" buttons have the same caption, so the name alone tells them apart: Button5 assigns a
// detector, Button6 a vanadium file.
TEST(LayoutNames, HelmiSetUpDialog) {
    namespace names = helmi_setup_dialog_names;
    ExpectLayoutNames({
        {names::AssignmentGroup, "GroupBox1"},
        {names::SetLabel, "StaticText1"},
        {names::LetterList, "ComboBox1"},
        {names::AsLabel, "StaticText2"},
        {names::DetectorList, "ComboBox2"},
        {names::SetDetectorButton, "Button5"},
        {names::FromFileLabel, "StaticText3"},
        {names::ReadScriptButton, "Button3"},
        {names::NormalizationGroup, "GroupBox2"},
        {names::NormalizeBox, "CheckBox3"},
        {names::MultiplierLabel, "StaticText7"},
        {names::MultiplierEdit, "CSpinEdit1"},
        {names::FromFilesLabel, "StaticText4"},
        {names::SelectVanadiumButton, "Button4"},
        {names::SameAssignmentButton, "RadioButton1"},
        {names::ReassignButton, "RadioButton2"},
        {names::VanadiumLetterLabel, "StaticText5"},
        {names::VanadiumLetterList, "ComboBox3"},
        {names::VanadiumFileLabel, "StaticText6"},
        {names::VanadiumFileList, "ComboBox4"},
        {names::SetVanadiumButton, "Button6"},
        {names::CorrectionsGroup, "GroupBox3"},
        {names::FixNegativeBox, "CheckBox4"},
        {names::AssignmentList, "RichEdit1"},
        {names::ScriptFileBox, "CheckBox1"},
        {names::ProtocolFileBox, "CheckBox2"},
        {names::ApplyButton, "Button1"},
        {names::DiscardButton, "Button2"},
    });
}

TEST(LayoutNames, SumWindow) {
    namespace names = sum_window_names;
    // These controls occur once in the window. Their numbers continue after the samples' own: the
    // groups take GroupBox1 to 3 and Button1 to 12, so the output part starts at GroupBox4 and
    // Button13.
    ExpectLayoutNames({
        {names::Explanation, "Memo1"},
        {names::InputListing, "Memo2"},
        {names::OutputGroup, "GroupBox4"},
        {names::OutputNameEdit, "LabeledEdit1"},
        {names::OutputFolderButton, "Button13"},
        {names::OutputFolderLabel, "StaticText7"},
        {names::SumButton, "Button14"},
        {names::ProgressBar, "ProgressBar1"},
        {names::ExitButton, "Button15"},
    });
    // Sample n's group holds Button 4n-3 .. 4n and RadioButton 2n-1, 2n.
    const char* const layouts[][8] = {
        {"GroupBox1", "Button1", "Button2", "Button3", "Button4", "RadioButton1", "RadioButton2",
         "CSpinEdit1"},
        {"GroupBox2", "Button5", "Button6", "Button7", "Button8", "RadioButton3", "RadioButton4",
         "CSpinEdit2"},
        {"GroupBox3", "Button9", "Button10", "Button11", "Button12", "RadioButton5", "RadioButton6",
         "CSpinEdit3"},
    };
    // The bound comes from Samples, but the rows come from the array above, so another sample
    // needs its row there before this loop may reach it.
    for (std::size_t i = 0; i < names::Samples.size(); ++i) {
        const names::SampleNames& sample = names::Samples[i];
        // Points at one row, whose eight columns must stay in the order used below. For i = 1 the
        // row is sample 2: GroupBox2, Button5 to Button8, RadioButton3 and RadioButton4, then
        // CSpinEdit2.
        const char* const* layout = layouts[i];
        ExpectLayoutNames({
            {sample.group, layout[0]},
            {sample.datafilesButton, layout[1]},
            {sample.monitorFileButton, layout[2]},
            {sample.coefficientsButton, layout[3]},
            {sample.checkInputButton, layout[4]},
            {sample.originalButton, layout[5]},
            {sample.preparedButton, layout[6]},
            {sample.rotationEdit, layout[7]},
        });
    }
}

}  // namespace
}  // namespace vdx
