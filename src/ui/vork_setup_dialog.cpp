#include "ui/vork_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "core/numbers.h"
#include "ui/clickable_label.h"
#include "ui/client_size.h"
#include "ui/letter_edit.h"
#include "ui/named_control.h"
#include "ui/qt_text.h"
#include "vork/protocol_file.h"

namespace vdx {

namespace {

constexpr std::string_view MonitorFileDialogTitle = "Select VORK protocol file (.txt)";
constexpr std::string_view MonitorFileFilter = "VORK protocol files (*.txt)";

QSpinBox* SpinEdit(const char* name, const char* hint, int minimum, int maximum) {
    auto* spin = NamedControl<QSpinBox>(name, hint);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    return spin;
}

}  // namespace

TForm2::TForm2(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
               QWidget* parent)
    : QDialog(parent), state_(state), host_(host), refreshSummary_(std::move(refreshSummary)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("VORK to MAUD - set up the conversion parameters"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    FixClientSize(*this, QSize(ClientWidth, ClientHeight));
    FormCreate();
}

void TForm2::BuildControls() {
    groupBox1_ = NamedControl<QGroupBox>("GroupBox1", nullptr, QStringLiteral("Type of datafiles"));
    radioButton1_ =
        NamedControl<QRadioButton>("RadioButton1", "Check to convert VORK original spectra",
                                   QStringLiteral("VORK original spectra (big-endian)"));
    radioButton2_ = NamedControl<QRadioButton>(
        "RadioButton2",
        "Check to convert VORK 'prepared' spectra, i.e. spectra already pre-processed by an "
        "external spectrum-preparation program",
        QStringLiteral("VORK 'prepared' spectra (little-endian)"));
    radioButton1_->setChecked(true);
    auto* typeLayout = new QVBoxLayout(groupBox1_);
    typeLayout->addWidget(radioButton1_);
    typeLayout->addWidget(radioButton2_);

    groupBox2_ = NamedControl<QGroupBox>("GroupBox2", nullptr, QStringLiteral("Files to convert"));
    radioButton3_ = NamedControl<QRadioButton>("RadioButton3", "Check to convert a single file",
                                               QStringLiteral("Single file"));
    radioButton4_ = NamedControl<QRadioButton>("RadioButton4", "Check to convert multiple files",
                                               QStringLiteral("Multiple files"));
    radioButton4_->setChecked(true);
    staticText1_ =
        NamedControl<ClickableLabel>("StaticText1", nullptr, QStringLiteral("Detectors from"));
    maskEdit1_ = NamedControl<LetterEdit>(
        "MaskEdit1", "Enter the starting detector name for multiple file conversion");
    auto* staticText4 = NamedControl<QLabel>("StaticText4", nullptr, QStringLiteral("to"));
    maskEdit2_ = NamedControl<LetterEdit>(
        "MaskEdit2", "Enter the finishing detector name for multiple file conversion");
    auto* staticText2 =
        NamedControl<QLabel>("StaticText2", nullptr, QStringLiteral("Positions from"));
    cSpinEdit1_ =
        SpinEdit("CSpinEdit1", "Enter the starting sample position for multiple file conversion", 0,
                 PositionCount - 1);
    auto* staticText3 = NamedControl<QLabel>("StaticText3", nullptr, QStringLiteral("to"));
    cSpinEdit2_ =
        SpinEdit("CSpinEdit2", "Enter the finishing sample position for multiple file conversion",
                 0, PositionCount - 1);
    checkBox3_ = NamedControl<QCheckBox>(
        "CheckBox3", "Check to attribute all the spectra to detector A (Bank No. 1)",
        QStringLiteral("Use single detector bank for all spectra"));
    checkBox6_ = NamedControl<QCheckBox>(
        "CheckBox6", "Check to normalize monitor coefficients to their mean value",
        QStringLiteral("Normalize monitor coefficients to mean"));
    button3_ = NamedControl<QPushButton>(
        "Button3", "Click to read monitor coefficients from the standard VORK protocol file (.txt)",
        QStringLiteral("Read monitor coefficients"));
    button3_->setAutoDefault(false);
    richEdit1_ =
        NamedControl<QPlainTextEdit>("RichEdit1",
                                     "The list of VORK monitor coefficients (will show up once "
                                     "the VORK protocol file has been read)");
    richEdit1_->setReadOnly(true);
    richEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setTabChangesFocus(true);
    richEdit1_->setMinimumHeight(40);
    for (QLabel* label : {static_cast<QLabel*>(staticText1_), staticText2}) {
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    staticText1_->setBuddy(maskEdit1_);
    staticText2->setBuddy(cSpinEdit1_);

    auto* rangeGrid = new QGridLayout;
    rangeGrid->setContentsMargins(0, 0, 0, 0);
    rangeGrid->addWidget(staticText1_, 0, 0);
    rangeGrid->addWidget(maskEdit1_, 0, 1);
    rangeGrid->addWidget(staticText4, 0, 2);
    rangeGrid->addWidget(maskEdit2_, 0, 3);
    rangeGrid->addWidget(staticText2, 1, 0);
    rangeGrid->addWidget(cSpinEdit1_, 1, 1);
    rangeGrid->addWidget(staticText3, 1, 2);
    rangeGrid->addWidget(cSpinEdit2_, 1, 3);
    rangeGrid->setColumnStretch(4, 1);
    for (LetterEdit* edit : {maskEdit1_, maskEdit2_}) {
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(cSpinEdit1_->sizeHint().width());
    }

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(radioButton3_);
    modeRow->addWidget(radioButton4_);
    modeRow->addStretch(1);
    auto* filesLeft = new QVBoxLayout;
    filesLeft->addLayout(modeRow);
    filesLeft->addLayout(rangeGrid);
    filesLeft->addWidget(checkBox3_);
    filesLeft->addWidget(checkBox6_);
    filesLeft->addStretch(1);
    auto* filesRight = new QVBoxLayout;
    filesRight->addWidget(button3_);
    filesRight->addWidget(richEdit1_, 1);
    auto* filesLayout = new QHBoxLayout(groupBox2_);
    filesLayout->addLayout(filesLeft);
    filesLayout->addLayout(filesRight, 1);

    groupBox3_ =
        NamedControl<QGroupBox>("GroupBox3", nullptr, QStringLiteral("Data normalization"));
    checkBox4_ = NamedControl<QCheckBox>("CheckBox4", "Check to enable spectra normalization",
                                         QStringLiteral("Enable data normalization"));
    comboBox1_ = NamedControl<QComboBox>("ComboBox1", "Select an appropriate vanadium spectrum");
    for (std::string_view caption : VanadiumCaptions) comboBox1_->addItem(ToQString(caption));
    comboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comboBox1_->setCurrentIndex(1);
    auto* staticText5 = NamedControl<QLabel>("StaticText5", nullptr, QStringLiteral("Multiplier"));
    cSpinEdit3_ = SpinEdit("CSpinEdit3", "Enter the spectra multiplier", 1, 100000);
    auto* staticText6 = NamedControl<QLabel>("StaticText6", nullptr, QStringLiteral("Shift"));
    cSpinEdit4_ = SpinEdit("CSpinEdit4", "Enter the shift of the vanadium spectrum", -10, 10);
    checkBox5_ = NamedControl<QCheckBox>(
        "CheckBox5",
        "Check to set all zero intensity values on each normalized spectrum equal to min. "
        "non-zero value on the same spectrum",
        QStringLiteral("Fix zero values"));
    staticText5->setBuddy(cSpinEdit3_);
    staticText6->setBuddy(cSpinEdit4_);
    auto* normalGrid = new QGridLayout(groupBox3_);
    normalGrid->addWidget(checkBox4_, 0, 0, 1, 2);
    normalGrid->addWidget(comboBox1_, 1, 0, 1, 2);
    normalGrid->addWidget(staticText5, 2, 0);
    normalGrid->addWidget(cSpinEdit3_, 2, 1);
    normalGrid->addWidget(staticText6, 3, 0);
    normalGrid->addWidget(cSpinEdit4_, 3, 1);
    normalGrid->addWidget(checkBox5_, 4, 0, 1, 2);
    normalGrid->setColumnStretch(1, 1);

    checkBox1_ = NamedControl<QCheckBox>("CheckBox1",
                                         "Check to create the script file (.cif) for input in MAUD",
                                         QStringLiteral("Make MAUD script file (.cif)"));
    checkBox1_->setChecked(true);
    checkBox1_->setEnabled(false);
    checkBox2_ =
        NamedControl<QCheckBox>("CheckBox2",
                                "Check to write VELDRANOX protocol to the file (.txt) after the "
                                "data conversion",
                                QStringLiteral("Make protocol file (.txt)"));
    checkBox2_->setChecked(true);

    button1_ = NamedControl<QPushButton>(
        "Button1", "Click to apply all the selected parameters and exit this window",
        QStringLiteral("Apply and close"));
    button1_->setDefault(true);
    button2_ = NamedControl<QPushButton>(
        "Button2", "Click to discard all the selected parameters and exit this window",
        QStringLiteral("Discard and close"));
    button2_->setAutoDefault(false);

    // Files to convert across the top; below it the normalisation on the left and the file
    // type, the output choices and the two buttons on the right, so the buttons close the
    // dialog at its bottom right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    auto* right = new QVBoxLayout;
    right->addWidget(groupBox1_);
    right->addWidget(checkBox1_);
    right->addWidget(checkBox2_);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(groupBox3_, 1);
    bottom->addLayout(right);
    auto* root = new QVBoxLayout(this);
    root->addWidget(groupBox2_, 1);
    root->addLayout(bottom);

    // Tight margins: the client area is small for what it holds.
    root->setContentsMargins(6, 6, 6, 6);
    for (QLayout* layout :
         std::initializer_list<QLayout*>{root, bottom, right, buttons, filesLayout, filesLeft,
                                         filesRight, modeRow, rangeGrid, typeLayout, normalGrid}) {
        layout->setSpacing(4);
    }
    for (QLayout* layout : std::initializer_list<QLayout*>{typeLayout, filesLayout, normalGrid}) {
        layout->setContentsMargins(6, 2, 6, 6);
    }

    connect(radioButton3_, &QRadioButton::clicked, this, &TForm2::RadioButton3Click);
    connect(radioButton4_, &QRadioButton::clicked, this, &TForm2::RadioButton4Click);
    connect(checkBox4_, &QCheckBox::clicked, this, &TForm2::CheckBox4Click);
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, &TForm2::ComboBox1Change);
    connect(button1_, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(staticText1_, &ClickableLabel::clicked, this, &TForm2::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button3_, &QPushButton::clicked, this, &TForm2::Button3Click);
}

void TForm2::FormCreate() {
    const ConversionSettings& settings = state_.settings;
    VorkSetupChoices shown = VorkSetupFromSettings(settings);
    (shown.singleFile ? radioButton3_ : radioButton4_)->setChecked(true);
    SetMultipleFileControlsEnabled(!shown.singleFile);
    (shown.preparedSpectra ? radioButton2_ : radioButton1_)->setChecked(true);
    maskEdit1_->SetLetter(ToQString(shown.firstLetter));
    maskEdit2_->SetLetter(ToQString(shown.lastLetter));
    cSpinEdit1_->setValue(shown.firstPositionBox);
    cSpinEdit2_->setValue(shown.lastPositionBox);
    checkBox1_->setChecked(shown.makeScriptFile);
    checkBox2_->setChecked(shown.makeProtocolFile);
    checkBox3_->setChecked(shown.singleBank);
    checkBox4_->setChecked(shown.normalizeSpectra);
    checkBox6_->setChecked(shown.normalizeMonitorsToMean);
    SetNormalisationControlsEnabled(shown.normalizeSpectra);
    comboBox1_->setCurrentIndex(static_cast<int>(shown.vanadiumSpectrum));
    cSpinEdit3_->setValue(shown.spectraMultiplier);
    checkBox5_->setChecked(shown.fixZeroes);
    cSpinEdit4_->setValue(shown.vanadiumShift);
    // This is now the most recently built dialog: the summary takes its vanadium caption.
    ComboBox1Change();
}

VorkSetupChoices TForm2::Choices() const {
    VorkSetupChoices choices;
    choices.singleFile = radioButton3_->isChecked();
    choices.preparedSpectra = !radioButton1_->isChecked();
    choices.firstLetter = ToStdString(maskEdit1_->Letter());
    choices.lastLetter = ToStdString(maskEdit2_->Letter());
    choices.firstPositionBox = cSpinEdit1_->value();
    choices.lastPositionBox = cSpinEdit2_->value();
    choices.makeProtocolFile = checkBox2_->isChecked();
    choices.makeScriptFile = checkBox1_->isChecked();
    choices.singleBank = checkBox3_->isChecked();
    choices.normalizeMonitorsToMean = checkBox6_->isChecked();
    choices.normalizeSpectra = checkBox4_->isChecked();
    choices.vanadiumSpectrum = static_cast<VanadiumChoice>(comboBox1_->currentIndex());
    choices.spectraMultiplier = cSpinEdit3_->value();
    choices.fixZeroes = checkBox5_->isChecked();
    choices.vanadiumShift = cSpinEdit4_->value();
    return choices;
}

void TForm2::SetMultipleFileControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{cSpinEdit1_, cSpinEdit2_, maskEdit1_, maskEdit2_,
                                         checkBox3_, checkBox6_, button3_, richEdit1_}) {
        control->setEnabled(enabled);
    }
}

void TForm2::SetNormalisationControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{comboBox1_, cSpinEdit3_, checkBox5_, cSpinEdit4_}) {
        control->setEnabled(enabled);
    }
}

void TForm2::ShowMonitorList() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(monitorLines_.size()));
    for (const std::string& line : monitorLines_) lines.append(ToQString(line));
    richEdit1_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm2::RadioButton3Click() {
    SetMultipleFileControlsEnabled(false);
}
void TForm2::RadioButton4Click() {
    SetMultipleFileControlsEnabled(true);
}
void TForm2::CheckBox4Click() {
    SetNormalisationControlsEnabled(checkBox4_->isChecked());
}

void TForm2::ComboBox1Change() {
    state_.vanadiumCaption = ToStdString(comboBox1_->currentText());
}

void TForm2::Button1Click() {
    ApplyVorkSetup(state_, Choices());
    if (refreshSummary_) refreshSummary_();
    accept();
}

void TForm2::Button3Click() {
    std::optional<std::string> path =
        host_.ChooseOpenFile(MonitorFileDialogTitle, MonitorFileFilter);
    if (!path) return;
    // The reader empties and fills the list itself once the file is open; a file that cannot
    // be opened leaves the list as it was.
    ReadStatus status = ReadStatus::Failure;
    try {
        status = ReadVorkProtocolFile(state_.protocolReader, *path, &monitorLines_);
    } catch (const ConversionError& error) {
        // A number that does not convert ends the reading; what was listed so far stays.
        ShowMonitorList();
        host_.ShowError(error.what());
        return;
    }
    if (status == ReadStatus::Success) {
        state_.pendingMonitorsRead = true;
    } else {
        monitorLines_.emplace_back(ProtocolFileReadError);
        monitorLines_.emplace_back(CheckThisFile);
    }
    ShowMonitorList();
}

}  // namespace vdx
