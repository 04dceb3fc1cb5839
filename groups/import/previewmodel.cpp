/*
 * Serves the preview rows to a Qt view and keeps a tick for each. setRows replaces rows and ticks
 * together, and both the view's setData and direct calls change single ticks through setTicked,
 * which keeps the running count `ticked_` in step with `ticks_`. Changes are signalled so that
 * attached views repaint.
 */
#include "groups/import/previewmodel.h"

namespace groups {

PreviewModel::PreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void PreviewModel::setRows(std::vector<PreviewRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  ticks_.assign(rows_.size(), 1);
  ticked_ = int(rows_.size());
  endResetModel();
}

void PreviewModel::setTicked(int row, bool on) {
  // An unchanged tick returns early; otherwise `ticked_` would count the same row twice.
  if (row < 0 || row >= count() || ticked(row) == on) return;
  ticks_[size_t(row)] = on ? 1 : 0;
  ticked_ += on ? 1 : -1;
  const QModelIndex i = index(row, 0);
  emit dataChanged(i, i, {Qt::CheckStateRole});
}

void PreviewModel::tickAll(bool on) {
  // Without rows there is no last index to signal.
  if (rows_.empty()) return;
  ticks_.assign(rows_.size(), on ? 1 : 0);
  ticked_ = on ? count() : 0;
  emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::CheckStateRole});
}

void PreviewModel::setHeaders(const QStringList& headers) {
  headers_ = headers;
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : count();
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return QVariant();
  const int c = index.column();
  if (role == Qt::DisplayRole)
    return c == 0 ? QString::number(index.row() + 1)
                  : rows_[size_t(index.row())].cells[size_t(c - 1)];
  // Column 0 is the running number, so the parameters are shifted by one: column 1 shows cells[0],
  // the name. Only column 0 carries a check box.
  if (role == Qt::CheckStateRole && c == 0)
    return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
  return QVariant();
}

bool PreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  setTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant PreviewModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
    return headers_[section];
  return QAbstractTableModel::headerData(section, o, role);
}

}  // namespace groups
