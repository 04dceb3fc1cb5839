#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "groups/import/importlogic.h"

namespace groups {

// The preview table of the list import: the running number with the row's
// tick, then the read parameters. The rows are held once, as they were
// read, and the view reads them when it paints.
class PreviewModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = kListParams + 1;
  explicit PreviewModel(QObject* parent = nullptr);

  // New rows, every one ticked.
  void setRows(std::vector<PreviewRow> rows);
  const std::vector<PreviewRow>& rows() const { return rows_; }
  int count() const { return int(rows_.size()); }
  bool ticked(int row) const { return ticks_[size_t(row)] != 0; }
  void setTicked(int row, bool on);
  void tickAll(bool on);
  int tickedCount() const { return ticked_; }
  void setHeaders(const QStringList& headers);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  std::vector<PreviewRow> rows_;
  std::vector<char> ticks_;
  int ticked_ = 0;
  QStringList headers_;
};

}  // namespace groups
