// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <cstddef>
#include <optional>

#include "core/protocol.h"

// The protocol view's model: one row per protocol line, or per line of an error event when
// only those are wanted, read from the run's line store when a row is painted. A
// wrong-byte-order run writes millions of lines; the view only ever asks for the rows on
// screen, so showing such a protocol costs as much as showing a short one. The lines of error
// events are drawn in red.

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

    // The protocol line that `row` shows, and the first row showing line `line` or a later
    // one (nothing when no row does).
    std::size_t LineOfRow(int row) const;
    std::optional<int> RowAtOrAfterLine(std::size_t line) const;
    // The next row after `from` (before it, unless `forward`) whose line `matcher` finds,
    // going on from the other end and ending with `from` itself; nothing when no row matches.
    // `from` -1 starts before the first row, or after the last one.
    std::optional<int> FindRow(const LineMatcher& matcher, int from, bool forward) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The list view lays out all rows, asking for each one's index: answered without the
    // base class's virtual calls, which would cost more than the layout itself.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    void TakeRows();  // the row count of the current choice, after a model reset

    const Protocol& protocol_;
    bool errorsOnly_ = false;
    int rows_ = 0;
    std::size_t widestLine_ = 0;
    QSize rowSize_;
};

}  // namespace vdx
