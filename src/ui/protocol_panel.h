// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/protocol.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// The protocol view with its search row: a search field (Ctrl+F) with "Previous" and "Next"
// (also Shift+Enter and Enter in the field, Shift+F3 and F3), "Errors only", which leaves the
// errors alone in the view, grouped by the file they were reported for, and "First error". A
// line found or chosen is selected and brought to the middle of the view, and a counter tells
// which of how many matches it is. With only errors shown, a file's row activated (double
// click or Enter) expands or collapses its lines, and an error line activated is shown among
// all lines; a search finds the errors of collapsed files too, expanding the file.

namespace vdx {

class ProtocolView;

// The object names of the search row's controls.
namespace protocol_panel_names {
inline constexpr const char* SearchField = "ProtocolSearch";
inline constexpr const char* PreviousButton = "FindPrevious";
inline constexpr const char* NextButton = "FindNext";
inline constexpr const char* ErrorsOnlyBox = "ErrorsOnly";
inline constexpr const char* FirstErrorButton = "FirstError";
inline constexpr const char* SearchStatus = "SearchStatus";
inline constexpr const char* MatchCounter = "MatchCount";
}  // namespace protocol_panel_names

class ProtocolPanel final : public QWidget {
    Q_OBJECT

  public:
    // `viewName` and `viewHint` are the protocol view's layout name and hint.
    ProtocolPanel(const Protocol& protocol, const char* viewName, const char* viewHint,
                  QWidget* parent = nullptr);

    ProtocolView& View() const { return *view_; }

    // Shows the protocol as it is now, at its end (see ProtocolView::ShowProtocol).
    void ShowProtocol();
    // Selects the next (or previous) row holding the search field's text.
    void Find(bool forward);
    // Shows every line, or those of error events only, keeping the selected line in view.
    void SetErrorsOnly(bool errorsOnly);
    // Selects the first line of the first error event.
    void GoToFirstError();
    // Puts the cursor into the search field with its text selected.
    void FocusSearch();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QHBoxLayout* BuildSearchRow();
    void ShowLineAmongAll(int row);
    void ForgetMatches();
    void SelectRow(int row);
    // The protocol line of the current row, or nothing.
    std::optional<std::size_t> CurrentLine() const;
    bool RowInSight(int row) const;
    std::optional<std::size_t> TopLineInSight() const;

    const Protocol& protocol_;
    ProtocolView* view_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QCheckBox* errorsOnlyBox_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* matchCounter_ = nullptr;
    // The lines the search field's text was found in, among the rows shown, while it and the
    // rows are the same.
    std::vector<std::size_t> matches_;
    bool matchesKnown_ = false;
    // After "Errors only" was checked: the error line selected in place of the line that was
    // in view, and that line.
    std::pair<std::optional<std::size_t>, std::optional<std::size_t>> stoodInFor_;
};

}  // namespace vdx
