/*
 * Runs the participant card: the constructor builds and lays out the boxes, takes the event, day
 * and group from the selected tree node, then prepares a new entry or loads the one selected in
 * the list. EntryKeys, EntryGroupKeys, EntryVids and the items of Combo5 run in parallel, one
 * position per entry of the person in the event. ShowEntry puts one of these entries on the card,
 * and the apparatus handlers write edits back into EntryVids. Loading marks changes made by code
 * rather than by the user; changed() and VidChanged tell whether something waits to be saved, so
 * they are reset once loading is done.
 */
#include "participants/frmgirl.h"

#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "core/discipline.h"
#include "core/grouptitle.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/flowlogic.h"
#include "participants/frmgirl_p.h"
#include "platform/twips.h"
#include "tree/icons.h"
#include "tree/values.h"

namespace participants {

namespace {

using core::Sport;
using data::Table;
using girlcard::apparatusPicture;
using girlcard::grey;
using girlcard::kUsePrompt;
using girlcard::S;

// The picture of an apparatus code in a choice box or a results row, from
// the main window's apparatus pictures; none for an empty slot, and none
// for artistic gymnastics, whose pictures the score panel keeps.
QPixmap apparatusPixmap(const core::Discipline& d, int code) {
  // Each table is indexed by apparatus code and holds a picture number, 0 for no picture: code 2
  // gives 23 for a duet, and code 3 gives nothing.
  static const int kWomen[] = {7, 8, 9, 10, 11, 12, 13, 14};
  static const int kMen[] = {7, 15, 16, 17, 18, 19, 20, 14};
  static const int kDuet[] = {21, 22, 23, 0, 0, 0, 0, 0};
  static const int kTrio[] = {28, 29, 30, 0, 0, 0, 0, 0};
  core::PopupHost* host = core::popupHost();
  // The tables have eight entries, so the range check must come before the lookup; it also turns
  // kNoApparatus into an empty picture.
  if (!host || code < 0 || code > 7 || d.is(Sport::ART)) return QPixmap();
  // The men's table is tested first, so DUET and TRIO have no effect there; a duet wins over a
  // trio, as in groupType.
  const int* table = d.is(Sport::MAN)         ? kMen
                     : d.rhythmic() && d.DUET ? kDuet
                     : d.rhythmic() && d.TRIO ? kTrio
                                              : kWomen;
  const QPixmap* pic = table[code] ? host->Picture7(table[code]) : nullptr;
  return pic ? *pic : QPixmap();
}

}  // namespace

namespace girlcard {

QIcon apparatusPicture(const core::Discipline& d, int code) {
  const QPixmap p = apparatusPixmap(d, code);
  return p.isNull() ? QIcon() : QIcon(p);
}

void grey(QWidget* w, bool enabled) {
  w->setEnabled(enabled);
  QPalette p = w->palette();
  // The enabled colour is derived from Window, which this function leaves alone, and not from the
  // current Base, so repeated switching does not make the box lighter each time.
  p.setColor(QPalette::Base, enabled ? p.color(QPalette::Active, QPalette::Window).lighter(200)
                                     : p.color(QPalette::Button));
  w->setPalette(p);
}

}  // namespace girlcard

// One value for the whole program run, returned by reference so that a caller can change it; a new
// card takes its opening state of the results box from it.
int& showRes() {
  static int value = 0;
  return value;
}

QString fixedPoint(const QVariant& v, int decimals) {
  if (v.isNull()) return QString();
  QString t = v.toString();
  if (t.isEmpty()) return QString();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (!ok) return QString();
  return QString::number(x, 'f', decimals);
}

frmGirl::frmGirl(const core::Context& ctx, QWidget* parent) : core::Card(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmGirl"));
  setWindowTitle(S("Карточка гимнастки (команды)"));
  const core::MainState& st = mainState();
  d_ = st.discipline;
  AddGirl = st.AddGirl;
  build();

  // Layout of the discipline's controls; the group performance is known
  // later, so the rows are laid out for a team first.
  IsOFP = d_.is(Sport::OFP);
  layout_ = cardLayout(d_, true, IsOFP);
  MaxMember = layout_.maxMember;
  applyLayout();
  if (d_.is(Sport::ART)) grey(Combo4, false);
  // The category names are those of the group settings' list, in its order.
  if (layout_.ageNames)
    for (const groups::EstItem& c : groups::estCategories(QDate::currentDate().year()))
      AgeNames << c.text;

  Check5->setChecked(showRes() == 1);
  // Called by hand because setChecked emits no signal when the box already has that state, and the
  // frames must be set either way.
  Check5_Click();

  // Keys from the selected tree node.
  const QString node = ctx_.selectedKey();
  // Without a database or a node key ending in S or F there is no group to work with, so the card
  // stops here, laid out but without an entry.
  if (!ctx_.db || node.isEmpty() ||
      !(node.endsWith(QLatin1Char('S')) || node.endsWith(QLatin1Char('F')))) {
    applyPresentation();
    return;
  }
  // The node's path starts with event, day and group; a shorter path leaves all three keys as they
  // were.
  const QStringList parts = data::fullKeyOfNode(db(), node).split(QLatin1Char('.'));
  if (parts.size() >= 3) {
    EventKey = parts[0];
    DayKey = parts[1];
    GroupKey = parts[2];
  }
  if (node.endsWith(QLatin1Char('S'))) SubFlowKey = node;

  // Both calls read GroupKey, so they come after the path is split. CheckAddOFP must also precede
  // LoadCard, whose fillResults relies on IsOFP, OFPCount and the exercise rows.
  FillImageCombo();
  CheckAddOFP();
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  if (sel) FlowName = sel->text(24);

  Check4->setChecked(core::keys::read(kUsePrompt) == QLatin1String("1"));
  Combo5->clear();
  // Fills the apparatus and count boxes, which must have their items before ShowEntry selects
  // among them.
  ChangeMyVID();

  const auto group = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey));
  ResultsAge = group && core::isMixedArtGroup(group->integer(fld::FLOW_ART_AGE_NUMBER));

  if (AddGirl) {
    if (group) {
      FlowVert = int(group->integer(fld::FLOW_VERT));
      Check1->setChecked(group->integer(fld::FLOW_GROUP) == 1);
      // The next number after the entries already in the group's branch: 12 stored entries give
      // 13. It is taken when the card opens.
      NewStartN =
          db().count(Table::GIRLS, data::branchOf(Table::GIRLS, group->text(fld::FLOW_FULLKEY))) +
          1;
      // A new entry starts with the group's own apparatus order.
      EntryVids = {groupOrder(*group)};
    } else {
      EntryVids = {Order{-1, -1, -1, -1, -1, -1}};
    }
    Check7->setChecked(false);
    EntryGroupKeys = {GroupKey};
    // The empty key stands for an entry not stored yet and keeps the lists in step with the single
    // item of Combo5.
    EntryKeys = {QString()};
    // Combo5_Click saves pending changes unless Loading is set, so it is raised before the box is
    // filled.
    Loading = true;
    const auto day = db().first(Table::DATES, data::keyIs(Table::DATES, DayKey));
    Combo5->addItem(day ? day->text(fld::DATE_VALUE) : QString());
    Combo5->setCurrentIndex(0);
    ShowEntry(0);
    for (QToolButton* b : Command3) b->setEnabled(false);
    if (layout_.newNameFromMembers) {
      Text1[0]->setReadOnly(true);
      Text1[0]->setText(S(kNewTeamNameHint));
    }
  } else {
    // The subgroup of a stored entry cannot be chosen here; the box just shows it.
    ImageCombo3->setEnabled(false);
    Loading = true;
    LoadCard();
    CheckButtons();
    Loading = false;
  }
  applyPresentation();
  if (d_.is(Sport::EST)) EST_FillTable();
  LoadLists();
  PrevEntry = Combo5->currentIndex();
  // Filling the boxes can raise these flags, so they are cleared after the last fill.
  setChanged(false);
  VidChanged = false;
  Loading = false;
}

frmGirl::~frmGirl() = default;

data::Database& frmGirl::db() const { return ctx_.database(); }

core::MainState& frmGirl::mainState() const { return ctx_.st ? *ctx_.st : core::state(); }

// ---------------------------------------------------------------- flows and apparatus

void frmGirl::FillImageCombo() {
  // The box and FlowKeys are filled side by side, so an index in one is the index in the other; a
  // key skipped below is skipped in both.
  ImageCombo3->clear();
  FlowKeys.clear();
  for (const data::Row& r : data::childrenOf(db(), Table::SUBFLOWS, GroupKey,
                                             QLatin1StringView(fld::SUBFLOW_FULLNAME))) {
    const QString key = r.text(fld::SUBFLOW_KEY);
    if (!key.endsWith(QLatin1Char('S'))) continue;
    ImageCombo3->addItem(tree::treeIcon(2, 16), r.text(fld::SUBFLOW_FULLNAME));
    FlowKeys << key;
  }
  const QString node = ctx_.selectedKey();
  if (node.endsWith(QLatin1Char('S'))) {
    // A subgroup node fixes the choice: the box is locked, and SubFlowKey keeps the node key set
    // by the constructor.
    ImageCombo3->setCurrentIndex(int(FlowKeys.indexOf(node)));
    ImageCombo3->setEnabled(false);
    return;
  }
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  // On a group node the selected list row decides, by the subgroup key in its column 25. The first
  // subgroup is the default when no row is selected; a row with an unlisted key gives -1, which
  // leaves SubFlowKey unchanged.
  const int i = sel ? int(FlowKeys.indexOf(sel->text(25))) : (FlowKeys.isEmpty() ? -1 : 0);
  ImageCombo3->setCurrentIndex(i);
  if (i >= 0) SubFlowKey = FlowKeys[i];
}

void frmGirl::ImageCombo3_Click() {
  const int i = ImageCombo3->currentIndex();
  if (i >= 0 && i < FlowKeys.size()) SubFlowKey = FlowKeys[i];
}

void frmGirl::ChangeMyVID() {
  const QStringList rows = resultRowNames(d_);
  for (int r = 0; r < 7; ++r) {
    ResultRowName[size_t(r)]->setText(rows[r]);
    // The row number serves directly as the apparatus code, so row 0 gets the picture of code 0.
    ResultRowPicture[size_t(r)]->setPixmap(rows[r].isEmpty() ? QPixmap() : apparatusPixmap(d_, r));
  }
  if (d_.is(Sport::ART) || !d_.rhythmic()) return;
  const auto items = apparatusItems(d_);
  const QStringList counts = apparatusCounts(d_);
  for (int s = 0; s < kSlots; ++s)
    for (QComboBox* c : {ImageCombo1[size_t(s)], ImageCombo2[size_t(s)]}) {
      c->clear();
      for (const Apparatus& a : items) c->addItem(apparatusPicture(d_, a.code), a.text, a.code);
      // Item positions must follow the codes without gaps, since itemOfCode is plain arithmetic:
      // -1 is item 0, code 4 is item 5.
      c->setCurrentIndex(itemOfCode(kNoApparatus));
      if (s < 3 && (d_.DUET || d_.TRIO) && !d_.is(Sport::MAN))
        c->setMinimumWidth(platform::twips(2505));
    }
  for (QComboBox* c : {Combo4, Combo6}) {
    c->clear();
    c->addItems(counts);
    c->setCurrentIndex(0);
  }
}

void frmGirl::ShowEntry(int i) {
  if (i < 0 || i >= int(EntryVids.size())) return;
  // A reference, because the order is both shown and corrected in place below.
  Order& vids = EntryVids[size_t(i)];
  int count = 0;
  for (int s = 0; s < kSlots; ++s) {
    QComboBox* c = ImageCombo1[size_t(s)];
    const int item = itemOfCode(vids[size_t(s)]);
    // A code past the end of the box falls back to the empty item: with 5 items the box covers
    // codes -1 to 3, so code 6 would show as none.
    c->setCurrentIndex(item < c->count() ? item : itemOfCode(kNoApparatus));
    const bool on = vids[size_t(s)] != kNoApparatus;
    grey(c, on);
    count += on;
  }
  // The count opens slots from the first one on, so filled slots must come before empty ones.
  // Codes 3, 5 and four times -1 give count 2, index 1 and two open slots; an empty order gives
  // index -1, which closes all six.
  Combo4->setCurrentIndex(count - 1);
  {
    // Showing an entry is no change of its apparatus.
    const bool was = Loading;
    Loading = true;
    Combo4_Click();
    // Restored rather than cleared, since LoadCard and the constructor call this with Loading
    // already set.
    Loading = was;
  }
  // The person's other entries can belong to other groups, so the title, switches and group order
  // come from this entry's group, not from the card's.
  const QString groupKey = i < EntryGroupKeys.size() ? EntryGroupKeys[i] : GroupKey;
  const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  int groupCount = 0;
  if (g) {
    Text3->setText(core::groupTitle(g->text(fld::FLOW_FULLNAME)));
    Check2->setChecked(g->integer(fld::FLOW_VERT) != 0);
    Check3->setChecked(g->integer(fld::FLOW_WA) != 0);
    const Order go = groupOrder(*g);
    for (int s = 0; s < kSlots; ++s) {
      QComboBox* c = ImageCombo2[size_t(s)];
      const int item = itemOfCode(go[size_t(s)]);
      c->setCurrentIndex(item < c->count() ? item : itemOfCode(kNoApparatus));
    }
    groupCount = orderCount(go);
  }
  // Read back from the boxes, so the order follows the screen: a code that a filled box has no
  // item for is now -1.
  for (int s = 0; s < kSlots; ++s)
    vids[size_t(s)] = codeOfItem(ImageCombo1[size_t(s)]->currentIndex());
  Combo6->setCurrentIndex(groupCount - 1);
  PrevEntry = i;
}

void frmGirl::ImageCombo1_Click(int slot) {
  const int i = Combo5->currentIndex();
  if (i < 0 || i >= int(EntryVids.size())) return;
  EntryVids[size_t(i)][size_t(slot)] = codeOfItem(ImageCombo1[size_t(slot)]->currentIndex());
  // Set even while Loading is on, unlike in Combo4_Click, so loading code has to reset it at its
  // end.
  VidChanged = true;
}

void frmGirl::Combo4_Click() {
  const int c = Combo4->currentIndex();
  const int entry = Combo5->currentIndex();
  // Index c means c + 1 apparatus: index 2 opens slots 0 to 2 and empties 3 to 5 in both the box
  // and the order. A slot opened again later starts empty, as its old code is not kept.
  for (int s = 0; s < kSlots; ++s) {
    QComboBox* box = ImageCombo1[size_t(s)];
    grey(box, s <= c);
    if (s > c) {
      box->setCurrentIndex(itemOfCode(kNoApparatus));
      if (entry >= 0 && entry < int(EntryVids.size()))
        EntryVids[size_t(entry)][size_t(s)] = kNoApparatus;
    }
  }
  if (!Loading) VidChanged = true;
}

// ---------------------------------------------------------------- switches and tabs

void frmGirl::Check1_Click() {
  // Closes the first six rows whatever MaxMember is, so with MaxMember 2 a ticked box reopens rows
  // 0 to 2 and leaves 3 to 5 closed.
  for (int i = 0; i < 6; ++i) setRowOpen(i, false);
  if (Check1->isChecked()) {
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, true);
  } else {
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, false);
    setWindowIcon(tree::listIcon(1));
    setWindowTitle(S("Карточка спортсмена"));
  }
}

void frmGirl::Check5_Click() {
  const bool on = Check5->isChecked();
  setWindowHeight(on);
  Frame3->setVisible(on && !IsOFP);
  Frame5->setVisible(on && IsOFP);
  Frame2->setVisible(on && d_.is(Sport::EST));
  Frame9->setVisible(on && d_.is(Sport::AER));
  Frame11->setVisible(on && d_.is(Sport::KAT));
  // isVisibleTo(this) is asked because the constructor runs this before the card is on screen,
  // when isVisible() would be false for every frame.
  if (on) {
    // A discipline's own box hides the general one.
    for (QGroupBox* f : {Frame5, Frame2, Frame9, Frame11})
      if (f->isVisibleTo(this)) Frame3->hide();
  }
  Check5->setToolTip(on ? S("Скрыть результаты") : S("Показать результаты"));
}

void frmGirl::SSTab1_Click() {
  const int tab = SSTab1->currentIndex();
  const bool EST = d_.is(Sport::EST);
  Check4->setVisible(tab == 0);
  Picture10->setVisible(tab != 0 && EST);
  // The lists are rebuilt each time the tab is opened, so names and marks edited on the other tabs
  // show up.
  if (tab == 2) {
    if (EST) EST_FillTable();
    if (d_.is(Sport::AER)) AER_FillTable();
  }
  Frame8->setVisible(tab == 2 && EST);
  Frame10->setVisible(tab == 2 && d_.is(Sport::AER));
  Frame12->setVisible(tab == 2 && d_.is(Sport::KAT));
  Frame6->setVisible(tab == 2 && IsOFP);
  Frame13->setVisible(tab == 2 && d_.is(Sport::ART));
}

void frmGirl::EST_FillTable() {
  const bool was = Loading;
  // Filling the list changes its items and check marks; Loading marks these as no edit by the
  // user.
  Loading = true;
  ListView2->clear();
  int k = 1;
  for (int i = 0; i < kMemberRows; ++i) {
    const size_t r = size_t(i);
    if (Text2[r]->text().trimmed().isEmpty()) continue;
    auto* it = new QTreeWidgetItem(ListView2);
    it->setText(0, QString::number(k++));
    it->setText(1, Text2[r]->text());
    it->setText(2, Combo2[r]->currentText());
    it->setText(3, Combo3[r]->currentText());
    // Rows without a name are skipped, so the shown number can differ from the member row. With
    // rows 0 and 2 filled the list shows 1 and 2, and this data keeps 0 and 2 to find the boxes
    // again.
    it->setData(0, Qt::UserRole, i);
    const bool on = Check6[r]->isChecked();
    it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    it->setText(4, on ? S("ДА") : QString());
  }
  Loading = was;
  EST_CalcTable();
}

void frmGirl::EST_CalcTable() {
  int all = 0, marked = 0;
  // Counted from the member boxes, not from the list, so a mark on a row without a name is not
  // counted.
  for (int i = 0; i <= MaxMember && i < kMemberRows; ++i) {
    if (Text2[size_t(i)]->text().trimmed().isEmpty()) continue;
    ++all;
    marked += Check6[size_t(i)]->isChecked();
  }
  Label21[0]->setText(QString::number(all));
  Label21[1]->setText(QString::number(marked));
}

void frmGirl::AER_FillTable() {
  List2->clear();
  // Category 0 lists the entry's own name. Otherwise empty member rows are listed too, which keeps
  // list positions equal to member rows.
  if (d_.AER_CAT <= 0) {
    List2->addItem(Text1[0]->text());
    return;
  }
  for (int i = 0; i <= MaxMember; ++i) List2->addItem(Text2[size_t(i)]->text());
}

// ---------------------------------------------------------------- results

void frmGirl::CheckAddOFP() {
  const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey));
  // A missing group row counts as no fitness test.
  IsOFP = g && g->yes(fld::FLOW_OFP);
  if (!IsOFP) {
    Frame5->hide();
    Frame6->hide();
    return;
  }
  // Kept as stored; the loops here and in fillResults limit it by the length of their field
  // tables.
  OFPCount = int(g->integer(fld::FLOW_OFP_N));
  ListView1->clear();
  List1->clear();
  for (int n = 1; n <= OFPCount && n <= int(std::size(fld::FLOW_OFP_EX_N)); ++n) {
    const QString ex = g->text(fld::FLOW_OFP_EX_N[n - 1]);
    new QTreeWidgetItem(ListView1, {ex});
    List1->addItem(ex);
  }
  // The frames were chosen while IsOFP still came from the discipline, so the choice is repeated
  // with the group's flag. With the results closed they are hidden already.
  if (Check5->isChecked()) Check5_Click();
}

void frmGirl::fillResults(const data::Row& girl) {
  const QLocale sys = QLocale::system();
  auto oneDecimal = [&](const char* f) {
    return girl.isNull(f) ? QString() : sys.toString(girl.real(f), 'f', 1);
  };
  auto asStored = [&](const char* f) { return girl.isNull(f) ? QString() : girl.text(f); };
  // General box: per apparatus result and place.
  const char* res[] = {fld::GIRL_RESULT_V1, fld::GIRL_RESULT_V2, fld::GIRL_RESULT_V3,
                       fld::GIRL_RESULT_V4, fld::GIRL_RESULT_V5, fld::GIRL_RESULT_V6,
                       fld::GIRL_RESULT_V7};
  const char* pos[] = {fld::GIRL_POS_V1, fld::GIRL_POS_V2, fld::GIRL_POS_V3, fld::GIRL_POS_V4,
                       fld::GIRL_POS_V5, fld::GIRL_POS_V6, fld::GIRL_POS_V7};
  // A place above 1000 is an out-of-competition performance.
  auto place = [&](const char* f, bool zeroShown) {
    if (girl.isNull(f)) return QString();
    const qint64 p = girl.integer(f);
    if (p > 1000) return S("ВК");
    // A zero place is left blank in the apparatus rows but shown as 0 for the total.
    return p == 0 && !zeroShown ? QString() : QString::number(p);
  };
  for (int r = 0; r < 7; ++r) {
    // A Null or zero result blanks the whole row, its place included.
    const bool shown = !girl.isNull(res[r]) && girl.real(res[r]) > 0;
    ResultRowValue[size_t(r)]->setText(shown ? tree::regionalFixed(girl.real(res[r]), 3)
                                             : QString());
    ResultRowPlace[size_t(r)]->setText(shown ? place(pos[r], false) : QString());
    // Rows with a result stand out from the grey ones.
    for (QLabel* l :
         {ResultRowName[size_t(r)], ResultRowValue[size_t(r)], ResultRowPlace[size_t(r)]}) {
      l->setAutoFillBackground(true);
      QPalette pal = l->palette();
      pal.setColor(QPalette::Window,
                   shown ? palette().color(QPalette::Base) : palette().color(QPalette::Midlight));
      l->setPalette(pal);
    }
  }
  const bool total = !girl.isNull(fld::GIRL_RESULT) && girl.real(fld::GIRL_RESULT) > 0;
  ResultTotal->setText(total ? tree::regionalFixed(girl.real(fld::GIRL_RESULT), 3) : QString());
  ResultPlace->setText(total ? place(fld::GIRL_POS, true) : QString());

  // Both the group and the entry must carry the flag. The loop stops at the shortest of the
  // exercise count, the list rows and the field table.
  if (IsOFP && girl.yes(fld::GIRL_OFP)) {
    for (int n = 1; n <= OFPCount && n <= ListView1->topLevelItemCount() &&
                    n <= int(std::size(fld::GIRL_RESULT_OFP_N));
         ++n) {
      const double m = girl.real(fld::GIRL_RESULT_OFP_N[n - 1]);
      ListView1->topLevelItem(n - 1)->setText(1, m > 0 ? sys.toString(m, 'f', 1) : QString());
    }
    Label15[1]->setText(oneDecimal(fld::GIRL_RESULT));
    Label15[2]->setText(asStored(fld::GIRL_POS));
  }
  if (d_.is(Sport::EST) && girl.yes(fld::GIRL_EST)) {
    const char* marks[] = {
        fld::GIRL_RESULT_EST_TV,   fld::GIRL_RESULT_EST_AV,    fld::GIRL_RESULT_EST_EX,
        fld::GIRL_RESULT_EST_PRED, fld::GIRL_RESULT_EST_TV_F,  fld::GIRL_RESULT_EST_AV_F,
        fld::GIRL_RESULT_EST_EX_F, fld::GIRL_RESULT_EST_FINAL, fld::GIRL_RESULT};
    for (int c = 0; c < 9; ++c) Label18[size_t(c)]->setText(fixedPoint(girl.value(marks[c]), 3));
    Label18[9]->setText(asStored(fld::GIRL_RESULT_EST_PRED_POS));
    Label18[10]->setText(asStored(fld::GIRL_RESULT_EST_FINAL_POS));
    Label18[11]->setText(asStored(fld::GIRL_POS));
    // fixedPoint writes a point in any locale, so a zero mark reads exactly "0.000" here and can
    // be blanked by comparing text.
    for (QLabel* l : Label18)
      if (l->text() == QLatin1String("0.000")) l->clear();
  }
  if (d_.is(Sport::AER)) {
    // Cleared before the flag is tested, so marks of the entry shown before do not stay when this
    // one is not flagged.
    for (QLabel* l : Label24) l->clear();
    if (girl.yes(fld::GIRL_AER)) {
      Label24[0]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_E), 3));
      Label24[1]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_A), 3));
      Label24[2]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER_D), 3));
      Label24[3]->setText(fixedPoint(girl.value(fld::GIRL_PENALTY_AER), 2));
      Label24[4]->setText(fixedPoint(girl.value(fld::GIRL_RESULT_AER), 3));
      Label24[5]->setText(asStored(fld::GIRL_POS));
      for (QLabel* l : Label24)
        if (l->text() == QLatin1String("0.000") || l->text() == QLatin1String("0.00") ||
            l->text() == QLatin1String("0.0"))
          l->clear();
    }
  }
  if (d_.is(Sport::KAT)) {
    for (QLabel* l : Label27) l->clear();
    if (girl.yes(fld::GIRL_KAT)) {
      Label27[0]->setText(fixedPoint(girl.value(fld::GIRL_KAT_1_RES), 1));
      Label27[1]->setText(fixedPoint(girl.value(fld::GIRL_KAT_2_RES), 1));
      Label27[2]->setText(fixedPoint(girl.value(fld::GIRL_KAT_F_RES), 1));
      Label27[3]->setText(fixedPoint(girl.value(fld::GIRL_KAT_1_2_RES), 1));
      Label27[4]->setText(asStored(fld::GIRL_KAT_1_2_POS));
      Label27[5]->setText(asStored(fld::GIRL_KAT_F_POS));
      // Places pass through this loop as well, so one that reads "0" is blanked; the loop for
      // Label24 leaves such a place visible.
      for (QLabel* l : Label27)
        if (l->text() == QLatin1String("0") || l->text() == QLatin1String("0.0")) l->clear();
    }
  }
}

// ---------------------------------------------------------------- loading

void frmGirl::LoadCard() {
  QTreeWidgetItem* sel = ctx_.lv ? ctx_.lv->currentItem() : nullptr;
  if (!sel) return;
  // Command3_Click arrives with Loading off and the constructor with it on, so the old value is
  // put back at the end.
  const bool was = Loading;
  Loading = true;
  // The person as the list shows the entry, taken before any edit: the save
  // rewrites these entries even when the card changes the identity.
  PersonParam = {sel->text(0), sel->text(1), sel->text(3), sel->text(4), sel->text(5)};
  SameKeys = samePersonKeys(db(), EventKey,
                            data::Athlete{PersonParam[0], PersonParam[1], PersonParam[2],
                                          PersonParam[3], PersonParam[4]});
  mainState().CurKey = sel->text(9);
  const QString key = sel->text(9);

  for (QLineEdit* t : Text1) t->clear();
  for (QComboBox* c : Combo1) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  // Must precede the load: an entry without a TEAMS row, or with a Null performs flag, would
  // otherwise show the previous entry's members or marks.
  clearMembers();

  const auto girl = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  if (girl) {
    EntryKey = key;
    Text1[0]->setText(girl->text(fld::GIRL_NAME));
    Text1[1]->setText(girl->text(fld::GIRL_CITY));
    Text1[2]->setText(girl->text(fld::GIRL_TEAM));
    Check1->setChecked(girl->integer(fld::GIRL_IS_GROUP) == 1);
    Combo1[1]->setEditText(girl->text(fld::GIRL_DOB));
    // The out-of-competition mark is taken off the text because Check7 carries it; storedGrade
    // adds it again on saving.
    Combo1[0]->setEditText(shownGrade(girl->text(fld::GIRL_CATEGORY)));
    Text1[3]->setText(girl->text(fld::GIRL_COACH));
    Text1[4]->setText(girl->text(fld::GIRL_POST));
    fillResults(*girl);
    // Loading a changed out-of-competition state counts as a click: the next
    // save ranks the group again.
    const bool vk = girl->yes(fld::GIRL_ART_VK);
    if (Check7->isChecked() != vk) {
      Check7->setChecked(vk);
      VKChanged = true;
    }
    const data::Recordset team = data::membersOf(db(), EntryKey);
    if (team.recordCount() > 0) {
      const data::Row& t = team.at(0);
      // The layout's last row limits the loop, so columns stored beyond it are not put on the
      // card.
      for (int i = 0; i <= MaxMember && i < int(std::size(fld::TEAM_MEMBER_N)); ++i) {
        Text2[size_t(i)]->setText(t.text(fld::TEAM_MEMBER_N[i]));
        Combo2[size_t(i)]->setEditText(t.text(fld::TEAM_DOB_N[i]));
        Combo3[size_t(i)]->setEditText(t.text(fld::TEAM_CATEGORY_N[i]));
        const char* active = fld::TEAM_ACTIVE_N[i];
        if (d_.is(Sport::EST) && !t.isNull(active))
          Check6[size_t(i)]->setChecked(t.integer(active) == 1);
      }
    }
  }
  if (d_.is(Sport::EST)) EST_FillTable();
  if (d_.is(Sport::AER)) AER_FillTable();

  // The person's entries in the event, each shown by its day's date; an
  // entry whose day is gone is left out.
  Combo5->clear();
  EntryKeys.clear();
  EntryGroupKeys.clear();
  EntryVids.clear();
  int shown = -1;
  for (const QString& k : SameKeys) {
    const auto r = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, k));
    if (!r) continue;
    const QStringList parts = r->text(fld::GIRL_FULLKEY).split(QLatin1Char('.'));
    if (parts.size() < 3) continue;
    const auto day = db().first(Table::DATES, data::keyIs(Table::DATES, parts[1]));
    if (!day) continue;
    // The entry on the card is the one shown, also when the person has a
    // second entry on the same day.
    if (k == key) shown = int(EntryKeys.size());
    // The lists and the box grow together after the last skip, which keeps their positions equal.
    // `shown` was taken from the size just before, so it is the index this entry gets.
    EntryKeys << k;
    EntryGroupKeys << parts[2];
    EntryVids.push_back(entryOrder(*r));
    Combo5->addItem(day->text(fld::DATE_VALUE));
  }
  if (shown < 0 && girl) {
    // Its own day is gone: it is still the entry the card edits.
    shown = int(EntryKeys.size());
    EntryKeys << key;
    EntryGroupKeys << GroupKey;
    EntryVids.push_back(entryOrder(*girl));
    Combo5->addItem(QString());
  }
  // Selected before ShowEntry, because Combo4_Click clears closed slots in the entry selected in
  // Combo5. When the entry's row was not found either, `shown` can be -1; ShowEntry then returns
  // at once.
  Combo5->setCurrentIndex(shown);
  ShowEntry(shown);
  ctx_.fillLabels();
  Loading = was;
  setChanged(false);
  VidChanged = false;
}

// ---------------------------------------------------------------- moving

void frmGirl::CheckButtons() {
  QTreeWidget* lv = ctx_.lv;
  QTreeWidgetItem* sel = lv ? lv->currentItem() : nullptr;
  if (!sel) return;
  // Positions count from 1. A list with a single row meets both tests below, so all four buttons
  // go off.
  const int p = lv->indexOfTopLevelItem(sel) + 1, n = lv->topLevelItemCount();
  for (QToolButton* b : Command3) b->setEnabled(true);
  if (p == n) {
    Command3[1]->setEnabled(false);
    Command3[3]->setEnabled(false);
  }
  if (p == 1) {
    Command3[0]->setEnabled(false);
    Command3[2]->setEnabled(false);
  }
  Label13->setText(QStringLiteral("%1").arg(p) + S("-я из ") + QString::number(n));
}

void frmGirl::Command3_Click(int index) {
  QTreeWidget* lv = ctx_.lv;
  QTreeWidgetItem* sel = lv ? lv->currentItem() : nullptr;
  if (!sel) return;
  // Cancel stays; so does a refused save, keeping what was typed.
  if (askUnsaved() == Choice::Stay) return;
  // Remembered before moving, to notice below that the new row lies in another subgroup.
  const QString flow = sel->text(25);
  const int p = lv->indexOfTopLevelItem(sel) + 1, n = lv->topLevelItemCount();
  // Positions count from 1, so 0 can mean no move. From row 4 of 20 the buttons 0 to 3 lead to 3,
  // 5, 1 and 20.
  int target = 0;
  switch (index) {
    case 0: target = p > 1 ? p - 1 : 0; break;
    case 1: target = p < n ? p + 1 : 0; break;
    case 2: target = p > 1 ? 1 : 0; break;
    case 3: target = p < n ? n : 0; break;
    default: break;
  }
  if (target > 0) {
    QTreeWidgetItem* to = lv->topLevelItem(target - 1);
    sel->setSelected(false);
    lv->setCurrentItem(to);
    to->setSelected(true);
    LoadCard();
  }
  CheckButtons();
  applyPresentation();
  // On a group node this also moves SubFlowKey to the subgroup of the new row.
  if (QTreeWidgetItem* now = lv->currentItem(); now && now->text(25) != flow) {
    FillImageCombo();
    ImageCombo3->setEnabled(false);
  }
  setChanged(false);
  VidChanged = false;
}

void frmGirl::Combo5_Click(int i) {
  // The other entry's settings are shown after the pending changes are
  // written; a refused save keeps them on the card.
  if ((changed() || VidChanged) && !Loading) Command1_Click(0);
  // Reloads the apparatus and group boxes alone; name, members and results stay, being shared or
  // loaded by LoadCard.
  ShowEntry(i);
}

void frmGirl::clearMembers() {
  // Covers the same rows that LoadCard fills. The boxes take typed text, so both the selection and
  // the text are reset.
  for (int i = 0; i <= MaxMember; ++i) {
    Text2[size_t(i)]->clear();
    Combo2[size_t(i)]->setCurrentIndex(-1);
    Combo2[size_t(i)]->setEditText(QString());
    Combo3[size_t(i)]->setCurrentIndex(-1);
    Combo3[size_t(i)]->setEditText(QString());
    Check6[size_t(i)]->setChecked(false);
  }
}

}  // namespace participants
