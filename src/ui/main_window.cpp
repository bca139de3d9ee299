// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/run.h"
#include "instruments/instrument_registry.h"
#include "ui/about_text.h"
#include "ui/chosen_file_read.h"
#include "ui/client_size.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/help_document.h"
#include "ui/named_control.h"
#include "ui/program_icon.h"
#include "ui/progress_bar_sink.h"
#include "ui/protocol_panel.h"
#include "ui/protocol_view.h"
#include "ui/qt_text.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "ui/window_kit.h"

namespace vdx {

namespace {

namespace names = main_window_names;

// What the data-file dialog says in the multiple-file mode, where the run finds the other
// files of the sample by their names.
constexpr std::string_view AnyFileOfTheSample = "Any one file of the sample is enough";

// What one run of the window keeps apart from the program state while it works on its own
// thread: the remembered folders and, above all, its protocol, so that the protocol view
// never reads lines that the run is writing. The window takes the lines over whenever the run
// waits for it (before a message) and when the run has ended.
struct WindowRun {
    RunMemory memory;
    RunOutcome outcome;
    SettingsChanges settingsChanges;  // applied on the window's thread after the run
    bool started = false;             // both file dialogs were confirmed: the run converts
    bool replacedShown = false;       // the protocol shown before has made way for this run's
    CompletionChoice choice = CompletionChoice::Close;  // the button that closed the box
};

// The run's host as the main window hands it on. The run works on a thread of its own, so
// every call that needs the window or the user is carried over to the window's thread, where
// the run waits for its answer: the dialogs and messages are the program's, and before any
// message the protocol view takes over the run's lines, so the completed protocol stands
// behind the completion message. Progress goes to the window's own bar; the window's Cancel
// is the run's cancel signal. A window that is closing says nothing more.
class WindowRunHost final : public RunHost {
  public:
    WindowRunHost(UiHost& host, const ConversionSettings& settings, BackgroundWork& work,
                  ProgressSink& progress, WindowRun& run, std::function<void()> takeOverProtocol,
                  const bool& leaving)
        : host_(host),
          settings_(settings),
          work_(work),
          progress_(progress),
          run_(run),
          takeOverProtocol_(std::move(takeOverProtocol)),
          leaving_(leaving) {}

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override {
        const bool anyFileOfTheSample =
            settings_.diffractometer == DiffractometerKind::VorkBefore2011 &&
            settings_.vork.multipleFiles;
        std::vector<std::string> files = work_.OnGuiThread([&] {
            return host_.ChooseRunDataFiles(severalFiles, startFolder,
                                            anyFileOfTheSample ? AnyFileOfTheSample : "");
        });
        // The run reads the files chosen (all but the one that names a sample) as they are
        // named; a pipe or a device among them would hold the run, and its Cancel, until a
        // writer comes. Such a choice is refused, and the run ends as after a cancelled dialog.
        if (anyFileOfTheSample) return files;
        for (const std::string& file : files) {
            if (!IsPipeOrDevice(file)) continue;
            work_.OnGuiThread([&] {
                if (!leaving_) host_.ShowWarning(NotRegularFileWarning(file));
            });
            return {};
        }
        return files;
    }
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override {
        return work_.OnGuiThread([&] {
            std::optional<std::string> folder = host_.ChooseOutputFolder(startFolder);
            run_.started = folder.has_value();
            return folder;
        });
    }
    void ShowMessage(std::string_view text) override {
        work_.OnGuiThread([&] {
            takeOverProtocol_();
            if (!leaving_) host_.ShowMessage(text);
        });
    }
    void ShowCompletion(const RunOutcome& outcome) override {
        work_.OnGuiThread([&] {
            takeOverProtocol_();
            if (leaving_) return;
            const bool errors = outcome.errorCount > 0;
            run_.choice = OfferCompletion(
                host_,
                {.lines = CompletionReport(outcome), .warns = errors, .offersFirstError = errors},
                outcome.outputFolder);
        });
    }
    bool AsksType() const override { return true; }
    TypeChoice ChooseType(const TypeQuestion& question) override {
        return work_.OnGuiThread([&] {
            if (leaving_) return TypeChoice::Cancel;
            // The type the files look like is the default; Escape writes nothing.
            switch (host_.AskWithButtons(question.text,
                                         {question.otherChoice, "Convert as chosen", "Cancel"})) {
                case 0:
                    return TypeChoice::AsOther;
                case 1:
                    return TypeChoice::AsChosen;
                default:
                    return TypeChoice::Cancel;
            }
        });
    }
    std::optional<std::string> BrowseForFolder(std::string_view caption) override {
        return work_.OnGuiThread([&]() -> std::optional<std::string> {
            if (leaving_) return std::nullopt;
            return host_.BrowseForFolder(caption);
        });
    }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override {
        return work_.OnGuiThread([&] { return host_.CurrentTimeText(); });
    }
    std::string CurrentDateText() override {
        return work_.OnGuiThread([&] { return host_.CurrentDateText(); });
    }
    char DecimalSeparator() override {
        return work_.OnGuiThread([&] { return host_.DecimalSeparator(); });
    }
    const Cancellation* CancelSignal() override { return &work_.cancellation(); }

  private:
    UiHost& host_;
    const ConversionSettings& settings_;  // read only: unchanged while the run goes on
    BackgroundWork& work_;
    ProgressSink& progress_;
    WindowRun& run_;
    std::function<void()> takeOverProtocol_;
    const bool& leaving_;
};

// Takes the lines of `run` over into the protocol the panel shows (which the first of them
// replace when the run has begun its protocol; a run refused after the dialogs has none), and
// shows them. Replacing swaps the two protocols, so that the millions of lines of a
// wrong-byte-order run cost the window's thread nothing to take.
void TakeOverProtocol(WindowRun& run, Protocol& shown, ProtocolPanel& panel) {
    if (run.started && !run.replacedShown && run.memory.protocol.LineCount() > 0) {
        std::swap(shown, run.memory.protocol);
        run.memory.protocol.Clear();
        run.replacedShown = true;
    } else {
        shown.MoveLinesFrom(run.memory.protocol);
    }
    panel.ShowProtocol();
}

}  // namespace

TForm1::TForm1(ProgramState& state, UiHost& host, QWidget* parent)
    : QMainWindow(parent), state_(state), host_(host) {
    SetUpFixedWindow(*this, names::Window, "VELDRANOX: data conversion for the MAUD program",
                     Qt::Window);
    // The window may grow, for the protocol's long lines and many rows; it never gets smaller
    // than its layout's size, at which it starts.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildMenu();
    MinimumClientSize(*centralWidget(), QSize(ClientWidth, ClientHeight));
    resize(minimumSizeHint());
    diffractometerList_->setCurrentIndex(0);
    ChooseDiffractometer(0);
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    auto* client = NamedControl<QWidget>(names::ClientArea, nullptr);
    setCentralWidget(client);

    QGroupBox* selectionGroup = BuildSelectionGroup();
    convertButton_ = NamedControl<QPushButton>(
        names::ConvertButton,
        "Click to select datafiles, output folder and then begin data conversion",
        QStringLiteral("Select files and &convert!"));
    convertButton_->setDefault(true);
    cancelButton_ = NamedControl<QPushButton>(
        names::CancelButton, "Stop the conversion after the files in progress (Escape)",
        QStringLiteral("C&ancel"));
    cancelButton_->hide();
    protocolPanel_ = new ProtocolPanel(
        state_.runMemory.protocol, names::ProtocolView,
        "VELDRANOX protocol (will show up once the data conversion is completed)");
    QProgressBar* progressBar =
        RunProgressBar(names::ProgressBar, "The progress of data conversion");
    progressBar->setAccessibleName(QStringLiteral("Conversion progress"));
    progress_ = std::make_unique<ProgressBarSink>(*progressBar);
    exitButton_ = NamedControl<QPushButton>(names::ExitButton, "Click to exit the program",
                                            QStringLiteral("E&xit program"));
    sampleViewButton_ = NamedControl<QPushButton>(
        names::SampleViewButton, "Click to see the map of the last run's spectrum files",
        QStringLiteral("Sa&mple view"));
    sampleViewButton_->setEnabled(false);  // until a run has been made

    // Cancel appears beside the progress it stops, in room that the bar gives up: no button
    // moves when it comes or goes, so a click meant for one never lands on another.
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progressBar, 1);
    progressRow->addWidget(cancelButton_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(convertButton_);
    buttonRow->addWidget(sampleViewButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(exitButton_);
    auto* root = new QVBoxLayout(client);
    root->addWidget(selectionGroup, 1);
    root->addWidget(protocolPanel_, 1);
    root->addLayout(progressRow);
    root->addLayout(buttonRow);

    // The main button as wide as the set-up button above it, so it stands out; the exit
    // button half as wide.
    convertButton_->setMinimumWidth(setUpButton_->sizeHint().width());
    exitButton_->setMinimumWidth(convertButton_->minimumWidth() / 2);
    cancelButton_->setMinimumWidth(exitButton_->minimumWidth());

    connect(convertButton_, &QPushButton::clicked, this, &TForm1::ConvertFiles);
    connect(cancelButton_, &QPushButton::clicked, this, &TForm1::CancelRun);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(sampleViewButton_, &QPushButton::clicked, this, &TForm1::OpenLastRunSampleView);
    cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelShortcut_->setEnabled(false);
    connect(cancelShortcut_, &QShortcut::activated, this, &TForm1::CancelRun);
}

QGroupBox* TForm1::BuildSelectionGroup() {
    auto* group = NamedControl<QGroupBox>(names::SelectionGroup, nullptr,
                                          QStringLiteral("&Diffractometer Selection"));
    diffractometerList_ = NamedControl<QComboBox>(names::DiffractometerList,
                                                  "Select the diffractometer from the list");
    for (std::string_view caption : DiffractometerCaptions) {
        diffractometerList_->addItem(ToQString(caption));
    }
    diffractometerList_->setAccessibleName(QStringLiteral("Diffractometer"));
    diffractometerList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setUpButton_ = NamedControl<QPushButton>(
        names::SetUpButton,
        "Click to set up the data conversion parameters for the current diffractometer",
        QStringLiteral("Set &up the conversion parameters"));
    parameterList_ =
        ReadOnlyListing(names::ParameterList, "List of current data conversion parameters");
    parameterList_->setAccessibleName(QStringLiteral("Conversion parameters"));

    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(diffractometerList_, 1);
    selectorRow->addWidget(setUpButton_);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(selectorRow);
    layout->addWidget(parameterList_, 1);

    connect(diffractometerList_, &QComboBox::activated, this, &TForm1::ChooseDiffractometer);
    connect(setUpButton_, &QPushButton::clicked, this, &TForm1::OpenSetUpDialog);
    return group;
}

void TForm1::BuildMenu() {
    QMenuBar& bar = *menuBar();
    SetUpMenuBar(bar, names::MenuBar);
    auto addItem = [this](QMenu* menu, const char* name, const char* text, auto handler) {
        connect(AddNamedItem(*menu, name, text), &QAction::triggered, this, handler);
    };
    addItem(AddNamedMenu(bar, names::FileMenu, "&File"), names::ExitItem, "E&xit", &QWidget::close);
    sumItem_ = AddNamedItem(*AddNamedMenu(bar, names::SpecialMenu, "&Special"), names::SumItem,
                            "VORK &sum");
    connect(sumItem_, &QAction::triggered, this, &TForm1::OpenSumWindow);
    BuildViewMenu(bar);
    QMenu* help = AddNamedMenu(bar, names::HelpMenu, "&Help");
    addItem(help, names::HelpItem, "&Help", &TForm1::OpenHelp);
    addItem(help, names::AboutItem, "&About", &TForm1::ShowAbout);
}

void TForm1::RefreshSummary() {
    RebuildSummary(state_);
    ShowLines(*parameterList_, state_.summary);
}

void TForm1::ChooseDiffractometer(int index) {
    if (index < 0 || index >= DiffractometerKindCount) return;
    SelectDiffractometer(state_.settings, state_.runMemory, static_cast<DiffractometerKind>(index));
    RefreshSummary();
}

void TForm1::ConvertFiles() {
    if (work_.Running()) return;
    auto run = std::make_shared<WindowRun>();
    run->memory.inputFolder = state_.runMemory.inputFolder;
    run->memory.outputFolder = state_.runMemory.outputFolder;
    run->memory.severalDataFiles = state_.runMemory.severalDataFiles;
    auto takeOver = [this, run] {
        TakeOverProtocol(*run, state_.runMemory.protocol, *protocolPanel_);
    };
    auto runHost = std::make_shared<WindowRunHost>(host_, state_.settings, work_, *progress_, *run,
                                                   takeOver, closeAfterRun_);

    ShowRunning(true);
    // The settings and the summary stay as they are while the run reads them (and the views
    // with it): the controls that change them are disabled, and what the run finds for them is
    // applied once it has ended.
    work_.Start(
        [this, run, runHost] {
            run->outcome =
                RunSelectedInstrument(std::as_const(state_.settings), run->memory, state_.summary,
                                      *runHost, run->settingsChanges, state_.vanadiumCaption);
        },
        [this, run, takeOver](std::exception_ptr failure) {
            state_.runMemory.inputFolder = run->memory.inputFolder;
            state_.runMemory.outputFolder = run->memory.outputFolder;
            if (!run->settingsChanges.empty()) {
                ApplySettingsChanges(state_.settings, run->settingsChanges);
                RefreshSummary();
            }
            // The test entry may add a line after the completion message; show the final
            // protocol, also that of a run that failed.
            takeOver();
            ShowRunning(false);
            if (failure) std::rethrow_exception(failure);
            if (closeAfterRun_) {
                close();
                return;
            }
            if (run->choice == CompletionChoice::ShowFirstError) {
                protocolPanel_->GoToFirstError();
                protocolPanel_->View().setFocus(Qt::OtherFocusReason);
            }
            const RunOutcome& outcome = run->outcome;
            if (!outcome.refusal.empty()) host_.ShowWarning(outcome.refusal);
            if (!outcome.failure.empty()) host_.ShowError(outcome.failure);
            if (outcome.protocolFileFailed) {
                host_.ShowWarning("The protocol file could not be written:\n" +
                                  outcome.protocolFilePath);
            }
            AfterRun(outcome);
        });
}

void TForm1::CancelRun() {
    CancelWork(work_, *cancelButton_);
}

void TForm1::ShowRunning(bool running) {
    diffractometerList_->setEnabled(!running);
    setUpButton_->setEnabled(!running);
    convertButton_->setEnabled(!running);
    sumItem_->setEnabled(!running);
    ShowWorkGoing(*this, *progress_, *cancelButton_, running);
    cancelShortcut_->setEnabled(running);
    // The disabled main button would hand the focus on along the row, to "Exit program":
    // while the run works the focus rests on the protocol, and afterwards it is back on the
    // main button, so that Enter starts the next run.
    if (running) {
        protocolPanel_->View().setFocus(Qt::OtherFocusReason);
    } else {
        convertButton_->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::OpenSetUpDialog() {
    switch (static_cast<DiffractometerKind>(diffractometerList_->currentIndex())) {
        case DiffractometerKind::VorkBefore2011:
            OpenVorkSetupDialog();
            break;
        case DiffractometerKind::Helmi:
            OpenHelmiSetupDialog();
            break;
        case DiffractometerKind::VorkAfter2011:
        case DiffractometerKind::GenericTest:
            break;
    }
}

void TForm1::OpenVorkSetupDialog(std::optional<bool> suggestPrepared) {
    TForm2 dialog(
        state_, host_, [this] { RefreshSummary(); }, this);
    if (suggestPrepared) dialog.SuggestFileType(*suggestPrepared);
    dialog.exec();
}

void TForm1::OpenHelmiSetupDialog() {
    TForm4 dialog(
        state_, host_, [this] { RefreshSummary(); }, this);
    dialog.exec();
}

void TForm1::OpenSumWindow() {
    TForm3 window(state_, host_, this);
    window.exec();
}

void TForm1::OpenHelp() {
    const std::string path = HelpDocumentPath();
    if (path.empty()) {
        host_.ShowWarning(std::string("The help document ") + HelpDocumentName +
                          " is not in the program's folder.");
    } else if (!host_.OpenDocument(path)) {
        host_.ShowWarning("No program could be found to open the help document " + path + ".");
    }
}

void TForm1::ShowAbout() {
    host_.ShowMessage(AboutText());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Enter that no control took presses the focused button, or else the main button, as in
    // a dialog. It never ends the program: on "Exit program" it, too, presses the main button
    // (Space or a click still exits).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused != nullptr && focused != exitButton_ ? focused : convertButton_)->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing while a run is going would stop it half done, so the user is asked first; on
    // yes the run is cancelled and the window closes once it has stopped after the files in
    // progress and written its protocol file. Once a run has ended nothing is lost and
    // nothing is asked.
    if (work_.Running()) {
        event->ignore();
        if (closeAfterRun_) return;  // asked and answered already
        const int answer = host_.AskWithButtons(
            "A conversion is running. Stop it after the files in progress and exit?",
            {"Stop and exit", "Go on converting"});
        if (answer != 0) return;
        if (!work_.Running()) {  // it ended while the question was open
            close();
            return;
        }
        closeAfterRun_ = true;
        CancelRun();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace vdx
