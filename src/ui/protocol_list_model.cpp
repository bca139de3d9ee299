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

// Presents a protocol as a flat list, either line by line or as its errors grouped by file, where
// each file has a heading row that unfolds to its error lines. Refresh and SetErrorsOnly both go
// through TakeRows, which fixes the number of rows until the next reset or unfolding. Three
// numberings are in play: rows of the list, positions in ErrorLines() and line numbers of the
// protocol. fileRow_ links rows to files and must be placed anew whenever expanded_ or groups_
// changes.
const QColor ErrorText(170, 0, 0);
const QColor ErrorBackground(255, 232, 232);

}  // namespace

ProtocolListModel::ProtocolListModel(const Protocol& protocol, QObject* parent)
    : QAbstractListModel(parent), protocol_(protocol) {}

void ProtocolListModel::Refresh() {
    // Every row is as wide as the longest line of the whole protocol, so the width stays when
    // only the error lines are shown.
    widestLine_ = protocol_.LongestLine();
    // Drops the grouping, so the next error view is built from the current lines with every file
    // folded.
    groupsTaken_ = false;
    TakeRows();
}

void ProtocolListModel::SetErrorsOnly(bool errorsOnly) {
    errorsOnly_ = errorsOnly;
    TakeRows();
}

void ProtocolListModel::TakeRows() {
    beginResetModel();
    // Grouping waits until the error view is first wanted. Switching to all lines and back then
    // keeps it, along with the files the user has unfolded.
    if (errorsOnly_ && !groupsTaken_) {
        groups_ = GroupErrorsByFile(protocol_);
        expanded_.assign(groups_.size(), 0);
        groupsTaken_ = true;
    }
    std::size_t rows = protocol_.LineCount();
    if (errorsOnly_) {
        PlaceFiles();
        rows = fileRow_.back();
    }
    // Qt counts rows in int, so a longer protocol is cut off at the largest int.
    rows_ = static_cast<int>(std::min<std::size_t>(rows, std::numeric_limits<int>::max()));
    endResetModel();
}

// Running sums: entry `file` is the row of that file's heading, and one extra entry at the end
// holds the total, 0 without groups. With groups of 3 and 2 lines and only the first unfolded,
// fileRow_ is 0, 4, 5.
void ProtocolListModel::PlaceFiles() {
    fileRow_.assign(groups_.size() + 1, 0);
    for (std::size_t file = 0; file < groups_.size(); ++file) {
        fileRow_[file + 1] = fileRow_[file] + 1 + (expanded_[file] ? groups_[file].lineCount : 0);
    }
}

// Gives the file of a row and, unless it is the heading, the error's position in ErrorLines().
// With fileRow_ 0, 4, 5, row 2 falls in file 0 at offset 2, which is the group's second error; row
// 4 is the heading of file 1. The row must be below fileRow_.back().
std::pair<std::size_t, std::optional<std::size_t>> ProtocolListModel::PlaceOfRow(int row) const {
    const auto index = static_cast<std::size_t>(row);
    const std::size_t file = static_cast<std::size_t>(
        std::upper_bound(fileRow_.begin(), fileRow_.end(), index) - fileRow_.begin() - 1);
    const std::size_t offset = index - fileRow_[file];
    if (offset == 0) return {file, std::nullopt};
    return {file, groups_[file].firstError + offset - 1};
}

// Finds the last group that starts at or before the error. With groups starting at 0 and 3, error
// 2 gives file 0 and error 3 gives file 1. There must be a group starting at or before `error`, or
// the subtraction would wrap.
std::size_t ProtocolListModel::FileOfError(std::size_t error) const {
    const auto after = std::upper_bound(
        groups_.begin(), groups_.end(), error,
        [](std::size_t e, const ProtocolErrorGroup& group) { return e < group.firstError; });
    return static_cast<std::size_t>(after - groups_.begin()) - 1;
}

// A heading stands for its file's first error line. LineCount() is the answer for no line, which
// data() tests for.
std::size_t ProtocolListModel::LineOfRow(int row) const {
    const auto index = static_cast<std::size_t>(row);
    if (!errorsOnly_) return index;
    const auto& errorLines = protocol_.ErrorLines();
    // A row beyond a store emptied by a new run stands for no line.
    if (row < 0 || index >= static_cast<std::size_t>(rows_) || groups_.empty()) {
        return protocol_.LineCount();
    }
    const auto [file, error] = PlaceOfRow(row);
    const std::size_t shown = error.value_or(groups_[file].firstError);
    return shown < errorLines.size() ? errorLines[shown] : protocol_.LineCount();
}

std::optional<int> ProtocolListModel::RowAtOrAfterLine(std::size_t line) const {
    std::size_t row = line;
    if (errorsOnly_) {
        const auto& errorLines = protocol_.ErrorLines();
        const auto error = static_cast<std::size_t>(
            std::lower_bound(errorLines.begin(), errorLines.end(), line) - errorLines.begin());
        if (error >= errorLines.size() || groups_.empty()) return std::nullopt;
        const std::size_t file = FileOfError(error);
        row = fileRow_[file];
        if (expanded_[file]) row += 1 + error - groups_[file].firstError;
    }
    if (row >= static_cast<std::size_t>(rows_)) return std::nullopt;
    return static_cast<int>(row);
}

// Unlike RowAtOrAfterLine, this unfolds the file so that the error itself has a row, and a line
// after the last error falls back to that error.
std::optional<int> ProtocolListModel::ShowRowAtOrAfterLine(std::size_t line) {
    if (!errorsOnly_) return RowAtOrAfterLine(line);
    const auto& errorLines = protocol_.ErrorLines();
    if (errorLines.empty() || groups_.empty()) return std::nullopt;
    line = std::min<std::size_t>(line, errorLines.back());
    const auto error = static_cast<std::size_t>(
        std::lower_bound(errorLines.begin(), errorLines.end(), line) - errorLines.begin());
    SetExpanded(FileOfError(error), true);
    return RowAtOrAfterLine(line);
}

std::optional<std::size_t> ProtocolListModel::FileOfRow(int row) const {
    if (!errorsOnly_ || row < 0 || row >= rows_) return std::nullopt;
    const auto [file, error] = PlaceOfRow(row);
    if (error) return std::nullopt;
    return file;
}

// The heading stays in place while its lines come or go below it: a file at row 4 with 2 lines
// gains or loses rows 5 and 6. Qt must be told of the range before the rows change, so it is
// worked out from the old fileRow_.
void ProtocolListModel::SetExpanded(std::size_t file, bool expanded) {
    if (!errorsOnly_ || file >= groups_.size() || Expanded(file) == expanded) return;
    const int first = static_cast<int>(fileRow_[file]) + 1;
    const int last = first + static_cast<int>(groups_[file].lineCount) - 1;
    if (expanded) {
        beginInsertRows({}, first, last);
    } else {
        beginRemoveRows({}, first, last);
    }
    expanded_[file] = expanded ? 1 : 0;
    PlaceFiles();
    rows_ =
        static_cast<int>(std::min<std::size_t>(fileRow_.back(), std::numeric_limits<int>::max()));
    if (expanded) {
        endInsertRows();
    } else {
        endRemoveRows();
    }
    const QModelIndex fileRow = index(first - 1);
    // The heading's text starts with + or -, so it has to be redrawn too.
    emit dataChanged(fileRow, fileRow);
}

// Returns protocol line numbers, not rows. In the error view folded files are searched as well,
// and ShowRowAtOrAfterLine can bring such a match into sight.
std::vector<std::size_t> ProtocolListModel::MatchingLines(const LineMatcher& matcher) const {
    std::vector<std::size_t> lines;
    if (errorsOnly_) {
        for (std::uint32_t line : protocol_.ErrorLines()) {
            if (line < protocol_.LineCount() && matcher.Matches(protocol_.Line(line))) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Lines written since the rows were last taken over have no row yet and are left out.
    const std::size_t count = std::min<std::size_t>(protocol_.LineCount(), rows_);
    for (std::size_t line = 0; line < count; ++line) {
        if (matcher.Matches(protocol_.Line(line))) lines.push_back(line);
    }
    return lines;
}

QString ProtocolListModel::FileRowText(std::size_t file) const {
    const ProtocolErrorGroup& group = groups_[file];
    QString text =
        QStringLiteral("%1 %2: %3 %4")
            .arg(Expanded(file) ? QStringLiteral("-") : QStringLiteral("+"))
            .arg(group.file.empty() ? QStringLiteral("(not in any file)") : ToQString(group.file))
            .arg(static_cast<qulonglong>(group.eventCount))
            .arg(group.eventCount == 1 ? QStringLiteral("error") : QStringLiteral("errors"));
    if (group.firstChannel) {
        text += QStringLiteral(", first at channel %1")
                    .arg(static_cast<qulonglong>(*group.firstChannel));
    }
    return text;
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
    // Headings are handled first, because LineOfRow gives them the line of their first error and
    // they would otherwise show its text.
    if (std::optional<std::size_t> file = FileOfRow(index.row())) {
        switch (role) {
            case Qt::DisplayRole:
                return FileRowText(*file);
            case Qt::SizeHintRole:
                // Without a valid rowSize_ the view gets no hint and measures the row itself.
                return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
            case Qt::ForegroundRole:
                return QVariant(QBrush(ErrorText));
            default:
                return {};
        }
    }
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
