// The group builder window's settings: choices per discipline, name and order, start time, draw.
#include "groups/frmlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "documents/frame/docrunner.h"
#include "groups/building/draw.h"
#include "groups/building/listexport.h"
#include "groups/building/names.h"
#include "groups/building/starttime.h"
#include "groups/flowlogic.h"
#include "groups/frmlist_p.h"
#include "groups/sexoptions.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using listcard::fill;
using listcard::S;

}  // namespace

// ---------------------------------------------------------------- settings

int frmList::discipline() const { return ImageCombo2->currentIndex() + 1; }

// Reads the widgets as they stand, so a caller that switches discipline has to set Check3, Check6
// and the combos first. An empty choice goes through as index -1.
TeamSettings frmList::teamSettings() const {
  TeamSettings s;
  s.discipline = discipline();
  s.group = Check3->isChecked();
  s.aesthetic = Check6->isChecked();
  s.groupType = Combo21->currentIndex();
  s.aerKind = Combo10->currentIndex();
  s.manType = Combo12->currentIndex();
  s.kataType = Combo14->currentIndex();
  return s;
}

// Item 4 owns two boxes, 3 and 4, picked by Check7. That puts items 1 to 3 one below their number
// and lets later items match theirs: item 3 gives box 2, item 4 gives box 3 or 4, item 6 gives box
// 6.
QLineEdit* frmList::secondsBox() const {
  switch (discipline()) {
    case 1: return SecBox[0];
    case 2: return SecBox[1];
    case 3: return SecBox[2];
    case 4: return Check7->isChecked() ? SecBox[4] : SecBox[3];
    default: return SecBox[size_t(discipline())];  // 5..8 -> boxes 5..8
  }
}

// Rebuilds the form for the chosen discipline while HoldCalc is set, then runs the calculation
// chain once. The captions and flags set first are defaults that the switch below may override.
void frmList::ImageCombo2_Click() {
  const int d = discipline();
  // The old value is restored instead of false, so when a caller already holds the chain, the
  // final CalcLabels stays suppressed and the caller decides when to recalculate.
  const bool hold = HoldCalc;
  HoldCalc = true;
  setHeader(7, S("Поток"));
  FrameFlows->setTitle(S("Настройка потоков"));
  FlowLabel[0]->setText(S("Выступающих в потоке:"));
  FlowLabel[1]->setText(S("Мин. кол-во в потоке:"));
  Panel[4]->setText(S("Количество потоков:"));
  Combo21->hide();
  Combo21->setCurrentIndex(0);
  FrameStage->hide();

  // The three flags follow from the item alone: 3 sets Check2, 2 sets Check3, 4 sets Check6. The
  // frame visibility, teamSettings and the chain read them, so they have to be right before those
  // run.
  Check2->setChecked(d == 3);
  Check3->setChecked(d == 2);
  Check6->setChecked(d == 4);
  // The same mapping as secondsBox, and the two must change together. Item 2 gives frame 1, item 4
  // with Check7 ticked gives frame 4, item 7 gives frame 7. With no item chosen the result is -1
  // and every frame is hidden.
  const int sec = d == 4 ? (Check7->isChecked() ? 4 : 3) : d <= 3 ? d - 1 : d;
  for (int i = 0; i < 9; ++i) FrameSec[size_t(i)]->setVisible(i == sec);
  QGroupBox* panel = d == 4   ? FrameEST
                     : d == 5 ? FrameAER
                     : d == 7 ? FrameKAT
                     : d == 8 ? FrameART
                              : nullptr;
  // A null panel matches none of the four, so the remaining items hide them all.
  for (QGroupBox* f : {FrameEST, FrameAER, FrameKAT, FrameART}) f->setVisible(f == panel);
  FrameOFP->setVisible(Check2->isChecked());
  const bool rhythmic = d == 1 || d == 2 || d == 6;
  for (QGroupBox* f : {FrameAge, FrameOrder, FrameType, FrameVid, FrameStage})
    f->setVisible(rhythmic);
  FrameYears->setVisible(d <= 3 || d == 6);
  // isVisibleTo asks whether the frame would show once the form does. Plain isVisible is false
  // while the form itself is still hidden and would hide FrameProg as well.
  FrameProg->setVisible(FrameYears->isVisibleTo(this));
  auto names = [this](const char* column, const char* list) {
    setHeader(1, S(column));
    Frame1->setTitle(S(list));
  };
  switch (d) {
    case 1:
    case 2:
      Combo12->hide();
      Text13->setVisible(d == 1);
      Combo21->setVisible(d == 2);
      // Item 2 gets no captions here; the team wording belongs to the Check3 branch of
      // flagsChanged.
      if (d == 1) names("Имя спортсмена", "Список спортсменов");
      Combo23->setEnabled(true);
      Combo23->setCurrentIndex(0);
      // Selecting an index that is already current emits no change signal, so the handler is
      // called directly.
      Combo23_Click();
      ChangeVID();
      break;
    case 3:
      names("Имя спортсмена", "Список спортсменов");
      Combo1->setEnabled(true);
      Combo2->setEnabled(true);
      yearsBackground(false);
      Combo4->setCurrentIndex(0);
      break;
    // The panels of items 4, 7 and 8 show the group's years in boxes of
    // their own; the years the group is named, saved and read by come from
    // them, never from the discipline chosen before.
    case 4: setYears(Text8[0]->text().toInt(), Text8[1]->text().toInt()); break;
    case 5:
      if (Combo10->currentIndex() == 0)
        names("Имя спортсмена", "Список спортсменов");
      else
        names("Состав Команды", "Список команд");
      // The years go in before MakeName, which takes them from Combo1 and Combo2. MakeName ignores
      // HoldCalc, so the name is refreshed here even when an outer caller holds the chain.
      setYears(Label12[0]->text().toInt(), Label12[1]->text().toInt());
      AER_CalcD();
      MakeName();
      break;
    case 6:
      names("Имя спортсмена", "Список спортсменов");
      Combo12->show();
      Text13->hide();
      // This item is tied to the last age group and the combo is locked; items 1 and 2 unlock it
      // again.
      Combo23->setCurrentIndex(Combo23->count() - 1);
      Combo23->setEnabled(false);
      yearsBackground(false);
      ChangeVID();
      break;
    case 7: setYears(Label15[0]->text().toInt(), Label15[1]->text().toInt()); break;
    case 8:
      // The years are copied into the common combos too, so that Combo1 and Combo2 agree with the
      // panel's own Combo19 pair.
      Combo1->setCurrentText(Combo19[0]->currentText());
      Combo2->setCurrentText(Combo19[1]->currentText());
      setHeader(7, S("Команда"));
      FrameFlows->setTitle(S("Настройка команд"));
      FlowLabel[0]->setText(S("Выступающих в команде:"));
      FlowLabel[1]->setText(S("Мин. кол-во в команде:"));
      Panel[4]->setText(S("Количество команд:"));
      break;
    default: break;
  }
  // Has to follow the flag and combo changes above, since teamSettings reads them. Item 7 then
  // overrides the result with 3, and item 5 takes its number from the kind in Combo10.
  MemberSlots = groups::memberSlots(teamSettings());
  if (d == 7) MemberSlots = 3;
  if (d == 5) AER_CalcMaxL();
  // Restored before CalcLabels, which would otherwise return at once and leave the old counts on
  // the form.
  HoldCalc = hold;
  CalcLabels();
}

void frmList::flagsChanged() {
  const bool ofp = Check2->isChecked(), group = Check3->isChecked(), est = Check6->isChecked();
  if (ofp) {
    // Clearing the three controls could start the chain for each change; the hold leaves the
    // single CalcLabels at the end.
    const bool hold = HoldCalc;
    HoldCalc = true;
    Check1->setChecked(false);
    Check5->setChecked(false);
    Combo3->setCurrentIndex(0);
    HoldCalc = hold;
  }
  FrameOFP->setVisible(ofp);
  // Check6 wins over Check2, so this comes after the line that may have shown the frame.
  if (est) FrameOFP->hide();
  Option1[group || est ? 1 : 0]->setChecked(true);
  if (group) {
    setHeader(1, S("Название команды"));
    Frame1->setTitle(S("Список команд"));
    Text13->setText(S("Групповые"));
  } else {
    Text13->setText(S("Индивидуальные"));
    if (est) {
      setHeader(1, S("Название команды"));
      Frame1->setTitle(S("Список команд"));
    } else if (discipline() != 5) {
      // Item 5 is left out because its captions depend on the kind in Combo10, not on these flags.
      setHeader(1, S("Имя спортсмена"));
      Frame1->setTitle(S("Список спортсменов"));
    }
  }
  CalcLabels();
}

void frmList::ChangeVID() {
  const int d = discipline();
  // For the other items the order lists keep their last content.
  if (d != 1 && d != 2 && d != 6) return;
  const QStringList items = d == 6 ? manOrderItems() : standardOrderItems();
  for (QComboBox* c : ImageCombo1) fill(c, items);
}

// ---------------------------------------------------------------- chain

void frmList::CalcLabels() {
  // The chain runs in a fixed order: count, split into flows, set the order combos, fill the
  // order, redraw. Each step uses results of earlier ones, so a setting that affects the counts
  // has to enter here and not further down.
  if (HoldCalc) return;
  building::CountSettings c;
  c.discipline = discipline();
  c.ofp = Check2->isChecked();
  c.group = Check3->isChecked();
  c.est = Check6->isChecked();
  c.shortProgram = Check7->isChecked();
  for (int i = 0; i < 9; ++i) c.seconds[size_t(i)] = SecBox[size_t(i)]->text();
  c.vid = Combo3->currentIndex();
  c.bp = Check1->isChecked();
  // Anything but index 1 counts as true, an empty selection included. artCategories uses the same
  // test to choose its list.
  c.artMan = Combo17->currentIndex() != 1;
  c.artGrade = Combo20->currentIndex();
  c.perFlow = Text6[0]->text();
  c.minLast = Text6[1]->text();
  counts_ = building::countFlows(c, list_.count());
  // EnableOrderCombos takes its limit from this field, so it is stored before that call.
  ApparatusCount = counts_.apparatus;
  Panel[1]->setText(QString::number(counts_.rows));
  Panel[5]->setText(QString::number(counts_.flowCount));
  SplitToFlows();
  EnableOrderCombos();
  FillOrder();
  showList();
}

void frmList::SplitToFlows() {
  if (HoldCalc) return;
  // Minutes since midnight: 9 in Text2 and 30 in Text3 give 570. The stored counts_ are reused, so
  // a new start time needs no recount. The table is not redrawn here; callers do that with
  // showList.
  const int start =
      building::wholeNumber(Text2->text()) * 60 + building::wholeNumber(Text3->text());
  split_ = building::splitToFlows(counts_, Check2->isChecked(), start);
  building::writeFlows(list_.rows(), split_);
  Panel[3]->setText(split_.durationText);
  MakeName();
}

// The name has no field of its own. The panel text written by MakeName is the stored value, so it
// is as fresh as the last MakeName call.
QString frmList::groupName() const { return Panel[7]->text(); }

// Does not look at HoldCalc, unlike SplitToFlows, so it may be called while the chain is held.
// Settings for several disciplines are collected at once and building::groupName gets them
// together with the discipline number.
void frmList::MakeName() {
  building::NameSettings n;
  n.discipline = discipline();
  n.yearFrom = Combo1->currentText();
  n.yearTo = Combo2->currentText();
  n.ageGroup = Combo23->currentIndex();
  n.stage = Combo22->currentIndex();
  n.programme = Combo4->currentText();
  n.subgroup = Combo5->currentText();
  n.vid = Combo3->currentIndex();
  n.vidText = Combo3->currentText();
  n.bp = Check1->isChecked();
  n.group = Check3->isChecked();
  n.groupType = Combo21->currentIndex();
  n.ofp = Check2->isChecked();
  n.est = Check6->isChecked();
  n.estCategory = Combo9->currentText();
  n.manType = Combo12->currentIndex();
  n.kataCaption = Label16->text();
  n.art.category = Combo18->currentText();
  n.art.grade = Combo20->currentText();
  n.art.yearFrom = Combo19[0]->currentText();
  n.art.yearTo = Combo19[1]->currentText();
  n.art.qualification = Option5[0]->isChecked();
  n.art.final = Option5[1]->isChecked();
  n.art.subgroup = n.subgroup;
  n.aer.kind = Combo10->currentIndex();
  n.aer.kindText = Combo10->currentText();
  // Takes the first checked button: the loop stops as soon as the value is no longer negative.
  // With none checked the initial value stays.
  for (int i = 0; i < 3 && n.aer.sex < 0; ++i)
    if (Option2[size_t(i)]->isChecked()) n.aer.sex = i;
  n.aer.sexCaptions = {Option2[0]->text(), Option2[1]->text()};
  n.aer.ageText = Combo11->currentText();
  n.aer.subgroup = n.subgroup;
  n.aer.qualification = Option3[0]->isChecked();
  n.aer.final = Option3[1]->isChecked();
  Panel[7]->setText(building::groupName(n));
}

void frmList::EnableOrderCombos() {
  const int c = ApparatusCount;
  for (int k = 0; k < 6; ++k) {
    QComboBox* box = ImageCombo1[size_t(k)];
    const bool on = k < c;
    box->setEnabled(on);
    // FillOrder reads all six texts, enabled or not, so an unused box must not keep an old choice.
    // With ApparatusCount 4, boxes 0 to 3 stay usable and boxes 4 and 5 fall back to entry 0.
    if (!on && box->count() > 0) box->setCurrentIndex(0);
  }
  // One slot and "Б.П.": the exercise without apparatus.
  if (c == 1 && Check1->isChecked() && ImageCombo1[0]->count() > 1)
    ImageCombo1[0]->setCurrentIndex(1);
}

// Runs after EnableOrderCombos, whose resets decide the texts read here. It first writes the order
// into the rows, then works out one RowIcon for the whole group.
void frmList::FillOrder() {
  building::OrderSettings o;
  for (int i = 0; i < 6; ++i) o.combos[size_t(i)] = ImageCombo1[size_t(i)]->currentText();
  o.vid = Combo3->currentIndex();
  o.bp = Check1->isChecked();
  o.rotate = Check5->isChecked();
  o.ofp = Check2->isChecked();
  building::FillOrder(list_.rows(), o);
  building::IconSettings ic;
  ic.discipline = discipline();
  ic.ofp = Check2->isChecked();
  ic.group = Check3->isChecked();
  ic.est = Check6->isChecked();
  ic.aerKind = Combo10->currentIndex();
  // -1 stands for neither of the first two buttons, which covers both the third button and no
  // choice.
  ic.aerSex = Option2[0]->isChecked() ? 0 : Option2[1]->isChecked() ? 1 : -1;
  ic.manType = Combo12->currentIndex();
  ic.kataType = Combo14->currentIndex();
  for (int i = 0; i < 3 && ic.kataSex < 0; ++i)
    if (Option4[size_t(i)]->isChecked()) ic.kataSex = i;
  ic.artSex = Combo17->currentIndex();
  RowIcon = building::rowIcon(ic);
}

void frmList::KAT_MakeKat() {
  KatNameInput k;
  for (int i = 0; i < 3 && k.sex < 0; ++i)
    if (Option4[size_t(i)]->isChecked()) k.sex = i;
  k.sexCaptions = {Option4[0]->text(), Option4[1]->text(), Option4[2]->text()};
  k.age = Combo13->currentIndex();
  k.ageText = Combo13->currentText();
  // MakeName takes the kata caption from this label, so a change here reaches the group name at
  // the next MakeName.
  Label16->setText(groups::KAT_MakeKat(k));
}

void frmList::aerCaptions() {
  const int g = Combo11->currentIndex();
  // "8 лет и младше" keeps the captions it finds.
  if (g < 0 || g > 3) return;
  // MakeName passes these button texts on as captions, so they are input for the name as well as
  // labels.
  const auto c = aerSexCaptions(g);
  Option2[0]->setText(c[0]);
  Option2[1]->setText(c[1]);
}

void frmList::artCategories() {
  // The position is kept when the new list is long enough, otherwise the first entry is taken:
  // index 5 survives in a list of six but becomes 0 in a list of five.
  const int keep = Combo18->currentIndex();
  const QStringList items = artAgeItems(Combo17->currentIndex() != 1);
  {
    // Refilling would emit index changes for half-built states. The blocker ends with its scope,
    // and Combo18_Click is then called once by hand.
    const QSignalBlocker b(Combo18);
    fill(Combo18, items, keep >= 0 && keep < int(items.size()) ? keep : 0);
  }
  Combo18_Click();
}

void frmList::Combo18_Click() {
  // Unlocked first, so that leaving the last category frees the grade again; the check at the end
  // locks it when needed.
  Combo20->setEnabled(true);
  // When artYears has no answer, the years already shown stay.
  if (const auto y = artYears(Combo17->currentIndex() == 0, Combo18->currentIndex(), year_)) {
    Combo19[0]->setCurrentText(QString::number(y->first));
    Combo19[1]->setCurrentText(QString::number(y->second));
  }
  // The team category takes every grade.
  if (Combo18->count() > 0 && Combo18->currentIndex() == Combo18->count() - 1) {
    Combo20->setCurrentIndex(Combo20->count() - 1);
    Combo20->setEnabled(false);
  }
}

void frmList::Combo10_Click() {
  const int k = Combo10->currentIndex();
  // The sex buttons are adjusted before AER_CalcD and MakeName, because both read which one is
  // checked.
  setSexOptionsForKind(Option2, k);
  if (discipline() == 5) {
    setHeader(1, k <= 0 ? S("Имя спортсмена") : S("Состав Команды"));
    Frame1->setTitle(k <= 0 ? S("Список спортсменов") : S("Список команд"));
  }
  AER_CalcD();
  MakeName();
  AER_CalcMaxL();
  CalcLabels();
}

void frmList::AER_CalcMaxL() {
  // Indexed by the position in Combo10, so the order must match its entries: index 3 gives 5
  // slots. For other disciplines, or with no kind chosen, MemberSlots is left alone.
  const int perKind[6] = {1, 2, 3, 5, 8, 8};
  const int k = Combo10->currentIndex();
  if (k >= 0 && k < 6 && discipline() == 5) MemberSlots = perKind[k];
}

void frmList::AER_CalcD() {
  int sex = -1;
  for (int i = 0; i < 3 && sex < 0; ++i)
    if (Option2[size_t(i)]->isChecked()) sex = i;
  const DCoefficient d = groups::AER_CalcD(Combo10->currentIndex(), sex);
  // Without a coefficient for this kind and sex, the text in the box is kept.
  if (d.text) Text10->setText(*d.text);
}

void frmList::Combo15_Click() {
  // A third round has a final kata.
  const bool three = Combo15->currentText() == QLatin1String("3");
  Label17->setEnabled(three);
  Combo16[2]->setEnabled(three);
  // Both directions reset the choice, so a final kata picked earlier does not survive a change of
  // the round count. An empty list gets -1.
  Combo16[2]->setCurrentIndex(Combo16[2]->count() > 0 ? 0 : -1);
}

void frmList::yearsBackground(bool fixed) {
  // Fixed years of an age group are shown on the button face; they stay
  // editable.
  for (QComboBox* c : {Combo1, Combo2}) {
    // The palette is copied and just its Base role replaced, with colours taken from the form, so
    // the combo keeps its other colours.
    QPalette p = c->palette();
    p.setColor(QPalette::Base,
               fixed ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    c->setPalette(p);
  }
}

void frmList::Text10_KeyPress(QChar c) {
  // Codes 13, 8 and 9 are Enter, Backspace and Tab. Enter moves the focus on, a key that
  // coefficientKey rejects is dropped, Backspace deletes, and Tab inserts nothing.
  if (c == QChar(13)) {
    focusNextChild();
    return;
  }
  const auto k = coefficientKey(c, Text10->text());
  if (!k) return;
  if (*k == QChar(8))
    Text10->backspace();
  else if (*k != QChar(9))
    Text10->insert(QString(*k));
}

void frmList::Text10_LostFocus() {
  const QString t = normaliseCoefficient(Text10->text());
  // Writing only a changed text avoids a needless change signal. The cursor is moved last because
  // setText puts it at the end.
  if (t != Text10->text()) Text10->setText(t);
  Text10->deselect();
  Text10->setCursorPosition(0);
}

// ---------------------------------------------------------------- start time

void frmList::CountStartTime() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  if (!tv || !tv->currentItem() || !core::hasDb()) return;
  QTreeWidgetItem* day = building::dayNodeOf(tv->currentItem());
  // Moves the selection from whatever node was current up to its day; DayKey then names that day
  // for FillTime.
  building::selectQuietly(*tv, day);
  DayKey = tree::nodeKey(day);
  // The last child's key goes along as the node to start after; a day without children passes an
  // empty key.
  const QString last =
      day->childCount() > 0 ? tree::nodeKey(day->child(day->childCount() - 1)) : QString();
  const building::DefaultStart d = building::defaultStart(core::db(), DayKey, last);
  // Both boxes come from one minute count: 570 is 9 hours and 30 minutes, and StartSeconds becomes
  // 34200. They are filled before CalcLabels, which reads the start back from them.
  Text2->setText(schedule::hourText(d.minutes));
  Text3->setText(schedule::minuteText(d.minutes));
  tmpDate = d.date;
  StartSeconds = d.minutes * 60;
  CalcLabels();
}

void frmList::CheckTiming() {
  // Cleared before the checks, so an early return leaves no key from a previous call.
  DayFullKey.clear();
  core::MainWindow* mw = core::mainWindow();
  if (!mw || !mw->treeView() || !core::hasDb()) return;
  const int start =
      building::wholeNumber(Text2->text()) * 60 + building::wholeNumber(Text3->text());
  DayFullKey = building::CheckTiming(core::db(), *mw->treeView(), start);
}

void frmList::FillTime() {
  // Emptied before the checks, so without a day or database the list does not offer another day's
  // times.
  Combo7->clear();
  if (DayKey.isEmpty() || !core::hasDb()) return;
  Combo7->addItems(building::startChoices(core::db(), DayKey));
  // Must be spelled exactly like the list entries, spaces around the colon included, or the exact
  // search finds nothing.
  const QString own = Text2->text() + QStringLiteral(" : ") + Text3->text();
  // A start that is no entry (a default rounded to five minutes) selects none.
  Combo7->setCurrentIndex(Combo7->findText(own, Qt::MatchExactly));
  SplitToFlows();
  showList();
}

void frmList::Combo6_Click(int i) {
  if (HoldCalc || i < 0 || i >= int(DayKeys.size())) return;
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  // The node handling runs once, whether or not the selection runs it.
  bool& lock = core::state().NodeClickLock;
  // The previous value is put back, so a lock already held by an outer caller stays in force.
  const bool was = lock;
  lock = true;
  const bool found = mw->SelectNode(DayKeys[size_t(i)]);
  lock = was;
  if (!found) return;
  mw->tvTreeView_NodeClick();
  // CountStartTime works from the tree's current node and sets DayKey, which FillTime needs, so
  // the order matters.
  CountStartTime();
  FillTime();
}

void frmList::Combo7_Click(int i) {
  if (i < 0) return;
  const QString t = Combo7->itemText(i);
  // Cuts the entry by position: "09 : 30" gives "09" and "30". Entries must keep two digits at
  // both ends.
  Text2->setText(t.left(2));
  Text3->setText(t.right(2));
  SplitToFlows();
  showList();
}

// ---------------------------------------------------------------- draw, export

void frmList::MakeRanges() {
  // Static, so the generator is created once per run of the program and later draws continue its
  // sequence instead of starting over.
  static std::mt19937_64 g = building::drawGenerator();
  if (!building::MakeRanges(list_.rows(), g)) return;
  // Set after a successful draw only; when MakeRanges returns false, the flag and the table stay
  // as they were.
  MixDone = true;
  showList();
}

void frmList::toExcel() {
  if (list_.empty()) {
    platform::msgBox(S("Не заполнен список спортсменов!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  building::BuilderExport e;
  e.title = groupName() + QStringLiteral(", ") + Combo6->currentText();
  // Fifteen columns in total: column 0 is the row number and columns 1 to 14 are the row's
  // sub-items, so headers and cells share one index.
  for (int c = 0; c < 15; ++c) e.headers[size_t(c)] = headerText(c);
  e.rows.reserve(size_t(list_.count()));
  for (const BuilderRow& r : list_.rows()) {
    std::array<QString, 15> cells;
    cells[0] = r.number;
    for (int s = 1; s <= 14; ++s) cells[size_t(s)] = r.sub(s);
    e.rows.push_back(std::move(cells));
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = S("Список группы");
  run.progressTitle = S("Выгрузка в Excel");
  run.owner = this;
  run.options = [this] {
    return platform::msgBox(S("Выгрузить таблицу в Excel?"), Buttons::YesNo, Icon::Question,
                            QString(), this) == Answer::Yes;
  };
  // The export data is captured by reference and lives on this method's stack, so the callback
  // must not be kept or run after toExcel returns.
  run.fill = [&e](office::Workbook& wb, documents::Progress& p) {
    p.setRange(int(e.rows.size()));
    building::buildBuilderSheet(wb.sheet(1), e, [&p](int r) { p.setStep(r); });
  };
  documents::runDocument(run);
}

}  // namespace groups
