// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helmi_setup_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "helmi/helmi_script.h"
#include "ui/chosen_file_read.h"
#include "ui/client_size.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

namespace names = helmi_setup_dialog_names;

// The part before the bar in the filter below is the caption, the part after it the patterns,
// parted by a semicolon.
constexpr std::string_view ScriptDialogTitle = "Select script (.py or .txt)";
constexpr std::string_view ScriptDialogFilter = "Script files (*.py, *.txt)|*.py;*.txt";
constexpr std::string_view VanadiumDialogTitle = "Select vanadium spectra";

constexpr const char* LetterHint = "Select a datafile letter from the list";

// A label and its control, with the room after them.
QHBoxLayout* LabelledRow(QLabel* label, QWidget* control) {
    // The row has no parent yet: the grid that receives it through addLayout takes it over. The
    // stretch at the end absorbs spare width, so the control stays beside its label.
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(control);
    row->addStretch(1);
    return row;
}

}  // namespace

// draft_ refers to the working copy inside `state`, so an assignment reaches it as soon as it is
// made, before Apply. The other choices stay in the controls until ApplyAndClose collects them
// through Choices(). Discard goes straight to QDialog::reject, which skips ApplyHelmiSetup and
// does not roll the draft back. Both `state` and `host` are held by reference and must outlive the
// dialog.
TForm4::TForm4(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
               QWidget* parent)
    : QDialog(parent),
      state_(state),
      draft_(state.helmiDraft),
      host_(host),
      refreshSummary_(std::move(refreshSummary)) {
    SetUpFixedWindow(*this, names::Window, "HELMI to MAUD - set up the conversion parameters",
                     Qt::Dialog);
    // Must come before ShowSettings, which uses the control pointers that are null until this
    // call. The signals are connected here as well, yet filling in the settings sets off no
    // handler: the handlers listen to clicked, which Qt does not emit for setChecked.
    BuildControls();
    // The listings show long paths: the dialog may be enlarged, never made smaller.
    MinimumClientSize(*this, QSize(ClientWidth, ClientHeight));
    setSizeGripEnabled(true);
    ShowSettings();
}

// The controls are created without a parent. They become children of the dialog, and are deleted
// with it, once the layouts that hold them are installed, so a control left out of every layout
// would have no owner.
void TForm4::BuildControls() {
    QGroupBox* assignments = BuildAssignmentGroup();
    QGroupBox* normalization = BuildNormalizationGroup();
    QGroupBox* corrections = BuildCorrectionsGroup();
    assignmentList_ =
        ReadOnlyListing(names::AssignmentList, "List of current detector name assignments");
    assignmentList_->setAccessibleName(QStringLiteral("Current assignments"));
    assignmentList_->setMinimumHeight(40);
    outputFiles_ = MakeOutputFileBoxes(names::ScriptFileBox, names::ProtocolFileBox);
    // The script box is the VORK dialog's and always checked; HELMI makes no script file.
    outputFiles_.note = NamedControl<QLabel>(
        names::WrittenFilesNote, nullptr,
        QStringLiteral("HELMI writes a GSAS data file for each spectrum file, and no MAUD script "
                       "file."));
    // Without wrapping, the label would ask for the width of its whole sentence and force the
    // right-hand column, and with it the dialog, to be that wide.
    outputFiles_.note->setWordWrap(true);
    closeButtons_ = MakeApplyDiscardButtons(names::ApplyButton, names::DiscardButton);

    // The assignments across the top, then the normalisation; below them the listing of the
    // assignments on the left and the corrections, the output choices and the two buttons
    // on the right.
    auto* bottom = new QHBoxLayout;
    // The listing has the stretch factor, so width gained by enlarging the dialog goes to its long
    // lines and not to the column of buttons.
    bottom->addWidget(assignmentList_, 1);
    bottom->addLayout(ClosingColumn(*corrections, outputFiles_, closeButtons_));
    auto* root = new QVBoxLayout(this);
    Tighten(*root, TightWindowMargins);
    root->addWidget(assignments);
    root->addWidget(normalization);
    // Of the three rows this one alone has a stretch factor: added height goes to the listing,
    // while the two groups above keep theirs.
    root->addLayout(bottom, 1);

    connect(closeButtons_.apply, &QPushButton::clicked, this, &TForm4::ApplyAndClose);
    connect(closeButtons_.discard, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox* TForm4::BuildAssignmentGroup() {
    auto* group = NamedControl<QGroupBox>(
        names::AssignmentGroup, nullptr, QStringLiteral("Detector name assignments for datafiles"));
    QLabel* setLabel = FixedWidthLabel(names::SetLabel, "Set");
    letterList_ = NamedControl<QComboBox>(names::LetterList, LetterHint);
    QLabel* asLabel = FixedWidthLabel(names::AsLabel, "as");
    detectorList_ =
        NamedControl<QComboBox>(names::DetectorList, "Select a detector name from the list");
    QPushButton* setDetectorButton =
        PlainButton(names::SetDetectorButton,
                    "Click to assign specified datafile letter as specified detector", "&Set!");
    QLabel* fromFileLabel = FixedWidthLabel(names::FromFileLabel, "From file:");
    QPushButton* readScriptButton =
        PlainButton(names::ReadScriptButton,
                    "Click to select HELMI script file and read detector name assignments from it",
                    "&Read script (.py or .txt)");
    // These three captions have no ampersand, so the buddies give no shortcut key here; they still
    // tie each label to its control for assistive tools.
    setLabel->setBuddy(letterList_);
    asLabel->setBuddy(detectorList_);
    fromFileLabel->setBuddy(readScriptButton);
    // "Set" and "as" say little on their own.
    letterList_->setAccessibleName(QStringLiteral("Datafile letter to set"));
    setDetectorButton->setAccessibleName(QStringLiteral("Set the detector name"));
    detectorList_->setAccessibleName(QStringLiteral("Detector name for the letter"));

    auto* row = new QHBoxLayout(group);
    Tighten(*row, GroupBoxMargins);
    row->addWidget(setLabel);
    row->addWidget(letterList_);
    row->addWidget(asLabel);
    row->addWidget(detectorList_);
    row->addWidget(setDetectorButton);
    row->addStretch(1);
    row->addWidget(fromFileLabel);
    row->addWidget(readScriptButton);

    connect(setDetectorButton, &QPushButton::clicked, this, &TForm4::AssignDetectorByHand);
    connect(readScriptButton, &QPushButton::clicked, this, &TForm4::ReadScriptFile);
    return group;
}

QGroupBox* TForm4::BuildNormalizationGroup() {
    auto* group = NamedControl<QGroupBox>(names::NormalizationGroup, nullptr,
                                          QStringLiteral("Data normalization"));
    normalizeBox_ =
        NamedControl<QCheckBox>(names::NormalizeBox, "Check to enable spectra normalization",
                                QStringLiteral("&Enable data normalization"));
    QLabel* multiplierLabel = FixedWidthLabel(names::MultiplierLabel, "&Multiplier");
    multiplierEdit_ =
        RangeSpinEdit(names::MultiplierEdit, "Enter the spectra multiplier", MultiplierRange);
    // With the ampersand in "&Multiplier", the buddy is what makes Alt+M move the focus to the
    // spin box.
    multiplierLabel->setBuddy(multiplierEdit_);
    QLabel* fromFilesLabel = FixedWidthLabel(names::FromFilesLabel, "From files:");
    selectVanadiumButton_ =
        PlainButton(names::SelectVanadiumButton,
                    "Click to select vanadium spectra to normalize all the datafiles",
                    "Select &vanadium spectra");
    fromFilesLabel->setBuddy(selectVanadiumButton_);
    // The two radio buttons end up with the same parent, the group box, and Qt then makes them
    // exclusive: checking one unchecks the other. ShowSettings, Choices and ChooseVanadiumFiles
    // rely on this and set or read just one of the pair.
    sameAssignmentButton_ = NamedControl<QRadioButton>(
        names::SameAssignmentButton,
        "Check to use the same assignment as datafiles (spectra with 'a' letter will be divided "
        "onto vanadium spectrum 'a', etc.)",
        QStringLiteral("&Use the same assignment as datafiles"));
    reassignButton_ = NamedControl<QRadioButton>(
        names::ReassignButton,
        "Check to change the assignment for vanadium spectra files manually (spectra with any "
        "letter will be divided onto user specified vanadium spectrum, etc.)",
        QStringLiteral("Reassi&gn"));
    // A radio button reacts to clicks on its indicator and caption only; kept at its own width,
    // it shows no dead space that looks clickable.
    for (QRadioButton* radio : {sameAssignmentButton_, reassignButton_}) {
        radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QLabel* vanadiumLetterLabel =
        FixedWidthLabel(names::VanadiumLetterLabel, "&Normalize data files");
    vanadiumLetterList_ = NamedControl<QComboBox>(names::VanadiumLetterList, LetterHint);
    QLabel* vanadiumFileLabel = FixedWidthLabel(names::VanadiumFileLabel, "t&o");
    vanadiumFileList_ = NamedControl<QComboBox>(
        names::VanadiumFileList, "Select a datafile with vanadium spectrum from the list");
    // Vanadium file names can be long: the list keeps its width, so the layout never moves,
    // and its drop-down opens wide enough to show the names whole.
    vanadiumFileList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width asked for is that of ten characters, whatever the list holds: a name of forty
    // characters does not widen the dialog. The row's stretch may still give the list more.
    vanadiumFileList_->setMinimumContentsLength(10);
    setVanadiumButton_ = PlainButton(names::SetVanadiumButton,
                                     "Click to assign datafile with specified letter to be divided "
                                     "onto specified vanadium spectum",
                                     "Se&t!");
    vanadiumLetterLabel->setBuddy(vanadiumLetterList_);
    vanadiumFileLabel->setBuddy(vanadiumFileList_);
    vanadiumLetterList_->setAccessibleName(QStringLiteral("Datafile letter to normalize"));
    vanadiumFileList_->setAccessibleName(QStringLiteral("Vanadium spectrum for the letter"));
    setVanadiumButton_->setAccessibleName(QStringLiteral("Set the vanadium spectrum"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(vanadiumFileLabel);
    fileRow->addWidget(vanadiumFileList_, 1);
    fileRow->addWidget(setVanadiumButton_);
    // The choice of vanadium files on the left; on the right the multiplier and, beside the
    // "Reassign" button that enables them, the controls of the assignment by hand.
    auto* grid = new QGridLayout(group);
    Tighten(*grid, GroupBoxMargins);
    grid->addWidget(normalizeBox_, 0, 0);
    grid->addLayout(LabelledRow(multiplierLabel, multiplierEdit_), 0, 1);
    grid->addLayout(LabelledRow(fromFilesLabel, selectVanadiumButton_), 1, 0);
    grid->addWidget(sameAssignmentButton_, 2, 0);
    grid->addLayout(LabelledRow(vanadiumLetterLabel, vanadiumLetterList_), 2, 1);
    grid->addWidget(reassignButton_, 3, 0);
    grid->addLayout(fileRow, 3, 1);
    // The spare width goes to the right-hand column, where the stretch in fileRow passes it on to
    // the vanadium file list.
    grid->setColumnStretch(1, 1);

    // The radio buttons can only be clicked while normalisation is enabled; the rule then
    // enables the assignment by hand exactly when "Reassign" is selected.
    connect(normalizeBox_, &QCheckBox::clicked, this, &TForm4::FollowNormalizationChoice);
    // Changing between the two buttons enables or disables controls and leaves the draft as it is.
    // The choice itself takes effect at Apply, as `reassign` in Choices().
    connect(sameAssignmentButton_, &QRadioButton::clicked, this, &TForm4::ApplyEnablingRule);
    connect(reassignButton_, &QRadioButton::clicked, this, &TForm4::ApplyEnablingRule);
    connect(selectVanadiumButton_, &QPushButton::clicked, this, &TForm4::ChooseVanadiumFiles);
    connect(setVanadiumButton_, &QPushButton::clicked, this, &TForm4::AssignVanadiumByHand);
    return group;
}

QGroupBox* TForm4::BuildCorrectionsGroup() {
    auto* group = NamedControl<QGroupBox>(names::CorrectionsGroup, nullptr,
                                          QStringLiteral("Datafile corrections"));
    fixNegativeBox_ = NamedControl<QCheckBox>(
        names::FixNegativeBox,
        "Check to fix negative intensity values on spectra (constant background will be added to "
        "ensure non-negativity condition)",
        QStringLiteral("&Fix negative intensity values on spectra"));
    auto* layout = new QVBoxLayout(group);
    Tighten(*layout, GroupBoxMargins);
    layout->addWidget(fixNegativeBox_);
    return group;
}

// Meant to run once for each dialog: addItem appends, so a second call would list every letter and
// detector twice. The vanadium file list is not filled here; it stays empty until
// ChooseVanadiumFiles has run.
void TForm4::ShowSettings() {
    for (std::string_view letter : HelmiDialogLetters()) {
        letterList_->addItem(ToQString(letter));
        vanadiumLetterList_->addItem(ToQString(letter));
    }
    for (std::string_view name : HelmiDialogDetectorNames()) {
        detectorList_->addItem(ToQString(name));
    }
    letterList_->setCurrentIndex(0);
    detectorList_->setCurrentIndex(0);
    vanadiumLetterList_->setCurrentIndex(0);

    const HelmiDialogChoices shown = LoadHelmiSetup(draft_, state_.settings, state_.settings.helmi);
    fixNegativeBox_->setChecked(shown.fixNegative);
    normalizeBox_->setChecked(shown.normalize);
    (shown.reassign ? reassignButton_ : sameAssignmentButton_)->setChecked(true);
    // A spin box holds a value to its range, so a stored multiplier outside it would be shown, and
    // later applied, as the nearest limit.
    multiplierEdit_->setValue(shown.multiplier);
    outputFiles_.scriptFile->setChecked(shown.makeScriptFile);
    outputFiles_.protocolFile->setChecked(shown.makeProtocolFile);
    // setChecked emits no clicked signal, so the rule has to be called by hand once the boxes and
    // buttons are set.
    ApplyEnablingRule();

    // Comes after the normalisation box is set, because the redraw reads that box to decide what
    // to list.
    RedrawListing();
}

HelmiDialogChoices TForm4::Choices() const {
    HelmiDialogChoices choices;
    choices.normalize = normalizeBox_->isChecked();
    // One button of the exclusive pair is checked from ShowSettings on, so "not the same
    // assignment" means "Reassign".
    choices.reassign = !sameAssignmentButton_->isChecked();
    choices.multiplier = multiplierEdit_->value();
    choices.fixNegative = fixNegativeBox_->isChecked();
    choices.makeScriptFile = outputFiles_.scriptFile->isChecked();
    choices.makeProtocolFile = outputFiles_.protocolFile->isChecked();
    return choices;
}

// The rule looks at the checked states alone and changes none of them. A disabled radio button
// thus keeps its selection, and switching normalisation off and on again brings back the earlier
// choice.
void TForm4::ApplyEnablingRule() {
    const HelmiNormalizationControls enabled =
        HelmiNormalizationControlsFor(normalizeBox_->isChecked(), reassignButton_->isChecked());
    selectVanadiumButton_->setEnabled(enabled.selectVanadium);
    sameAssignmentButton_->setEnabled(enabled.sameOrReassign);
    reassignButton_->setEnabled(enabled.sameOrReassign);
    multiplierEdit_->setEnabled(enabled.multiplier);
    // The element type is spelled out because the pointers are of different classes, a button and
    // two lists, from which a plain braced list could not deduce one type.
    for (QWidget* control : std::initializer_list<QWidget*>{setVanadiumButton_, vanadiumLetterList_,
                                                            vanadiumFileList_}) {
        control->setEnabled(enabled.assignByHand);
    }
}

TextView TForm4::LeftAsideNow() const {
    // Without normalisation no vanadium file is used, and none is left aside either.
    if (!normalizeBox_->isChecked()) return {};
    return VanadiumFilesLeftAside(draft_, vanadiumChoice_, vanadiumChecks_);
}

// The files left aside come first and the answer last: two such files and one failure message make
// three notes, with the failure at the end. listing_ keeps the result, since ReadScriptFile starts
// from a copy of it.
void TForm4::RedrawListing(const TextView& answer) {
    TextView notes = LeftAsideNow();
    notes.insert(notes.end(), answer.begin(), answer.end());
    RedrawAssignments(draft_, listing_, normalizeBox_->isChecked(), notes);
    ShowLines(*assignmentList_, listing_);
}

// The chosen texts are turned back into a letter index and a detector number. If either is not
// recognised, the draft stays as it is and the listing is merely redrawn.
void TForm4::AssignDetectorByHand() {
    const std::optional<int> letter = LetterIndexOf(ToStdString(letterList_->currentText()));
    const std::optional<std::int32_t> detector =
        DetectorNumberOf(ToStdString(detectorList_->currentText()));
    if (letter && detector) AssignDetector(draft_, *letter, *detector);
    RedrawListing();
}

void TForm4::ReadScriptFile() {
    const std::optional<std::string> path =
        host_.ChooseOpenFile(ScriptDialogTitle, ScriptDialogFilter);
    if (!path) return;
    // Read on a thread of its own into copies, which the dialog takes over once the read has
    // ended. A failed read keeps what it drew (the file lines, or the old listing when the file
    // could not be opened) and adds the two error lines below.
    struct ScriptRead {
        HelmiAssignmentDraft draft;
        TextView listing;
        Result<void> read;
    };
    // The captures are evaluated here, on the window's thread, so the worker gets the state of the
    // normalisation box as a plain value and touches no control and no member of the dialog.
    std::optional<ScriptRead> done = ReadChosenFiles<ScriptRead>(
        *this, host_, {*path},
        [draft = draft_, listing = listing_, path = *path,
         normalize = normalizeBox_->isChecked()]() mutable {
            // The read needs a statement of its own. Braced initialisers are evaluated from left
            // to right, so a call placed inside the braces below would run after the draft and the
            // listing had been moved away.
            Result<void> read = ReadScriptIntoDraft(draft, path, listing, normalize);
            return ScriptRead{std::move(draft), std::move(listing), std::move(read)};
        });
    // Without a result nothing is taken over: the draft and the listing stay as they were before
    // the read.
    if (!done) return;
    draft_ = std::move(done->draft);
    listing_ = std::move(done->listing);
    // The notes are appended to the lines the read has drawn. RedrawListing would rebuild the
    // listing from the draft and lose them.
    if (done->read) {
        const TextView notes = LeftAsideNow();
        listing_.insert(listing_.end(), notes.begin(), notes.end());
    }
    ShowLines(*assignmentList_, listing_);
}

// The listing shows the vanadium assignments only while normalisation is enabled.
void TForm4::FollowNormalizationChoice() {
    // Nothing is cleared when normalisation is switched off: the draft and the latest vanadium
    // choice are kept, so ticking the box again can list them once more.
    ApplyEnablingRule();
    RedrawListing();
}

void TForm4::ChooseVanadiumFiles() {
    const std::vector<std::string> paths = host_.ChooseOpenFiles(VanadiumDialogTitle);
    // A cancelled dialog keeps the earlier choice, its checks and the file list.
    if (paths.empty()) return;
    // The files' sizes are asked on a thread of their own, for a copy of the draft.
    struct VanadiumChoice {
        HelmiAssignmentDraft draft;
        HelmiVanadiumSelection selection;
    };
    // The worker gets its own CommonSettings and its own copy of the paths, so it does not refer
    // to state_. The original paths are still needed below, for vanadiumChoice_.
    std::optional<VanadiumChoice> done = ReadChosenFiles<VanadiumChoice>(
        *this, host_, paths,
        [draft = draft_, common = CommonSettings(state_.settings), paths]() mutable {
            HelmiVanadiumSelection selection = ChooseSetupVanadiumFiles(draft, common, paths);
            return VanadiumChoice{std::move(draft), std::move(selection)};
        });
    if (!done) return;
    draft_ = std::move(done->draft);
    // New files are assigned by their own letters, which is what the first button stands for.
    sameAssignmentButton_->setChecked(true);
    // Checking the button from code emits no clicked signal, so the controls of the assignment by
    // hand would otherwise keep their former state.
    ApplyEnablingRule();
    vanadiumFileList_->clear();
    // The names go in unsorted and unfiltered because their position counts: AssignVanadiumByHand
    // hands the current index to AssignSetupVanadium as the file.
    for (const std::string& name : done->selection.shownNames) {
        vanadiumFileList_->addItem(ToQString(name));
    }
    // The paths and their checks belong together and must both be replaced before RedrawListing,
    // which passes them with the new draft to VanadiumFilesLeftAside.
    vanadiumChoice_ = paths;
    vanadiumChecks_ = std::move(done->selection.checks);
    vanadiumFileList_->setCurrentIndex(0);
    QAbstractItemView& dropDown = *vanadiumFileList_->view();
    // Measured after the list is filled: the widest name plus room for a scroll bar. With a name
    // of 300 pixels and a bar of 17, the drop-down is at least 317 wide. It is set anew at each
    // choice, so shorter names lower it again.
    dropDown.setMinimumWidth(dropDown.sizeHintForColumn(0) +
                             dropDown.verticalScrollBar()->sizeHint().width());
    RedrawListing();
}

void TForm4::AssignVanadiumByHand() {
    const int file = vanadiumFileList_->currentIndex();
    // The index is -1 while the list is empty, that is, before vanadium files have been chosen in
    // this dialog.
    if (file < 0) return;
    const std::optional<int> letter =
        LetterIndexOf(ToStdString(vanadiumLetterList_->currentText()));
    TextView answer;
    if (letter) {
        // The file's size is asked on a thread of its own, for a copy of the draft.
        struct Assignment {
            HelmiAssignmentDraft draft;
            Result<void> set;
        };
        // The file is known by its position in the list, so no path is handed over here. As in the
        // other reads, the worker changes a copy of the draft, which replaces the working copy
        // after it has ended.
        std::optional<Assignment> done = ReadChosenFiles<Assignment>(
            *this, host_, {},
            [draft = draft_, common = CommonSettings(state_.settings), letter = *letter,
             file]() mutable {
                Result<void> set = AssignSetupVanadium(draft, common, letter, file);
                return Assignment{std::move(draft), std::move(set)};
            });
        if (!done) return;
        draft_ = std::move(done->draft);
        // A refused assignment opens no message box: its reason becomes the last note of the
        // redrawn listing.
        if (!done->set) answer.push_back(done->set.failure().message);
    }
    RedrawListing(answer);
}

void TForm4::ApplyAndClose() {
    // Must come before Choices(), so that a multiplier still being typed is settled before it is
    // read.
    SettleSpinEdits(*this);
    ApplyHelmiSetup(state_.settings, state_.settings.helmi, draft_, Choices());
    // Called after the settings are stored, because the main window rebuilds its summary from
    // them. The test is needed as calling an empty std::function throws.
    if (refreshSummary_) refreshSummary_();
    accept();
}

}  // namespace vdx
