// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sum_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/paths.h"
#include "sum/sample_listing.h"
#include "sum/summation.h"
#include "ui/chosen_file_read.h"
#include "ui/client_size.h"
#include "ui/note_view.h"
#include "ui/progress_bar_sink.h"
#include "ui/qt_text.h"
#include "ui/whole_number_spin_edit.h"
#include "ui/window_kit.h"

namespace vdx {

namespace {

namespace names = sum_window_names;

constexpr std::string_view FileDialogTitle = "Select a file";
constexpr const char* NoOutputFolder = "No output folder selected!";
constexpr int RotationStep = 5;  // degrees, one sample position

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

// The group boxes of the sum window sit a little closer than the style's.
void UseSumGroupSpacing(QGridLayout& grid) {
    grid.setContentsMargins(GroupBoxMargins);
    grid.setHorizontalSpacing(6);
    grid.setVerticalSpacing(3);
}

}  // namespace

TForm3::TForm3(ProgramState& state, UiHost& host, QWidget* parent)
    : QDialog(parent), state_(state), inputs_(state.sumInputs), host_(host) {
    SetUpFixedWindow(*this, names::Window, "VORK sum", Qt::Dialog);
    // Closing by the menu, the button or the frame ends the window's modal loop; the main
    // window then destroys it, and the next opening builds a new one.
    BuildControls();
    FixClientSize(*client_, QSize(ClientWidth, ClientHeight));
    // The client area keeps its layout's size; the window shows it whole where the screen has
    // room and grows no larger, and on a smaller screen it starts smaller (see SetUpFixedWindow)
    // and scrolls, so that "Sum up!" and "Exit" stay within reach.
    const QSize whole =
        QSize(ClientWidth, ClientHeight) + QSize(0, layout()->menuBar()->sizeHint().height());
    setMaximumSize(whole);
    resize(whole);
}

TForm3::~TForm3() = default;

void TForm3::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildMenu(*root);

    client_ = NamedControl<QWidget>(names::ClientArea, nullptr);
    auto* scroller = NamedControl<QScrollArea>(names::ClientScroller, nullptr);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(client_);
    root->addWidget(scroller);

    auto* pages = NamedControl<QTabWidget>(names::Pages, nullptr);
    pages->addTab(BuildSamplesPage(), QStringLiteral("Sum several samples into one"));
    pages->addTab(NamedControl<QWidget>(names::SpectraPage, nullptr),
                  QStringLiteral("Sum several spectra into one"));

    // Only "Check input!" writes the listing: it is read-only, and Tab passes it by.
    inputListing_ = ReadOnlyListing(names::InputListing, nullptr);
    inputListing_->setAccessibleName(QStringLiteral("Sample input listing"));
    inputListing_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    inputListing_->setMinimumWidth(120);

    auto* clientLayout = new QHBoxLayout(client_);
    clientLayout->setContentsMargins(6, 6, 6, 6);
    clientLayout->setSpacing(6);
    clientLayout->addWidget(pages);
    clientLayout->addWidget(inputListing_, 1);
}

void TForm3::BuildMenu(QLayout& root) {
    auto* bar = new QMenuBar(this);
    SetUpMenuBar(*bar, names::MenuBar);
    QMenu* file = AddNamedMenu(*bar, names::FileMenu, "&File");
    connect(AddNamedItem(*file, names::ExitItem, "E&xit"), &QAction::triggered, this,
            &QWidget::close);
    root.setMenuBar(bar);
}

QWidget* TForm3::BuildSamplesPage() {
    auto* page = NamedControl<QWidget>(names::SamplesPage, nullptr);
    auto* explanation = NamedControl<NoteView>(names::Explanation, nullptr);
    explanation->setAccessibleName(QStringLiteral("What the sum tool does"));
    QStringList lines;
    for (const char* line : ExplanationLines) lines.append(QString::fromLatin1(line));
    explanation->setPlainText(lines.join(QLatin1Char('\n')));

    sumButton_ = PlainButton(names::SumButton, nullptr, "&Sum up!");
    QProgressBar* progressBar = RunProgressBar(names::ProgressBar, nullptr);
    progressBar->setAccessibleName(QStringLiteral("Summation progress"));
    progress_ = std::make_unique<ProgressBarSink>(*progressBar);
    cancelButton_ = PlainButton(names::CancelButton,
                                "Stop summing after the files in progress (Escape)", "C&ancel");
    cancelButton_->hide();
    auto* exitButton = PlainButton(names::ExitButton, nullptr, "E&xit");
    auto* poleButton = PlainButton(names::PoleFigureButton,
                                   "Where the summed spectra lie on the pole figure, with the "
                                   "samples turned as chosen",
                                   "&Pole figure...");
    // Cancel appears right after the progress bar, in room the bar gives up: the buttons
    // beyond it stay where they are.
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(sumButton_);
    bottomRow->addWidget(progressBar, 1);
    bottomRow->addWidget(cancelButton_);
    bottomRow->addWidget(poleButton);
    bottomRow->addWidget(exitButton);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    layout->addWidget(explanation);
    for (int sample = 1; sample <= SumSampleCount; ++sample) {
        choices_.push_back(BuildSampleGroup(sample));
        layout->addWidget(choices_.back());
    }
    choices_.push_back(BuildOutputGroup());
    layout->addWidget(choices_.back());
    choices_.push_back(sumButton_);
    choices_.push_back(poleButton);  // it reads the inputs the summation changes
    layout->addStretch(1);
    layout->addLayout(bottomRow);

    connect(sumButton_, &QPushButton::clicked, this, &TForm3::SumSamples);
    connect(cancelButton_, &QPushButton::clicked, this, &TForm3::CancelSum);
    connect(poleButton, &QPushButton::clicked, this, &TForm3::OpenPoleFigure);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

QGroupBox* TForm3::BuildSampleGroup(int sample) {
    const names::SampleNames& name = names::Samples[static_cast<std::size_t>(sample - 1)];
    SampleControls& controls = samples_[static_cast<std::size_t>(sample - 1)];

    // The three groups hold controls of the same captions: Alt and the sample's number lead
    // into its group, and a screen reader names each control with its sample.
    auto* group =
        NamedControl<QGroupBox>(name.group, nullptr, QStringLiteral("Sample No.&%1").arg(sample));
    auto* datafilesButton = PlainButton(name.datafilesButton, nullptr, "Datafiles");
    auto* monitorFileButton = PlainButton(name.monitorFileButton, nullptr, "VORK monitor file");
    auto* coefficientsButton =
        PlainButton(name.coefficientsButton, nullptr, "Detector coefficients");
    auto* checkInputButton = PlainButton(name.checkInputButton, nullptr, "Check input!");

    auto* fileTypeLabel =
        NamedControl<QLabel>(name.fileTypeLabel, nullptr, QStringLiteral("Type of datafiles:"));
    // The byte order and the rotation are the sample's own, kept with its files: a reopened
    // window shows them as they were left and reads the files the same way.
    SumSampleInput& input = SampleOf(inputs_, sample);
    auto* originalButton = NamedControl<QRadioButton>(
        name.originalButton, nullptr, QStringLiteral("VORK original spectra (big-endian)"));
    controls.preparedButton = NamedControl<QRadioButton>(
        name.preparedButton, nullptr, QStringLiteral("VORK 'prepared' spectra (little-endian)"));
    (input.fileKind == SumFileKind::Prepared ? controls.preparedButton : originalButton)
        ->setChecked(true);

    auto* rotationLabel = NamedControl<QLabel>(
        name.rotationLabel, nullptr,
        QStringLiteral("Rotation around pole figure's centre (phi angle, 5 deg. steps):"));
    controls.rotationEdit = RangeSpinEdit(name.rotationEdit, nullptr, RotationRange, RotationStep);
    controls.rotationEdit->setValue(input.rotationDegrees);
    rotationLabel->setBuddy(controls.rotationEdit);
    const QString ofSample = QStringLiteral(", sample %1").arg(sample);
    const std::pair<QWidget*, const char*> described[] = {
        {datafilesButton, "Choose any one spectrum file of sample %1"},
        {monitorFileButton, "Choose the VORK protocol file with the monitor counts of sample %1"},
        {coefficientsButton, "Choose the detector coefficients file of sample %1"},
        {checkInputButton, "List what the sum will use of sample %1"},
        {originalButton, "Read the files of sample %1 as big-endian VORK original spectra"},
        {controls.preparedButton,
         "Read the files of sample %1 as little-endian 'prepared' spectra"},
        {controls.rotationEdit, "Turn sample %1 about the pole figure's centre, in 5-degree steps"},
    };
    for (const auto& [control, description] : described) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        control->setAccessibleName(
            (button != nullptr ? button->text() : QStringLiteral("Rotation in degrees")) +
            ofSample);
        control->setAccessibleDescription(QString::fromLatin1(description).arg(sample));
    }

    // The files of the sample and their listing in the first row, then how to read them.
    auto* grid = new QGridLayout(group);
    UseSumGroupSpacing(*grid);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(datafilesButton);
    buttons->addWidget(monitorFileButton);
    buttons->addWidget(coefficientsButton);
    buttons->addStretch(1);
    buttons->addWidget(checkInputButton);
    grid->addLayout(buttons, 0, 0, 1, 4);
    grid->addWidget(fileTypeLabel, 1, 0);
    grid->addWidget(originalButton, 1, 1);
    grid->addWidget(controls.preparedButton, 1, 2);
    auto* rotationRow = new QHBoxLayout;
    rotationRow->setSpacing(6);
    rotationRow->addWidget(rotationLabel);
    rotationRow->addWidget(controls.rotationEdit);
    rotationRow->addStretch(1);
    grid->addLayout(rotationRow, 2, 0, 1, 4);
    // The files chosen stand in the group, so that a glance shows what the sum will read.
    controls.chosenFiles = NamedControl<QLabel>(name.chosenFilesLabel, nullptr);
    controls.chosenFiles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls.chosenFiles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    controls.chosenFiles->setAccessibleName(QStringLiteral("Chosen files") + ofSample);
    grid->addWidget(controls.chosenFiles, 3, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    ShowChosenFiles(sample);

    connect(datafilesButton, &QPushButton::clicked, this,
            [this, sample] { ChooseDatafiles(sample); });
    connect(monitorFileButton, &QPushButton::clicked, this,
            [this, sample] { ChooseMonitorFile(sample); });
    connect(coefficientsButton, &QPushButton::clicked, this,
            [this, sample] { ChooseCoefficients(sample); });
    connect(checkInputButton, &QPushButton::clicked, this,
            [this, sample] { ShowSampleInputs(sample); });
    connect(controls.preparedButton, &QRadioButton::toggled, this, [&input](bool prepared) {
        input.fileKind = prepared ? SumFileKind::Prepared : SumFileKind::Original;
    });
    connect(controls.rotationEdit, &QSpinBox::valueChanged, this,
            [&input](int degrees) { input.rotationDegrees = degrees; });
    // The sum turns a sample by whole positions: the field shows the rotation that is used.
    connect(controls.rotationEdit, &QSpinBox::editingFinished, this,
            [edit = controls.rotationEdit] {
                edit->setValue(RotationSteps(edit->value()) * RotationStep);
            });
    return group;
}

QGroupBox* TForm3::BuildOutputGroup() {
    auto* group =
        NamedControl<QGroupBox>(names::OutputGroup, nullptr, QStringLiteral("Summed spectra"));
    auto* nameLabel = NamedControl<QLabel>(names::OutputNameLabel, nullptr,
                                           QStringLiteral("Output file&name (no extension)"));
    outputNameEdit_ = NamedControl<QLineEdit>(names::OutputNameEdit, nullptr);
    // The name the last summation used ("SumSample" at first) and the folder that is set.
    outputNameEdit_->setText(ToQString(inputs_.sumOutputName));
    nameLabel->setBuddy(outputNameEdit_);
    auto* folderButton = PlainButton(names::OutputFolderButton, nullptr, "&Output folder");
    outputFolderLabel_ =
        NamedControl<QLabel>(names::OutputFolderLabel, nullptr,
                             inputs_.sumOutputFolder.empty() ? QString::fromLatin1(NoOutputFolder)
                                                             : ToQString(inputs_.sumOutputFolder));
    // A long folder must not widen the window; the label shows as much of it as fits.
    outputFolderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outputFolderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outputFolderLabel_->setAccessibleDescription(QStringLiteral("The output folder"));

    auto* grid = new QGridLayout(group);
    UseSumGroupSpacing(*grid);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(outputNameEdit_, 0, 1);
    grid->addWidget(folderButton, 1, 0);
    grid->addWidget(outputFolderLabel_, 1, 1);

    // Off by default: a summed file that only some samples had is their sum, as ever.
    auto* partialLabel = NamedControl<QLabel>(names::PartialSumsLabel, nullptr,
                                              QStringLiteral("Files not every sample &had:"));
    auto* partialBox = NamedControl<QComboBox>(names::PartialSumsBox, nullptr);
    partialBox->addItem(QStringLiteral("Sum of the samples that had them"),
                        static_cast<int>(PartialSums::Keep));
    partialBox->addItem(QStringLiteral("Scaled by samples taking part / samples that had them"),
                        static_cast<int>(PartialSums::Scale));
    partialBox->addItem(QStringLiteral("Not written"), static_cast<int>(PartialSums::Skip));
    partialBox->setCurrentIndex(partialBox->findData(static_cast<int>(inputs_.partialSums)));
    partialBox->setAccessibleName(QStringLiteral("Files not every sample had"));
    partialBox->setAccessibleDescription(
        QStringLiteral("What becomes of summed files that fewer than all samples had"));
    partialLabel->setBuddy(partialBox);
    grid->addWidget(partialLabel, 2, 0);
    grid->addWidget(partialBox, 2, 1);
    grid->setColumnStretch(1, 1);
    connect(partialBox, &QComboBox::currentIndexChanged, this, [this, partialBox](int index) {
        inputs_.partialSums = static_cast<PartialSums>(partialBox->itemData(index).toInt());
    });

    connect(folderButton, &QPushButton::clicked, this, &TForm3::ChooseOutputFolder);
    return group;
}

void TForm3::ChooseDatafiles(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    if (SelectDataFile(inputs_, sample, *path)) {
        outputFolderLabel_->setText(ToQString(inputs_.sumOutputFolder));
    }
    ShowChosenFiles(sample);
}

void TForm3::ChooseMonitorFile(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    // Read on a thread of its own into a copy of the inputs, which the window takes over once
    // the read has ended.
    struct MonitorRead {
        SumInputs inputs;
        Result<void> read;
    };
    std::optional<MonitorRead> done = ReadChosenFiles<MonitorRead>(
        *this, host_, {*path}, [inputs = inputs_, sample, path = *path]() mutable {
            Result<void> read = SelectMonitorFile(inputs, sample, path);
            return MonitorRead{std::move(inputs), std::move(read)};
        });
    if (!done) return;
    inputs_ = std::move(done->inputs);
    // Whether the file could be read is not shown: "Check input!" lists what was taken.
    if (!done->read && done->read.failure().kind == FailureKind::NotANumber) {
        host_.ShowError(done->read.failure().message);
    }
    ShowChosenFiles(sample);
}

void TForm3::ChooseCoefficients(int sample) {
    const std::optional<std::string> path = host_.ChooseOpenFile(FileDialogTitle, {});
    if (!path) return;
    struct CoefficientsRead {
        SumInputs inputs;
        Result<DetectorCoefficientsRead> read;
    };
    std::optional<CoefficientsRead> done = ReadChosenFiles<CoefficientsRead>(
        *this, host_, {*path},
        [inputs = inputs_, sample, path = *path, separator = host_.DecimalSeparator()]() mutable {
            Result<DetectorCoefficientsRead> read =
                SelectCoefficientsFile(inputs, sample, path, separator);
            return CoefficientsRead{std::move(inputs), std::move(read)};
        });
    if (!done) return;
    inputs_ = std::move(done->inputs);
    if (!done->read && done->read.failure().kind == FailureKind::NotANumber) {
        host_.ShowError(done->read.failure().message);
    }
    ShowChosenFiles(sample);
}

void TForm3::ShowChosenFiles(int sample) {
    const SumSampleInput& input = SampleOf(inputs_, sample);
    auto nameOf = [](const std::string& path) {
        return path.empty() ? QStringLiteral("none") : ToQString(FileNameOf(path));
    };
    QLabel& label = *samples_[static_cast<std::size_t>(sample - 1)].chosenFiles;
    label.setText(input.dataFile.empty()
                      ? QStringLiteral("Datafiles: none (the sample takes no part)")
                      : QStringLiteral("Datafiles: %1    Monitor file: %2    Coefficients: %3")
                            .arg(nameOf(input.dataFile), nameOf(input.monitorFile),
                                 nameOf(input.coefficientsFile)));
    label.setToolTip(ToQString(input.dataFile));
}

void TForm3::ShowSampleInputs(int sample) {
    std::vector<std::string> lines = ListSampleInput(inputs_, sample, host_.DecimalSeparator());
    const std::optional<std::vector<std::string>> byteOrder = ReadByteOrderLines(sample);
    if (!byteOrder) return;  // the listing stays as it was
    lines.insert(lines.end(), byteOrder->begin(), byteOrder->end());
    ShowLines(*inputListing_, lines);
}

void TForm3::ChooseOutputFolder() {
    const std::optional<std::string> folder = host_.ChooseOutputFolder(inputs_.sumOutputFolder);
    if (!folder) return;
    SelectOutputFolder(inputs_, *folder);
    outputFolderLabel_->setText(ToQString(inputs_.sumOutputFolder));
}

void TForm3::SumSamples() {
    if (work_.Running()) return;
    const std::array<SumFileKind, SumSampleCount> kinds = ChosenKinds();
    const std::array<std::int32_t, SumSampleCount> rotations = ChosenRotations();
    // The byte-order check reads every file of the samples while the window waits; a
    // summation declined or given up there does nothing, one cancelled later writes nothing.
    if (!ConfirmByteOrders(kinds)) return;
    auto result = std::make_shared<SumResult>();
    ShowSumming(true);
    // The inputs stay as they are while the summation reads them: the choices are disabled.
    work_.Start(
        [this, result, kinds, rotations, name = ToStdString(outputNameEdit_->text())] {
            *result = SumUp(inputs_, kinds, rotations, name, *progress_, &work_.cancellation());
        },
        [this, result](std::exception_ptr failure) {
            ShowSumming(false);
            if (failure) std::rethrow_exception(failure);
            if (closeAfterSum_) {
                close();
                return;
            }
            ShowSumResult(*result);
        });
}

void TForm3::ShowSumResult(const SumResult& result) {
    // The summation itself never reports; the window tells of a refused output, and ends a
    // summation that ran with its figures, warning when files were missing or not written.
    if (!result.refusal.empty()) {
        host_.ShowWarning(result.refusal);
        return;
    }
    if (!result.ran) return;
    // A summation stopped for lack of memory says so, not that it is completed.
    if (!result.failure.empty()) {
        host_.ShowError(result.failure);
        return;
    }
    const bool troubled = !result.filesNotWritten.empty() || result.protocolFileFailed ||
                          (result.FilesWritten() == 0 && !result.cancelled) ||
                          (!result.partialFiles.empty() && result.partialSums == PartialSums::Keep);
    // The log keeps the whole report, with every file that fewer than all samples fed.
    std::vector<std::string> log = SumCompletionReport(result);
    const std::vector<std::string> partial = PartialSumLines(result);
    log.insert(log.end(), partial.begin(), partial.end());
    ShowLines(*inputListing_, log);
    OfferCompletion(host_, {.lines = SumCompletionReport(result), .warns = troubled},
                    result.outputFolder);
}

void TForm3::CancelSum() {
    CancelWork(work_, *cancelButton_);
}

void TForm3::ShowSumming(bool summing) {
    for (QWidget* choice : choices_) choice->setEnabled(!summing);
    ShowWorkGoing(*this, *progress_, *cancelButton_, summing);
}

// Escape closes a dialog; while summing it cancels the sum instead.
void TForm3::reject() {
    if (work_.Running()) {
        CancelSum();
        return;
    }
    QDialog::reject();
}

void TForm3::closeEvent(QCloseEvent* event) {
    // Closing while summing cancels the sum: the window closes once it has stopped after the
    // files in progress.
    if (work_.Running()) {
        closeAfterSum_ = true;
        CancelSum();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vdx
