/*
 * Serves the rows of a BuilderList to a Qt view while holding none of their texts. refresh()
 * brings the row count the view knows into step with the list, and data() fetches a display text
 * through text(), which reads the list at that moment. The model is not told when the list
 * changes, so refresh() has to follow a change before the view shows it. One icon and one kind
 * stand for the whole list and appear in column 0.
 */
#include "groups/builderlistmodel.h"

namespace groups {

BuilderListModel::BuilderListModel(const BuilderList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  for (int c = 0; c < kColumns; ++c) headers_ << QString();
}

void BuilderListModel::refresh(const QIcon& icon, int iconKind) {
  icon_ = icon;
  iconKind_ = iconKind;
  const int n = list_.count();
  // With 5 rows shown and 3 left in the list, rows 3 to 4 go. shown_ changes between the begin and
  // end calls, because Qt expects rowCount() to give the new value by the end call.
  if (n < shown_) {
    beginRemoveRows(QModelIndex(), n, shown_ - 1);
    shown_ = n;
    endRemoveRows();
  }
  // Any text of any row may have changed (a draw moves entries between
  // rows): the view lays its rows out again in one go rather than looking
  // up where each changed row lies. The columns stay as they are.
  if (shown_ > 0) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  if (n > shown_) {
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
  }
}

QString BuilderListModel::text(int row, int column) const {
  // Both upper bounds count: after the list shrinks and before refresh() runs, shown_ is still the
  // larger number, and a repaint would read past the end of the rows.
  if (row < 0 || row >= shown_ || row >= list_.count()) return QString();
  const BuilderRow& r = list_.rows()[size_t(row)];
  return column == 0 ? r.number : r.sub(column);
}

int BuilderListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int BuilderListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant BuilderListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::DecorationRole: return index.column() == 0 ? QVariant(icon_) : QVariant();
    case Qt::UserRole: return index.column() == 0 ? QVariant(iconKind_) : QVariant();
    default: return QVariant();
  }
}

Qt::ItemFlags BuilderListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant BuilderListModel::headerData(int section, Qt::Orientation o, int role) const {
  // Vertical headers and other roles go to the base class.
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
    return headers_[section];
  return QAbstractTableModel::headerData(section, o, role);
}

bool BuilderListModel::setHeaderData(int section, Qt::Orientation o, const QVariant& value,
                                     int role) {
  if (o != Qt::Horizontal || section < 0 || section >= kColumns ||
      (role != Qt::DisplayRole && role != Qt::EditRole))
    return false;
  headers_[section] = value.toString();
  emit headerDataChanged(o, section, section);
  return true;
}

}  // namespace groups
