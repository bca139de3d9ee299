// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

#include "helmi/helmi_assignments.h"
#include "helmi/helmi_setup.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "ui/window_kit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The HELMI set-up dialog: which detector each data-file letter stands for (by hand or from a
// HELMI script file), the vanadium normalisation with its files and multiplier, the negative
// fix and the protocol file. Built anew from the settings at every opening; the letter
// assignments are edited in the program's one working copy, which outlives the dialog.

namespace vdx {

// The layout names of the dialog and its controls: their object names, by which tests and
// tools find them.
namespace helmi_setup_dialog_names {
inline constexpr const char* Window = "Form4";
inline constexpr const char* AssignmentGroup = "GroupBox1";
inline constexpr const char* SetLabel = "StaticText1";
inline constexpr const char* LetterList = "ComboBox1";
inline constexpr const char* AsLabel = "StaticText2";
inline constexpr const char* DetectorList = "ComboBox2";
inline constexpr const char* SetDetectorButton = "Button5";
inline constexpr const char* FromFileLabel = "StaticText3";
inline constexpr const char* ReadScriptButton = "Button3";
inline constexpr const char* NormalizationGroup = "GroupBox2";
inline constexpr const char* NormalizeBox = "CheckBox3";
inline constexpr const char* MultiplierLabel = "StaticText7";
inline constexpr const char* MultiplierEdit = "CSpinEdit1";
inline constexpr const char* FromFilesLabel = "StaticText4";
inline constexpr const char* SelectVanadiumButton = "Button4";
inline constexpr const char* SameAssignmentButton = "RadioButton1";
inline constexpr const char* ReassignButton = "RadioButton2";
inline constexpr const char* VanadiumLetterLabel = "StaticText5";
inline constexpr const char* VanadiumLetterList = "ComboBox3";
inline constexpr const char* VanadiumFileLabel = "StaticText6";
inline constexpr const char* VanadiumFileList = "ComboBox4";
inline constexpr const char* SetVanadiumButton = "Button6";
inline constexpr const char* CorrectionsGroup = "GroupBox3";
inline constexpr const char* FixNegativeBox = "CheckBox4";
inline constexpr const char* AssignmentList = "RichEdit1";
inline constexpr const char* ScriptFileBox = "CheckBox1";
inline constexpr const char* WrittenFilesNote = "WrittenFilesNote";  // what HELMI writes
inline constexpr const char* ProtocolFileBox = "CheckBox2";
inline constexpr const char* ApplyButton = "Button1";
inline constexpr const char* DiscardButton = "Button2";
}  // namespace helmi_setup_dialog_names

class TForm4 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 489;
    static constexpr int ClientHeight = 338;

    // `refreshSummary` is the main window's summary refresh, called by Apply.
    TForm4(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
           QWidget* parent = nullptr);

    // The dialog's check boxes, radio buttons and multiplier, as Apply takes them once the
    // multiplier is settled.
    HelmiDialogChoices Choices() const;

  private:
    void BuildControls();
    QGroupBox* BuildAssignmentGroup();
    QGroupBox* BuildNormalizationGroup();
    QGroupBox* BuildCorrectionsGroup();
    void ShowSettings();
    void ApplyEnablingRule();
    // Replaces the listing by the working copy's assignments, the files of the latest vanadium
    // choice that are left aside as things stand now (while normalisation is on) and `answer`,
    // what the action that redraws it has to say.
    void RedrawListing(const TextView& answer = {});
    TextView LeftAsideNow() const;

    void AssignDetectorByHand();
    void ReadScriptFile();
    void FollowNormalizationChoice();
    void ChooseVanadiumFiles();
    void AssignVanadiumByHand();
    void ApplyAndClose();

    ProgramState& state_;
    HelmiAssignmentDraft& draft_;
    UiHost& host_;
    std::function<void()> refreshSummary_;
    TextView listing_;  // what the assignment list shows
    // The files of the latest vanadium choice in this dialog, as chosen, beyond the fifteenth
    // included: the notes on those left aside follow every change of the assignments.
    std::vector<std::string> vanadiumChoice_;
    // Whether each of them is one spectrum's size, asked off the window's thread when they
    // were chosen, so that redrawing the notes asks the file system nothing.
    std::vector<Result<void>> vanadiumChecks_;

    QComboBox* letterList_ = nullptr;
    QComboBox* detectorList_ = nullptr;
    QCheckBox* normalizeBox_ = nullptr;
    QSpinBox* multiplierEdit_ = nullptr;
    QPushButton* selectVanadiumButton_ = nullptr;
    QRadioButton* sameAssignmentButton_ = nullptr;
    QRadioButton* reassignButton_ = nullptr;
    QComboBox* vanadiumLetterList_ = nullptr;
    QComboBox* vanadiumFileList_ = nullptr;
    QPushButton* setVanadiumButton_ = nullptr;
    QCheckBox* fixNegativeBox_ = nullptr;
    QPlainTextEdit* assignmentList_ = nullptr;
    OutputFileBoxes outputFiles_;
    ApplyDiscardButtons closeButtons_;
};

}  // namespace vdx
