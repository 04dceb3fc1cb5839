/*
 * Shows and saves one flow of a group, called a team when the ART flag is set, where only the
 * start time can be chosen. Times are held as minutes in start_ and duration_, and the end is
 * computed from them at each save. The constructor either prepares a new flow after the selected
 * or last one, or loads the selected flow with LoadCard(); both then fill the list of start times
 * through FillTime(). save() makes room in the group and writes the row in one transaction, then
 * renumbers, recomputes and reads the start back. The first save of a new flow turns the card into
 * one that edits it.
 */
#include "schedule/frmsubflow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "platform/textbox.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"

namespace schedule {

using data::Table;

namespace {

QLineEdit* shownBox(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignCenter);
  platform::showFromStart(e);
  return e;
}

// A null colour keeps the default caption. Green and red tie the start and duration frames to the
// notes of the same colour below.
QGroupBox* frame(const QString& caption, const char* colour, QWidget* parent) {
  auto* f = new QGroupBox(caption, parent);
  if (colour)
    f->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(QLatin1String(colour)));
  return f;
}

// Minutes of a stored time with the minute put on the five-minute step.
int onStep(int t) { return (t / 60) * 60 + int(std::lround((t % 60) / 5.0)) * 5; }

}  // namespace

frmSubFlow::frmSubFlow(core::Context host, QWidget* parent)
    : core::Card(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("frmSubFlow"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  const bool art = host_.st->ART;
  const QString word = art ? QStringLiteral("Команда") : QStringLiteral("Поток");
  setWindowTitle(word);
  auto* lay = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  core::SaveExitLook look;
  look.flat = true;
  core::addSaveExit(*bar, Command1, look);
  bar->addStretch();
  lay->addLayout(bar);

  auto* fg = frame(QStringLiteral("Группа"), nullptr, this);
  (new QVBoxLayout(fg))->addWidget(Text4 = shownBox(fg, QStringLiteral("Text4")));
  lay->addWidget(fg);
  auto* ff = frame(word, nullptr, this);
  (new QVBoxLayout(ff))->addWidget(Text1 = shownBox(ff, QStringLiteral("Text1")));
  lay->addWidget(ff);

  auto* row = new QHBoxLayout;
  auto* fs = frame(QStringLiteral("Начало выступления*"), "green", this);
  auto* fsl = new QHBoxLayout(fs);
  Combo1 = new QComboBox(fs);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  QFont bold = Combo1->font();
  bold.setBold(true);
  Combo1->setFont(bold);
  Combo1->setMinimumWidth(100);
  fsl->addWidget(Combo1);
  fsl->addWidget(new QLabel(QStringLiteral("час : мин"), fs));
  row->addWidget(fs);
  auto* fd = frame(QStringLiteral("Продолжительность**"), "red", this);
  auto* fdl = new QHBoxLayout(fd);
  for (int i = 0; i < 2; ++i) {
    Text5[i] = shownBox(fd, QStringLiteral("Text5(%1)").arg(i));
    Text5[i]->setFixedWidth(34);
    fdl->addWidget(Text5[i]);
    fdl->addWidget(new QLabel(i == 0 ? QStringLiteral("час") : QStringLiteral("мин"), fd));
  }
  row->addWidget(fd);
  lay->addLayout(row);

  auto* fn = frame(QStringLiteral("Примечания"), nullptr, this);
  auto* fnl = new QVBoxLayout(fn);
  const char* notes[2][2] = {
      {"*После изменения и сохранения время начала может быть пересчитано в зависимости от времени "
       "начала/окончания соседних потоков (событий) и начала выступления группы",
       "green"},
      {"**Рассчитывается автоматически, в зависимости от кол-ва участников, видов, времени одного "
       "выступления",
       "red"}};
  for (auto& n : notes) {
    auto* l = new QLabel(QString::fromUtf8(n[0]), fn);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(n[1])));
    l->setFixedWidth(300);
    fnl->addWidget(l);
  }
  lay->addWidget(fn);
  lay->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command1[0], &QToolButton::clicked, this, [this] { save(); });
  connect(Command1[1], &QToolButton::clicked, this, [this] { close(); });
  // Reacts to activated, which fires only on a choice by the user, so refilling the list or
  // selecting the stored start in code doesn't mark the card as changed.
  connect(Combo1, &QComboBox::activated, this, [this] { setChanged(); });

  data::Database& db = host_.database();
  // The shared flag is copied here; the first successful insert clears both, so that a second save
  // updates the row.
  isNew_ = host_.st->NewSubFlow;
  QTreeWidgetItem* sel = host_.tv->currentItem();
  const QString selKey = tree::nodeKey(sel);
  if (isNew_) {
    // A key of kind F means the group itself is selected. Any other selected node is taken as a
    // child of the group, and its parent is used.
    QTreeWidgetItem* groupNode = data::kindOf(selKey) == QLatin1Char('F') ? sel
                                 : sel                                    ? sel->parent()
                                                                          : nullptr;
    groupKey_ = tree::nodeKey(groupNode);
    // The start of a new flow is found in steps: 0, then the group's start, then the end of the
    // flow before it. A group from 9:00 whose last flow ends at 9:40 gives 580; with no flows it
    // stays 540. An unreadable end, or a child without a SUBFLOWS row, keeps the group's start.
    int end = 0;
    if (auto g = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey_))) {
      groupFullKey_ = g->text(fld::FLOW_FULLKEY);
      end = toMinutes(g->text(fld::FLOW_HOUR_FROM), g->text(fld::FLOW_MIN_FROM)).value_or(0);
    }
    // After the flow picked, or after the group's child that starts last.
    QString after = sel != groupNode ? selKey : QString();
    // Only when the group itself is selected does the last child count. With a flow selected, the
    // new one follows that flow even if others come later.
    if (after.isEmpty() && groupNode && groupNode->childCount() > 0)
      after = tree::nodeKey(groupNode->child(groupNode->childCount() - 1));
    if (!after.isEmpty())
      if (auto s = db.first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, after)))
        end = toMinutes(s->text(fld::SUBFLOW_HOUR_TO), s->text(fld::SUBFLOW_MIN_TO)).value_or(end);
    start_ = end;
    // A new flow begins with the shortest length the card uses, five minutes.
    duration_ = 5;
    Text1->setText(art ? QStringLiteral("Новая команда") : QStringLiteral("Новый поток"));
    Text4->setText(groupNode ? groupNode->text(0) : QString());
    showDuration();
    FillTime();
  } else {
    LoadCard();
  }
  setChanged(false);
}

// The flow is the current tree node and the group its parent, so the selection must be on the flow
// when this runs.
void frmSubFlow::LoadCard() {
  QTreeWidgetItem* sel = host_.tv->currentItem();
  flowKey_ = tree::nodeKey(sel);
  groupKey_ = sel ? tree::nodeKey(sel->parent()) : QString();
  if (auto s = host_.database().first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, flowKey_))) {
    start_ = toMinutes(s->text(fld::SUBFLOW_HOUR_FROM), s->text(fld::SUBFLOW_MIN_FROM)).value_or(0);
    const int end =
        toMinutes(s->text(fld::SUBFLOW_HOUR_TO), s->text(fld::SUBFLOW_MIN_TO)).value_or(start_);
    // Both ends are rounded before subtracting, so the length is a multiple of five: 10:03 to
    // 10:28 becomes 605 and 630, which is 25. Rounding can carry into the next hour, as 10:58
    // gives 660. A flow that rounds to nothing, such as 10:01 to 10:02, gets five minutes.
    duration_ = onStep(end) - onStep(start_);
    if (duration_ <= 0) duration_ = 5;
  }
  Text1->setText(sel ? sel->text(0) : QString());
  Text4->setText(sel && sel->parent() ? sel->parent()->text(0) : QString());
  showDuration();
  FillTime();
}

// Splits the minutes into hours and rest: 95 gives 1 and 35.
void frmSubFlow::showDuration() {
  Text5[0]->setText(twoDigits(duration_ / 60));
  Text5[1]->setText(twoDigits(duration_ % 60));
}

// Needs groupKey_ and start_ to be set already: the first decides which times are offered, the
// second which one is selected.
void frmSubFlow::FillTime() {
  const QSignalBlocker b(Combo1);
  Combo1->clear();
  for (int t : groupStartTimes(host_.database(), groupKey_)) Combo1->addItem(listTime(t));
  selectStart();
}

// Remembers where the current start stands in the list, as save() needs that position beside the
// one picked. A start that isn't among the entries gives -1 and leaves nothing selected.
void frmSubFlow::selectStart() {
  refPos_ = Combo1->findText(listTime(start_));
  Combo1->setCurrentIndex(refPos_);
}

bool frmSubFlow::save() {
  data::Database& db = host_.database();
  const int pos = Combo1->currentIndex();
  // An unreadable or empty choice counts as the present start.
  const int picked = parseListTime(Combo1->currentText()).value_or(start_);
  // The old start is kept to tell a real move from a save without one; an existing flow that stays
  // put doesn't push its neighbours.
  const int before = start_;
  // Without a selection the start stays. Otherwise the new start is what fiveMinuteShift() returns
  // from both times and both list positions, so it is this value and not picked that gets stored.
  start_ = pos < 0 ? start_ : fiveMinuteShift(picked, start_, refPos_, pos);
  // The length is never edited here, so the end moves with the start: 10:00 with 25 minutes ends
  // at 625, that is 10:25.
  const int end = start_ + duration_;
  try {
    // The shifts of the neighbours and the flow's own row are committed together, so the group
    // isn't stored with a gap made for a flow that was never written.
    data::Transaction tx(db);
    // The member already at that time moves on, so the flow lands before it.
    if (isNew_ || start_ != before)
      makeRoomInGroup(db, groupKey_, start_, isNew_ ? QString() : flowKey_);
    if (isNew_) {
      const QString name = Text1->text();
      // The full name carries the time range after the name and also serves as the text of the new
      // tree node.
      const QString full = name + QStringLiteral(": ") + rangeText(start_, end);
      const data::NewRow r = data::addTreeRow(db, Table::SUBFLOWS, 'S', groupFullKey_,
                                              {{fld::SUBFLOW_PARENT, groupKey_},
                                               {fld::SUBFLOW_HOUR_FROM, hourText(start_)},
                                               {fld::SUBFLOW_MIN_FROM, minuteText(start_)},
                                               {fld::SUBFLOW_HOUR_TO, hourText(end)},
                                               {fld::SUBFLOW_MIN_TO, minuteText(end)},
                                               {fld::SUBFLOW_FULLNAME, full},
                                               {fld::SUBFLOW_NAME, name}});
      // Committed before the tree is touched, so a node is added only for a row that is stored.
      tx.commit();
      if (QTreeWidgetItem* n = host_.addNode(groupKey_, r.key, full, 1, 2)) {
        host_.selectNode(r.key);
        (void)n;
        host_.nodeClick();
      }
      isNew_ = false;
      host_.st->NewSubFlow = false;
      // Needed by the lookups further down and by the next save, which finds the row by this key.
      flowKey_ = r.key;
      host_.lostFocus();
    } else {
      db.updateWhere(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, flowKey_),
                     {{fld::SUBFLOW_HOUR_FROM, hourText(start_)},
                      {fld::SUBFLOW_MIN_FROM, minuteText(start_)},
                      {fld::SUBFLOW_HOUR_TO, hourText(end)},
                      {fld::SUBFLOW_MIN_TO, minuteText(end)}});
      tx.commit();
    }
    tree::sfNumeration(host_);
    host_.calcNumbers();
    host_.calcGirls();
    if (host_.st->TimeCheck) {
      TimeControll(host_);
      TimeControll(host_);
    }
    host_.sortTree();
    // The recomputation may have moved the flow once more.
    if (auto s = db.first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, flowKey_)))
      start_ = toMinutes(s->text(fld::SUBFLOW_HOUR_FROM), s->text(fld::SUBFLOW_MIN_FROM))
                   .value_or(start_);
    // The list is rebuilt only after start_ was read back, because selectStart() looks up that
    // value and sets the reference position for the next save.
    FillTime();
    // The caption is taken from the tree again, so a name changed by the renumbering shows on the
    // card.
    if (QTreeWidgetItem* n = tree::FindNode(*host_.tv, flowKey_)) Text1->setText(n->text(0));
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return false;
  }
  setChanged(false);
  return true;
}

}  // namespace schedule
