/*
 * Lets the user move or copy the group selected in the tree to another day or start time of its
 * event. The constructor takes the keys of the group, its day and its event from the tree, keeps
 * the current date and time as list text, and fills the day list, which in turn fills the time
 * list. save() picks ChangeDate() or CopyDate() by the mode fixed at opening; both do nothing if
 * the choice equals the current date and time, and otherwise pass target() to the schedule
 * functions. After a success UpdateTree() rebuilds the tree and selects groupKey_, which after a
 * copy is the new group.
 */
#include "schedule/frmchangefldate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"
#include "tree/register.h"

namespace schedule {

using data::Table;
using data::Where;

frmChangeFlDate::frmChangeFlDate(core::Context host, QWidget* parent)
    : core::Card(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("frmChangeFlDate"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Read once here: the captions and save() follow this copy, so a later change of the shared flag
  // can't turn an open move into a copy.
  copy_ = host_.st->AddDate;
  setWindowTitle(copy_ ? QStringLiteral("Копировать на дату/время")
                       : QStringLiteral("Изменить дату/время"));

  auto* lay = new QVBoxLayout(this);
  frame_[0] = new QGroupBox(QStringLiteral("Текущая дата и время:"), this);
  frame_[1] = new QGroupBox(
      copy_ ? QStringLiteral("Копировать на:") : QStringLiteral("Изменить на:"), this);
  auto* g0 = new QGridLayout(frame_[0]);
  auto* g1 = new QGridLayout(frame_[1]);
  for (int i = 0; i < 2; ++i) {
    label_[i] = new QLabel(frame_[0]);
    label_[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    label_[i]->setFrameShape(QFrame::StyledPanel);
    label_[i]->setMinimumWidth(130);
    combo_[i] = new QComboBox(frame_[1]);
    combo_[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    combo_[i]->setMinimumWidth(130);
    combo_[i]->setMaxVisibleItems(20);
    const QString cap = i == 0 ? QStringLiteral("Дата:") : QStringLiteral("Время:");
    g0->addWidget(new QLabel(cap, frame_[0]), i, 0);
    g0->addWidget(label_[i], i, 1);
    g1->addWidget(new QLabel(cap, frame_[1]), i, 0);
    g1->addWidget(combo_[i], i, 1);
  }
  auto* frames = new QHBoxLayout;
  frames->addWidget(frame_[0]);
  frames->addWidget(frame_[1]);
  lay->addLayout(frames);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmd_[0] = new QPushButton(QStringLiteral("Сохранить"), this);
  cmd_[1] = new QPushButton(QStringLiteral("Отмена"), this);
  for (int i = 0; i < 2; ++i) {
    cmd_[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    buttons->addWidget(cmd_[i]);
  }
  cmd_[0]->setDefault(true);
  lay->addLayout(buttons);
  lay->setSizeConstraint(QLayout::SetFixedSize);
  connect(cmd_[0], &QPushButton::clicked, this, &frmChangeFlDate::save);
  connect(cmd_[1], &QPushButton::clicked, this, &QDialog::reject);

  // The selected group, its day and its event.
  QTreeWidgetItem* node = host_.tv ? host_.tv->currentItem() : nullptr;
  // The day is the parent node of the group, so the group must be the current tree item when the
  // dialog opens. With no current item the day key stays empty.
  groupKey_ = tree::nodeKey(node);
  dayKey_ = node ? tree::nodeKey(node->parent()) : QString();
  eventKey_ = eventKeyOf(host_.database(), groupKey_);
  data::Database& db = host_.database();
  // A missing row, or a start that can't be read, leaves the text empty; the label is then blank
  // and unchanged() compares the lists with an empty string.
  if (auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey_)))
    curDate_ = dayListText(dayKey_, day->text(fld::DATE_VALUE));
  if (auto grp = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey_)))
    if (auto t = toMinutes(grp->text(fld::FLOW_HOUR_FROM), grp->text(fld::FLOW_MIN_FROM)))
      curTime_ = listTime(*t);
  label_[0]->setText(curDate_);
  label_[0]->setProperty("Tag", dayKey_);
  label_[1]->setText(curTime_);
  connect(combo_[0], &QComboBox::currentIndexChanged, this, [this] { FillTimeCombo(); });
  FillDateCombo();
}

// Keeps dayKeys_ parallel to the day list: entry i of one is entry i of the other, which
// FillTimeCombo() and target() rely on.
void frmChangeFlDate::FillDateCombo() {
  data::Database& db = host_.database();
  // Without the blocker, clear() and the first addItem() would run FillTimeCombo() while dayKeys_
  // is out of step with the list. The one refill needed is the explicit call at the end.
  const QSignalBlocker block(combo_[0]);
  combo_[0]->clear();
  dayKeys_.clear();
  int current = 0;
  // By day number, so ten days and more keep their order.
  const auto days = db.select(Table::DATES, Where::eq(fld::DATE_PARENT, eventKey_),
                              QStringLiteral("DATE_N, DATE_NAME, DATE_KEY"));
  for (const data::Row& d : days) {
    const QString key = d.text(fld::DATE_KEY);
    // The count before addItem() is the index the item is about to get: 2 for the third day. If no
    // key matches, the first day stays selected.
    if (key.compare(dayKey_, Qt::CaseInsensitive) == 0) current = combo_[0]->count();
    combo_[0]->addItem(dayListText(key, d.text(fld::DATE_VALUE)));
    dayKeys_ << key;
  }
  combo_[0]->setCurrentIndex(combo_[0]->count() ? current : -1);
  FillTimeCombo();
}

// Offers the day's own start and then the end of each of its groups, each time once. A day from
// 9:00 with groups ending at 10:30, 12:00 and again 12:00 gives 540, 630 and 720 minutes.
void frmChangeFlDate::FillTimeCombo() {
  combo_[1]->clear();
  const int i = combo_[0]->currentIndex();
  if (i < 0 || i >= dayKeys_.size()) return;
  data::Database& db = host_.database();
  const QString dayKey = dayKeys_[i];
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  if (!day) return;
  QList<int> times;
  if (auto s = toMinutes(day->text(fld::DATE_HOUR_FROM), day->text(fld::DATE_MIN_FROM)))
    times << *s;
  for (const data::Row& f :
       db.select(Table::FLOWS, Where::eq(fld::FLOW_PARENT, dayKey),
                 QLatin1StringView(fld::FLOW_FULLNAME), {fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO}))
    if (auto e = toMinutes(f.text(fld::FLOW_HOUR_TO), f.text(fld::FLOW_MIN_TO));
        e && !times.contains(*e))
      times << *e;
  const bool ownDay = dayKey.compare(dayKey_, Qt::CaseInsensitive) == 0;
  // On its own day the group's start is offered even when the day was
  // edited without a recomputation and no row ends there.
  if (ownDay) {
    // The insertion goes at the end of the list, so the times must be sorted afterwards to put the
    // group's start in its place.
    if (auto c = parseListTime(curTime_); c && !times.contains(*c)) {
      times << *c;
      std::sort(times.begin(), times.end());
    }
  }
  for (int t : times) combo_[1]->addItem(listTime(t));
  // On another day the last entry is preselected. On its own day the group's present start is
  // preselected, which makes unchanged() true until the user picks something else. An empty list
  // gives -1, no selection, and both commands refuse to run on that.
  int sel = combo_[1]->count() - 1;
  if (ownDay) sel = combo_[1]->findText(curTime_);
  combo_[1]->setCurrentIndex(sel < 0 ? combo_[1]->count() - 1 : sel);
}

// An unreadable time becomes 0, which is also midnight, so callers first check that the time list
// has a selection.
GroupTarget frmChangeFlDate::target() const {
  GroupTarget t;
  const int i = combo_[0]->currentIndex();
  if (i >= 0 && i < dayKeys_.size()) t.dayKey = dayKeys_[i];
  t.date = dateOfListText(combo_[0]->currentText());
  t.start = parseListTime(combo_[1]->currentText()).value_or(0);
  return t;
}

// Compares list texts, which works because curDate_ and curTime_ were made with the same
// dayListText() and listTime() as the entries. Day and time must both match: the same hour on
// another day counts as a change.
bool frmChangeFlDate::unchanged() const {
  return combo_[0]->currentText() == curDate_ && combo_[1]->currentText() == curTime_;
}

void frmChangeFlDate::ChangeDate() {
  if (unchanged() || combo_[1]->currentIndex() < 0) return;
  // The schedule:: prefix is required, since the member of the same name hides the free function.
  // A false result leaves the tree as it was.
  if (!schedule::ChangeDate(host_.database(), groupKey_, target())) return;
  UpdateTree();
}

void frmChangeFlDate::CopyDate() {
  if (unchanged() || combo_[1]->currentIndex() < 0) return;
  data::Database& db = host_.database();
  const auto grp = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey_));
  if (!grp) return;
  const core::Discipline disc = core::Discipline::fromFlow(*grp);
  CopyOptions opt;
  opt.kata = disc.is(core::Sport::KAT);
  // For EST the marks go along without a question. The question comes only for sports other than
  // EST and OFP, and only if the group has results. Cancel leaves before anything is written.
  if (disc.is(core::Sport::EST)) {
    opt.marks = true;
  } else if (!disc.is(core::Sport::OFP) && groupHasResults(db, grp->text(fld::FLOW_FULLKEY))) {
    const auto a = platform::msgBox(
        QStringLiteral("Копировать уже выставленные оценки?") + QChar(13) +
            QStringLiteral("(Если вы копируете для выступления в финале, ") +
            QStringLiteral("то копировать оценки не следует!)"),
        platform::Buttons::YesNoCancel, platform::Icon::Question, platform::appTitle(), this);
    if (a == platform::Answer::Cancel) return;
    opt.marks = a == platform::Answer::Yes;
  }
  // Counted on the source group's branch; a group without entries leaves the Check3 box of the
  // owner window alone.
  const qint64 entries =
      db.count(Table::GIRLS, data::branchOf(Table::GIRLS, grp->text(fld::FLOW_FULLKEY)));
  const QString key = schedule::CopyDate(db, groupKey_, target(), opt);
  if (key.isEmpty()) return;
  // Marks typed later in the copy reach the person's other entries only
  // when the copy took the marks.
  if (entries > 0 && host_.owner)
    if (auto* c3 = host_.owner->findChild<QCheckBox*>(QStringLiteral("Check3")))
      c3->setChecked(!opt.marks);
  // From here the dialog stands for the copy, so UpdateTree() selects the new group and groupKey()
  // returns it.
  groupKey_ = key;
  UpdateTree();
}

// The rebuild must come before the selection: after a copy, groupKey_ names a group that the old
// tree doesn't hold.
void frmChangeFlDate::UpdateTree() {
  host_.rebuildTree();
  host_.selectNode(groupKey_);
  host_.calcGirls();
  TimeControll(host_);
  TimeControll(host_);
  host_.sortTree();
  host_.fillLabels();
  host_.nodeClick();
}

// The dialog closes after a success, a choice that changed nothing, a cancelled question and a
// reported database error alike, so an accepted result doesn't prove that the group was moved or
// copied.
void frmChangeFlDate::save() {
  try {
    if (copy_)
      CopyDate();
    else
      ChangeDate();
  } catch (const data::DbError& e) {
    // The move or copy is one transaction: nothing of it was kept.
    core::errorBox(e, this);
  }
  accept();
}

}  // namespace schedule
