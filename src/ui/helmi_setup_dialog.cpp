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
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

#include "helmi/helmi_script.h"
#include "ui/client_size.h"
#include "ui/named_control.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

constexpr std::string_view ScriptDialogTitle = "Select script (.py or .txt)";
constexpr std::string_view ScriptDialogFilter = "Script files (*.py, *.txt)|*.py;*.txt";
constexpr std::string_view VanadiumDialogTitle = "Select vanadium spectra";

constexpr const char* LetterHint = "Select a datafile letter from the list";

QComboBox* FixedList(const char* name, const char* hint) {
    auto* list = NamedControl<QComboBox>(name, hint);
    list->setEditable(false);
    return list;
}

QPushButton* Button(const char* name, const char* hint, const char* caption) {
    auto* button = NamedControl<QPushButton>(name, hint, QString::fromLatin1(caption));
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(const char* name, const char* caption) {
    auto* label = NamedControl<QLabel>(name, nullptr, QString::fromLatin1(caption));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

}  // namespace

TForm4::TForm4(ProgramState& state, UiHost& host, std::function<void()> refreshSummary,
               QWidget* parent)
    : QDialog(parent),
      state_(state),
      draft_(state.helmiDraft),
      host_(host),
      refreshSummary_(std::move(refreshSummary)) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("HELMI to MAUD - set up the conversion parameters"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    FixClientSize(*this, QSize(ClientWidth, ClientHeight));
    FormCreate();
}

void TForm4::BuildControls() {
    groupBox1_ = NamedControl<QGroupBox>("GroupBox1", nullptr,
                                         QStringLiteral("Detector name assignments for datafiles"));
    QLabel* staticText1 = Label("StaticText1", "Set");
    comboBox1_ = FixedList("ComboBox1", LetterHint);
    QLabel* staticText2 = Label("StaticText2", "as");
    comboBox2_ = FixedList("ComboBox2", "Select a detector name from the list");
    button5_ = Button("Button5", "Click to assign specified datafile letter as specified detector",
                      "Set!");
    QLabel* staticText3 = Label("StaticText3", "From file:");
    button3_ = Button(
        "Button3", "Click to select HELMI script file and read detector name assignments from it",
        "Read script (.py or .txt)");
    staticText1->setBuddy(comboBox1_);
    staticText2->setBuddy(comboBox2_);
    staticText3->setBuddy(button3_);
    auto* assignRow = new QHBoxLayout(groupBox1_);
    assignRow->addWidget(staticText1);
    assignRow->addWidget(comboBox1_);
    assignRow->addWidget(staticText2);
    assignRow->addWidget(comboBox2_);
    assignRow->addWidget(button5_);
    assignRow->addStretch(1);
    assignRow->addWidget(staticText3);
    assignRow->addWidget(button3_);

    groupBox2_ =
        NamedControl<QGroupBox>("GroupBox2", nullptr, QStringLiteral("Data normalization"));
    checkBox3_ = NamedControl<QCheckBox>("CheckBox3", "Check to enable spectra normalization",
                                         QStringLiteral("Enable data normalization"));
    QLabel* staticText7 = Label("StaticText7", "Multiplier");
    cSpinEdit1_ = NamedControl<QSpinBox>("CSpinEdit1", "Enter the spectra multiplier");
    cSpinEdit1_->setRange(1, 100000);
    cSpinEdit1_->setSingleStep(1);
    staticText7->setBuddy(cSpinEdit1_);
    QLabel* staticText4 = Label("StaticText4", "From files:");
    button4_ = Button("Button4", "Click to select vanadium spectra to normalize all the datafiles",
                      "Select vanadium spectra");
    staticText4->setBuddy(button4_);
    radioButton1_ = NamedControl<QRadioButton>(
        "RadioButton1",
        "Check to use the same assignment as datafiles (spectra with 'a' letter will be divided "
        "onto vanadium spectrum 'a', etc.)",
        QStringLiteral("Use the same assignment as datafiles"));
    radioButton2_ = NamedControl<QRadioButton>(
        "RadioButton2",
        "Check to change the assignment for vanadium spectra files manually (spectra with any "
        "letter will be divided onto user specified vanadium spectrum, etc.)",
        QStringLiteral("Reassign"));
    // A radio button reacts to clicks on its indicator and caption only; kept at its own width,
    // it shows no dead space that looks clickable.
    for (QRadioButton* radio : {radioButton1_, radioButton2_}) {
        radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QLabel* staticText5 = Label("StaticText5", "Normalize data files");
    comboBox3_ = FixedList("ComboBox3", LetterHint);
    QLabel* staticText6 = Label("StaticText6", "to");
    comboBox4_ = FixedList("ComboBox4", "Select a datafile with vanadium spectrum from the list");
    // Vanadium file names can be long: the list keeps its width, so the layout never moves,
    // and its drop-down opens wide enough to show the names whole.
    comboBox4_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboBox4_->setMinimumContentsLength(10);
    button6_ = Button("Button6",
                      "Click to assign datafile with specified letter to be divided onto "
                      "specified vanadium spectum",
                      "Set!");
    staticText5->setBuddy(comboBox3_);
    staticText6->setBuddy(comboBox4_);

    auto* multiplierRow = new QHBoxLayout;
    multiplierRow->addWidget(staticText7);
    multiplierRow->addWidget(cSpinEdit1_);
    multiplierRow->addStretch(1);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(staticText4);
    filesRow->addWidget(button4_);
    filesRow->addStretch(1);
    auto* letterRow = new QHBoxLayout;
    letterRow->addWidget(staticText5);
    letterRow->addWidget(comboBox3_);
    letterRow->addStretch(1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(staticText6);
    fileRow->addWidget(comboBox4_, 1);
    fileRow->addWidget(button6_);
    // The choice of vanadium files on the left; on the right the multiplier and, beside the
    // "Reassign" button that enables them, the controls of the assignment by hand.
    auto* normalGrid = new QGridLayout(groupBox2_);
    normalGrid->addWidget(checkBox3_, 0, 0);
    normalGrid->addLayout(multiplierRow, 0, 1);
    normalGrid->addLayout(filesRow, 1, 0);
    normalGrid->addWidget(radioButton1_, 2, 0);
    normalGrid->addLayout(letterRow, 2, 1);
    normalGrid->addWidget(radioButton2_, 3, 0);
    normalGrid->addLayout(fileRow, 3, 1);
    normalGrid->setColumnStretch(1, 1);

    groupBox3_ =
        NamedControl<QGroupBox>("GroupBox3", nullptr, QStringLiteral("Datafile corrections"));
    checkBox4_ = NamedControl<QCheckBox>(
        "CheckBox4",
        "Check to fix negative intensity values on spectra (constant background will be added to "
        "ensure non-negativity condition)",
        QStringLiteral("Fix negative intensity values on spectra"));
    auto* correctionsLayout = new QVBoxLayout(groupBox3_);
    correctionsLayout->addWidget(checkBox4_);

    richEdit1_ =
        NamedControl<QPlainTextEdit>("RichEdit1", "List of current detector name assignments");
    richEdit1_->setReadOnly(true);
    richEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setTabChangesFocus(true);
    richEdit1_->setMinimumHeight(40);

    checkBox1_ = NamedControl<QCheckBox>("CheckBox1",
                                         "Check to create the script file (.cif) for input in MAUD",
                                         QStringLiteral("Make MAUD script file (.cif)"));
    checkBox1_->setEnabled(false);
    checkBox2_ =
        NamedControl<QCheckBox>("CheckBox2",
                                "Check to write VELDRANOX protocol to the file (.txt) after the "
                                "data conversion",
                                QStringLiteral("Make protocol file (.txt)"));

    button1_ = NamedControl<QPushButton>(
        "Button1", "Click to apply all the selected parameters and exit this window",
        QStringLiteral("Apply and close"));
    button1_->setDefault(true);
    button2_ =
        Button("Button2", "Click to discard all the selected parameters and exit this window",
               "Discard and close");

    // The assignments across the top, then the normalisation; below them the listing of the
    // assignments on the left and the corrections, the output choices and the two buttons
    // on the right, so the buttons close the dialog at its bottom right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    auto* right = new QVBoxLayout;
    right->addWidget(groupBox3_);
    right->addWidget(checkBox1_);
    right->addWidget(checkBox2_);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(richEdit1_, 1);
    bottom->addLayout(right);
    auto* root = new QVBoxLayout(this);
    root->addWidget(groupBox1_);
    root->addWidget(groupBox2_);
    root->addLayout(bottom, 1);

    // Tight margins: the client area is small for what it holds.
    root->setContentsMargins(6, 6, 6, 6);
    for (QLayout* layout : std::initializer_list<QLayout*>{
             root, assignRow, normalGrid, multiplierRow, filesRow, letterRow, fileRow,
             correctionsLayout, bottom, right, buttons}) {
        layout->setSpacing(4);
    }
    for (QLayout* layout :
         std::initializer_list<QLayout*>{assignRow, normalGrid, correctionsLayout}) {
        layout->setContentsMargins(6, 2, 6, 6);
    }

    connect(button5_, &QPushButton::clicked, this, &TForm4::Button5Click);
    connect(button3_, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(checkBox3_, &QCheckBox::clicked, this, &TForm4::CheckBox3Click);
    connect(radioButton1_, &QRadioButton::clicked, this, &TForm4::RadioButton1Click);
    connect(radioButton2_, &QRadioButton::clicked, this, &TForm4::RadioButton2Click);
    connect(button4_, &QPushButton::clicked, this, &TForm4::Button4Click);
    connect(button6_, &QPushButton::clicked, this, &TForm4::Button6Click);
    connect(button1_, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm4::FormCreate() {
    for (std::string_view letter : HelmiDialogLetters()) {
        comboBox1_->addItem(ToQString(letter));
        comboBox3_->addItem(ToQString(letter));
    }
    for (std::string_view name : HelmiDialogDetectorNames()) comboBox2_->addItem(ToQString(name));
    comboBox1_->setCurrentIndex(0);
    comboBox2_->setCurrentIndex(0);
    comboBox3_->setCurrentIndex(0);

    LoadHelmiDraft(draft_, state_.settings);

    const HelmiDialogChoices shown = LoadHelmiChoices(state_.settings);
    checkBox4_->setChecked(shown.fixNegative);
    checkBox3_->setChecked(shown.normalize);
    (shown.reassign ? radioButton2_ : radioButton1_)->setChecked(true);
    cSpinEdit1_->setValue(shown.multiplier);
    checkBox1_->setChecked(shown.makeScriptFile);
    checkBox2_->setChecked(shown.makeProtocolFile);
    ApplyEnablingRule();

    RedrawListing();
}

HelmiDialogChoices TForm4::Choices() const {
    HelmiDialogChoices choices;
    choices.normalize = checkBox3_->isChecked();
    choices.reassign = !radioButton1_->isChecked();
    choices.multiplier = cSpinEdit1_->value();
    choices.fixNegative = checkBox4_->isChecked();
    choices.makeScriptFile = checkBox1_->isChecked();
    choices.makeProtocolFile = checkBox2_->isChecked();
    return choices;
}

void TForm4::ApplyEnablingRule() {
    const HelmiNormalizationControls enabled =
        HelmiNormalizationControlsFor(checkBox3_->isChecked(), radioButton2_->isChecked());
    button4_->setEnabled(enabled.selectVanadium);
    radioButton1_->setEnabled(enabled.sameOrReassign);
    radioButton2_->setEnabled(enabled.sameOrReassign);
    cSpinEdit1_->setEnabled(enabled.multiplier);
    for (QWidget* control : std::initializer_list<QWidget*>{button6_, comboBox3_, comboBox4_}) {
        control->setEnabled(enabled.assignByHand);
    }
}

void TForm4::RedrawListing() {
    RedrawAssignments(draft_, listing_, checkBox3_->isChecked());
    ShowListing();
}

void TForm4::ShowListing() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(listing_.size()));
    for (const std::string& line : listing_) lines.append(ToQString(line));
    richEdit1_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm4::Button5Click() {
    const std::optional<int> letter = LetterIndexOf(ToStdString(comboBox1_->currentText()));
    const std::optional<std::int32_t> detector =
        DetectorNumberOf(ToStdString(comboBox2_->currentText()));
    if (letter && detector) AssignDetector(draft_, *letter, *detector);
    RedrawListing();
}

void TForm4::Button3Click() {
    const std::optional<std::string> path =
        host_.ChooseOpenFile(ScriptDialogTitle, ScriptDialogFilter);
    if (!path) return;
    // A failed read keeps what it drew (the file lines, or the old listing when the file
    // could not be opened) and adds the two error lines below.
    ReadScriptIntoDraft(draft_, *path, listing_, checkBox3_->isChecked());
    ShowListing();
}

void TForm4::CheckBox3Click() {
    ApplyEnablingRule();
    RedrawListing();
}

// The radio buttons can only be clicked while normalisation is enabled; the rule then
// enables the assignment by hand exactly when "Reassign" is selected.
void TForm4::RadioButton1Click() {
    ApplyEnablingRule();
}
void TForm4::RadioButton2Click() {
    ApplyEnablingRule();
}

void TForm4::Button4Click() {
    const std::vector<std::string> paths = host_.ChooseOpenFiles(VanadiumDialogTitle);
    if (paths.empty()) return;
    // New files are assigned by their own letters, which is what the first button stands for.
    radioButton1_->setChecked(true);
    RadioButton1Click();
    comboBox4_->clear();
    for (const std::string& name : SelectVanadiumFiles(draft_, paths)) {
        comboBox4_->addItem(ToQString(name));
    }
    comboBox4_->setCurrentIndex(0);
    comboBox4_->view()->setMinimumWidth(
        comboBox4_->view()->sizeHintForColumn(0) +
        comboBox4_->view()->verticalScrollBar()->sizeHint().width());
    RedrawListing();
}

void TForm4::Button6Click() {
    const int file = comboBox4_->currentIndex();
    if (file < 0) return;
    const std::optional<int> letter = LetterIndexOf(ToStdString(comboBox3_->currentText()));
    if (letter) AssignVanadium(draft_, *letter, file);
    RedrawListing();
}

void TForm4::Button1Click() {
    ApplyHelmiDraft(state_.settings, draft_, Choices());
    if (refreshSummary_) refreshSummary_();
    accept();
}

}  // namespace vdx
