#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/run.h"
#include "ui/about_text.h"
#include "ui/client_size.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/help_document.h"
#include "ui/named_control.h"
#include "ui/program_icon.h"
#include "ui/progress_bar_sink.h"
#include "ui/protocol_view.h"
#include "ui/qt_text.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"

namespace vdx {

namespace {

// The run's host as the main window hands it on: the dialogs and messages are the program's,
// the progress goes to the window's own bar, and before any message of the run the protocol
// view is brought up to date, so the completed protocol stands behind the completion message.
class WindowRunHost final : public RunHost {
  public:
    WindowRunHost(UiHost& host, ProgressSink& progress, ProtocolView& view)
        : host_(host), progress_(progress), view_(view) {}

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override {
        return host_.ChooseDataFiles(severalFiles, startFolder);
    }
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override {
        return host_.ChooseOutputFolder(startFolder);
    }
    void ShowMessage(std::string_view text) override {
        view_.ShowProtocol();
        host_.ShowMessage(text);
    }
    std::optional<std::string> BrowseForFolder(std::string_view caption) override {
        return host_.BrowseForFolder(caption);
    }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return host_.CurrentTimeText(); }
    std::string CurrentDateText() override { return host_.CurrentDateText(); }
    char DecimalSeparator() override { return host_.DecimalSeparator(); }

  private:
    UiHost& host_;
    ProgressSink& progress_;
    ProtocolView& view_;
};

}  // namespace

TForm1::TForm1(ProgramState& state, UiHost& host, QWidget* parent)
    : QMainWindow(parent), state_(state), host_(host) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VELDRANOX: data conversion for the MAUD program"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    BuildMenu();
    FixClientSize(*centralWidget(), QSize(ClientWidth, ClientHeight));
    setFixedSize(sizeHint());
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    groupBox1_ =
        NamedControl<QGroupBox>("GroupBox1", nullptr, QStringLiteral("Diffractometer Selection"));
    comboBox1_ = NamedControl<QComboBox>("ComboBox1", "Select the diffractometer from the list");
    for (std::string_view caption : DiffractometerCaptions) comboBox1_->addItem(ToQString(caption));
    comboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    button2_ = NamedControl<QPushButton>(
        "Button2", "Click to set up the data conversion parameters for the current diffractometer",
        QStringLiteral("Set up the conversion parameters"));
    richEdit2_ =
        NamedControl<QPlainTextEdit>("RichEdit2", "List of current data conversion parameters");
    richEdit2_->setReadOnly(true);
    richEdit2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    richEdit2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit2_->setTabChangesFocus(true);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(comboBox1_, 1);
    selectorRow->addWidget(button2_);
    auto* groupLayout = new QVBoxLayout(groupBox1_);
    groupLayout->addLayout(selectorRow);
    groupLayout->addWidget(richEdit2_, 1);

    button1_ = NamedControl<QPushButton>(
        "Button1", "Click to select datafiles, output folder and then begin data conversion",
        QStringLiteral("Select files and convert!"));
    richEdit1_ = NamedControl<ProtocolView>(
        "RichEdit1", "VELDRANOX protocol (will show up once the data conversion is completed)",
        state_.runMemory.protocol);
    progressBar1_ = NamedControl<QProgressBar>("ProgressBar1", "The progress of data conversion");
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    progress_ = std::make_unique<ProgressBarSink>(*progressBar1_);
    button3_ = NamedControl<QPushButton>("Button3", "Click to exit the program",
                                         QStringLiteral("Exit program"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(button1_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(button3_);
    auto* root = new QVBoxLayout(client);
    root->addWidget(groupBox1_, 1);
    root->addWidget(richEdit1_, 1);
    root->addWidget(progressBar1_);
    root->addLayout(buttonRow);

    // The main button as wide as the set-up button above it, so it stands out; the exit
    // button half as wide.
    button1_->setMinimumWidth(button2_->sizeHint().width());
    button3_->setMinimumWidth(button1_->minimumWidth() / 2);

    connect(comboBox1_, &QComboBox::activated, this, &TForm1::ComboBox1Select);
    connect(button1_, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(button3_, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);  // the client area is measured below the menu bar
    auto addMenu = [bar](const char* name, const char* title) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name, const char* text, auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    addItem(addMenu("File1", "&File"), "Exit1", "E&xit", &TForm1::Button3Click);
    addItem(addMenu("Special1", "&Special"), "VORKsum1", "VORK &sum", &TForm1::VorkSum1Click);
    QMenu* help = addMenu("Help1", "&Help");
    addItem(help, "Help2", "&Help", &TForm1::Help2Click);
    addItem(help, "About1", "&About", &TForm1::About1Click);
}

void TForm1::FormCreate() {
    comboBox1_->setCurrentIndex(0);
    ComboBox1Select(0);
}

void TForm1::RefreshSummary() {
    RebuildSummary(state_);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(state_.summary.size()));
    for (const std::string& line : state_.summary) lines.append(ToQString(line));
    richEdit2_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::ComboBox1Select(int index) {
    if (index < 0 || index >= DiffractometerKindCount) return;
    SelectDiffractometer(state_, static_cast<DiffractometerKind>(index));
    RefreshSummary();
}

void TForm1::Button1Click() {
    if (running_) return;
    running_ = true;
    struct RunningFlag {
        bool& flag;
        ~RunningFlag() { flag = false; }
    } runningFlag{running_};

    WindowRunHost runHost(host_, *progress_, *richEdit1_);
    RunOutcome outcome = ConversionRun(state_.settings, state_.runMemory, state_.summary, runHost);
    // The test entry may add a line after the completion message; show the final protocol.
    richEdit1_->ShowProtocol();
    if (outcome.protocolFileFailed) {
        host_.ShowWarning("The protocol file could not be written:\n" + outcome.protocolFilePath);
    }
}

void TForm1::Button2Click() {
    switch (static_cast<DiffractometerKind>(comboBox1_->currentIndex())) {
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

void TForm1::Button3Click() {
    close();
}

void TForm1::OpenVorkSetupDialog() {
    TForm2 dialog(
        state_, host_, [this] { RefreshSummary(); }, this);
    dialog.exec();
}

void TForm1::OpenHelmiSetupDialog() {
    TForm4 dialog(
        state_, host_, [this] { RefreshSummary(); }, this);
    dialog.exec();
}

void TForm1::VorkSum1Click() {
    TForm3 window(state_, host_, this);
    window.exec();
}

void TForm1::Help2Click() {
    std::string path = HelpDocumentPath();
    if (!path.empty()) host_.OpenDocument(path);
}

void TForm1::About1Click() {
    host_.ShowMessage(AboutText());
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
