#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include "groups/builderlist.h"

namespace groups {

// The builder's list as its view shows it. The texts are read from the
// list itself when a row is painted, so a list of any length costs the
// view no copy of its rows and a recalculation no work per row.
class BuilderListModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 16;  // the number, sub-items 1 to 15
  explicit BuilderListModel(const BuilderList& list, QObject* parent = nullptr);

  // Brings the view up to the list: rows added or removed at its end, the
  // texts of every row and the rows' picture (its kind in Qt::UserRole).
  void refresh(const QIcon& icon, int iconKind);
  QString text(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) override;

 private:
  const BuilderList& list_;
  int shown_ = 0;  // the rows the view knows of
  QIcon icon_;
  int iconKind_ = 0;
  QStringList headers_;
};

}  // namespace groups
