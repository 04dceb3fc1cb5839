#pragma once

#include <QDialog>
#include <array>

#include "network/journal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace office {
class Sheet;
}

namespace core {
class Commands;
}

namespace network {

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

  QLineEdit* Text1;  // the event's name
  QLineEdit* Text2;  // the count
  QTreeWidget* ListView1;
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
