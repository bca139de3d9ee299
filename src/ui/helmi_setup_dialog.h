#pragma once

#include <QDialog>
#include <functional>

#include "helmi/helmi_assignments.h"
#include "helmi/helmi_setup.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"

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

class TForm4 final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 489;
    static constexpr int ClientHeight = 338;

    // `refreshSummary` is the main window's summary refresh, called by Apply.
    TForm4(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
           QWidget* parent = nullptr);

    // The dialog's check boxes, radio buttons and multiplier, as Apply would take them.
    HelmiDialogChoices Choices() const;

  private:
    void BuildControls();
    void FormCreate();
    void ApplyEnablingRule();
    void RedrawListing();  // replaces the listing by the working copy's assignments
    void ShowListing();

    void Button5Click();  // Set! (detector)
    void Button3Click();  // Read script (.py or .txt)
    void CheckBox3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button4Click();  // Select vanadium spectra
    void Button6Click();  // Set! (vanadium)
    void Button1Click();  // Apply and close

    ProgramState& state_;
    HelmiAssignmentDraft& draft_;
    UiHost& host_;
    std::function<void()> refreshSummary_;
    TextView listing_;  // what RichEdit1 shows

    QGroupBox* groupBox1_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QComboBox* comboBox2_ = nullptr;
    QPushButton* button5_ = nullptr;
    QPushButton* button3_ = nullptr;
    QGroupBox* groupBox2_ = nullptr;
    QCheckBox* checkBox3_ = nullptr;
    QSpinBox* cSpinEdit1_ = nullptr;
    QPushButton* button4_ = nullptr;
    QRadioButton* radioButton1_ = nullptr;
    QRadioButton* radioButton2_ = nullptr;
    QComboBox* comboBox3_ = nullptr;
    QComboBox* comboBox4_ = nullptr;
    QPushButton* button6_ = nullptr;
    QGroupBox* groupBox3_ = nullptr;
    QCheckBox* checkBox4_ = nullptr;
    QPlainTextEdit* richEdit1_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
};

}  // namespace vdx
