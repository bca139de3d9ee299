// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "ui/window_kit.h"
#include "vork/vork_setup.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The VORK set-up dialog: edits the VORK part of the settings, reads monitor counts from a
// VORK protocol file, and applies or discards. Built anew from the settings at every opening;
// the reader state and the "monitors read" flag live in the program state, not here.

namespace vdx {

class MonitorCountsChart;

class LetterEdit;

// The layout names of the dialog and its controls: their object names, by which tests and
// tools find them.
namespace vork_setup_dialog_names {
inline constexpr const char* Window = "Form2";
inline constexpr const char* FileTypeGroup = "GroupBox1";
inline constexpr const char* OriginalSpectraButton = "RadioButton1";
inline constexpr const char* PreparedSpectraButton = "RadioButton2";
inline constexpr const char* FilesGroup = "GroupBox2";
inline constexpr const char* SingleFileButton = "RadioButton3";
inline constexpr const char* MultipleFilesButton = "RadioButton4";
inline constexpr const char* DetectorsLabel = "StaticText1";  // a click on it applies
inline constexpr const char* FirstDetectorEdit = "MaskEdit1";
inline constexpr const char* DetectorsToLabel = "StaticText4";
inline constexpr const char* LastDetectorEdit = "MaskEdit2";
inline constexpr const char* PositionsLabel = "StaticText2";
inline constexpr const char* FirstPositionEdit = "CSpinEdit1";
inline constexpr const char* PositionsToLabel = "StaticText3";
inline constexpr const char* LastPositionEdit = "CSpinEdit2";
inline constexpr const char* SingleBankBox = "CheckBox3";
inline constexpr const char* MonitorsToMeanBox = "CheckBox6";
inline constexpr const char* ReadMonitorsButton = "Button3";
inline constexpr const char* MonitorList = "RichEdit1";
inline constexpr const char* MonitorPlot = "MonitorPlot";  // the counts against position
inline constexpr const char* NormalizationGroup = "GroupBox3";
inline constexpr const char* NormalizeBox = "CheckBox4";
inline constexpr const char* VanadiumList = "ComboBox1";
inline constexpr const char* MultiplierLabel = "StaticText5";
inline constexpr const char* MultiplierEdit = "CSpinEdit3";
inline constexpr const char* ShiftLabel = "StaticText6";
inline constexpr const char* ShiftEdit = "CSpinEdit4";
inline constexpr const char* FixZeroesBox = "CheckBox5";
inline constexpr const char* ScriptFileBox = "CheckBox1";
inline constexpr const char* ProtocolFileBox = "CheckBox2";
inline constexpr const char* ApplyButton = "Button1";
inline constexpr const char* DiscardButton = "Button2";
}  // namespace vork_setup_dialog_names

class TForm2 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 489;
    static constexpr int ClientHeight = 338;

    // `refreshSummary` is the main window's summary refresh, called by Apply.
    TForm2(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
           QWidget* parent = nullptr);

    // The dialog's current values, as Apply takes them once the spin edits are settled.
    VorkSetupChoices Choices() const;

    // Chooses the type of spectra files in the dialog ('prepared' or original), as the user
    // would; nothing is applied before "Apply and close".
    void SuggestFileType(bool prepared);

  private:
    void BuildControls();
    QGroupBox* BuildFileTypeGroup();
    QGroupBox* BuildFilesGroup();
    QGridLayout* BuildRangeGrid();
    QGroupBox* BuildNormalizationGroup();
    void ShowSettings();
    void SetMultipleFileControlsEnabled(bool enabled);
    void SetNormalizationControlsEnabled(bool enabled);

    void FollowVanadiumChoice();
    void ApplyAndClose();
    void ReadMonitorFile();
    // Shows the monitor list and, while counts are pending, their plot.
    void ShowMonitorReading();

    ProgramState& state_;
    UiHost& host_;
    std::function<void()> refreshSummary_;
    std::vector<std::string> monitorLines_;  // what the monitor list shows

    QRadioButton* originalSpectraButton_ = nullptr;
    QRadioButton* preparedSpectraButton_ = nullptr;
    QRadioButton* singleFileButton_ = nullptr;
    QRadioButton* multipleFilesButton_ = nullptr;
    LetterEdit* firstDetectorEdit_ = nullptr;
    LetterEdit* lastDetectorEdit_ = nullptr;
    QSpinBox* firstPositionEdit_ = nullptr;
    QSpinBox* lastPositionEdit_ = nullptr;
    QCheckBox* singleBankBox_ = nullptr;
    QCheckBox* monitorsToMeanBox_ = nullptr;
    QPushButton* readMonitorsButton_ = nullptr;
    QPlainTextEdit* monitorList_ = nullptr;
    MonitorCountsChart* monitorPlot_ = nullptr;
    QCheckBox* normalizeBox_ = nullptr;
    QComboBox* vanadiumList_ = nullptr;
    QSpinBox* multiplierEdit_ = nullptr;
    QSpinBox* shiftEdit_ = nullptr;
    QCheckBox* fixZeroesBox_ = nullptr;
    OutputFileBoxes outputFiles_;
    ApplyDiscardButtons closeButtons_;
};

}  // namespace vdx
