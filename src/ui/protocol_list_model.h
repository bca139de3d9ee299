// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/protocol.h"
#include "core/protocol_errors.h"

// The protocol view's model: one row per protocol line, read from the run's line store when a
// row is painted. When only errors are wanted, one row per file that errors were reported for
// (its name, its count of errors and the first channel named), followed by the file's error
// lines while it is expanded. A wrong-byte-order run writes millions of lines; the view only
// ever asks for the rows on screen, so showing such a protocol costs as much as showing a
// short one. The lines of error events are drawn in red.

namespace vdx {

class LineMatcher;

class ProtocolListModel final : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit ProtocolListModel(const Protocol& protocol, QObject* parent = nullptr);

    // Takes over the protocol's current lines (after a run, or any change to it).
    void Refresh();
    // Shows the lines of error events only, or every line again, of the lines taken over at
    // the last Refresh().
    void SetErrorsOnly(bool errorsOnly);
    bool ErrorsOnly() const { return errorsOnly_; }
    // The size every row reports; the view sets it from its font and WidestLine().
    void SetRowSize(QSize size) { rowSize_ = size; }
    // The length in characters of the longest line at the last Refresh().
    std::size_t WidestLine() const { return widestLine_; }

    // The protocol line that `row` shows (a file's row stands for its first error line), and
    // the first row showing line `line` or a later one (nothing when no row does); with only
    // errors shown, a collapsed file's row stands for all its lines.
    std::size_t LineOfRow(int row) const;
    std::optional<int> RowAtOrAfterLine(std::size_t line) const;
    // As RowAtOrAfterLine(), but with only errors shown the file of the error at or after
    // `line` (or of the last error) is expanded and the error's own row given.
    std::optional<int> ShowRowAtOrAfterLine(std::size_t line);

    // With only errors shown: the file whose row `row` is, and expanding or collapsing it.
    std::optional<std::size_t> FileOfRow(int row) const;
    void SetExpanded(std::size_t file, bool expanded);
    bool Expanded(std::size_t file) const { return expanded_[file] != 0; }

    // The protocol lines of the rows shown now (with only errors shown, every error line,
    // whether its file is expanded or not) that `matcher` finds, ascending.
    std::vector<std::size_t> MatchingLines(const LineMatcher& matcher) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The list view lays out all rows, asking for each one's index: answered without the
    // base class's virtual calls, which would cost more than the layout itself.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    void TakeRows();    // the row count of the current choice, after a model reset
    void PlaceFiles();  // where each file's row stands, from which are expanded
    // With only errors shown: the file of `row`, and the error (an index of ErrorLines())
    // that the row shows, nothing for the file's own row.
    std::pair<std::size_t, std::optional<std::size_t>> PlaceOfRow(int row) const;
    std::size_t FileOfError(std::size_t error) const;
    QString FileRowText(std::size_t file) const;

    const Protocol& protocol_;
    bool errorsOnly_ = false;
    int rows_ = 0;
    // The errors grouped by file, taken at the first "errors only" after a Refresh().
    std::vector<ProtocolErrorGroup> groups_;
    bool groupsTaken_ = false;
    std::vector<char> expanded_;
    std::vector<std::size_t> fileRow_;  // per file the row of its own row, then the row count
    std::size_t widestLine_ = 0;
    QSize rowSize_;
};

}  // namespace vdx
