#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "network/journal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace office {
class Sheet;
}

namespace core {
class Commands;
}

namespace network {

// The journal window's rows as a list model. It keeps only the records'
// ids in list order and reads a record when the view first paints it, so
// a journal of any size opens at once.
class JournalModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 9;
  using Fetch = std::function<std::vector<JournalRow>(const std::vector<qint64>&)>;
  explicit JournalModel(Fetch fetch, QObject* parent = nullptr);
  void setIds(std::vector<qint64> ids);
  qint64 id(int row) const { return ids_[size_t(row)]; }
  JournalRow at(int row) const;
  QString text(int row, int column) const;
  // Every row, in list order (the export).
  std::vector<JournalRow> all() const;
  // Removes the rows at these positions.
  void removeRows(std::vector<int> rows);
  // The list's own ordering: cell texts compared, equal texts keep their order.
  void sort(int column, Qt::SortOrder order) override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  Fetch fetch_;
  std::vector<qint64> ids_;
  mutable std::unordered_map<qint64, JournalRow> cache_;
};

// The journal window "Оценки от судей по сети": the records of the event
// selected in the tree, filtered, sorted, counted and deleted, and their
// export to a spreadsheet.
class frmResTable : public QDialog {
 public:
  // `nodeKey` and `eventKeyOf` give the event: the selected node's key and
  // the key `levels` nodes above it.
  explicit frmResTable(const QString& eventKey, QWidget* parent = nullptr);

  void FillCombo();
  void FillTable();
  void Combo1_Click();
  void Command2_Click();
  void Command3_Click(int i);
  void ListView1_ColumnClick(int column);
  void mnuDelMark_Click();
  void toExcel();

  FilterChoice choice() const;
  int rowCount() const;
  QString text(int row, int column) const;

  QLineEdit* Text1;  // the event's name
  QLineEdit* Text2;  // the count
  QTreeView* ListView1;
  JournalModel* rows;
  std::array<QComboBox*, kFilters> Combo1{};
  std::array<QPushButton*, kFilters> Command3{};
  std::array<QPushButton*, 4> Command1{};
  QPushButton* Command2;
  QLabel* status;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QString eventKey_;
  bool programChange_ = false;
  int sortKey_ = 0;
  bool sorting_ = false;
  Qt::SortOrder order_ = Qt::AscendingOrder;
};

// The export's sheet: the event name and the filter description over the
// list's seven columns, bordered, with filter arrows on the header.
void buildJournalSheet(office::Sheet& sh, const QString& eventName, const QString& description,
                       const QStringList& headers, const std::vector<QStringList>& rows);

// The event key of the journal for a selected tree node, or empty.
QString journalEventKey();

void registerJournal(core::Commands& commands);

}  // namespace network
