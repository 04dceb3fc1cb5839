#pragma once

#include <QString>
#include <vector>

#include "core/card.h"
#include "tree/participantlist.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QPushButton;
class QTreeWidget;

namespace tree {

// What the column dialog edits: the list's columns in display order, each
// with its width in twips, the width a tick gives back and its tick.
class ColumnSettings {
 public:
  struct Entry {
    int column = 0;  // sub-item index (0 the name)
    QString caption;
    int width = 0;
    int restoreWidth = 1000;
    bool ticked = false;
  };
  static constexpr int kVisibleFrom = 10;  // twips: narrower is hidden

  ColumnSettings(const std::vector<QString>& captions, const ColumnLayout& layout);
  static ColumnSettings of(const QTreeWidget& lv);

  const std::vector<Entry>& entries() const { return entries_; }
  const Entry& at(int place) const { return entries_[size_t(place)]; }
  int size() const { return int(entries_.size()); }

  // Ticking gives the restore width back, unticking hides.
  void setTicked(int place, bool on);
  // The width box's text: a whole number of twips, rounded half to even
  // (0 when the text does not begin with a number); the tick follows
  // (ticked above 10) without changing the width.
  void setWidthText(int place, const QString& text);
  // Swaps with the neighbour (dir -1 up, +1 down); false at the ends.
  bool move(int place, int dir);
  // Display positions by place, widths as set.
  ColumnLayout layout() const;

  // "(n мм)": whole twips divided by 57.
  static QString millimetres(int width);

 private:
  std::vector<Entry> entries_;
};

// "Настройка колонок": shows, hides, orders and sizes the participant
// list's columns; OK applies them to the list.
class frmSetColumns : public core::Card {
  Q_OBJECT
 public:
  explicit frmSetColumns(QTreeWidget& lv, QWidget* parent = nullptr);

  ColumnSettings& settings() { return s_; }
  int selectedPlace() const;
  void selectPlace(int place);

  QListWidget* List1;
  QToolButton* Command2Up;    // Command2(0) "сдвиг вверх"
  QToolButton* Command2Down;  // Command2(1) "сдвиг вниз"
  QLineEdit* Text2;
  QLineEdit* Text3;
  QLabel* Label2;
  QPushButton* OkButton;      // Command1(0)
  QPushButton* CancelButton;  // Command1(1)

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fill();
  void showPlace(int place);
  void moveSelected(int dir);
  void onItemChanged(QListWidgetItem* item);
  void apply();

  QTreeWidget& lv_;
  ColumnSettings s_;
  bool filling_ = false;
};

}  // namespace tree
