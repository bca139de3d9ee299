#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "sum/sum_inputs.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The VORK sum window: for each of three samples a data file, a monitor file and a detector
// coefficients file, the byte order of its files and its rotation; the listing of one sample's
// inputs, the output folder and name, and "Sum up!". Built anew at every opening; the chosen
// files, their tables, the output folder and name live in the program state and outlive it,
// while the controls open at their defaults every time.

namespace vdx {

class NoteView;
class ProgressBarSink;
class WholeNumberSpinEdit;

class TForm3 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 866;
    static constexpr int ClientHeight = 650;

    TForm3(ProgramState& state, UiHost& host, QWidget* parent = nullptr);
    ~TForm3() override;

  private:
    // The controls of one sample group.
    struct SampleControls {
        QGroupBox* group = nullptr;
        QPushButton* datafiles = nullptr;         // Button1, Button5, Button9
        QPushButton* monitorFile = nullptr;       // Button2, Button6, Button10
        QPushButton* coefficients = nullptr;      // Button3, Button7, Button11
        QPushButton* checkInput = nullptr;        // Button4, Button8, Button12
        QRadioButton* original = nullptr;         // RadioButton1, RadioButton3, RadioButton5
        QRadioButton* prepared = nullptr;         // RadioButton2, RadioButton4, RadioButton6
        WholeNumberSpinEdit* rotation = nullptr;  // CSpinEdit1 .. CSpinEdit3
    };

    void BuildControls();
    void BuildMenu(QLayout& root);
    QWidget* BuildSumTab();
    QGroupBox* BuildSampleGroup(int sample);
    QGroupBox* BuildOutputGroup();

    // The buttons of sample 1..3 (Button1/5/9, Button2/6/10, Button3/7/11, Button4/8/12).
    void DatafilesClick(int sample);
    void MonitorFileClick(int sample);
    void CoefficientsClick(int sample);
    void CheckInputClick(int sample);
    void Button13Click();  // Output folder
    void Button14Click();  // Sum up!

    ProgramState& state_;
    SumInputs& inputs_;
    UiHost& host_;

    QWidget* client_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    NoteView* memo1_ = nullptr;
    std::array<SampleControls, SumSampleCount> samples_;
    QLineEdit* labeledEdit1_ = nullptr;
    QPushButton* button13_ = nullptr;
    QLabel* staticText7_ = nullptr;
    QPushButton* button14_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* button15_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    std::unique_ptr<ProgressBarSink> progress_;
};

}  // namespace vdx
