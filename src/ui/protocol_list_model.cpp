// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/protocol_list_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <limits>

#include "ui/protocol_search.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

const QColor ErrorText(170, 0, 0);
const QColor ErrorBackground(255, 232, 232);

}  // namespace

ProtocolListModel::ProtocolListModel(const Protocol& protocol, QObject* parent)
    : QAbstractListModel(parent), protocol_(protocol) {}

void ProtocolListModel::Refresh() {
    // Every row is as wide as the longest line of the whole protocol, so the width stays when
    // only the error lines are shown.
    widestLine_ = protocol_.LongestLine();
    TakeRows();
}

void ProtocolListModel::SetErrorsOnly(bool errorsOnly) {
    errorsOnly_ = errorsOnly;
    TakeRows();
}

void ProtocolListModel::TakeRows() {
    beginResetModel();
    const std::size_t lines = errorsOnly_ ? protocol_.ErrorLines().size() : protocol_.LineCount();
    rows_ = static_cast<int>(std::min<std::size_t>(lines, std::numeric_limits<int>::max()));
    endResetModel();
}

std::size_t ProtocolListModel::LineOfRow(int row) const {
    const auto index = static_cast<std::size_t>(row);
    if (!errorsOnly_) return index;
    const auto& errorLines = protocol_.ErrorLines();
    // A row beyond a store emptied by a new run stands for no line.
    return index < errorLines.size() ? errorLines[index] : protocol_.LineCount();
}

std::optional<int> ProtocolListModel::RowAtOrAfterLine(std::size_t line) const {
    std::size_t row = line;
    if (errorsOnly_) {
        const auto& errorLines = protocol_.ErrorLines();
        row = static_cast<std::size_t>(
            std::lower_bound(errorLines.begin(), errorLines.end(), line) - errorLines.begin());
    }
    if (row >= static_cast<std::size_t>(rows_)) return std::nullopt;
    return static_cast<int>(row);
}

std::optional<int> ProtocolListModel::FindRow(const LineMatcher& matcher, int from,
                                              bool forward) const {
    if (rows_ == 0) return std::nullopt;
    const std::size_t lineCount = protocol_.LineCount();
    auto matches = [&](int row) {
        const std::size_t line = LineOfRow(row);
        return line < lineCount && matcher.Matches(protocol_.Line(line));
    };
    if (from < 0 || from >= rows_) from = forward ? rows_ - 1 : 0;
    const int step = forward ? 1 : -1;
    int row = from;
    for (int checked = 0; checked < rows_; ++checked) {
        row += step;
        if (row == rows_) row = 0;
        if (row < 0) row = rows_ - 1;
        if (matches(row)) return row;
    }
    return std::nullopt;
}

QModelIndex ProtocolListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
    return createIndex(row, column);
}

int ProtocolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ProtocolListModel::data(const QModelIndex& index, int role) const {
    // While a run is writing, the store may hold fewer lines than the rows last taken over:
    // such rows show nothing until the next Refresh().
    if (!index.isValid()) return {};
    const std::size_t line = LineOfRow(index.row());
    if (line >= protocol_.LineCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(protocol_.Line(line));
        case Qt::SizeHintRole:
            return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
        case Qt::ForegroundRole:
            return protocol_.IsErrorLine(line) ? QVariant(QBrush(ErrorText)) : QVariant();
        case Qt::BackgroundRole:
            return protocol_.IsErrorLine(line) ? QVariant(QBrush(ErrorBackground)) : QVariant();
        default:
            return {};
    }
}

}  // namespace vdx
