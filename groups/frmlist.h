#pragma once

#include <QStringList>
#include <array>
#include <vector>

#include "core/card.h"
#include "groups/builderdefaults.h"
#include "groups/builderlist.h"
#include "groups/builderlistmodel.h"
#include "groups/building/split.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QTreeView;

namespace groups {

// The group builder "Создание групп и потоков": collects the entries of a new
// group (or of the group core::state().chFlowCode when ChangeFlow is set),
// takes the group's discipline and settings and splits the list into flows.
class frmList : public core::Card {
  Q_OBJECT
 public:
  explicit frmList(QWidget* parent = nullptr);
  ~frmList() override;

  // ---- the recalculation chain
  void CalcLabels();
  void SplitToFlows();
  void MakeName();
  void EnableOrderCombos();
  void FillOrder();
  bool HoldCalc = false;
  // What the last recalculation left: the counts, the flow table with the
  // group's duration and time range, and the group name (status bar).
  const building::Counts& counts() const { return counts_; }
  const building::Split& flowTable() const { return split_; }
  QString groupName() const;
  int RowIcon = 1;  // the discipline icon FillOrder gave every row

  // ---- start of the group
  void CountStartTime();
  void FillTime();
  void Combo6_Click(int index);  // a day chosen
  void Combo7_Click(int index);  // a start chosen
  int StartSeconds = 0;
  // The day timeline check of the save; leaves the day selected and its
  // full key in DayFullKey (empty when the day is missing).
  void CheckTiming();
  QString DayFullKey;
  QString DayKey;   // the day CountStartTime settled on
  QString tmpDate;  // its DATE_VALUE, the new group's date

  // ---- draw and export
  void MakeRanges();
  void toExcel();

  // ---- settings
  void ImageCombo2_Click();  // the discipline switch
  void ChangeVID();
  int discipline() const;  // 1..8
  TeamSettings teamSettings() const;
  int memberSlots() const { return MemberSlots; }
  // The seconds box the recalculation reads for the chosen discipline.
  QLineEdit* secondsBox() const;

  // ---- the list
  BuilderList& list() { return list_; }
  void showList();  // shows list() in ListView1
  const BuilderListModel& listModel() const { return *listModel_; }
  void setHeader(int column, const QString& text);
  QString headerText(int column) const;
  int selectedRow() const;
  void selectRow(int i);
  void mnuDel_Click();
  void mnuClear_Click();
  void tlbClear_Click();
  void mnuChange_Click();
  void G_Move(int d);
  void preparePopup();  // enables and captions the "Правка" items
  // The list import and the athlete card (groups/import/).
  void LoadList();
  void openListGirl(bool add);

  // ---- fitness-test exercises
  ExerciseList& exercises() { return exercises_; }
  void showExercises();
  void OFP_CheckExN();
  void mnuOFP_Click(int index);
  void Command2_Click(int index);

  // The close step; false when the window stays.
  bool closeStep();
  void reject() override { closeStep(); }

  bool MixDone = false;
  bool AddListGirl = false;
  bool LoadOK = false;
  static bool SaveDone;
  int MemberSlots = 1;
  int ApparatusCount = 0;
  std::vector<QString> DayKeys;

  // ---- controls
  QToolBar* Toolbar1 = nullptr;
  QComboBox* Combo6 = nullptr;  // day list
  QLabel* Label7 = nullptr;     // competition line
  QGroupBox* Frame1 = nullptr;
  QTreeView* ListView1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QComboBox* ImageCombo2 = nullptr;
  QGroupBox* FrameAge = nullptr;
  QComboBox* Combo23 = nullptr;
  QGroupBox* FrameYears = nullptr;
  QGroupBox* FrameProg = nullptr;
  QComboBox* Combo1 = nullptr;
  QComboBox* Combo2 = nullptr;
  QComboBox* Combo4 = nullptr;
  QGroupBox* FrameType = nullptr;
  QLineEdit* Text13 = nullptr;
  QComboBox* Combo21 = nullptr;
  QComboBox* Combo12 = nullptr;
  QGroupBox* FrameVid = nullptr;
  QComboBox* Combo3 = nullptr;
  QCheckBox* Check1 = nullptr;
  QGroupBox* FrameStage = nullptr;
  QComboBox* Combo22 = nullptr;
  QGroupBox* FrameOrder = nullptr;
  QCheckBox* Check5 = nullptr;
  std::array<QComboBox*, 6> ImageCombo1{};
  std::array<QGroupBox*, 9> FrameSec{};
  std::array<QLineEdit*, 9> SecBox{};  // Text4 Text5 Text1 Text7 Text9 Text11 Text12 Text14 Text15
  QGroupBox* FrameFlows = nullptr;
  std::array<QLabel*, 2> FlowLabel{};
  std::array<QLineEdit*, 2> Text6{};
  std::array<QSpinBox*, 2> UpDown1{};
  QComboBox* Combo5 = nullptr;
  QComboBox* Combo7 = nullptr;  // start-time list
  QLineEdit* Text2 = nullptr;   // hidden start hour
  QLineEdit* Text3 = nullptr;   // hidden start minute
  QCheckBox* Check2 = nullptr;  // fitness tests (hidden)
  QCheckBox* Check3 = nullptr;  // group performances (hidden)
  QCheckBox* Check6 = nullptr;  // aesthetic (hidden)
  QCheckBox* Check4 = nullptr;  // round flows to 5 minutes (hidden)
  std::array<QRadioButton*, 2> Option1{};
  QComboBox* Combo8 = nullptr;  // maximum D (hidden)
  // panels
  QGroupBox* FrameOFP = nullptr;
  QListWidget* ListView2 = nullptr;
  QLabel* Label9 = nullptr;
  QGroupBox* FrameEST = nullptr;
  QComboBox* Combo9 = nullptr;
  QCheckBox* Check7 = nullptr;
  QLabel* Label11 = nullptr;
  QGroupBox* FrameAER = nullptr;
  QComboBox* Combo10 = nullptr;
  QComboBox* Combo11 = nullptr;
  std::array<QLabel*, 2> Label12{};
  QLineEdit* Text10 = nullptr;  // aerobics D coefficient
  QGroupBox* FrameKAT = nullptr;
  QComboBox* Combo13 = nullptr;
  QComboBox* Combo14 = nullptr;
  std::array<QRadioButton*, 3> Option2{};  // aerobics composition
  std::array<QRadioButton*, 2> Option3{};  // aerobics stage
  std::array<QRadioButton*, 3> Option4{};  // kata composition
  QLabel* Label16 = nullptr;               // kata category caption
  std::array<QLabel*, 2> Label15{};        // kata years
  QComboBox* Combo15 = nullptr;            // kata rounds
  std::array<QComboBox*, 3> Combo16{};     // kata of the rounds
  QLabel* Label17 = nullptr;               // "Финал" of the kata rounds
  std::array<QLineEdit*, 2> Text8{};       // aesthetic years
  QGroupBox* FrameART = nullptr;
  QComboBox* Combo17 = nullptr;
  QComboBox* Combo18 = nullptr;  // artistic age category
  std::array<QComboBox*, 2> Combo19{};
  QComboBox* Combo20 = nullptr;            // artistic grade
  std::array<QRadioButton*, 2> Option5{};  // artistic stage
  std::array<QRadioButton*, 2> Option6{};  // artistic judging rules
  std::array<QLabel*, 8> Panel{};          // the status bar's eight panels
  QMenu* mnuPopup = nullptr;
  QAction *mnuAdd = nullptr, *mnuEdit = nullptr, *mnuDel = nullptr, *mnuChange = nullptr;
  QAction *mnuOpen = nullptr, *mnuImport = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build();
  void buildMenus(QWidget* host);
  void compactPane();
  void fitNameColumn();
  void Form_Load();
  void FillCombo();
  void BuildList();
  void Combo23_Click();
  void flagsChanged();
  void tickChanged(QListWidgetItem* it);
  void setYears(int from, int to);
  void KAT_MakeKat();
  void aerCaptions();
  void artCategories();
  void Combo18_Click();
  void Combo10_Click();
  void Combo15_Click();
  void AER_CalcMaxL();
  void AER_CalcD();
  void Text10_KeyPress(QChar c);
  void Text10_LostFocus();
  void yearsBackground(bool fixed);
  building::Counts counts_;
  building::Split split_;
  int year_ = 0;
  bool tickHold_ = false;
  BuilderList list_;
  BuilderListModel* listModel_ = nullptr;
  ExerciseList exercises_;
  BuilderDefaults defaults_;
};

}  // namespace groups
