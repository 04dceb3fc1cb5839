/*
 * Registers the main window's commands for opening the entry card, numbering entries and starting
 * the group builder. The handlers read the current tree node or list row when they run, and pass
 * the key they settle on through the shared CurKey. The last letter of a node's key tells its
 * kind, which decides whether a command applies and which group or day it works on. Database
 * errors from the card and the numbering are caught here, at the edge of the command.
 */
#include "participants/register.h"

#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/records.h"
#include "participants/frmgirl.h"
#include "participants/numbers.h"
#include "participants/ops/register.h"
#include "platform/dialogs.h"
#include "platform/strings.h"
#include "schedule/host.h"

namespace cmd = core::cmd;

namespace participants {

namespace {

using platform::S;

void run(const char* name) { core::commands().run(QString::fromLatin1(name)); }

core::Context cardContext() {
  core::Context ctx = schedule::mainContext();
  // What the card's save runs on the main window.
  ctx.calcNumbers = [] { run(cmd::CalcNumbers); };
  ctx.timeControll = [] { run(cmd::TimeControll); };
  return ctx;
}

// Opens the card for a new entry or for the list's current row. CurKey holds the selected node's
// key when adding but the entry's own key, from list column 9, when editing; AddGirl tells the two
// apart. Both are set before the card is built.
void openCard(bool add) {
  core::Context ctx = cardContext();
  // Without a state in the context the application's own state is used, so the writes below have a
  // target in both cases.
  core::MainState& st = ctx.st ? *ctx.st : core::state();
  if (!ctx.db) return;
  if (add) {
    const QString key = ctx.selectedKey();
    QTreeWidgetItem* node = ctx.tv ? ctx.tv->currentItem() : nullptr;
    // A key ending in F is a group, and its children are the flows. A group with no flow has no
    // place for an entry, so the card is not opened; a selected flow passes this test.
    if (key.endsWith(QLatin1Char('F')) && node && node->childCount() == 0) {
      platform::msgBox(S("В группе должен быть хотя бы один поток!"), platform::Buttons::Ok,
                       platform::Icon::Exclamation);
      return;
    }
    st.CurKey = key;
  } else {
    QTreeWidgetItem* row = ctx.lv ? ctx.lv->currentItem() : nullptr;
    if (!row) return;
    st.CurKey = row->text(9);
  }
  st.AddGirl = add;
  try {
    frmGirl card(ctx, ctx.owner);
    card.exec();
  } catch (const data::DbError& e) {
    core::errorBox(e);
  }
  // The list's tooltip follows what the card saved.
  run(cmd::SetGirlToolTip);
}

// The group of the selected node: the node itself, or a flow's parent.
QString selectedGroup(const core::Context& ctx) {
  QTreeWidgetItem* n = ctx.tv ? ctx.tv->currentItem() : nullptr;
  if (!n) return QString();
  const QString key = n->data(0, core::kNodeKeyRole).toString();
  // Other kinds, such as a day, and a flow without a parent give an empty string, on which
  // numbersOf stops.
  if (key.endsWith(QLatin1Char('F'))) return key;
  if (key.endsWith(QLatin1Char('S')) && n->parent())
    return n->parent()->data(0, core::kNodeKeyRole).toString();
  return QString();
}

// The new numbers in the list's "№" column; the rows stay where they are.
void showNumbers(QTreeWidget* lv, const Numbering& numbers) {
  if (!lv) return;
  // Rows are matched by the key in column 9, and column 6 receives the number. A row whose key is
  // not in the numbering keeps its text.
  QHash<QString, int> byKey;
  for (const auto& [key, n] : numbers) byKey.insert(key, n);
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lv->topLevelItem(i);
    if (auto f = byKey.constFind(it->text(9)); f != byKey.constEnd())
      it->setText(6, QString::number(*f));
  }
}

// Numbers the selected group's entries and shows the result in the list. With byTime a selected
// group gives an empty key and nothing happens, while a selected flow leads to its parent group in
// both modes.
void numbersOf(bool byTime) {
  core::Context ctx = schedule::mainContext();
  if (!ctx.db || !ctx.tv) return;
  QTreeWidgetItem* n = ctx.tv->currentItem();
  const QString key = n ? n->data(0, core::kNodeKeyRole).toString() : QString();
  // By time only from a flow; the plain numbering from a group or a flow.
  const QString group = byTime ? (key.endsWith(QLatin1Char('S')) && n->parent()
                                      ? n->parent()->data(0, core::kNodeKeyRole).toString()
                                      : QString())
                               : selectedGroup(ctx);
  if (group.isEmpty()) return;
  ctx.st->CurKey = group;
  // The list is touched only after the calculation has returned, so a database error leaves the
  // shown numbers as they were.
  try {
    showNumbers(ctx.lv, byTime ? calcNumbersFlowChange(ctx.database(), group)
                               : calcNumbers(ctx.database(), group));
  } catch (const data::DbError& e) {
    core::errorBoxOrPass(ctx.database(), e);
  }
}

void loadGirls() {
  core::Context ctx = schedule::mainContext();
  QTreeWidget* tv = ctx.tv;
  if (!tv || tv->topLevelItemCount() == 0) {
    platform::msgBox(S("Сначала необходимо создать соревнование!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation);
    return;
  }
  // With no current node the first top-level node stands in, which exists because an empty tree
  // was turned away above.
  QTreeWidgetItem* n = tv->currentItem();
  if (!n) n = tv->topLevelItem(0);
  const QString key = n->data(0, core::kNodeKeyRole).toString();
  // The kind tells where the day lies: R looks down to its first child, D and V are taken
  // themselves, F and B look one level up, S and K two. For a flow S inside group F of day D,
  // parent() is F and parent()->parent() is D. Another kind, or a missing level, leaves day null.
  const QChar kind = data::kindOf(key);
  QTreeWidgetItem* day = nullptr;
  if (kind == QLatin1Char('R'))
    day = n->childCount() > 0 ? n->child(0) : nullptr;
  else if (kind == QLatin1Char('D') || kind == QLatin1Char('V'))
    day = n;
  else if (kind == QLatin1Char('F') || kind == QLatin1Char('B'))
    day = n->parent();
  else if (kind == QLatin1Char('S') || kind == QLatin1Char('K'))
    day = n->parent() ? n->parent()->parent() : nullptr;
  if (!day) {
    // An event without days has nowhere to put a group.
    platform::msgBox(S("Сначала необходимо создать соревнование!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation);
    return;
  }
  const QString dayKey = day->data(0, core::kNodeKeyRole).toString();
  ctx.st->CurKey = dayKey;
  // If the day was already selected, nothing moves and the node handling is not run again.
  if (day != n) {
    // Selected quietly, then refreshed once.
    const bool blocked = tv->blockSignals(true);
    tv->setCurrentItem(day);
    tv->blockSignals(blocked);
    ctx.nodeClick();
  }
  // The builder opens once this command has returned.
  if (core::MainWindow* w = core::mainWindow()) w->EnableTimer(2);
}

}  // namespace

void registerCommands(core::Commands& commands) {
  // NewGirl and EditGirl share openCard, and the two numbering commands share numbersOf; only the
  // flag differs.
  commands.set(cmd::NewGirl, [] { openCard(true); });
  commands.set(cmd::EditGirl, [] { openCard(false); });
  commands.set(cmd::LoadGirls, [] { loadGirls(); });
  commands.set(cmd::CalcNumbers, [] { numbersOf(false); });
  commands.set(cmd::CalcNumbersFlowChange, [] { numbersOf(true); });
  registerEntryOps(commands);
}

}  // namespace participants
