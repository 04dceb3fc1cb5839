#pragma once

#include <QDate>
#include <QImage>
#include <array>
#include <vector>
#include "core/card.h"

#include "event/eventdata.h"
#include "event/judges.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace event {

// Cells of a judges list row: the row's text is the name, sub-items
// (columns) 1..6 city, category, role, JUDGE_ID, region, title; the check
// box of column 0 is the signs-protocols mark.
enum JudgeColumn { jcName = 0, jcCity, jcGrade, jcRole, jcId, jcRegion, jcRank, jcCount };
Judge judgeOfItem(const QTreeWidgetItem* item);
void setItemJudge(QTreeWidgetItem* item, const Judge& j);

// Dates the next card for a new event opens with, in place of today's (the
// calendar's chosen range); used once.
void presetNewEventDates(const QDate& start, const QDate& end);

// The event card: a new event (core::state().AddEvent) or the event of
// core::state().CurKey; its judges' panel and its logo.
class frmEvent : public core::Card {
  Q_OBJECT
 public:
  explicit frmEvent(QWidget* parent = nullptr);
  ~frmEvent() override;

  // Writes the card; false when a check failed (nothing written then) or
  // the database refused the write (reported, nothing written).
  bool SaveEvent();
  // The card's data fields as the save reads them (quotes not yet normalised).
  EventCard cardData() const;

  // ---- judges list
  void MakeJudgesHeader();
  void FillJudgesList();
  void CountPos();
  void G_Move(int Dr);
  void mnuAddJ_Click() { judgeCommand(0); }
  void mnuEditJ_Click() { judgeCommand(1); }
  void mnuDelJ_Click() { judgeCommand(2); }
  void judgeCommand(int index);  // Command2(index)
  void toExcel();
  // Appends a judge as a list row and makes it itmX and the selected row.
  QTreeWidgetItem* appendJudge(const Judge& j);
  std::vector<qint64> listIds() const;
  void setCheck2(bool on);  // without storing: the row already holds it

  // ---- logo
  void OpenPicture();
  void PastePicture();
  void CopyPicture();
  void DelPicture();
  void mnuLoad_Click() {
    OpenPicture();
    logoChanged = true;
  }
  void mnuPaste_Click() {
    PastePicture();
    logoChanged = true;
  }
  void mnuCopy_Click() {
    CopyPicture();
    logoChanged = true;
  }
  void mnuClear_Click() {
    DelPicture();
    logoChanged = true;
  }
  void setLogo(const QImage& img);
  const QImage& logo() const { return logo_; }
  // The stored bytes of the logo as the box shows it.
  QByteArray logoBytes() const;

  // Exit button / the window's close: the unsaved-changes question.
  // True when the card closed.
  bool exitCard() { return leave(); }
  void Command4_Click();

  // ---- public state
  bool ChangeEv = false;
  bool logoChanged = false;
  bool addNew = false;
  QTreeWidgetItem* itmX = nullptr;
  int W1 = 0, H1 = 0;
  bool resultsPresent = false;

  // ---- controls
  QTabWidget* SSTab1;
  QLineEdit* Text1;
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
  std::array<QDateEdit*, 2> DTPicker1{};
  QLabel* Label3;
  std::array<QRadioButton*, 2> Option1{}, Option2{}, Option3{};
  QTreeWidget* ListView1;
  QCheckBox* Check2;
  std::array<QPushButton*, 8> Command2{};
  std::array<QPushButton*, 4> Command3{};
  QCheckBox* Check1;
  QFrame* Picture3;
  QLabel* Image1;
  QSlider* Slider1;
  QLabel* Label6;
  std::array<QToolButton*, 2> Command1{};
  QToolButton* Command4;

 protected:
  bool hasUnsavedChanges() const override { return ChangeEv || logoChanged; }
  bool saveChanges() override { return SaveEvent(); }
  void discardChanges() override {}
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Form_Load();
  void FillCityCombo();
  void loadEvent();
  void showDayCount();
  void markChanged();
  void rankingClicked();
  void sliderMoved(int n);
  void showCheckOfSelected();
  void check2Toggled(bool on);
  void rowCheckChanged(QTreeWidgetItem* item, int column);
  void deleteSelected();
  void editSelected();
  void datesAsEdit();
  void judgesPopup(const QPoint& global);
  void logoPopup(const QPoint& global);
  bool loading_ = true;
  bool filling_ = false;
  QImage logo_;
};

}  // namespace event
