#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <cstddef>

#include "core/protocol.h"

// The protocol view's model: one row per protocol line, read from the run's line store when a
// row is painted. A wrong-byte-order run writes millions of lines; the view only ever asks for
// the rows on screen, so showing such a protocol costs as much as showing a short one.

namespace vdx {

class ProtocolListModel final : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit ProtocolListModel(const Protocol& protocol, QObject* parent = nullptr);

    // Takes over the protocol's current lines (after a run, or any change to it).
    void Refresh();
    // The size every row reports; the view sets it from its font and WidestLine().
    void SetRowSize(QSize size) { rowSize_ = size; }
    // The length in characters of the longest line at the last Refresh().
    std::size_t WidestLine() const { return widestLine_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    const Protocol& protocol_;
    int rows_ = 0;
    std::size_t widestLine_ = 0;
    QSize rowSize_;
};

}  // namespace vdx
