// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/protocol_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "ui/named_control.h"
#include "ui/protocol_list_model.h"
#include "ui/protocol_search.h"
#include "ui/protocol_view.h"
#include "ui/qt_text.h"
#include "ui/window_kit.h"

namespace vdx {

namespace {

namespace names = protocol_panel_names;

// A shortcut that works wherever the focus is in the window.
void AddWindowShortcut(QWidget& owner, QKeySequence keys, const std::function<void()>& action) {
    auto* shortcut = new QAction(&owner);
    shortcut->setShortcut(keys);
    shortcut->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QAction::triggered, &owner, action);
    // A shortcut held by an action takes effect only once that action has been added to a widget,
    // so being the owner's child is not enough.
    owner.addAction(shortcut);
}

}  // namespace

// Builds the view first, since the search row and the handlers connected here reach the model
// through it. The shortcuts call the same methods as the row's buttons and field.
ProtocolPanel::ProtocolPanel(const Protocol& protocol, const char* viewName, const char* viewHint,
                             QWidget* parent)
    : QWidget(parent), protocol_(protocol) {
    view_ = NamedControl<ProtocolView>(viewName, viewHint, protocol);
    view_->setAccessibleName(QStringLiteral("Protocol"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addLayout(BuildSearchRow());

    // Activation does something only while errors alone are shown. A file's own row toggles its
    // expansion; an error's row leads back to that line among all lines.
    connect(view_, &QListView::activated, this, [this](const QModelIndex& index) {
        ProtocolListModel& model = view_->protocolModel();
        if (!model.ErrorsOnly()) return;
        if (std::optional<std::size_t> file = model.FileOfRow(index.row())) {
            model.SetExpanded(*file, !model.Expanded(*file));
            // The file's lines come after its own row, so that row keeps its number when they
            // appear or vanish and can be selected again by it.
            SelectRow(index.row());
        } else {
            ShowLineAmongAll(index.row());
        }
    });
    AddWindowShortcut(*this, QKeySequence::Find, [this] { FocusSearch(); });
    AddWindowShortcut(*this, QKeySequence::FindNext, [this] { Find(true); });
    AddWindowShortcut(*this, QKeySequence::FindPrevious, [this] { Find(false); });
}

QHBoxLayout* ProtocolPanel::BuildSearchRow() {
    searchField_ = NamedControl<QLineEdit>(names::SearchField,
                                           "Enter a text to find in the protocol (Ctrl+F); Enter "
                                           "finds the next line, Shift+Enter the previous one");
    searchField_->setPlaceholderText(QStringLiteral("Find in the protocol"));
    searchField_->setAccessibleName(QStringLiteral("Find in the protocol"));
    searchField_->setClearButtonEnabled(true);
    // The filter sees Enter before the field does; see eventFilter().
    searchField_->installEventFilter(this);
    QPushButton* previous =
        PlainButton(names::PreviousButton, "Find the previous line (Shift+F3)", "&Previous");
    QPushButton* next = PlainButton(names::NextButton, "Find the next line (F3)", "&Next");
    errorsOnlyBox_ = NamedControl<QCheckBox>(names::ErrorsOnlyBox,
                                             "Check to show only the lines of errors (!!!ERROR!!!)",
                                             QStringLiteral("&Errors only"));
    QPushButton* firstError =
        PlainButton(names::FirstErrorButton, "Go to the first error of the run", "F&irst error");
    status_ = NamedControl<QLabel>(names::SearchStatus, nullptr);
    matchCounter_ = NamedControl<QLabel>(names::MatchCounter, nullptr);
    matchCounter_->setAccessibleName(QStringLiteral("Matches"));

    auto* row = new QHBoxLayout;
    row->addWidget(searchField_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(matchCounter_);
    row->addWidget(status_);
    row->addWidget(errorsOnlyBox_);
    row->addWidget(firstError);

    connect(previous, &QPushButton::clicked, this, [this] { Find(false); });
    connect(next, &QPushButton::clicked, this, [this] { Find(true); });
    // Editing the text only drops the old matches; the protocol is not read again until the next
    // Find().
    connect(searchField_, &QLineEdit::textChanged, this, &ProtocolPanel::ForgetMatches);
    connect(errorsOnlyBox_, &QCheckBox::toggled, this, &ProtocolPanel::SetErrorsOnly);
    connect(firstError, &QPushButton::clicked, this, &ProtocolPanel::GoToFirstError);
    return row;
}

void ProtocolPanel::ShowProtocol() {
    status_->clear();
    // The matches are line numbers of the protocol as it was, so they must not outlive a change of
    // it.
    ForgetMatches();
    view_->ShowProtocol();
}

void ProtocolPanel::Find(bool forward) {
    if (searchField_->text().isEmpty()) {
        FocusSearch();
        return;
    }
    ProtocolListModel& model = view_->protocolModel();
    if (!matchesKnown_) {
        // Read once per text and choice of rows, so that going on to the next match and the
        // counter cost no more reading.
        matches_ = model.MatchingLines(LineMatcher(ToStdString(searchField_->text())));
        matchesKnown_ = true;
    }
    // Returning here also guards the code below, which steps back from the end and dereferences
    // the result.
    if (matches_.empty()) {
        status_->setText(QStringLiteral("Not found"));
        matchCounter_->setText(QStringLiteral("No match"));
        return;
    }
    // From the current line on (a collapsed file's row stands before its first error), going
    // on from the other end.
    auto next = forward ? matches_.begin() : matches_.end() - 1;
    if (const std::optional<std::size_t> current = CurrentLine()) {
        const bool fileRow = model.FileOfRow(view_->currentIndex().row()).has_value();
        if (forward) {
            // A file's row reports its first error line without showing that error itself. If that
            // line is 9 and 9 matches, lower_bound still offers 9, where upper_bound would skip
            // it. On an ordinary row the current line has been visited, so the search must go past
            // it.
            next = fileRow ? std::lower_bound(matches_.begin(), matches_.end(), *current)
                           : std::upper_bound(matches_.begin(), matches_.end(), *current);
            if (next == matches_.end()) next = matches_.begin();
        } else {
            // This finds the first match not before the current line, so the one ahead of it is
            // strictly earlier; at the beginning there is none and the last match is taken.
            auto after = std::lower_bound(matches_.begin(), matches_.end(), *current);
            next = after == matches_.begin() ? matches_.end() - 1 : after - 1;
        }
    }
    // Expanding the file makes the error's own row current, not the file's, so the next forward
    // search moves on from it.
    if (std::optional<int> row = model.ShowRowAtOrAfterLine(*next)) SelectRow(*row);
    matchCounter_->setText(QStringLiteral("Match %1 of %2")
                               .arg(static_cast<qulonglong>(next - matches_.begin()) + 1)
                               .arg(static_cast<qulonglong>(matches_.size())));
}

void ProtocolPanel::ForgetMatches() {
    matches_ = {};
    matchesKnown_ = false;
    matchCounter_->clear();
}

// Reached from the check box and from direct calls. A direct call that differs from the box only
// sets the box; its toggled signal calls this again, and that inner call does the work before
// setChecked() returns.
void ProtocolPanel::SetErrorsOnly(bool errorsOnly) {
    if (errorsOnlyBox_->isChecked() != errorsOnly) {
        errorsOnlyBox_->setChecked(errorsOnly);  // which comes back here through its signal
        return;
    }
    ProtocolListModel& model = view_->protocolModel();
    if (model.ErrorsOnly() == errorsOnly) return;
    // The line kept in view: the current one while it is in sight, else the top line shown.
    // Back among all lines without having moved, the view returns to the line it was at, not
    // to the error that stood in for it.
    const std::optional<std::size_t> current = CurrentLine();
    std::optional<std::size_t> kept =
        current && RowInSight(view_->currentIndex().row()) ? current : TopLineInSight();
    if (!errorsOnly && current && current == stoodInFor_.first) kept = stoodInFor_.second;
    stoodInFor_ = {};
    // Row numbers change their meaning here, so the lines to keep had to be worked out beforehand.
    model.SetErrorsOnly(errorsOnly);
    status_->clear();
    ForgetMatches();
    // Without errors there is no row to select, and the fallback below would give row -1.
    if (!kept || model.rowCount() == 0) return;
    // The error at or after the line stands in, its file expanded; past the last error, the
    // last error.
    const std::optional<int> shown = model.ShowRowAtOrAfterLine(*kept);
    const int row = shown.value_or(model.rowCount() - 1);
    SelectRow(row);
    // Remembered only on the way to the errors, for the switch back.
    if (errorsOnly) stoodInFor_ = {model.LineOfRow(row), *kept};
}

// A row partly inside the viewport counts as in sight; one without a valid rectangle does not.
bool ProtocolPanel::RowInSight(int row) const {
    const QRect place = view_->visualRect(view_->model()->index(row, 0));
    return place.isValid() && view_->viewport()->rect().intersects(place);
}

std::optional<std::size_t> ProtocolPanel::TopLineInSight() const {
    // The point is in viewport coordinates, just inside the top left corner; an empty list has no
    // index there.
    const QModelIndex top = view_->indexAt(QPoint(1, 1));
    if (!top.isValid()) return std::nullopt;
    return view_->protocolModel().LineOfRow(top.row());
}

void ProtocolPanel::GoToFirstError() {
    if (protocol_.ErrorLines().empty()) {
        status_->setText(QStringLiteral("No errors"));
        return;
    }
    // Expands nothing: with only errors shown and the file collapsed, the file's row is selected
    // in place of the error.
    if (std::optional<int> row =
            view_->protocolModel().RowAtOrAfterLine(protocol_.ErrorLines().front())) {
        SelectRow(*row);
    }
}

void ProtocolPanel::FocusSearch() {
    searchField_->setFocus(Qt::ShortcutFocusReason);
    searchField_->selectAll();
}

bool ProtocolPanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search field finds, and goes no further: in the main window it would
    // otherwise press the default button and start a run.
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift reverses the direction: plain Enter searches forward, Shift+Enter backward.
            Find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProtocolPanel::ShowLineAmongAll(int row) {
    // Must be read before the switch, after which `row` would mean another line.
    const std::size_t line = view_->protocolModel().LineOfRow(row);
    SetErrorsOnly(false);
    // The switch may already have selected the line kept from before; selecting the activated line
    // afterwards overrides that.
    if (std::optional<int> shown = view_->protocolModel().RowAtOrAfterLine(line)) {
        SelectRow(*shown);
    }
}

void ProtocolPanel::SelectRow(int row) {
    const QModelIndex index = view_->model()->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // The row may not be laid out yet after a change of the model, so the view is asked to scroll
    // once it is.
    view_->ScrollOnceLaidOut(row, QAbstractItemView::PositionAtCenter);
    const std::size_t line = view_->protocolModel().LineOfRow(row);
    // Lines count from 0 inside and from 1 for the user. The number is the protocol's, so an error
    // reads the same in both displays.
    status_->setText(QStringLiteral("Line %1").arg(static_cast<qulonglong>(line) + 1));
}

std::optional<std::size_t> ProtocolPanel::CurrentLine() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return view_->protocolModel().LineOfRow(current.row());
}

}  // namespace vdx
