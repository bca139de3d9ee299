// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <Qt>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instruments/conversion_settings.h"
#include "ui/named_control.h"
#include "ui/ui_host.h"
#include "ui/whole_number_spin_edit.h"

class QAction;
class QCheckBox;
class QLabel;
class QLayout;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vdx {
class BackgroundWork;
class ProgressBarSink;
}  // namespace vdx

// What the program's windows share: their frame, its menu bar, the read-only listings and how
// lines get into them, spin edits limited by a setting's range, buttons that the Enter key
// leaves alone, the progress bar and the rest of a window's look while work runs, the spacing, the
// column of output-file check boxes and Apply/Discard buttons that closes both set-up dialogs, and
// the box that ends a run or a summation. The
// windows pass in their controls' layout names; the captions and hints of shared controls live
// here.

namespace vdx {

// Names and titles `window` and gives it the program's frame: title bar, system menu,
// minimise and close buttons, and no maximise button. `kind` is Qt::Window or Qt::Dialog.
// The window starts no larger than its screen.
void SetUpFixedWindow(QWidget& window, const char* name, const char* title, Qt::WindowType kind);

// Names `bar` and keeps it inside the window, never in a desktop's global menu: the client
// areas are measured below it.
void SetUpMenuBar(QMenuBar& bar, const char* name);
QMenu* AddNamedMenu(QMenuBar& bar, const char* name, const char* title);
QAction* AddNamedItem(QMenu& menu, const char* name, const char* text);

// Inside a group box the title above leaves room enough: a small top margin.
inline constexpr QMargins GroupBoxMargins{6, 2, 6, 6};
// The set-up dialogs hold much in a small client area, so their layouts sit closer together
// than the style's.
inline constexpr QMargins TightWindowMargins{6, 6, 6, 6};
inline constexpr int TightSpacing = 4;

// Gives `layout` the tight spacing and `margins`. The layouts nested in it take its spacing
// over, as Qt's layouts do when theirs is not set.
void Tighten(QLayout& layout, QMargins margins);

// A read-only listing of lines (parameters, monitor counts, assignments): not wrapped, the
// vertical scroll bar always shown, and the Tab key passes it by.
QPlainTextEdit* ReadOnlyListing(const char* name, const char* hint);

// Shows `lines` in `view`, one a line, in place of what it showed.
void ShowLines(QPlainTextEdit& view, const std::vector<std::string>& lines);

// A spin edit of whole numbers limited to the range of the setting it edits. It keeps every
// digit typed and brings a value outside the range to the nearer end when it is settled: when
// the focus leaves it, or by SettleSpinEdits.
WholeNumberSpinEdit* RangeSpinEdit(const char* name, const char* hint, IntegerRange range,
                                   int step = 1);

// Settles every spin edit of `window`, as Apply must before it reads them: Enter or a click
// on a label applies while the focus is still in a field being typed into.
void SettleSpinEdits(QWidget& window);

// A push button that the Enter key does not press: in a dialog only the default button
// takes Enter, so that a key meant to confirm never opens a file chooser.
QPushButton* PlainButton(const char* name, const char* hint, const char* caption);

// A label as wide as its caption, so that it never pushes its control away.
QLabel* FixedWidthLabel(const char* name, const char* caption);

// A run's progress bar: 0 to 100, empty, without a percentage.
QProgressBar* RunProgressBar(const char* name, const char* hint);

// What a window shows while its run or summation works: the progress bar follows the work,
// the cursor is busy, and the Cancel button is shown and can be pressed; when `going` is
// false all of that goes.
void ShowWorkGoing(QWidget& window, ProgressBarSink& progress, QPushButton& cancel, bool going);

// The user's Cancel: the work stops after the files in progress, and the button, pressed,
// cannot be pressed again.
void CancelWork(BackgroundWork& work, QPushButton& cancel);

// The output-file check boxes of the set-up dialogs. The MAUD script file is always made, so
// its box only shows that and cannot be changed.
struct OutputFileBoxes {
    QCheckBox* scriptFile = nullptr;
    QCheckBox* protocolFile = nullptr;
    QLabel* note = nullptr;  // what the instrument writes, under the boxes; none: nothing
};
OutputFileBoxes MakeOutputFileBoxes(const char* scriptFileName, const char* protocolFileName);

// "Apply and close", the dialog's default button, and "Discard and close".
struct ApplyDiscardButtons {
    QPushButton* apply = nullptr;
    QPushButton* discard = nullptr;
};
ApplyDiscardButtons MakeApplyDiscardButtons(const char* applyName, const char* discardName);

// The right-hand column of both set-up dialogs: `group` above the output-file check boxes,
// then room, then the Apply/Discard row, so that the buttons close the dialog at its bottom
// right.
QVBoxLayout* ClosingColumn(QWidget& group, const OutputFileBoxes& outputs,
                           const ApplyDiscardButtons& buttons);

// Shows the box that ends a run or a summation and opens `folder` with the desktop when the
// user asks for it, with a warning when no program can show it. Returns the button pressed.
CompletionChoice OfferCompletion(UiHost& host, const CompletionBox& box, const std::string& folder);

}  // namespace vdx
