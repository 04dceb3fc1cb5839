#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/card.h"
#include "core/context.h"
#include "core/discipline.h"
#include "documents/cards/cardsheet.h"
#include "participants/cardlayout.h"
#include "participants/cardsave.h"
#include "participants/typeahead.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace participants {

// The results switch of the card, kept while the program runs (0 at start).
int& showRes();

// The participant card: one entry of a flow, new (state AddGirl) or the
// entry of the list's selected row, laid out for the discipline of the
// selected group.
class frmGirl : public core::Card {
  Q_OBJECT
 public:
  explicit frmGirl(const core::Context& ctx, QWidget* parent = nullptr);
  ~frmGirl() override;

  // ---- procedures of the card
  void FillImageCombo();
  void CheckAddOFP();
  void ChangeMyVID();
  void LoadCard();
  void ShowEntry(int i);             // the date list's item i
  void ImageCombo1_Click(int slot);  // the entry's apparatus
  void Combo4_Click();               // the entry's apparatus count
  void ImageCombo3_Click();          // the flow of a new entry
  void Check1_Click();               // group performance
  void Check5_Click();               // results shown or hidden
  void SSTab1_Click();
  void EST_FillTable();
  void EST_CalcTable();
  void AER_FillTable();
  // 0 save, 1 leave, 2 card document
  void Command1_Click(int index);
  // 0 member import, 1 clear the members, 2 team presentation
  void Command2_Click(int index);
  // 0 previous, 1 next, 2 first, 3 last row of the main list
  void Command3_Click(int index);
  void CheckButtons();
  void Combo5_Click(int i);  // the person's entry chosen in the date list
  void LoadLists();
  // Completes `box` from `list`; `memberRow` is the member row of a Text2 box, else -1.
  void InpName(QLineEdit* box, TypeAhead::List list, int memberRow);
  // The boxes as the save takes them.
  CardData cardData() const;
  // The texts the card document prints, as the controls stand.
  documents::cards::CardSheet cardSheet() const;
  // The name of the card's group's category ("Категория:"), empty when the
  // group has none or one outside the list.
  QString estCategoryName() const;
  const TypeAhead& typeAhead() const { return lists_; }

  const CardLayout& layoutInUse() const { return layout_; }
  const core::Discipline& discipline() const { return d_; }

  // ---- window-level state
  QString EventKey, DayKey, GroupKey, SubFlowKey, EntryKey, FlowName;
  QStringList FlowKeys;                   // by flow list item (0-based)
  QStringList EntryKeys, EntryGroupKeys;  // the person's entries, by date item
  std::vector<Order> EntryVids;           // their apparatus orders
  QStringList SameKeys;
  QStringList PersonParam;  // name, birth, city, club, coach
  QStringList AgeNames;
  int MaxMember = 0;
  bool Loading = false;
  bool VidChanged = false;
  bool SaveRefused = false;
  bool VKChanged = false;
  bool ResultsAge = false;
  bool IsOFP = false;
  int OFPCount = 0;
  int PrevEntry = -1;
  int FlowVert = 0;
  int NewStartN = 0;
  bool AddGirl = false;

 protected:
  bool hasUnsavedChanges() const override;
  bool saveChanges() override;
  void discardChanges() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 public:
  void reject() override;

 private:
  void build();
  QWidget* buildTopBar();
  QWidget* buildMainTab();
  QWidget* buildTeamTab();
  QWidget* buildSettingsTab();
  QWidget* buildResults();
  QWidget* buildNavigation();
  void applyLayout();
  void applyPresentation();
  void setRowOpen(int i, bool open);
  void clearMembers();  // every member row of a team emptied
  void setWindowHeight(bool results);
  void fillResults(const data::Row& girl);
  void rememberSwitches();
  void save();
  void refuse(const char* message, QWidget* focus);
  void afterNewEntry();
  void setCaption();
  void enterPressed(QLineEdit* box);
  TypeAhead lists_;
  data::Database& db() const;
  core::MainState& mainState() const;

  core::Context ctx_;
  core::Discipline d_;
  CardLayout layout_;

 public:
  // ---- controls, named as the other procedures of the card name them
  QComboBox* ImageCombo3 = nullptr;
  QCheckBox* Check5 = nullptr;
  std::array<QToolButton*, 3> Command2{};
  std::array<QToolButton*, 3> Command1{};
  QTabWidget* SSTab1 = nullptr;
  std::array<QLineEdit*, 5> Text1{};
  std::array<QComboBox*, 2> Combo1{};
  QCheckBox* Check7 = nullptr;
  std::array<QLabel*, 6> Label1{};
  QCheckBox* Check1 = nullptr;
  std::array<QLabel*, kMemberRows> Label5{};
  std::array<QLineEdit*, kMemberRows> Text2{};
  std::array<QComboBox*, kMemberRows> Combo2{};
  std::array<QComboBox*, kMemberRows> Combo3{};
  std::array<QCheckBox*, kMemberRows> Check6{};
  QLabel* Label19 = nullptr;
  QScrollArea* Picture3 = nullptr;
  QScrollBar* FlatScrollBar1 = nullptr;
  QLineEdit* Text3 = nullptr;
  QComboBox* Combo5 = nullptr;
  QComboBox* Combo4 = nullptr;
  QComboBox* Combo6 = nullptr;
  std::array<QComboBox*, kSlots> ImageCombo1{};
  std::array<QComboBox*, kSlots> ImageCombo2{};
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check3 = nullptr;
  QGroupBox* Frame16 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QGroupBox* Frame6 = nullptr;  // fitness-test programme
  QListWidget* List1 = nullptr;
  QGroupBox* Frame8 = nullptr;  // aesthetic performers
  QTreeWidget* ListView2 = nullptr;
  QGroupBox* Frame10 = nullptr;  // aerobics members
  QListWidget* List2 = nullptr;
  QGroupBox* Frame12 = nullptr;  // kata
  QGroupBox* Frame13 = nullptr;  // artistic
  QCheckBox* Check4 = nullptr;
  QWidget* Picture10 = nullptr;
  std::array<QLabel*, 2> Label21{};
  // results
  QGroupBox* Frame3 = nullptr;
  std::array<QLabel*, 7> ResultRowPicture{};
  std::array<QLabel*, 7> ResultRowName{};
  std::array<QLabel*, 7> ResultRowValue{};
  std::array<QLabel*, 7> ResultRowPlace{};
  QLabel* ResultTotal = nullptr;
  QLabel* ResultPlace = nullptr;
  QGroupBox* Frame5 = nullptr;
  QTreeWidget* ListView1 = nullptr;
  std::array<QLabel*, 3> Label15{};
  QGroupBox* Frame2 = nullptr;
  std::array<QLabel*, 8> Label16{};  // the aesthetic grid's column headings
  std::array<QLabel*, 2> Label17{};  // its stage names
  std::array<QLabel*, 12> Label18{};
  QGroupBox* Frame9 = nullptr;
  std::array<QLabel*, 11> Label22{};  // the aerobics grid's captions; 1 to 3 have none
  std::array<QLabel*, 6> Label24{};
  QGroupBox* Frame11 = nullptr;
  std::array<QLabel*, 6> Label27{};
  QWidget* Picture5 = nullptr;
  std::array<QToolButton*, 4> Command3{};
  QLabel* Label13 = nullptr;
};

// The kata card's cells from an entry's GIRLS row: its stored marks as the
// score panel shows them once computed (sums, struck marks, total), and its
// stored places.
void kataCells(const data::Row& girl, documents::cards::CardSheet::Kata& k);

// Text of a stored value with a point and `decimals` decimals whatever the
// system's separator; empty for an empty value.
QString fixedPoint(const QVariant& v, int decimals);

}  // namespace participants
