// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sum/sum_coverage.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "ui/background_work.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The VORK sum window: for each of three samples a data file, a monitor file and a detector
// coefficients file, the byte order of its files and its rotation; the listing of one sample's
// inputs, the output folder and name, and "Sum up!". Built anew at every opening; the chosen
// files, their tables, each sample's byte order and rotation, the output folder and name live
// in the program state and outlive it, and a new window shows them as they are.

namespace vdx {

class ProgressBarSink;
struct SumResult;
class WholeNumberSpinEdit;

// The layout names of the window and its controls: their object names, by which tests and
// tools find them.
namespace sum_window_names {
inline constexpr const char* Window = "Form3";
inline constexpr const char* MenuBar = "MainMenu1";
inline constexpr const char* FileMenu = "File1";
inline constexpr const char* ExitItem = "Exit1";
inline constexpr const char* ClientArea = "ClientArea";
inline constexpr const char* ClientScroller = "ClientScroller";  // scrolls it on a small screen
inline constexpr const char* Pages = "PageControl1";
inline constexpr const char* SamplesPage = "TabSheet1";
inline constexpr const char* SpectraPage = "TabSheet2";  // holds nothing
inline constexpr const char* Explanation = "Memo1";
inline constexpr const char* InputListing = "Memo2";
inline constexpr const char* OutputGroup = "GroupBox4";
inline constexpr const char* OutputNameLabel = "LabeledEdit1Label";
inline constexpr const char* OutputNameEdit = "LabeledEdit1";
inline constexpr const char* OutputFolderButton = "Button13";
inline constexpr const char* OutputFolderLabel = "StaticText7";
inline constexpr const char* SumButton = "Button14";
inline constexpr const char* ProgressBar = "ProgressBar1";
inline constexpr const char* ExitButton = "Button15";
inline constexpr const char* CancelButton = "CancelButton";          // shown while summing
inline constexpr const char* PoleFigureButton = "PoleFigureButton";  // the sum's coverage
// What becomes of summed files that not every sample had, and its label.
inline constexpr const char* PartialSumsLabel = "PartialSumsLabel";
inline constexpr const char* PartialSumsBox = "PartialSumsBox";

// The controls of one sample group.
struct SampleNames {
    const char* group;
    const char* datafilesButton;
    const char* monitorFileButton;
    const char* coefficientsButton;
    const char* checkInputButton;
    const char* fileTypeLabel;
    const char* originalButton;
    const char* preparedButton;
    const char* rotationLabel;
    const char* rotationEdit;
    const char* chosenFilesLabel;  // the sample's data, monitor and coefficients files
};
// Samples 1, 2 and 3.
inline constexpr std::array<SampleNames, SumSampleCount> Samples = {{
    {"GroupBox1", "Button1", "Button2", "Button3", "Button4", "StaticText1", "RadioButton1",
     "RadioButton2", "StaticText2", "CSpinEdit1", "ChosenFiles1"},
    {"GroupBox2", "Button5", "Button6", "Button7", "Button8", "StaticText3", "RadioButton3",
     "RadioButton4", "StaticText4", "CSpinEdit2", "ChosenFiles2"},
    {"GroupBox3", "Button9", "Button10", "Button11", "Button12", "StaticText5", "RadioButton5",
     "RadioButton6", "StaticText6", "CSpinEdit3", "ChosenFiles3"},
}};
}  // namespace sum_window_names

class TForm3 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 866;
    static constexpr int ClientHeight = 650;

    TForm3(ProgramState& state, UiHost& host, QWidget* parent = nullptr);
    ~TForm3() override;

    // Whether "Sum up!" is at work. The summation works on a thread of its own; meanwhile
    // the window's choices are disabled, and Cancel, Escape or closing stop it after the
    // files in progress.
    bool Summing() const { return work_.Running(); }

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The controls of one sample group that the window reads.
    struct SampleControls {
        QRadioButton* preparedButton = nullptr;
        WholeNumberSpinEdit* rotationEdit = nullptr;
        QLabel* chosenFiles = nullptr;
    };

    void BuildControls();
    void BuildMenu(QLayout& root);
    QWidget* BuildSamplesPage();
    QGroupBox* BuildSampleGroup(int sample);
    QGroupBox* BuildOutputGroup();

    // The file choosers and the listing of sample 1..3.
    void ChooseDatafiles(int sample);
    void ChooseMonitorFile(int sample);
    void ChooseCoefficients(int sample);
    void ShowSampleInputs(int sample);
    // Shows the files chosen for sample 1..3 in its group.
    void ShowChosenFiles(int sample);
    void ChooseOutputFolder();
    void SumSamples();
    void CancelSum();
    void ShowSumming(bool summing);
    void ShowSumResult(const SumResult& result);

    // The byte order of each sample's files read as chosen, and the sum's pole figure
    // (sum_window_views.cpp). The samples' files are read off the window's thread while it
    // waits (see chosen_file_read.h); nothing when the user gave up on the read.
    std::array<SumFileKind, SumSampleCount> ChosenKinds() const;
    std::array<std::int32_t, SumSampleCount> ChosenRotations() const;
    std::optional<std::vector<std::string>> ReadByteOrderLines(int sample);
    std::optional<SumSampleInspections> ReadSamples(
        const std::array<SumFileKind, SumSampleCount>& kinds);
    // Reads the samples' files and asks before a sample that looks read in the wrong byte
    // order is summed: whether to sum.
    bool ConfirmByteOrders(const std::array<SumFileKind, SumSampleCount>& kinds);
    void OpenPoleFigure();

    ProgramState& state_;
    SumInputs& inputs_;
    UiHost& host_;

    QWidget* client_ = nullptr;
    std::array<SampleControls, SumSampleCount> samples_;
    QLineEdit* outputNameEdit_ = nullptr;
    QLabel* outputFolderLabel_ = nullptr;
    QPlainTextEdit* inputListing_ = nullptr;
    QPushButton* sumButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::vector<QWidget*> choices_;  // what may not change while summing
    std::unique_ptr<ProgressBarSink> progress_;
    bool closeAfterSum_ = false;  // the window was asked to close while summing
    // Last, so that it is the first to go: a summation still going ends before what it uses.
    BackgroundWork work_;
};

}  // namespace vdx
