#include "ui/sum_window.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "sum/sample_listing.h"
#include "sum/summation.h"
#include "ui/client_size.h"
#include "ui/named_control.h"
#include "ui/note_view.h"
#include "ui/progress_bar_sink.h"
#include "ui/qt_text.h"
#include "ui/whole_number_spin_edit.h"

namespace vdx {

namespace {

constexpr std::string_view FileDialogTitle = "Select a file";
constexpr const char* NoOutputFolder = "No output folder selected!";
constexpr int RotationLimit = 180;  // degrees either way
constexpr int RotationStep = 5;     // degrees, one sample position

// The explanation above the sample groups. Its lines keep their breaks; those that run on
// into the next line end with a blank.
const char* const ExplanationLines[] = {
    "Using this tab you may sum up corresponding spectra from up to 3 samples measured at VORK "
    "prior to year ",
    "2011 (you will get a set of files SumSample.A00, A01, ..., S71, where SumSample.A00 = "
    "sample1.A00 + ",
    "sample2.A00 + sample3.A00, SumSample.A01 = sample1.A01 + sample2.A01 + sample3.A01, etc.), "
    "e.g., to ",
    "increase grain statistics, taking into account monitor and detector coefficients. Also it "
    "is possible to \"rotate\" ",
    "data around the centre of the pole figure (rotation of -5 deg. means that *.?01 files of "
    "that sample will be ",
    "used instead of *.?00, +10 deg. means that *.?70 files of that sample will be used instead "
    "of *.?00, etc.).",
    "Output is in the VORK 'prepared' format (little-endian). Set monitor and detector "
    "coefficients to 1 in MAUD!",
    "Do not use unless you're absolutly confident in what you're doing!",
};

QString ObjectName(const char* prefix, int number) {
    return QString::fromLatin1(prefix) + QString::number(number);
}

QPushButton* Button(const QString& name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption));
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList joined;
    joined.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) joined.append(ToQString(line));
    return joined.join(QLatin1Char('\n'));
}

}  // namespace

TForm3::TForm3(ProgramState& state, UiHost& host, QWidget* parent)
    : QDialog(parent), state_(state), inputs_(state.sumInputs), host_(host) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("VORK sum"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Closing by the menu, the button or the frame ends the window's modal loop; the main
    // window then destroys it, and the next opening builds a new one.
    BuildControls();
    FixClientSize(*client_, QSize(ClientWidth, ClientHeight));
    setFixedSize(sizeHint());
}

TForm3::~TForm3() = default;

void TForm3::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildMenu(*root);

    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("ClientArea"));
    root->addWidget(client_);

    pageControl1_ = NamedControl<QTabWidget>("PageControl1", nullptr);
    QWidget* sumTab = BuildSumTab();
    pageControl1_->addTab(sumTab, QStringLiteral("Sum several samples into one"));
    auto* spectraTab = NamedControl<QWidget>("TabSheet2", nullptr);  // holds nothing
    pageControl1_->addTab(spectraTab, QStringLiteral("Sum several spectra into one"));

    memo2_ = NamedControl<QPlainTextEdit>("Memo2", nullptr);
    memo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo2_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo2_->setMinimumWidth(120);

    auto* clientLayout = new QHBoxLayout(client_);
    clientLayout->setContentsMargins(6, 6, 6, 6);
    clientLayout->setSpacing(6);
    clientLayout->addWidget(pageControl1_);
    clientLayout->addWidget(memo2_, 1);
}

void TForm3::BuildMenu(QLayout& root) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);  // the client area is measured below the menu bar
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    root.setMenuBar(bar);
}

QWidget* TForm3::BuildSumTab() {
    auto* tab = NamedControl<QWidget>("TabSheet1", nullptr);
    memo1_ = NamedControl<NoteView>("Memo1", nullptr);
    QStringList explanation;
    for (const char* line : ExplanationLines) explanation.append(QString::fromLatin1(line));
    memo1_->setPlainText(explanation.join(QLatin1Char('\n')));

    button14_ = Button(QStringLiteral("Button14"), "Sum up!");
    progressBar1_ = NamedControl<QProgressBar>("ProgressBar1", nullptr);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    progress_ = std::make_unique<ProgressBarSink>(*progressBar1_);
    button15_ = Button(QStringLiteral("Button15"), "Exit");
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(button14_);
    bottomRow->addWidget(progressBar1_, 1);
    bottomRow->addWidget(button15_);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    layout->addWidget(memo1_);
    for (int sample = 1; sample <= SumSampleCount; ++sample) {
        layout->addWidget(BuildSampleGroup(sample));
    }
    layout->addWidget(BuildOutputGroup());
    layout->addStretch(1);
    layout->addLayout(bottomRow);

    connect(button14_, &QPushButton::clicked, this, &TForm3::Button14Click);
    connect(button15_, &QPushButton::clicked, this, &QWidget::close);
    return tab;
}

QGroupBox* TForm3::BuildSampleGroup(int sample) {
    SampleControls& controls = samples_[static_cast<std::size_t>(sample - 1)];
    const int firstButton = 4 * sample - 3;
    const int firstRadio = 2 * sample - 1;
    const int firstLabel = 2 * sample - 1;

    controls.group = new QGroupBox(QStringLiteral("Sample No.%1").arg(sample));
    controls.group->setObjectName(ObjectName("GroupBox", sample));
    controls.datafiles = Button(ObjectName("Button", firstButton), "Datafiles");
    controls.monitorFile = Button(ObjectName("Button", firstButton + 1), "VORK monitor file");
    controls.coefficients = Button(ObjectName("Button", firstButton + 2), "Detector coefficients");
    controls.checkInput = Button(ObjectName("Button", firstButton + 3), "Check input!");

    auto* kindLabel = new QLabel(QStringLiteral("Type of datafiles:"));
    kindLabel->setObjectName(ObjectName("StaticText", firstLabel));
    controls.original = new QRadioButton(QStringLiteral("VORK original spectra (big-endian)"));
    controls.original->setObjectName(ObjectName("RadioButton", firstRadio));
    controls.original->setChecked(true);
    controls.prepared = new QRadioButton(QStringLiteral("VORK 'prepared' spectra (little-endian)"));
    controls.prepared->setObjectName(ObjectName("RadioButton", firstRadio + 1));

    auto* rotationLabel = new QLabel(
        QStringLiteral("Rotation around pole figure's centre (phi angle, 5 deg. steps):"));
    rotationLabel->setObjectName(ObjectName("StaticText", firstLabel + 1));
    controls.rotation = new WholeNumberSpinEdit;
    controls.rotation->setObjectName(ObjectName("CSpinEdit", sample));
    controls.rotation->setRange(-RotationLimit, RotationLimit);
    controls.rotation->setSingleStep(RotationStep);
    controls.rotation->setValue(0);
    rotationLabel->setBuddy(controls.rotation);

    // The files of the sample and their listing in the first row, then how to read them.
    auto* grid = new QGridLayout(controls.group);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(controls.datafiles);
    buttons->addWidget(controls.monitorFile);
    buttons->addWidget(controls.coefficients);
    buttons->addStretch(1);
    buttons->addWidget(controls.checkInput);
    grid->addLayout(buttons, 0, 0, 1, 4);
    grid->addWidget(kindLabel, 1, 0);
    grid->addWidget(controls.original, 1, 1);
    grid->addWidget(controls.prepared, 1, 2);
    auto* rotationRow = new QHBoxLayout;
    rotationRow->setSpacing(6);
    rotationRow->addWidget(rotationLabel);
    rotationRow->addWidget(controls.rotation);
    rotationRow->addStretch(1);
    grid->addLayout(rotationRow, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    connect(controls.datafiles, &QPushButton::clicked, this,
            [this, sample] { DatafilesClick(sample); });
    connect(controls.monitorFile, &QPushButton::clicked, this,
            [this, sample] { MonitorFileClick(sample); });
    connect(controls.coefficients, &QPushButton::clicked, this,
            [this, sample] { CoefficientsClick(sample); });
    connect(controls.checkInput, &QPushButton::clicked, this,
            [this, sample] { CheckInputClick(sample); });
    return controls.group;
}

QGroupBox* TForm3::BuildOutputGroup() {
    auto* group = NamedControl<QGroupBox>("GroupBox4", nullptr, QStringLiteral("Summed spectra"));
    auto* nameLabel = NamedControl<QLabel>("LabeledEdit1Label", nullptr,
                                           QStringLiteral("Output filename (no extension)"));
    labeledEdit1_ = NamedControl<QLineEdit>("LabeledEdit1", nullptr);
    labeledEdit1_->setText(ToQString(DefaultSumOutputName));
    nameLabel->setBuddy(labeledEdit1_);
    button13_ = Button(QStringLiteral("Button13"), "Output folder");
    staticText7_ =
        NamedControl<QLabel>("StaticText7", nullptr, QString::fromLatin1(NoOutputFolder));
    // A long folder must not widen the window; the label shows as much of it as fits.
    staticText7_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    staticText7_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(labeledEdit1_, 0, 1);
    grid->addWidget(button13_, 1, 0);
    grid->addWidget(staticText7_, 1, 1);
    grid->setColumnStretch(1, 1);

    connect(button13_, &QPushButton::clicked, this, &TForm3::Button13Click);
    return group;
}

void TForm3::DatafilesClick(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    if (SelectDataFile(inputs_, sample, *path)) {
        staticText7_->setText(ToQString(inputs_.sumOutputFolder));
    }
}

void TForm3::MonitorFileClick(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    try {
        // Whether the file could be read is not shown: "Check input!" lists what was taken.
        SelectMonitorFile(inputs_, sample, *path, state_.protocolReader);
    } catch (const ConversionError& error) {
        host_.ShowError(error.what());
    }
}

void TForm3::CoefficientsClick(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    try {
        SelectCoefficientsFile(inputs_, sample, *path, host_.DecimalSeparator());
    } catch (const ConversionError& error) {
        host_.ShowError(error.what());
    }
}

void TForm3::CheckInputClick(int sample) {
    memo2_->clear();
    memo2_->setPlainText(JoinedLines(ListSampleInput(inputs_, sample, host_.DecimalSeparator())));
}

void TForm3::Button13Click() {
    const std::optional<std::string> folder = host_.ChooseOutputFolder(inputs_.sumOutputFolder);
    if (!folder) return;
    SelectOutputFolder(inputs_, *folder);
    staticText7_->setText(ToQString(inputs_.sumOutputFolder));
}

void TForm3::Button14Click() {
    std::array<SumFileKind, SumSampleCount> kinds{};
    std::array<std::int32_t, SumSampleCount> rotations{};
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        kinds[i] =
            samples_[i].prepared->isChecked() ? SumFileKind::Prepared : SumFileKind::Original;
        rotations[i] = samples_[i].rotation->SettledValue();
    }
    const SumResult result =
        SumUp(inputs_, kinds, rotations, ToStdString(labeledEdit1_->text()), *progress_);
    // The summation itself never reports; the window tells of a refused output and of files
    // that could not be written, since either leaves the user without the sums expected.
    if (!result.refusal.empty()) {
        host_.ShowWarning(result.refusal);
        return;
    }
    const std::string unwritten = UnwrittenFilesMessage(result);
    if (!unwritten.empty()) host_.ShowWarning(unwritten);
}

}  // namespace vdx
