#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace data {
class Database;
}

// The documents window: one button per document command of an event, with
// the day for the start list and the group for the summary protocol.
namespace documents {

// The event, day and group a tree node stands for. `parentOf` gives a
// node key's parent key (empty at the top).
struct AllDocKeys {
  QString event, day, group;
};
AllDocKeys allDocKeysOf(const QString& nodeKey,
                        const std::function<QString(const QString&)>& parentOf);

struct AllDocChoice {
  QString key, fullKey, text;
};
struct AllDocLists {
  QString eventName;
  std::vector<AllDocChoice> groups;  // by FLOW_AGE_FROM descending
  std::vector<AllDocChoice> days;    // ordinary days by DATE_NAME
  int groupSelected = -1;
  int daySelected = -1;
};
AllDocLists readAllDocLists(data::Database& db, const AllDocKeys& keys);

class frmAllDoc : public QDialog {
  Q_OBJECT
 public:
  explicit frmAllDoc(QWidget* parent = nullptr);

  // Fills the window from the main tree's selected node; false when the
  // node stands for no event (the window is then not shown).
  bool FillCombo();
  // Shows the window modally until "Закрыть"; commands run meanwhile.
  void showModal();

  // Button index as the window's design numbers them: 0 programme, 1 entry
  // list, 2 start list, 3 summary protocol, 6 judges, 7 information, 10
  // blanks.
  QPushButton* button(int index) const;
  const AllDocLists& lists() const { return lists_; }

  QLabel* Label1;
  std::array<QComboBox*, 2> Combo1{};  // 0 days, 1 groups

 private:
  void Command2_Click(int index);
  // The command a button runs; empty for the blanks window.
  static QString commandOf(int index);
  void enableButtons();

  std::vector<std::pair<int, QPushButton*>> buttons_;
  AllDocLists lists_;
};

// Opens the window for the main tree's selected node (the toolbar's
// "Документы" and ShowAllDocs).
void showAllDocs();

}  // namespace documents
