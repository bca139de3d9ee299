// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_kit.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/background_work.h"
#include "ui/client_size.h"
#include "ui/progress_bar_sink.h"
#include "ui/qt_text.h"

namespace vdx {

// Builds and adjusts the Qt widgets that the program's windows have in common, keeping no state of
// its own. The builders create a control or layout, set it up and return a plain pointer; the
// other functions change a widget passed by reference. ClosingColumn arranges what
// MakeOutputFileBoxes and MakeApplyDiscardButtons return, so those two run first. ShowWorkGoing
// and CancelWork share the Cancel button: CancelWork disables it, and the next ShowWorkGoing with
// `going` true enables it again.
void SetUpFixedWindow(QWidget& window, const char* name, const char* title, Qt::WindowType kind) {
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(QString::fromLatin1(title));
    // setWindowFlags replaces all the earlier flags, and CustomizeWindowHint turns off the default
    // title bar hints, so a button that is not listed here does not appear. Qt hides a visible
    // window when its flags change, so this belongs before the window is shown.
    window.setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    FitToScreenWhenShown(window);
}

void SetUpMenuBar(QMenuBar& bar, const char* name) {
    bar.setObjectName(QString::fromLatin1(name));
    bar.setNativeMenuBar(false);
}

QMenu* AddNamedMenu(QMenuBar& bar, const char* name, const char* title) {
    QMenu* menu = bar.addMenu(QString::fromLatin1(title));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* AddNamedItem(QMenu& menu, const char* name, const char* text) {
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void Tighten(QLayout& layout, QMargins margins) {
    layout.setContentsMargins(margins);
    layout.setSpacing(TightSpacing);
}

QPlainTextEdit* ReadOnlyListing(const char* name, const char* hint) {
    auto* listing = NamedControl<QPlainTextEdit>(name, hint);
    listing->setReadOnly(true);
    listing->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A bar that is always there keeps the width of the text the same whether the lines fit or
    // not.
    listing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listing->setTabChangesFocus(true);
    return listing;
}

void ShowLines(QPlainTextEdit& view, const std::vector<std::string>& lines) {
    view.setPlainText(JoinedText(lines, QStringLiteral("\n")));
}

WholeNumberSpinEdit* RangeSpinEdit(const char* name, const char* hint, IntegerRange range,
                                   int step) {
    auto* spin = NamedControl<WholeNumberSpinEdit>(name, hint);
    // The spin edit settles its text against these limits: with a range of 1 to 9, a typed 12
    // becomes 9 and an empty field becomes 1.
    spin->setRange(range.lowest, range.highest);
    spin->setSingleStep(step);
    return spin;
}

void SettleSpinEdits(QWidget& window) {
    // findChildren searches the whole tree below the window, so edits inside group boxes are found
    // too, but only once they have been given a parent in it.
    for (WholeNumberSpinEdit* spin : window.findChildren<WholeNumberSpinEdit*>()) {
        spin->SettledValue();
    }
}

QPushButton* PlainButton(const char* name, const char* hint, const char* caption) {
    auto* button = NamedControl<QPushButton>(name, hint, QString::fromLatin1(caption));
    // A push button in a QDialog is auto-default unless told otherwise, and would then take Enter
    // while it has the focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* FixedWidthLabel(const char* name, const char* caption) {
    auto* label = NamedControl<QLabel>(name, nullptr, QString::fromLatin1(caption));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

QProgressBar* RunProgressBar(const char* name, const char* hint) {
    auto* bar = NamedControl<QProgressBar>(name, hint);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

void ShowWorkGoing(QWidget& window, ProgressBarSink& progress, QPushButton& cancel, bool going) {
    if (going) {
        progress.Follow();
        window.setCursor(Qt::BusyCursor);
    } else {
        progress.StopFollowing();
        window.unsetCursor();
    }
    // Enabling at each start undoes what CancelWork did to the button in an earlier run.
    cancel.setEnabled(going);
    cancel.setVisible(going);
}

void CancelWork(BackgroundWork& work, QPushButton& cancel) {
    // A click that comes after the work has ended leaves the button as it is. While work runs, the
    // button stays visible but disabled until ShowWorkGoing hides it.
    if (!work.Running()) return;
    work.Cancel();
    cancel.setEnabled(false);
}

// `note` stays null here, and neither box is given a check state; both are left to the caller.
OutputFileBoxes MakeOutputFileBoxes(const char* scriptFileName, const char* protocolFileName) {
    OutputFileBoxes boxes;
    boxes.scriptFile = NamedControl<QCheckBox>(
        scriptFileName, "Check to create the script file (.cif) for input in MAUD",
        QStringLiteral("Make MAUD script file (.cif)"));
    boxes.scriptFile->setEnabled(false);
    boxes.protocolFile =
        NamedControl<QCheckBox>(protocolFileName,
                                "Check to write VELDRANOX protocol to the file (.txt) after the "
                                "data conversion",
                                QStringLiteral("Make protoco&l file (.txt)"));
    return boxes;
}

ApplyDiscardButtons MakeApplyDiscardButtons(const char* applyName, const char* discardName) {
    ApplyDiscardButtons buttons;
    buttons.apply = NamedControl<QPushButton>(
        applyName, "Click to apply all the selected parameters and exit this window",
        QStringLiteral("&Apply and close"));
    // Because the discard button is a PlainButton, Enter applies even while the focus is on
    // Discard; the space bar still presses it.
    buttons.apply->setDefault(true);
    buttons.discard = PlainButton(
        discardName, "Click to discard all the selected parameters and exit this window",
        "D&iscard and close");
    return buttons;
}

// The column comes back without a parent: the caller must install it in a widget or another
// layout, which then takes it over together with the nested button row.
QVBoxLayout* ClosingColumn(QWidget& group, const OutputFileBoxes& outputs,
                           const ApplyDiscardButtons& buttons) {
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(buttons.apply);
    buttonRow->addWidget(buttons.discard);
    auto* column = new QVBoxLayout;
    column->addWidget(&group);
    column->addWidget(outputs.scriptFile);
    column->addWidget(outputs.protocolFile);
    // The note is optional, and a null widget must not be added to a layout.
    if (outputs.note != nullptr) column->addWidget(outputs.note);
    column->addStretch(1);
    column->addLayout(buttonRow);
    return column;
}

CompletionChoice OfferCompletion(UiHost& host, const CompletionBox& box,
                                 const std::string& folder) {
    const CompletionChoice choice = host.ShowCompletionBox(box);
    // The folder is opened only when the user chose that. A failure to open it brings a warning
    // but does not change the choice returned.
    if (choice == CompletionChoice::OpenFolder && !host.OpenDocument(folder)) {
        host.ShowWarning("No program could be found to show the folder " + folder + ".");
    }
    return choice;
}

}  // namespace vdx
