#pragma once

#include <QStringList>
#include <array>

#include "core/card.h"
#include "groups/import/cardlogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace groups {

class frmList;

// The athlete or team card of the builder's list: adds an entry to the
// builder's list (AddListGirl) or edits its selected row. It writes only
// into the list; the builder saves the group.
class frmListGirl : public core::Card {
  Q_OBJECT
 public:
  explicit frmListGirl(frmList* builder);
  ~frmListGirl() override;

  // Checks and writes the row; false when a check stopped it.
  bool Saving();
  void SaveCardToList();
  void LoadLists();
  // Empties name, birth and grade of all member rows.
  void ClearMembers();
  // Runs the member import into the member rows.
  void LoadMembers();
  // The completion of the current box (see keyUp()).
  void InpName();
  // A key released in a box of the type-ahead.
  void keyUp(QLineEdit* box, int key, const QString& text);

  const CardKind& kind() const { return kind_; }
  bool editing() const { return row_ >= 0; }
  bool saved() const { return saved_; }
  const TypeAheadLists& lists() const { return lists_; }
  CardInput input() const;

  std::array<QLineEdit*, 4> Text1{};
  std::array<QLabel*, 1> Label1{};
  std::array<QComboBox*, 2> Combo1{};  // grade, birth year
  QGroupBox* Frame2 = nullptr;
  std::array<QLabel*, kCardMemberRows> Label5{};
  std::array<QLineEdit*, kCardMemberRows> Text2{};
  std::array<QComboBox*, kCardMemberRows> Combo2{};  // member birth year
  std::array<QComboBox*, kCardMemberRows> Combo3{};  // member grade
  QGroupBox* Frame3 = nullptr;
  QLineEdit* Text3 = nullptr;
  QCheckBox* Check1 = nullptr;
  std::array<QToolButton*, 2> Command1{};
  std::array<QToolButton*, 2> Command2{};

  void reject() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool saveChanges() override;
  bool leaveAfterSave() const override { return saved_; }

 private:
  void build();
  void Form_Load();
  void setInput(const CardInput& in);
  void writePrompt();
  void focusAfterEnter(QLineEdit* box);

  frmList* builder_;
  CardKind kind_;
  int row_ = -1;  // the edited row, -1 for a new entry
  bool saved_ = false;
  bool closing_ = false;
  TypeAheadLists lists_;
  QStringList names_;
  // the type-ahead's working state
  const QStringList* candidates_ = nullptr;
  QString tag_;
  QLineEdit* current_ = nullptr;
  int memberRow_ = 0;
};

}  // namespace groups
