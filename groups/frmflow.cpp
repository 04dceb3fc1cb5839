/*
 * Runs the group settings card by reading its controls into plain input structs, passing them to
 * the free functions of the namespace and writing the results back to the boxes. Picking an item
 * usually starts a reaction that first fills the dependent fields (birth years, captions, enabled
 * states) and then builds the group name, since the name is read from those same fields. The
 * discipline in d_ decides which naming routine runs and which order lists the apparatus boxes
 * get. The duration works from FlowEntries, which has to be collected from the database before the
 * length is calculated. A separate part edits the exercise list of a fitness test and records its
 * edits in OFPChanged and DataChanged.
 */
#include "groups/frmflow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/app.h"
#include "core/discipline.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "groups/frmflow_p.h"
#include "groups/sexoptions.h"
#include "platform/dialogs.h"

namespace groups {

using data::Table;
using data::Where;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using flowcard::S;
using flowcard::setDisabledLook;

// Picture of an order item (1..9) of a list, from the popup host's
// apparatus pictures.
QIcon apparatusIcon(VidLists::Kind kind, int item) {
  // Each table is indexed by the item number counted from 1, so slot 0 is padding and a 0
  // elsewhere means the item has no picture. Item 3 of the standard list, for example, takes
  // picture 8, while item 1, the empty one, gets a blank icon.
  static const int kStandard[] = {0, 0, 7, 8, 9, 10, 11, 12, 13, 14};
  static const int kMan[] = {0, 0, 7, 15, 16, 17, 18, 19, 20, 14};
  static const int kDuet[] = {0, 0, 21, 22, 23, 0, 0, 0, 0, 0};
  core::PopupHost* host = core::popupHost();
  // Without a popup host, or for an item outside the tables, the list still works and just shows
  // its text without an icon.
  if (!host || item < 1 || item > 9) return QIcon();
  const int* table = kind == VidLists::Man ? kMan : kind == VidLists::DuetTrio ? kDuet : kStandard;
  const QPixmap* p = table[item] ? host->Picture7(table[item]) : nullptr;
  return p ? QIcon(*p) : QIcon();
}

}  // namespace

namespace flowcard {

void setDisabledLook(QWidget* w, bool enabled) {
  // Enabled boxes in the window colour, disabled ones in the button face.
  w->setEnabled(enabled);
  w->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

}  // namespace flowcard

// The order matters: the controls must exist before they are connected, and the reactions must be
// connected before Form_Load, because choices made during loading rely on them to fill the
// dependent fields. The year is set ahead of all three steps.
frmFlow::frmFlow(QWidget* parent) : core::Card(parent) {
  setObjectName(QStringLiteral("frmFlow"));
  setWindowTitle(S("Настройки группы"));
  year_ = QDate::currentDate().year();
  build();
  connectReactions();
  Form_Load();
}

frmFlow::~frmFlow() = default;

// ---------------------------------------------------------------- helpers

void frmFlow::fillCombo(QComboBox* c, const QStringList& items) {
  // Filling chooses nothing; the load then chooses, which runs the reaction.
  const bool b = c->blockSignals(true);
  c->clear();
  c->addItems(items);
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(QString());
  // Puts back the earlier blocking state instead of plain false, so a caller that had already
  // silenced the box keeps it silent.
  c->blockSignals(b);
}

// Fills one order box with texts and pictures. The kind of list is recognised by comparing its
// contents, so a list that equals neither the man nor the duet list gets the standard pictures.
void frmFlow::setOrderList(QComboBox* c, const QStringList& items) {
  const bool b = c->blockSignals(true);
  c->clear();
  const VidLists::Kind kind = items == manOrderItems()    ? VidLists::Man
                              : items == duetOrderItems() ? VidLists::DuetTrio
                                                          : VidLists::Standard;
  for (int i = 0; i < items.size(); ++i) c->addItem(apparatusIcon(kind, i + 1), items[i]);
  c->setCurrentIndex(-1);
  c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 8);
  c->blockSignals(b);
  // Choosing the empty first item happens after signals are released. The index goes from -1 to 0,
  // so listeners hear of one change, and of none while the list is being filled.
  c->setCurrentIndex(0);
}

// The years are written as text and not chosen by index, so a year that is not in the drop-down
// list can be shown too.
void frmFlow::setBirthYears(const QString& from, const QString& to) {
  Combo3[0]->setEditText(from);
  Combo3[1]->setEditText(to);
}

// Returns the index of the first checked button among n, or -1 when none is checked; the name
// builders receive that -1 as "nothing chosen".
int frmFlow::checkedOf(QRadioButton* const* opts, int n) const {
  for (int i = 0; i < n; ++i)
    if (opts[i]->isChecked()) return i;
  return -1;
}

// The reverse of checkedOf. An index out of range, such as -1, leaves the present choice as it is.
void frmFlow::choose(QRadioButton* const* opts, int n, int index) {
  if (index >= 0 && index < n) opts[index]->setChecked(true);
}

// Index 0 gives -1, index 1 gives 0 and index 2 gives 1. A box with nothing selected gives the
// same -1 as the empty item.
int frmFlow::apparatusValue(int combo) const {
  // Position from 1 of the chosen item, minus 2: the empty item is -1.
  const int i = ImageCombo1[combo]->currentIndex();
  return i < 0 ? -1 : i - 1;
}

// The one entry for reactions shared between disciplines. Sports without a case of their own fall
// to MakeFlowName, which tells them apart further by the discipline it passes on.
void frmFlow::rebuildName() {
  switch (d_.sport) {
    case core::Sport::AER: AER_Name(); break;
    case core::Sport::KAT: KAT_MakeKat(); break;
    case core::Sport::ART: ART_MakeName(); break;
    default: MakeFlowName(); break;
  }
}

// ---------------------------------------------------------------- procedures

void frmFlow::MakeFlowName() {
  FlowNameInput in;
  in.discipline = d_;
  in.yearFrom = Combo3[0]->currentText();
  in.yearTo = Combo3[1]->currentText();
  in.estCategory = Combo9->currentText();
  in.ageGroup = Combo23->currentIndex();
  // With no age group chosen, or an index past the loaded list, the group name stays empty instead
  // of reading outside the vector.
  if (in.ageGroup >= 0 && in.ageGroup < int(ageGroups_.size()))
    in.ageGroupName = ageGroups_[size_t(in.ageGroup)].name;
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  in.vid = Combo2->currentIndex();
  in.vidText = Combo2->currentText();
  in.bp = Check2->isChecked();
  in.groupPerformance = Check1->isChecked();
  Text5->setText(groups::MakeFlowName(in));
}

void frmFlow::MakeHeader() {
  HeaderInput in;
  in.discipline = d_;
  in.groupPerformance = Check1->isChecked();
  Label15->setText(groups::MakeHeader(in));
}

// Gives the apparatus boxes the lists that suit the discipline. Only the first v.combos boxes are
// refilled; duets and trios also get their own Combo2 items and keep just three order boxes on
// view.
void frmFlow::ChangeVID() {
  const VidLists v = groups::ChangeVID(d_.is(core::Sport::MAN), d_.DUET, d_.TRIO);
  for (int i = 0; i < v.combos; ++i) setOrderList(ImageCombo1[i], v.order);
  if (v.kind == VidLists::DuetTrio) {
    fillCombo(Combo2, duetVidItems());
    // fillCombo leaves nothing chosen and stays silent, so this selection is what gives Combo2 a
    // valid index and announces it.
    Combo2->setCurrentIndex(0);
    for (int i = 3; i < 6; ++i) {
      ImageCombo1[i]->hide();
      LabelVid[i]->hide();
    }
    // The three places take the whole frame's width.
    for (int i = 0; i < 3; ++i) orderGrid_->addWidget(ImageCombo1[i], i, 1, 1, 3);
  }
}

void frmFlow::EnableOrderCombos() {
  const OrderCombos o = groups::EnableOrderCombos(Combo2->currentIndex(), Check2->isChecked());
  for (int i = 0; i < 6; ++i) {
    const bool on = i < o.enabled;
    setDisabledLook(ImageCombo1[i], on);
    // A disabled box is set back to the empty item, so an apparatus picked earlier does not linger
    // when the number of events is reduced.
    if (!on) ImageCombo1[i]->setCurrentIndex(0);
  }
  // Done after the loop so that the resets cannot undo it. Index 1 is the second item of the list,
  // which apparatusValue reports as 0.
  if (o.firstIsBP) ImageCombo1[0]->setCurrentIndex(1);
  Check5->setEnabled(true);
}

// Collects one record for each entry below the group: its kind, its number of performing members
// and its stored length. CalcMyLen uses the result, so this has to run first. A group without a
// key yields an empty list.
void frmFlow::CalcGirlsInSF() {
  FlowEntries.clear();
  if (FlowFullKey.isEmpty()) return;
  data::Database& db = core::db();
  for (const data::Row& sf :
       data::branchRows(db, Table::SUBFLOWS, FlowFullKey, QLatin1StringView(fld::SUBFLOW_ID))) {
    // The group's own row is passed over, otherwise it would count as one of its own entries.
    if (sf.text(fld::SUBFLOW_FULLKEY) == FlowFullKey) continue;
    schedule::MemberLength m;
    m.kind = data::kindOf(sf.text(fld::SUBFLOW_KEY));
    // Only performing entries count, as in the recomputation.
    for (const data::Row& g :
         db.select(Table::GIRLS, Where::eq(fld::GIRL_PARENT, sf.text(fld::SUBFLOW_KEY)), QString(),
                   {fld::GIRL_PERFORM}))
      if (g.yes(fld::GIRL_PERFORM)) ++m.performing;
    const auto from =
        schedule::toMinutes(sf.text(fld::SUBFLOW_HOUR_FROM), sf.text(fld::SUBFLOW_MIN_FROM));
    const auto to =
        schedule::toMinutes(sf.text(fld::SUBFLOW_HOUR_TO), sf.text(fld::SUBFLOW_MIN_TO));
    // The length is in minutes: 10:15 to 11:00 gives 45. If either time cannot be read, the length
    // is 0.
    m.storedLength = from && to ? *to - *from : 0;
    FlowEntries.push_back(m);
  }
}

void frmFlow::CalcMyLen() {
  const int factor = lengthFactor(d_.sport, Combo2->currentIndex(), Check2->isChecked(), d_.ART_MAN,
                                  Combo13->currentIndex());
  // With no number in the box there is nothing to calculate, and the hour and minute boxes are
  // left untouched, even when empty.
  if (Text4->text().isEmpty()) return;
  // The length the schedule recomputation will give the group.
  if (!FlowEntries.empty()) {
    FlowLength = schedule::groupMinutes(FlowEntries, factor, int(leadingInt(Text4->text())));
    // The total is split into hours and minutes: 135 becomes 2 and 15. When FlowEntries is empty
    // this step is skipped, so the boxes keep their contents and only blank ones become "00".
    Text1[0]->setText(twoDigits(FlowLength / 60));
    Text1[1]->setText(twoDigits(FlowLength % 60));
  }
  for (QLineEdit* t : Text1)
    if (t->text().isEmpty()) t->setText(QStringLiteral("00"));
}

void frmFlow::ART_MakeName() {
  // The name must not be overwritten for a team or when ResultsDay is set, so calls from the
  // reactions end here.
  if (ArtTeam || ResultsDay) return;
  ArtNameInput in;
  in.category = Combo12->currentText();
  in.grade = Combo13->currentText();
  in.yearFrom = Combo3[0]->currentText();
  in.yearTo = Combo3[1]->currentText();
  in.stage = checkedOf(Option5, 2);
  in.subgroup = Combo5->currentText();
  Text5->setText(groups::ART_MakeName(in));
}

void frmFlow::AER_Name() {
  AerNameInput in;
  in.kind = Combo7->currentIndex();
  in.kindText = Combo7->currentText();
  // Three options can be chosen but only two captions are passed, because Combo8_Click changes the
  // captions of just the first two with the age group.
  in.sex = checkedOf(Option2, 3);
  in.sexCaptions = {Option2[0]->text(), Option2[1]->text()};
  in.ageText = Combo8->currentText();
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  in.stage = checkedOf(Option3, 2);
  Text5->setText(groups::AER_Name(in));
}

void frmFlow::KAT_MakeKat() {
  KatNameInput in;
  in.sex = checkedOf(Option4, 3);
  in.sexCaptions = {Option4[0]->text(), Option4[1]->text(), Option4[2]->text()};
  in.age = Combo11->currentIndex();
  in.ageText = Combo11->currentText();
  in.subgroup = Combo5->currentText();
  in.grade = Combo1->currentText();
  Text5->setText(groups::KAT_MakeKat(in));
}

void frmFlow::AER_CalcD() {
  const DCoefficient d = groups::AER_CalcD(Combo7->currentIndex(), checkedOf(Option2, 3));
  Label13->setEnabled(d.captionEnabled);
  // An absent text means the coefficient box keeps what it holds; only a returned value replaces
  // it.
  if (d.text) Text6->setText(*d.text);
}

// ---------------------------------------------------------------- reactions

void frmFlow::Combo23_Click() {
  const int i = Combo23->currentIndex();
  if (i >= 0 && i < int(ageGroups_.size())) {
    setBirthYears(QString::number(ageGroups_[size_t(i)].from),
                  QString::number(ageGroups_[size_t(i)].to));
    // Each age group writes its birth years, but only the free range leaves the two boxes open for
    // editing; with any other item they are locked to the group's years.
    const bool free = i == kFreeRange;
    for (QComboBox* c : Combo3) setDisabledLook(c, free);
    if (!free) Combo1->setCurrentIndex(gradeOfAgeGroup(i));
  }
  changed();
  rebuildName();
}

void frmFlow::Combo9_Click() {
  const int i = Combo9->currentIndex();
  if (i < 0 || i >= int(estItems_.size())) return;
  const EstItem& e = estItems_[size_t(i)];
  setBirthYears(QString::number(e.from), QString::number(e.to));
  for (QComboBox* c : Combo3) setDisabledLook(c, false);
  Label11->setText(e.note);
  // The category text becomes the name directly, without going through MakeFlowName, and is
  // written after the years.
  Text5->setText(e.text);
}

void frmFlow::Combo12_Click() {
  changed();
  // Cleared on each pick, so that moving from a team category back to an ordinary one makes
  // ART_MakeName work again. The grade box is reopened for the same reason.
  ArtTeam = false;
  Combo13->setEnabled(true);
  const int i = Combo12->currentIndex();
  if (auto y = artYears(d_.ART_MAN, i, year_)) {
    // A team keeps the name it has: no rebuild while its years are set.
    const bool mixed = core::isMixedArtGroup(i);
    // Set before the years and the grade change, so that a rebuild started by those changes
    // already finds the flag.
    if (mixed) ArtTeam = true;
    setBirthYears(QString::number(y->first), QString::number(y->second));
    if (mixed) {
      // A mixed group is fixed to the last grade in the list, and the box is locked so that no
      // other can be picked.
      Combo13->setCurrentIndex(Combo13->count() - 1);
      Combo13->setEnabled(false);
    }
  }
  ART_MakeName();
}

void frmFlow::Combo7_Click() {
  // The options are adjusted first because both the coefficient and the name read which of them is
  // checked.
  setSexOptionsForKind(Option2, Combo7->currentIndex());
  AER_CalcD();
  AER_Name();
  changed();
}

void frmFlow::Combo8_Click() {
  const int i = Combo8->currentIndex();
  if (i >= 0 && i < int(aerAges_.size())) {
    const QString from = QString::number(aerAges_[size_t(i)].from),
                  to = QString::number(aerAges_[size_t(i)].to);
    Label12[0]->setText(from);
    Label12[1]->setText(to);
    setBirthYears(from, to);
    const auto caps = aerSexCaptions(i);
    // The captions have to be in place before AER_Name runs, since it takes them from the buttons
    // themselves.
    Option2[0]->setText(caps[0]);
    Option2[1]->setText(caps[1]);
  }
  AER_Name();
  changed();
}

void frmFlow::Combo11_Click() {
  const int i = Combo11->currentIndex();
  if (i >= 0 && i < int(katAges_.size())) {
    setBirthYears(QString::number(katAges_[size_t(i)].from),
                  QString::number(katAges_[size_t(i)].to));
    // KAT_MakeKat reads these captions back from the buttons, so they are updated ahead of it; the
    // third caption does not depend on age.
    const auto caps = katSexCaptions(i);
    Option4[0]->setText(caps[0]);
    Option4[1]->setText(caps[1]);
  }
  changed();
  KAT_MakeKat();
}

// Only the texts "2" and "3" have an effect on the third row: "2" empties and disables it, "3"
// enables it again. Any other text leaves it as it was.
void frmFlow::Combo10_Click() {
  const QString t = Combo10->currentText();
  if (t == QLatin1String("2")) {
    Label17[2]->setEnabled(false);
    Combo16[2]->setEnabled(false);
    Combo16[2]->setCurrentIndex(0);
  } else if (t == QLatin1String("3")) {
    Label17[2]->setEnabled(true);
    Combo16[2]->setEnabled(true);
  }
  changed();
}

void frmFlow::Text6_KeyPress(QChar c) {
  if (c == QChar(13)) {
    // Moving the focus on also makes the box lose it, which runs Text6_LostFocus and so normalises
    // the number.
    focusNextChild();
    return;
  }
  const auto k = coefficientKey(c, Text6->text());
  if (!k) return;
  // The box is edited by hand because eventFilter swallows the original key. coefficientKey may
  // hand back a different character from the one typed, and that one is inserted.
  if (*k == QChar(8))
    Text6->backspace();
  else if (*k != QChar(9))
    Text6->insert(QString(*k));
  changed();
}

void frmFlow::Text6_LostFocus() {
  const QString t = normaliseCoefficient(Text6->text());
  // Comparing first keeps the card from being marked as changed when the user merely passes
  // through the box.
  if (t != Text6->text()) {
    Text6->setText(t);
    changed();
  }
  Text6->deselect();
  Text6->setCursorPosition(0);
}

// One filled box is enough for a single year: with 2010 in either of them and the other blank,
// both become 2010. If both are blank they stay so.
void frmFlow::Combo3_LostFocus() {
  if (Combo3[0]->currentText().isEmpty())
    Combo3[0]->setEditText(Combo3[1]->currentText());
  else if (Combo3[1]->currentText().isEmpty())
    Combo3[1]->setEditText(Combo3[0]->currentText());
}

bool frmFlow::eventFilter(QObject* o, QEvent* e) {
  if (o == Text6 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter is consumed here, otherwise it would travel on to the dialog and could press its
    // default button.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Text6_KeyPress(QChar(13));
      return true;
    }
    const QString t = k->text();
    // Only printable characters go through the coefficient rules. Control characters, such as the
    // one Ctrl+V produces, fall through to the box's normal handling.
    if (!t.isEmpty() && t[0].isPrint()) {
      Text6_KeyPress(t[0]);
      return true;
    }
    return false;  // Backspace, Tab, arrows
  }
  if (o == Text6 && e->type() == QEvent::FocusOut) Text6_LostFocus();
  // Focus may be reported by the combo or by its inner editor, so both are watched. A second run
  // for the same departure changes nothing. The event is not consumed, so the widgets still see
  // it.
  if ((o == Combo3[0] || o == Combo3[1] || o == Combo3[0]->lineEdit() ||
       o == Combo3[1]->lineEdit()) &&
      e->type() == QEvent::FocusOut)
    Combo3_LostFocus();
  if (o == ListView2 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Renaming changes neither the count nor the order, so it can skip Command2_Click with its
      // check for marks and its recount.
      OFP_ChangeName();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- fitness tests

QStringList frmFlow::exercises() const {
  QStringList out;
  for (int i = 0; i < ListView2->count(); ++i) out << ListView2->item(i)->text();
  return out;
}

void frmFlow::refreshCount() {
  OFPExCount = ListView2->count();
  Label10->setText(QString::number(OFPExCount));
}

void frmFlow::Command2_Click(int k) {
  // Once marks exist only command 0, renaming, goes through; moving, deleting and adding are
  // refused because they would change the number or order of exercises.
  if (k != 0 && MarksExist) {
    platform::msgBox(S("Участникам из Группы уже выставлены оценки! Допускается только "
                       "редактирование названий Элементов."),
                     Buttons::Ok, Icon::Information, QString(), this);
    return;
  }
  const int row = ListView2->currentRow();
  switch (k) {
    case 0: OFP_ChangeName(); break;
    case 1:
      // The first row cannot move up, and without a selection the row is -1; in both cases the
      // list just gets the focus.
      if (row <= 0)
        ListView2->setFocus();
      else
        OFP_Move(-1);
      break;
    case 2:
      if (row < 0 || row >= ListView2->count() - 1)
        ListView2->setFocus();
      else
        OFP_Move(+1);
      break;
    case 3: OFP_DelEx(); break;
    case 4: OFP_AddEx(); break;
    default: return;
  }
  refreshCount();
}

// The menu has its own numbering: add, rename, delete map to commands 4, 0 and 3. Going through
// Command2_Click gives menu picks the same check for marks as the buttons.
void frmFlow::mnuOFP_Click(int index) {
  switch (index) {
    case 0: Command2_Click(4); break;
    case 1: Command2_Click(0); break;
    case 2: Command2_Click(3); break;
    default: break;
  }
}

void frmFlow::OFP_ChangeName() {
  QListWidgetItem* it = ListView2->currentItem();
  if (!it) return;
  const auto a = platform::inputBox(it->text(), S("Изменить название элемента"), it->text(), this);
  // Cancelling and confirming an empty text both keep the old name and leave the change flags
  // alone.
  if (a && !a->isEmpty()) {
    it->setText(*a);
    OFPChanged = true;
    DataChanged = true;
  }
  ListView2->setFocus();
}

void frmFlow::OFP_Move(int dir) {
  const int i = ListView2->currentRow();
  const int j = i + dir;
  if (i < 0 || j < 0 || j >= ListView2->count()) return;
  // Only the texts trade places while the list items stay put, so the selection is then moved to
  // row j to follow the exercise. From row 2 with dir -1, the text ends up in row 1.
  const QString a = ListView2->item(i)->text();
  ListView2->item(i)->setText(ListView2->item(j)->text());
  ListView2->item(j)->setText(a);
  ListView2->setCurrentRow(j);
  ListView2->setFocus();
  OFPChanged = true;
  DataChanged = true;
}

void frmFlow::OFP_DelEx() {
  QListWidgetItem* it = ListView2->currentItem();
  if (!it) return;
  if (ListView2->count() == 1) {
    platform::msgBox(S("В программе ОФП должен быть хотя бы один элемент!"), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return;
  }
  if (platform::msgBox(S("Удалить элемент '") + it->text() + S("'?"), Buttons::YesNo,
                       Icon::Question, QString(), this) != Answer::Yes)
    return;
  // takeItem removes the item from the list and hands over its ownership, so it must be deleted
  // here.
  delete ListView2->takeItem(ListView2->row(it));
  // The last exercise cannot be deleted, so at least one row remains and row 0 exists.
  ListView2->setCurrentRow(0);
  ListView2->scrollToItem(ListView2->item(0));
  OFPChanged = true;
  DataChanged = true;
  ListView2->setFocus();
}

void frmFlow::OFP_AddEx() {
  // The group row has room for 15 exercises.
  if (ListView2->count() >= 15) {
    platform::msgBox(S("Максимальное количество элементов в зачете - 15!"), Buttons::Ok,
                     Icon::Information, QString(), this);
    return;
  }
  const auto a = platform::inputBox(S("Новый Элемент:"), S("Новый элемент"), QString(), this);
  if (!a || a->isEmpty()) return;
  // The same exercise as the program compares texts: letter case folded.
  const QString folded = data::foldText(*a);
  for (int i = 0; i < ListView2->count(); ++i)
    if (data::foldText(ListView2->item(i)->text()) == folded) {
      platform::msgBox(S("Элемент '") + *a + S("' уже есть в списке!"), Buttons::Ok,
                       Icon::Exclamation, QString(), this);
      return;
    }
  // The text is stored as typed; the folded form serves only for the comparison.
  ListView2->addItem(*a);
  ListView2->setCurrentRow(ListView2->count() - 1);
  ListView2->scrollToItem(ListView2->currentItem());
  OFPChanged = true;
  DataChanged = true;
  ListView2->setFocus();
}

}  // namespace groups
