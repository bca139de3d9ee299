#include "ui/protocol_list_model.h"

#include <algorithm>
#include <limits>

#include "ui/qt_text.h"

namespace vdx {

ProtocolListModel::ProtocolListModel(const Protocol& protocol, QObject* parent)
    : QAbstractListModel(parent), protocol_(protocol) {}

void ProtocolListModel::Refresh() {
    beginResetModel();
    std::size_t count =
        std::min<std::size_t>(protocol_.LineCount(), std::numeric_limits<int>::max());
    rows_ = static_cast<int>(count);
    widestLine_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
        widestLine_ = std::max(widestLine_, protocol_.Line(i).size());
    }
    endResetModel();
}

int ProtocolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ProtocolListModel::data(const QModelIndex& index, int role) const {
    // While a run is writing, the store may hold fewer lines than the rows last taken over:
    // such rows show nothing until the next Refresh().
    auto row = static_cast<std::size_t>(index.row());
    if (!index.isValid() || row >= protocol_.LineCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(protocol_.Line(row));
        case Qt::SizeHintRole:
            return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
        default:
            return {};
    }
}

}  // namespace vdx
