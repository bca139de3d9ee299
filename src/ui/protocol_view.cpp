// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/protocol_view.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/protocol_list_model.h"

namespace vdx {

ProtocolView::ProtocolView(const Protocol& protocol, QWidget* parent)
    : QListView(parent), model_(new ProtocolListModel(protocol, this)) {
    setModel(model_);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);  // passed by the Tab key
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* copy = new QAction(tr("&Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ProtocolView::CopySelection);
    auto* selectAll = new QAction(tr("Select &All"), this);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, this, &QListView::selectAll);
    addAction(copy);
    addAction(selectAll);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ProtocolView::ShowProtocol() {
    // Every row is as wide as the longest line, so that the horizontal scroll bar reaches the
    // end of every line; the font has a fixed pitch, so the width follows from the length.
    QFontMetricsF metrics(font());
    int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 4;
    model_->Refresh();
    auto chars = static_cast<int>(std::min<std::size_t>(model_->WidestLine(), 100000));
    auto width = static_cast<int>(std::ceil(chars * metrics.horizontalAdvance(QLatin1Char('M'))));
    model_->SetRowSize(
        QSize(width + margin, static_cast<int>(std::ceil(metrics.lineSpacing())) + 1));
    // The list lays out one position per row; for the millions of lines of a run read in the
    // wrong byte order it does so in batches between events, so that the window never stops
    // answering for the length of one pass over all rows.
    setLayoutMode(model_->rowCount() > LayoutBatchRows ? QListView::Batched
                                                       : QListView::SinglePass);
    setBatchSize(LayoutBatchRows);
    doItemsLayout();
    ScrollOnceLaidOut(model_->rowCount() - 1, PositionAtBottom);
}

void ProtocolView::ScrollOnceLaidOut(int row, ScrollHint hint) {
    ScrollWhenLaidOut(row, hint, ++scrollRequest_);
}

void ProtocolView::ScrollWhenLaidOut(int row, ScrollHint hint, unsigned request) {
    if (request != scrollRequest_) return;  // a later request took its place
    const QModelIndex index = model_->index(row, 0);
    if (!index.isValid()) return;
    // A row that is not laid out yet has no place to scroll to: try again after the next batch.
    if (!visualRect(index).isValid()) {
        QTimer::singleShot(0, this,
                           [this, row, hint, request] { ScrollWhenLaidOut(row, hint, request); });
        return;
    }
    if (row == model_->rowCount() - 1 && hint == PositionAtBottom) {
        scrollToBottom();
    } else {
        scrollTo(index, hint);
    }
}

QString ProtocolView::SelectedText() const {
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        ranges.emplace_back(range.top(), range.bottom());
    }
    std::sort(ranges.begin(), ranges.end());
    QStringList lines;
    int next = 0;  // rows below this have been taken; ranges may overlap
    for (auto [top, bottom] : ranges) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            lines.append(model_->index(row).data().toString());
        }
        next = std::max(next, bottom + 1);
    }
    return lines.join(QLatin1Char('\n'));
}

void ProtocolView::CopySelection() const {
    if (!selectionModel()->hasSelection()) return;
    QGuiApplication::clipboard()->setText(SelectedText());
}

void ProtocolView::keyPressEvent(QKeyEvent* event) {
    // The list's own Copy takes the current row only; take the whole selection.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
    // Enter activates the current row and ends here: passed on, it would press the window's
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

}  // namespace vdx
