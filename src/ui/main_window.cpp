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
#include <QVBoxLayout>

#include "core/run.h"
#include "instruments/instrument_conversions.h"
#include "ui/about_text.h"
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

// The run's host as the main window hands it on: the dialogs and messages are the program's,
// the progress goes to the window's own bar, and before any message of the run the protocol
// view is brought up to date, so the completed protocol stands behind the completion message.
class WindowRunHost final : public RunHost {
  public:
    WindowRunHost(UiHost& host, const ConversionSettings& settings, ProgressSink& progress,
                  ProtocolPanel& protocol)
        : host_(host), settings_(settings), progress_(progress), protocol_(protocol) {}

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override {
        const bool anyFileOfTheSample =
            settings_.diffractometer == DiffractometerKind::VorkBefore2011 &&
            settings_.multipleFiles;
        return host_.ChooseRunDataFiles(severalFiles, startFolder,
                                        anyFileOfTheSample ? AnyFileOfTheSample : "");
    }
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override {
        return host_.ChooseOutputFolder(startFolder);
    }
    void ShowMessage(std::string_view text) override {
        protocol_.ShowProtocol();
        host_.ShowMessage(text);
    }
    void ShowCompletion(const RunOutcome& outcome) override {
        protocol_.ShowProtocol();
        const bool errors = outcome.errorCount > 0;
        choice_ = OfferCompletion(
            host_,
            {.lines = CompletionReport(outcome), .warns = errors, .offersFirstError = errors},
            outcome.outputFolder);
    }
    std::optional<std::string> BrowseForFolder(std::string_view caption) override {
        return host_.BrowseForFolder(caption);
    }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return host_.CurrentTimeText(); }
    std::string CurrentDateText() override { return host_.CurrentDateText(); }
    char DecimalSeparator() override { return host_.DecimalSeparator(); }

    // The button that closed the completion box.
    CompletionChoice Choice() const { return choice_; }

  private:
    UiHost& host_;
    const ConversionSettings& settings_;
    ProgressSink& progress_;
    ProtocolPanel& protocol_;
    CompletionChoice choice_ = CompletionChoice::Close;
};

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
        QStringLiteral("Select files and convert!"));
    convertButton_->setDefault(true);
    protocolPanel_ = new ProtocolPanel(
        state_.runMemory.protocol, names::ProtocolView,
        "VELDRANOX protocol (will show up once the data conversion is completed)");
    QProgressBar* progressBar =
        RunProgressBar(names::ProgressBar, "The progress of data conversion");
    progress_ = std::make_unique<ProgressBarSink>(*progressBar);
    auto* exitButton = NamedControl<QPushButton>(names::ExitButton, "Click to exit the program",
                                                 QStringLiteral("Exit program"));
    sampleViewButton_ = NamedControl<QPushButton>(
        names::SampleViewButton, "Click to see the map of the last run's spectrum files",
        QStringLiteral("Sample &view"));
    sampleViewButton_->setEnabled(false);  // until a run has been made

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(convertButton_);
    buttonRow->addWidget(sampleViewButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(exitButton);
    auto* root = new QVBoxLayout(client);
    root->addWidget(selectionGroup, 1);
    root->addWidget(protocolPanel_, 1);
    root->addWidget(progressBar);
    root->addLayout(buttonRow);

    // The main button as wide as the set-up button above it, so it stands out; the exit
    // button half as wide.
    convertButton_->setMinimumWidth(setUpButton_->sizeHint().width());
    exitButton->setMinimumWidth(convertButton_->minimumWidth() / 2);

    connect(convertButton_, &QPushButton::clicked, this, &TForm1::ConvertFiles);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(sampleViewButton_, &QPushButton::clicked, this, &TForm1::OpenLastRunSampleView);
}

QGroupBox* TForm1::BuildSelectionGroup() {
    auto* group = NamedControl<QGroupBox>(names::SelectionGroup, nullptr,
                                          QStringLiteral("Diffractometer Selection"));
    diffractometerList_ = NamedControl<QComboBox>(names::DiffractometerList,
                                                  "Select the diffractometer from the list");
    for (std::string_view caption : DiffractometerCaptions) {
        diffractometerList_->addItem(ToQString(caption));
    }
    diffractometerList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setUpButton_ = NamedControl<QPushButton>(
        names::SetUpButton,
        "Click to set up the data conversion parameters for the current diffractometer",
        QStringLiteral("Set up the conversion parameters"));
    parameterList_ =
        ReadOnlyListing(names::ParameterList, "List of current data conversion parameters");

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
    addItem(AddNamedMenu(bar, names::SpecialMenu, "&Special"), names::SumItem, "VORK &sum",
            &TForm1::OpenSumWindow);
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
    if (running_) return;
    running_ = true;
    struct RunningFlag {
        bool& flag;
        ~RunningFlag() { flag = false; }
    } runningFlag{running_};

    WindowRunHost runHost(host_, state_.settings, *progress_, *protocolPanel_);
    RunOutcome outcome = ConversionRun(InstrumentConversions(), state_.settings, state_.runMemory,
                                       state_.summary, runHost);
    // The test entry may add a line after the completion message; show the final protocol.
    protocolPanel_->ShowProtocol();
    if (runHost.Choice() == CompletionChoice::ShowFirstError) {
        protocolPanel_->GoToFirstError();
        protocolPanel_->View().setFocus(Qt::OtherFocusReason);
    }
    if (!outcome.refusal.empty()) host_.ShowWarning(outcome.refusal);
    if (!outcome.failure.empty()) host_.ShowError(outcome.failure);
    if (outcome.protocolFileFailed) {
        host_.ShowWarning("The protocol file could not be written:\n" + outcome.protocolFilePath);
    }
    AfterRun(outcome);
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
    // a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused != nullptr ? focused : convertButton_)->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run keeps the window's thread; the window system may still ask it to close meanwhile.
    if (running_) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace vdx
