#pragma once

#include <QMainWindow>
#include <memory>

#include "ui/program_state.h"
#include "ui/ui_host.h"

class QAction;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The main window: the diffractometer selector, the parameter list, the set-up button, the
// conversion button with its protocol view and progress bar, and the menus. It maps its
// controls onto the program state and the conversion run; the state outlives it.

namespace vdx {

class ProgressBarSink;
class ProtocolView;

class TForm1 final : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 642;
    static constexpr int ClientHeight = 563;

    TForm1(ProgramState& state, UiHost& host, QWidget* parent = nullptr);
    ~TForm1() override;

    // Rebuilds the parameter summary and shows it in the parameter list.
    void RefreshSummary();

    // Whether a conversion run is in progress (the window then refuses to close).
    bool Running() const { return running_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildMenu();
    void FormCreate();

    void ComboBox1Select(int index);
    void Button1Click();  // Select files and convert!
    void Button2Click();  // Set up the conversion parameters
    void Button3Click();  // Exit program
    void VorkSum1Click();
    void Help2Click();
    void About1Click();

    void OpenVorkSetupDialog();
    void OpenHelmiSetupDialog();

    ProgramState& state_;
    UiHost& host_;
    bool running_ = false;

    QGroupBox* groupBox1_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPlainTextEdit* richEdit2_ = nullptr;
    QPushButton* button1_ = nullptr;
    ProtocolView* richEdit1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* button3_ = nullptr;
    std::unique_ptr<ProgressBarSink> progress_;
};

}  // namespace vdx
