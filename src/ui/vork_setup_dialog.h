#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "ui/vork_setup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The VORK set-up dialog: edits the VORK part of the settings, reads monitor counts from a
// VORK protocol file, and applies or discards. Built anew from the settings at every opening;
// the reader state and the "monitors read" flag live in the program state, not here.

namespace vdx {

class ClickableLabel;
class LetterEdit;

class TForm2 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 489;
    static constexpr int ClientHeight = 338;

    // `refreshSummary` is the main window's summary refresh, called by Apply.
    TForm2(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
           QWidget* parent = nullptr);

    // The dialog's current values, as Apply would take them.
    VorkSetupChoices Choices() const;

  private:
    void BuildControls();
    void FormCreate();
    void SetMultipleFileControlsEnabled(bool enabled);
    void SetNormalisationControlsEnabled(bool enabled);
    void ShowMonitorList();

    void RadioButton3Click();
    void RadioButton4Click();
    void CheckBox4Click();
    void ComboBox1Change();
    void Button1Click();  // Apply and close; a click on StaticText1 does the same
    void Button3Click();  // Read monitor coefficients

    ProgramState& state_;
    UiHost& host_;
    std::function<void()> refreshSummary_;
    std::vector<std::string> monitorLines_;  // what the monitor list shows

    QGroupBox* groupBox1_ = nullptr;
    QRadioButton* radioButton1_ = nullptr;
    QRadioButton* radioButton2_ = nullptr;
    QGroupBox* groupBox2_ = nullptr;
    QRadioButton* radioButton3_ = nullptr;
    QRadioButton* radioButton4_ = nullptr;
    ClickableLabel* staticText1_ = nullptr;
    LetterEdit* maskEdit1_ = nullptr;
    LetterEdit* maskEdit2_ = nullptr;
    QSpinBox* cSpinEdit1_ = nullptr;
    QSpinBox* cSpinEdit2_ = nullptr;
    QCheckBox* checkBox3_ = nullptr;
    QCheckBox* checkBox6_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPlainTextEdit* richEdit1_ = nullptr;
    QGroupBox* groupBox3_ = nullptr;
    QCheckBox* checkBox4_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QSpinBox* cSpinEdit3_ = nullptr;
    QSpinBox* cSpinEdit4_ = nullptr;
    QCheckBox* checkBox5_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
};

}  // namespace vdx
