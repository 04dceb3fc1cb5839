#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace data {
class Database;
}

// The find bar over the participant list: the names of the competition in
// a drop-down list, a box that picks the first name containing what is
// typed, and the find that steps through the flows of that name's entries.
namespace tree {

// The competition key of a tree node: the key of the competition node above
// it; empty without a node.
QString competitionKeyOf(const QTreeWidgetItem* node);
// Every distinct entry name of the competition, in the database's order of
// text (letter case ignored).
QStringList findNames(data::Database& db, const QString& eventKey);
// The flows (GIRL_PARENT) of the competition's entries of that name, letter
// case ignored, in query order.
std::vector<QString> findHits(data::Database& db, const QString& eventKey, const QString& name);
// Index of the first name containing `typed` (letter case ignored), -1 if none.
int firstNameContaining(const QStringList& names, const QString& typed);
// The same over names already folded (QString::toCaseFolded).
int firstFoldedContaining(const QStringList& folded, const QString& typed);

// Light red of a box whose text no name contains.
inline constexpr unsigned kNoMatchRgb = 0xFFC0C0;

class FindBar : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void()> nodeClick;   // the tree's node-click handling
    std::function<void()> fillLabels;  // the score panel for the list's selection
  };
  // text5: the find box, combo1: the name list, command2: the find button.
  FindBar(QLineEdit* text5, QComboBox* combo1, QAbstractButton* command2, QTreeWidget* tv,
          QTreeWidget* lv, std::function<data::Database&()> db, Hooks hooks,
          QObject* parent = nullptr);

  // Reads the competition's names into the list now.
  void FillFindCombo();
  // The names are read again when the list is next used (opened, typed
  // into, searched): nothing is read until then.
  void markNamesStale();
  // Reads them when they were marked stale or are another competition's.
  void ensureNames();
  void Command2_Click();
  // The change handling of the find box.
  void Text5_Change();
  void Combo1_Click();

  int hitCount() const { return int(hits_.size()); }
  int hitIndex() const { return hitIndex_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void resetHits();
  void setBoxColor(bool match);

  QLineEdit* text5_;
  QComboBox* combo1_;
  QTreeWidget* tv_;
  QTreeWidget* lv_;
  std::function<data::Database&()> db_;
  Hooks hooks_;
  std::vector<QString> hits_;
  int hitIndex_ = 1;
  bool comboLock_ = false;
  bool namesStale_ = false;
  QString namesEvent_;  // the competition the list holds the names of
  QStringList folded_;  // the list's names, folded for the type-ahead
  QPalette basePalette_;
};

}  // namespace tree
