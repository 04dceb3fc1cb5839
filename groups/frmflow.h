#pragma once

#include <array>
#include <vector>

#include "core/card.h"
#include "core/mainstate.h"
#include "groups/flowlogic.h"
#include "schedule/timing.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace data {
class Row;
}

namespace groups {

// The group settings card: the settings of the group core::state().CurKey
// (an existing group, AddFlow false) for its discipline.
class frmFlow : public core::Card {
  Q_OBJECT
 public:
  explicit frmFlow(QWidget* parent = nullptr);
  ~frmFlow() override;

  // ---- procedures of the card
  void MakeFlowName();
  void MakeHeader();
  void ChangeVID();
  void EnableOrderCombos();
  void CalcGirlsInSF();
  void CalcMyLen();
  void ART_MakeName();
  void AER_Name();
  void KAT_MakeKat();
  void AER_CalcD();
  void FillTime();
  // The day timeline check; false when it refused (message shown).
  bool CheckTiming();
  // Saves the card; false when a check refused or the database failed.
  bool SaveFlow();
  // Exit button / the window's close box: the unsaved-changes question.
  bool tryClose();

  // ---- fitness-test exercise list
  void Command2_Click(int index);
  void mnuOFP_Click(int index);
  void OFP_ChangeName();
  void OFP_Move(int dir);
  void OFP_DelEx();
  void OFP_AddEx();
  QStringList exercises() const;

  // D coefficient box: a typed character and leaving the box.
  void Text6_KeyPress(QChar c);
  void Text6_LostFocus();
  // Birth-year boxes: leaving either.
  void Combo3_LostFocus();

  const core::Discipline& discipline() const { return d_; }
  bool DataChanged = false;
  bool OFPChanged = false;
  bool SaveFailed = false;
  bool MarksExist = false;
  bool ArtTeam = false;
  bool ResultsDay = false;
  QString DayKey, FlowKey, FlowFullKey, FlowDate;
  int OldLength = 0;
  qint64 FlowLength = 0;
  int OldTimeIndex = -1;
  int OFPExCount = 0;
  // The group's flows and group-level items, with what their length counts.
  std::vector<schedule::MemberLength> FlowEntries;

  // ---- controls
  std::array<QPushButton*, 2> Command1{};
  QLabel* Label15 = nullptr;
  QLineEdit* Text5 = nullptr;
  QComboBox* Combo4 = nullptr;
  QLineEdit* Text1[2] = {};
  QLineEdit* Text2[2] = {};
  QLineEdit* Text3[2] = {};
  QGroupBox* Frame23 = nullptr;  // "Возрастная группа"
  QComboBox* Combo23 = nullptr;
  QComboBox* Combo3[2] = {};
  QGroupBox* FrameVid = nullptr;  // "Виды"
  QCheckBox* Check2 = nullptr;
  QComboBox* Combo2 = nullptr;
  QComboBox* Combo1 = nullptr;
  QGroupBox* FrameOrder = nullptr;  // "Порядок выступлений"
  QComboBox* ImageCombo1[6] = {};
  QLabel* LabelVid[6] = {};
  QCheckBox* Check5 = nullptr;
  QComboBox* Combo5 = nullptr;
  QLabel* Label1_5 = nullptr;
  QLineEdit* Text4 = nullptr;
  QComboBox* Combo6 = nullptr;
  QCheckBox* Check1 = nullptr;
  QRadioButton* Option1[2] = {};
  QGroupBox* FrameProg = nullptr;
  // fitness tests
  QGroupBox* FrameOFP = nullptr;
  QListWidget* ListView2 = nullptr;
  QPushButton* Command2[5] = {};
  QLabel* Label10 = nullptr;
  // aesthetic
  QGroupBox* FrameEST = nullptr;
  QComboBox* Combo9 = nullptr;
  QLabel* Label11 = nullptr;
  QCheckBox* Check7 = nullptr;
  // aerobics
  QGroupBox* FrameAER = nullptr;
  QComboBox* Combo7 = nullptr;
  QRadioButton* Option2[3] = {};
  QComboBox* Combo8 = nullptr;
  QLabel* Label12[2] = {};
  QRadioButton* Option3[2] = {};
  QLabel* Label13 = nullptr;
  QLineEdit* Text6 = nullptr;
  // kata
  QGroupBox* FrameKAT = nullptr;
  QComboBox* Combo11 = nullptr;
  QComboBox* Combo10 = nullptr;
  QRadioButton* Option4[3] = {};
  QComboBox* Combo16[3] = {};
  QLabel* Label17[3] = {};
  // artistic
  QGroupBox* FrameART = nullptr;
  QComboBox* Combo12 = nullptr;
  QComboBox* Combo13 = nullptr;
  QRadioButton* Option5[2] = {};

 protected:
  // Without a group row there is nothing to save into.
  bool hasUnsavedChanges() const override {
    return !FlowKey.isEmpty() && (DataChanged || OFPChanged);
  }
  bool saveChanges() override { return SaveFlow(); }
  void discardChanges() override { DataChanged = OFPChanged = false; }
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build();
  void connectReactions();
  void Form_Load();
  void loadRow(const data::Row& r);
  void fillCombo(QComboBox* c, const QStringList& items);
  void setOrderList(QComboBox* c, const QStringList& items);
  void setBirthYears(const QString& from, const QString& to);
  // The name of the card's discipline after a shared control changed.
  void rebuildName();
  void changed() { DataChanged = true; }
  int checkedOf(QRadioButton* const* opts, int n) const;
  void choose(QRadioButton* const* opts, int n, int index);
  int apparatusValue(int combo) const;
  void followMainWindow();
  void refreshCount();

  void Combo23_Click();
  void Combo9_Click();
  void Combo12_Click();
  void Combo7_Click();
  void Combo8_Click();
  void Combo11_Click();
  void Combo10_Click();

  core::Discipline d_;  // the group's, from its row
  int year_ = 0;
  bool loading_ = false;
  bool closing_ = false;
  std::vector<AgeItem> ageGroups_, aerAges_, katAges_;
  std::vector<EstItem> estItems_;
  QButtonGroup* sexGroup_ = nullptr;
  QGridLayout* orderGrid_ = nullptr;
};

}  // namespace groups
