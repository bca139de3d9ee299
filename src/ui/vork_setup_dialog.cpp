// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vork_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "core/numbers.h"
#include "ui/chosen_file_read.h"
#include "ui/clickable_label.h"
#include "ui/client_size.h"
#include "ui/letter_edit.h"
#include "ui/monitor_counts_chart.h"
#include "ui/qt_text.h"
#include "vork/vork_setup.h"

namespace vdx {

namespace {

namespace names = vork_setup_dialog_names;

constexpr std::string_view MonitorFileDialogTitle = "Select VORK protocol file (.txt)";
constexpr std::string_view MonitorFileFilter = "VORK protocol files (*.txt)";

}  // namespace

// The controls must all exist before ShowSettings writes to them. From then on the user's choices
// live only in the controls until ApplyAndClose copies them to the settings. Two things reach the
// program state sooner: the vanadium caption, on each change of the list, and a monitor reading,
// as soon as it has ended. Discard does not take these back.
TForm2::TForm2(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
               QWidget* parent)
    : QDialog(parent), state_(state), host_(host), refreshSummary_(std::move(refreshSummary)) {
    SetUpFixedWindow(*this, names::Window, "VORK to MAUD - set up the conversion parameters",
                     Qt::Dialog);
    BuildControls();
    // The listings show long paths: the dialog may be enlarged, never made smaller.
    MinimumClientSize(*this, QSize(ClientWidth, ClientHeight));
    setSizeGripEnabled(true);
    ShowSettings();
}

// The groups are built without being given a parent here; they become children of the dialog,
// which then deletes them, when the layouts holding them are added to `root`. The button pair must
// be made before it is connected at the end.
void TForm2::BuildControls() {
    QGroupBox* files = BuildFilesGroup();
    QGroupBox* normalization = BuildNormalizationGroup();
    QGroupBox* fileType = BuildFileTypeGroup();
    outputFiles_ = MakeOutputFileBoxes(names::ScriptFileBox, names::ProtocolFileBox);
    closeButtons_ = MakeApplyDiscardButtons(names::ApplyButton, names::DiscardButton);

    // Files to convert across the top; below it the normalisation on the left and the file
    // type, the output choices and the two buttons on the right.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(normalization, 1);
    bottom->addLayout(ClosingColumn(*fileType, outputFiles_, closeButtons_));
    auto* root = new QVBoxLayout(this);
    Tighten(*root, TightWindowMargins);
    // Only this row has a stretch, so when the dialog is enlarged the added height goes to the
    // monitor listing and the plot.
    root->addWidget(files, 1);
    root->addLayout(bottom);

    connect(closeButtons_.apply, &QPushButton::clicked, this, &TForm2::ApplyAndClose);
    // Rejecting closes the dialog without calling Choices, so what stands in the controls never
    // reaches the settings.
    connect(closeButtons_.discard, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox* TForm2::BuildFileTypeGroup() {
    auto* group =
        NamedControl<QGroupBox>(names::FileTypeGroup, nullptr, QStringLiteral("Type of datafiles"));
    // Radio buttons with the same parent exclude each other, so Choices needs to ask only this one
    // to know which of the two is chosen.
    originalSpectraButton_ = NamedControl<QRadioButton>(
        names::OriginalSpectraButton, "Check to convert VORK original spectra",
        QStringLiteral("VORK &original spectra (big-endian)"));
    preparedSpectraButton_ = NamedControl<QRadioButton>(
        names::PreparedSpectraButton,
        "Check to convert VORK 'prepared' spectra, i.e. spectra already pre-processed by an "
        "external spectrum-preparation program",
        QStringLiteral("VORK 'p&repared' spectra (little-endian)"));
    // One of the pair is checked from the start, so there is no moment with neither chosen.
    // ShowSettings then sets the stored choice.
    originalSpectraButton_->setChecked(true);
    auto* layout = new QVBoxLayout(group);
    Tighten(*layout, GroupBoxMargins);
    layout->addWidget(originalSpectraButton_);
    layout->addWidget(preparedSpectraButton_);
    return group;
}

QGroupBox* TForm2::BuildFilesGroup() {
    auto* group =
        NamedControl<QGroupBox>(names::FilesGroup, nullptr, QStringLiteral("Files to convert"));
    singleFileButton_ = NamedControl<QRadioButton>(
        names::SingleFileButton, "Check to convert a single file", QStringLiteral("&Single file"));
    multipleFilesButton_ =
        NamedControl<QRadioButton>(names::MultipleFilesButton, "Check to convert multiple files",
                                   QStringLiteral("&Multiple files"));
    multipleFilesButton_->setChecked(true);
    singleBankBox_ = NamedControl<QCheckBox>(
        names::SingleBankBox, "Check to attribute all the spectra to detector A (Bank No. 1)",
        QStringLiteral("Use single detector &bank for all spectra"));
    monitorsToMeanBox_ = NamedControl<QCheckBox>(
        names::MonitorsToMeanBox, "Check to normalize monitor coefficients to their mean value",
        QStringLiteral("&Normalize monitor coefficients to mean"));
    readMonitorsButton_ = PlainButton(
        names::ReadMonitorsButton,
        "Click to read monitor coefficients from the standard VORK protocol file (.txt)",
        "Read monitor &coefficients");
    monitorList_ = ReadOnlyListing(names::MonitorList,
                                   "The list of VORK monitor coefficients (will show up once "
                                   "the VORK protocol file has been read)");
    monitorList_->setAccessibleName(QStringLiteral("Monitor coefficients"));
    // With the bar always there, the visible height of the list does not change when a long line
    // arrives.
    monitorList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    monitorList_->setMinimumHeight(40);
    monitorPlot_ = new MonitorCountsChart(names::MonitorPlot);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(singleFileButton_);
    modeRow->addWidget(multipleFilesButton_);
    modeRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(modeRow);
    left->addLayout(BuildRangeGrid());
    left->addWidget(singleBankBox_);
    left->addWidget(monitorsToMeanBox_);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(readMonitorsButton_);
    right->addWidget(monitorList_, 1);
    right->addWidget(monitorPlot_, 1);
    auto* layout = new QHBoxLayout(group);
    Tighten(*layout, GroupBoxMargins);
    layout->addLayout(left);
    // Only the monitor column stretches, so a wider dialog gives its room to the listing and the
    // plot while the range fields keep their width.
    layout->addLayout(right, 1);

    // `clicked` is sent for the user's action but not for setChecked from code. Code that changes
    // the mode must therefore call SetMultipleFileControlsEnabled itself, as ShowSettings does.
    connect(singleFileButton_, &QRadioButton::clicked, this,
            [this] { SetMultipleFileControlsEnabled(false); });
    connect(multipleFilesButton_, &QRadioButton::clicked, this,
            [this] { SetMultipleFileControlsEnabled(true); });
    connect(readMonitorsButton_, &QPushButton::clicked, this, &TForm2::ReadMonitorFile);
    return group;
}

// The first and last detector and position of a multiple-file conversion.
QGridLayout* TForm2::BuildRangeGrid() {
    auto* detectorsLabel = NamedControl<ClickableLabel>(names::DetectorsLabel, nullptr,
                                                        QStringLiteral("&Detectors from"));
    detectorsLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    firstDetectorEdit_ = NamedControl<LetterEdit>(
        names::FirstDetectorEdit, "Enter the starting detector name for multiple file conversion");
    auto* detectorsTo =
        NamedControl<QLabel>(names::DetectorsToLabel, nullptr, QStringLiteral("to"));
    lastDetectorEdit_ = NamedControl<LetterEdit>(
        names::LastDetectorEdit, "Enter the finishing detector name for multiple file conversion");
    QLabel* positionsLabel = FixedWidthLabel(names::PositionsLabel, "&Positions from");
    // Both position edits accept the full PositionRange and neither limits the other, so the first
    // may be greater than the last. The two values are handed to ApplyVorkSetup just as they
    // stand.
    firstPositionEdit_ = RangeSpinEdit(
        names::FirstPositionEdit, "Enter the starting sample position for multiple file conversion",
        PositionRange);
    auto* positionsTo =
        NamedControl<QLabel>(names::PositionsToLabel, nullptr, QStringLiteral("to"));
    lastPositionEdit_ = RangeSpinEdit(
        names::LastPositionEdit, "Enter the finishing sample position for multiple file conversion",
        PositionRange);
    // The letter after the ampersand in a label's text moves the focus to the label's buddy; the
    // edits have no caption of their own to carry such a key.
    detectorsLabel->setBuddy(firstDetectorEdit_);
    positionsLabel->setBuddy(firstPositionEdit_);
    // A screen reader would name these fields after their group: they say which end they are.
    firstDetectorEdit_->setAccessibleName(QStringLiteral("First detector"));
    lastDetectorEdit_->setAccessibleName(QStringLiteral("Last detector"));
    firstPositionEdit_->setAccessibleName(QStringLiteral("First position"));
    lastPositionEdit_->setAccessibleName(QStringLiteral("Last position"));

    auto* rangeGrid = new QGridLayout;
    rangeGrid->addWidget(detectorsLabel, 0, 0);
    rangeGrid->addWidget(firstDetectorEdit_, 0, 1);
    rangeGrid->addWidget(detectorsTo, 0, 2);
    rangeGrid->addWidget(lastDetectorEdit_, 0, 3);
    rangeGrid->addWidget(positionsLabel, 1, 0);
    rangeGrid->addWidget(firstPositionEdit_, 1, 1);
    rangeGrid->addWidget(positionsTo, 1, 2);
    rangeGrid->addWidget(lastPositionEdit_, 1, 3);
    // Column 4 holds nothing and takes up the spare width, which keeps the fields close to their
    // labels.
    rangeGrid->setColumnStretch(4, 1);
    // The letter edits as wide as the position edits below them.
    for (LetterEdit* edit : {firstDetectorEdit_, lastDetectorEdit_}) {
        edit->setAlignment(Qt::AlignCenter);
        // The width comes from the position edit's size hint, so that edit must already have been
        // made, with its range set.
        edit->setFixedWidth(firstPositionEdit_->sizeHint().width());
    }

    connect(detectorsLabel, &ClickableLabel::clicked, this, &TForm2::ApplyAndClose);
    return rangeGrid;
}

QGroupBox* TForm2::BuildNormalizationGroup() {
    auto* group = NamedControl<QGroupBox>(names::NormalizationGroup, nullptr,
                                          QStringLiteral("Data normalization"));
    normalizeBox_ =
        NamedControl<QCheckBox>(names::NormalizeBox, "Check to enable spectra normalization",
                                QStringLiteral("&Enable data normalization"));
    vanadiumList_ =
        NamedControl<QComboBox>(names::VanadiumList, "Select an appropriate vanadium spectrum");
    // The order of the captions must match the values of VanadiumChoice: ShowSettings uses the
    // value as the list index, and Choices casts the index back. An entry moved in only one of
    // them would silently select another spectrum.
    for (std::string_view caption : VanadiumCaptions) vanadiumList_->addItem(ToQString(caption));
    vanadiumList_->setAccessibleName(QStringLiteral("Vanadium spectrum"));
    vanadiumList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Filling the list and setting this index happen before the signal is connected below, so
    // neither of them touches the caption in the program state.
    vanadiumList_->setCurrentIndex(1);
    auto* multiplierLabel =
        NamedControl<QLabel>(names::MultiplierLabel, nullptr, QStringLiteral("Mul&tiplier"));
    multiplierEdit_ =
        RangeSpinEdit(names::MultiplierEdit, "Enter the spectra multiplier", MultiplierRange);
    auto* shiftLabel = NamedControl<QLabel>(names::ShiftLabel, nullptr, QStringLiteral("S&hift"));
    shiftEdit_ = RangeSpinEdit(names::ShiftEdit, "Enter the shift of the vanadium spectrum",
                               VanadiumShiftRange);
    fixZeroesBox_ = NamedControl<QCheckBox>(
        names::FixZeroesBox,
        "Check to set all zero intensity values on each normalized spectrum equal to min. "
        "non-zero value on the same spectrum",
        QStringLiteral("Fix &zero values"));
    multiplierLabel->setBuddy(multiplierEdit_);
    shiftLabel->setBuddy(shiftEdit_);

    auto* grid = new QGridLayout(group);
    Tighten(*grid, GroupBoxMargins);
    grid->addWidget(normalizeBox_, 0, 0, 1, 2);
    grid->addWidget(vanadiumList_, 1, 0, 1, 2);
    grid->addWidget(multiplierLabel, 2, 0);
    grid->addWidget(multiplierEdit_, 2, 1);
    grid->addWidget(shiftLabel, 3, 0);
    grid->addWidget(shiftEdit_, 3, 1);
    grid->addWidget(fixZeroesBox_, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // As with the mode buttons, `clicked` does not report a change made by code, so ShowSettings
    // enables or disables these controls with a call of its own.
    connect(normalizeBox_, &QCheckBox::clicked, this,
            [this] { SetNormalizationControlsEnabled(normalizeBox_->isChecked()); });
    // Unlike `clicked`, this signal is also sent when code changes the index, provided the index
    // really differs from the one before.
    connect(vanadiumList_, &QComboBox::currentIndexChanged, this, &TForm2::FollowVanadiumChoice);
    return group;
}

// Changes only the radio buttons. The settings keep their file type until Apply, and a later
// ShowSettings would replace the suggestion, so this belongs after construction.
void TForm2::SuggestFileType(bool prepared) {
    (prepared ? preparedSpectraButton_ : originalSpectraButton_)->setChecked(true);
}

// The counterpart of Choices: each value that one reads from a control is put into the same
// control here. A new choice has to be added to both, or Apply would overwrite the stored setting
// with the control's starting value.
void TForm2::ShowSettings() {
    const VorkSetupChoices shown = LoadVorkSetup(state_.settings, state_.settings.vork);
    (shown.singleFile ? singleFileButton_ : multipleFilesButton_)->setChecked(true);
    // Checking the button above sends no `clicked`, so the dependent controls are set here;
    // otherwise they would stay enabled when the stored mode is a single file.
    SetMultipleFileControlsEnabled(!shown.singleFile);
    (shown.preparedSpectra ? preparedSpectraButton_ : originalSpectraButton_)->setChecked(true);
    firstDetectorEdit_->SetLetter(ToQString(shown.firstLetter));
    lastDetectorEdit_->SetLetter(ToQString(shown.lastLetter));
    firstPositionEdit_->setValue(shown.firstPositionBox);
    lastPositionEdit_->setValue(shown.lastPositionBox);
    outputFiles_.scriptFile->setChecked(shown.makeScriptFile);
    outputFiles_.protocolFile->setChecked(shown.makeProtocolFile);
    singleBankBox_->setChecked(shown.singleBank);
    normalizeBox_->setChecked(shown.normalizeSpectra);
    monitorsToMeanBox_->setChecked(shown.normalizeMonitorsToMean);
    SetNormalizationControlsEnabled(shown.normalizeSpectra);
    // If the stored choice is index 1, the list is already there and sends no signal. That is why
    // FollowVanadiumChoice is also called directly further down.
    vanadiumList_->setCurrentIndex(static_cast<int>(shown.vanadiumSpectrum));
    multiplierEdit_->setValue(shown.multiplier);
    fixZeroesBox_->setChecked(shown.fixZeroes);
    shiftEdit_->setValue(shown.vanadiumShift);
    // The lines must be set before ShowMonitorReading, which takes both the listing and the
    // decision whether to plot from them.
    monitorLines_ = MonitorListingInForce(state_.monitorReading, state_.settings.vork);
    ShowMonitorReading();
    // This is now the most recently built dialog: the summary takes its vanadium caption.
    FollowVanadiumChoice();
    // The dialog opens on the chosen mode, where one Space changes nothing.
    (shown.singleFile ? singleFileButton_ : multipleFilesButton_)->setFocus(Qt::OtherFocusReason);
}

// Reads the controls whether they are enabled or not, so a detector range survives a switch to a
// single file, and a multiplier survives normalisation being turned off. Nothing is checked or put
// in order here.
VorkSetupChoices TForm2::Choices() const {
    VorkSetupChoices choices;
    choices.singleFile = singleFileButton_->isChecked();
    choices.preparedSpectra = !originalSpectraButton_->isChecked();
    choices.firstLetter = ToStdString(firstDetectorEdit_->Letter());
    choices.lastLetter = ToStdString(lastDetectorEdit_->Letter());
    choices.firstPositionBox = firstPositionEdit_->value();
    choices.lastPositionBox = lastPositionEdit_->value();
    choices.makeProtocolFile = outputFiles_.protocolFile->isChecked();
    choices.makeScriptFile = outputFiles_.scriptFile->isChecked();
    choices.singleBank = singleBankBox_->isChecked();
    choices.normalizeMonitorsToMean = monitorsToMeanBox_->isChecked();
    choices.normalizeSpectra = normalizeBox_->isChecked();
    choices.vanadiumSpectrum = static_cast<VanadiumChoice>(vanadiumList_->currentIndex());
    choices.multiplier = multiplierEdit_->value();
    choices.fixZeroes = fixZeroesBox_->isChecked();
    choices.vanadiumShift = shiftEdit_->value();
    return choices;
}

void TForm2::SetMultipleFileControlsEnabled(bool enabled) {
    // The list's type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce a common type.
    for (QWidget* control : std::initializer_list<QWidget*>{
             firstPositionEdit_, lastPositionEdit_, firstDetectorEdit_, lastDetectorEdit_,
             singleBankBox_, monitorsToMeanBox_, readMonitorsButton_, monitorList_, monitorPlot_}) {
        control->setEnabled(enabled);
    }
}

// Only enables or disables; the values stay in the controls and come back into use when
// normalisation is turned on again. The check box itself is left out, as it could not be switched
// back on once disabled.
void TForm2::SetNormalizationControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{vanadiumList_, multiplierEdit_,
                                                            fixZeroesBox_, shiftEdit_}) {
        control->setEnabled(enabled);
    }
}

// Writes the caption at once and not on Apply, so the program state names the entry selected last
// even if the dialog is then discarded.
void TForm2::FollowVanadiumChoice() {
    state_.vanadiumCaption = ToStdString(vanadiumList_->currentText());
}

void TForm2::ApplyAndClose() {
    // Comes before Choices reads the boxes, so that any value this call changes in them is among
    // those applied.
    SettleSpinEdits(*this);
    ApplyVorkSetup(state_.settings, state_.settings.vork, Choices(), state_.monitorReading);
    // The summary is refreshed after the settings have been written, or it would still show the
    // old ones. The callback may be empty, and calling an empty std::function throws.
    if (refreshSummary_) refreshSummary_();
    accept();
}

// Works in three steps: ask for the file, read it into copies, then store the copies and show
// them. Leaving at either of the first two changes neither the program state nor the listing.
void TForm2::ReadMonitorFile() {
    const std::optional<std::string> path =
        host_.ChooseOpenFile(MonitorFileDialogTitle, MonitorFileFilter);
    if (!path) return;
    // Read on a thread of its own into copies, which the dialog takes over once the read has
    // ended. The reader empties and fills the list itself once the file is open; a file that
    // cannot be opened leaves the list as it was.
    struct MonitorRead {
        VorkMonitorReading reading;
        TextView listing;
        Result<void> read;
    };
    // The lambda holds its own reading, listing and path and does not touch the dialog's members,
    // which the window may be using meanwhile. It is `mutable` because the reader changes the
    // captured copies, which are then moved into the result.
    std::optional<MonitorRead> done = ReadChosenFiles<MonitorRead>(
        *this, host_, {*path},
        [reading = state_.monitorReading, listing = monitorLines_, path = *path]() mutable {
            // Filled by the reader and used only after a successful read, when
            // FinishMonitorListing needs it to complete the listing.
            PositionsRead given{};
            Result<void> read = ReadMonitorFileForSetup(reading, path, listing, &given);
            if (read) {
                FinishMonitorListing(reading, listing, given);
            } else {
                // A failed read still returns its copies, with the counts in force added to the
                // listing, so the user sees what now applies and not only where the reading
                // stopped.
                AppendCountsInForce(reading, listing);
            }
            return MonitorRead{std::move(reading), std::move(listing), std::move(read)};
        });
    // Without a result there is nothing to take over, and the earlier reading, listing and plot
    // all stay.
    if (!done) return;
    // Taken over after a failed read as well as a good one. Reading and listing are replaced
    // together, since ShowMonitorReading uses both and they must come from the same read.
    state_.monitorReading = std::move(done->reading);
    monitorLines_ = std::move(done->listing);
    ShowMonitorReading();
    // A number that does not convert ends the reading; what was listed so far stays.
    if (!done->read && done->read.failure().kind == FailureKind::NotANumber) {
        // The listing has been updated by now, so the lines read before the bad number are already
        // in the list when the message appears. Other kinds of failure bring up no message here.
        host_.ShowError(done->read.failure().message);
    }
}

// Draws from `monitorLines_` and the monitor reading in the program state, so both must be up to
// date before the call. It changes neither and can be repeated freely.
void TForm2::ShowMonitorReading() {
    ShowLines(*monitorList_, monitorLines_);
    // The plot goes with the listing: the counts it lists, or after a failed reading the
    // earlier counts that stay pending.
    if (!monitorLines_.empty() && state_.monitorReading.pendingMonitorsRead) {
        // Needs both a listing and pending counts. With an empty listing the plot is cleared even
        // if counts are pending, so a curve is never shown beside an empty list.
        monitorPlot_->ShowCounts(PlotOfPendingCounts(state_.monitorReading));
    } else {
        monitorPlot_->Clear();
    }
}

}  // namespace vdx
