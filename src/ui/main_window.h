// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instruments/conversion_settings.h"
#include "ui/background_work.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "vork/spectrum_file.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QShortcut;

// The main window: the diffractometer selector, the parameter list, the set-up button, the
// conversion button (the default button) with its protocol view, the view's search row and the
// progress bar, and the menus. It maps its controls onto the program state and the conversion
// run; the state outlives it. It starts at its layout's size and may be enlarged.

namespace vdx {

class ProgressBarSink;
class ProtocolPanel;

// The layout names of the main window and its controls: their object names, by which tests
// and tools find them.
namespace main_window_names {
inline constexpr const char* Window = "Form1";
inline constexpr const char* ClientArea = "ClientArea";
inline constexpr const char* SelectionGroup = "GroupBox1";
inline constexpr const char* DiffractometerList = "ComboBox1";
inline constexpr const char* SetUpButton = "Button2";
inline constexpr const char* ParameterList = "RichEdit2";
inline constexpr const char* ConvertButton = "Button1";
inline constexpr const char* ProtocolView = "RichEdit1";  // its search row: protocol_panel.h
inline constexpr const char* ProgressBar = "ProgressBar1";
inline constexpr const char* ExitButton = "Button3";
inline constexpr const char* CancelButton = "CancelButton";          // shown while a run is going
inline constexpr const char* SampleViewButton = "SampleViewButton";  // the last run's files
inline constexpr const char* MenuBar = "MainMenu1";
inline constexpr const char* FileMenu = "File1";
inline constexpr const char* ExitItem = "Exit1";
inline constexpr const char* SpecialMenu = "Special1";
inline constexpr const char* SumItem = "VORKsum1";
inline constexpr const char* ViewMenu = "View1";
inline constexpr const char* SampleViewItem = "SampleView1";
inline constexpr const char* SpectrumPlotItem = "SpectrumPlot1";
inline constexpr const char* PoleFigureItem = "PoleFigure1";
inline constexpr const char* HelpMenu = "Help1";
inline constexpr const char* HelpItem = "Help2";
inline constexpr const char* AboutItem = "About1";
}  // namespace main_window_names

class TForm1 final : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 642;
    static constexpr int ClientHeight = 563;

    TForm1(ProgramState& state, UiHost& host, QWidget* parent = nullptr);
    ~TForm1() override;

    // Rebuilds the parameter summary and shows it in the parameter list.
    void RefreshSummary();

    // Whether a conversion run is in progress. It works on a thread of its own; meanwhile
    // the controls that would start another run or change the settings are disabled.
    bool Running() const { return work_.Running(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    QGroupBox* BuildSelectionGroup();
    void BuildMenu();

    void ChooseDiffractometer(int index);
    void ConvertFiles();
    void CancelRun();
    // Enables or disables what may not change while a run is in progress.
    void ShowRunning(bool running);
    void OpenSetUpDialog();
    // With `suggestPrepared`, the dialog opens with that type of spectra chosen.
    void OpenVorkSetupDialog(std::optional<bool> suggestPrepared = std::nullopt);
    void OpenHelmiSetupDialog();
    void OpenSumWindow();
    void OpenHelp();
    void ShowAbout();

    // The views of the data (main_window_views.cpp): the menu "View", the sample view of the
    // last run, and what a run is followed by.
    void BuildViewMenu(QMenuBar& bar);
    void AfterRun(const RunOutcome& outcome);
    void OfferByteOrderHint(const RunOutcome& outcome);
    // After a run converted as the other byte order than the settings' `kept`, which stays for
    // later runs: the set-up dialog with that order chosen, should the user want it.
    void OfferTheTypeForLaterRuns(VorkByteOrder kept);
    void OpenLastRunSampleView();
    std::vector<std::string> ChooseFilesToView(std::string_view title, bool several);
    void ChooseSampleToView();
    void ChooseSpectraToPlot();
    void ChoosePoleFigureSample();

    ProgramState& state_;
    UiHost& host_;
    bool closeAfterRun_ = false;  // the window was asked to close while a run was going

    QComboBox* diffractometerList_ = nullptr;
    QPushButton* setUpButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QShortcut* cancelShortcut_ = nullptr;  // Escape, while a run is going
    QAction* sumItem_ = nullptr;
    QPlainTextEdit* parameterList_ = nullptr;
    QPushButton* convertButton_ = nullptr;
    ProtocolPanel* protocolPanel_ = nullptr;
    std::unique_ptr<ProgressBarSink> progress_;
    QPushButton* sampleViewButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    // The files of the last run and the settings they were read with.
    std::vector<std::string> lastRunFiles_;
    ConversionSettings lastRunSettings_;
    // Last, so that it is the first to go: a run still going ends before what it uses.
    BackgroundWork work_;
};

}  // namespace vdx
