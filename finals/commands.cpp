/*
 * Runs three commands on the node selected in the competition tree: spreading the entries over
 * classification groups, removing a results section, and opening the window that makes a final.
 * The first two take the event from the node's parent, ask the user, and change the database
 * before they touch the tree's nodes. After a classification every new group is selected in turn,
 * because the numbering and ranking commands take no arguments and work from the selection and the
 * shared state. Selections made on the way are quiet ones, and the real node handling runs once at
 * the end.
 */
#include "finals/commands.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "finals/classification.h"
#include "finals/frmmakefinal.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "schedule/host.h"
#include "tree/competitiontree.h"

namespace finals {

using data::Table;
namespace cmd = core::cmd;

namespace {

void run(const char* name) { core::commands().run(QString::fromLatin1(name)); }

// Takes the schedule module's main context and replaces two of its callbacks, so that
// c.timeControll() and c.fillTable() go through the command table.
core::Context finalsContext() {
  core::Context c = schedule::mainContext();
  c.timeControll = [] { run(cmd::TimeControll); };
  c.fillTable = [] { run(cmd::FillTable); };
  return c;
}

// Selects a node by code: the node selection handling does not run.
void quietSelect(core::Context& c, const QString& key) {
  // The earlier lock value is put back instead of being cleared, so a call made while the lock is
  // already held does not release it early.
  const bool locked = c.st && c.st->NodeClickLock;
  if (c.st) c.st->NodeClickLock = true;
  if (c.tv) tree::SelectNode(*c.tv, key);
  if (c.st) c.st->NodeClickLock = locked;
}

// Hides the tree, the list and the panels while the run lasts.
class Hidden {
 public:
  explicit Hidden(core::Context& c) : c_(c) {
    if (c.owner)
      for (const char* n : {"Picture1", "Picture5", "Picture39"})
        if (QWidget* w = c.owner->findChild<QWidget*>(QString::fromLatin1(n))) {
          // Visibility is noted before hide(): a widget that was already hidden gets false back
          // and stays hidden after the run.
          shown_.push_back({w, w->isVisible()});
          w->hide();
        }
    for (QWidget* w : {static_cast<QWidget*>(c.tv), static_cast<QWidget*>(c.lv)})
      if (w) {
        shown_.push_back({w, w->isVisible()});
        w->hide();
      }
  }
  // Also runs when an exception unwinds the scope, so a failed run brings the widgets back too.
  ~Hidden() {
    for (auto& [w, v] : shown_) w->setVisible(v);
  }

 private:
  core::Context& c_;
  std::vector<std::pair<QWidget*, bool>> shown_;
};

}  // namespace

void mnuCalcResults_Click(core::Context& c) {
  if (!c.tv || !c.db) return;
  QTreeWidgetItem* node = c.tv->currentItem();
  const QString key = tree::nodeKey(node);
  const QChar kind = data::kindOf(key);
  // Only a day (D) or a results section (V) goes on; the node's parent is then the event, which is
  // what eventKey relies on.
  if (kind != QLatin1Char('D') && kind != QLatin1Char('V')) return;
  const QString question =
      kind == QLatin1Char('D')
          ? QStringLiteral("Распределить по категориям всех участников соревнования?")
          : QStringLiteral("Перераспределить по категориям всех участников соревнования?");
  if (platform::msgBox(question, platform::Buttons::YesNo, platform::Icon::Question, QString(),
                       c.owner) != platform::Answer::Yes)
    return;
  const QString eventKey = tree::nodeKey(node->parent());
  data::Database& db = c.database();
  Classification made;
  try {
    const QString day = lastRegularDay(db, eventKey);
    // A day alone is not enough: without an entry row (kind G) in the event's branch the run ends
    // before anything is changed.
    const bool any =
        !day.isEmpty() && db.count(Table::GIRLS, data::branchOf(Table::GIRLS, eventKey) &&
                                                     data::ofKind(Table::GIRLS, 'G')) > 0;
    if (!any) {
      platform::msgBox(QStringLiteral("Нет данных для распределения!"), platform::Buttons::Ok,
                       platform::Icon::Exclamation, QString(), c.owner);
      return;
    }
    quietSelect(c, day);
    // The scoring model comes from the first group, by FLOW_ID, of the last regular day; with no
    // such group the state's value stands. It is written back so that the state and the new groups
    // agree.
    bool artFig = c.st && c.st->ART_FIG;
    if (const auto g = db.first(
            Table::FLOWS, data::Where::eq(fld::FLOW_PARENT, day) && data::ofKind(Table::FLOWS, 'F'),
            QLatin1StringView(fld::FLOW_ID), {fld::FLOW_ART_FIG}))
      artFig = g->yes(fld::FLOW_ART_FIG);
    if (c.st) c.st->ART_FIG = artFig;
    const int year = competitionYear(db, eventKey, platform::today().year());

    documents::WaitScope wait(QStringLiteral("Распределение по категориям"));
    wait->Label1->setText(
        QStringLiteral("Распределение по категориям может занять несколько минут.") + QChar(13) +
        QStringLiteral("Пожалуйста, подождите!"));
    wait->setRange(40);
    wait->setStep(0);
    // Declared after the wait window and therefore destroyed before it; both are gone by the time
    // the catch block shows its message.
    Hidden hidden(c);
    made = classify(db, eventKey, year, artFig, [&](int step, const QString& label) {
      if (!label.isEmpty()) wait->Label3->setText(label);
      wait->setStep(step);
      // Lets the wait window repaint during the long run; user input is held back so that no click
      // starts another command midway.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    wait->Label3->clear();

    // The new groups: start numbers, places, then the schedule and counts.
    c.rebuildTree();
    c.sortTree();
    // Numbers are made with the flow as selected node, places with FlowKey set to the flow's
    // group. FlowKey is set by hand because the quiet selection skips the node handling.
    for (const ClassGroup& g : made.groups) {
      quietSelect(c, g.flowKey);
      run(cmd::CalcNumbers);
      if (c.st) c.st->FlowKey = g.groupKey;
      run(cmd::CalcPosition);
    }
    quietSelect(c, made.sectionKey);
    c.timeControll();
    c.timeControll();
    c.calcGirls();
  } catch (const data::DbError& e) {
    // A failure in classify leaves the database as it was. The steps after it run outside that
    // transaction, so the new section can already exist when this message appears.
    platform::msgBox(
        QStringLiteral("Ошибка: ") + QString::number(e.code()) + QStringLiteral(", ") + e.message(),
        platform::Buttons::Ok, platform::Icon::None, QString(), c.owner);
    return;
  }
  // The group of the last flow made, folded, is where the secretary lands.
  const QString land = made.groups.empty() ? eventKey : made.groups.back().groupKey;
  quietSelect(c, land);
  if (QTreeWidgetItem* n = tree::FindNode(*c.tv, land)) n->setExpanded(false);
  c.nodeClick();
  const bool all = made.distributed == made.total;
  platform::msgBox(classificationMessage(made), platform::Buttons::Ok,
                   all ? platform::Icon::Information : platform::Icon::Exclamation, QString(),
                   c.owner);
}

void DelResults(core::Context& c) {
  if (!c.tv || !c.db) return;
  QTreeWidgetItem* node = c.tv->currentItem();
  const QString key = tree::nodeKey(node);
  if (data::kindOf(key) != QLatin1Char('V') || !node->parent()) return;
  // Read now, because the node is deleted further down while the key is still needed to select the
  // event.
  const QString eventKey = tree::nodeKey(node->parent());
  if (c.st) c.st->CurKey = eventKey;
  if (platform::msgBox(QStringLiteral("Удалить итоги соревнований?"), platform::Buttons::YesNo,
                       platform::Icon::Question, QString(), c.owner) != platform::Answer::Yes)
    return;
  try {
    data::deleteNode(c.database(), key);
  } catch (const data::DbError& e) {
    // Nothing was deleted: the node stays.
    core::errorBox(e, c.owner);
    return;
  }
  // Deleting a QTreeWidgetItem also takes it and its children out of the widget, so the tree need
  // not be rebuilt.
  delete node;
  quietSelect(c, eventKey);
  c.nodeClick();
  if (c.st) c.st->CurKey = eventKey;
  c.fillFindCombo();
  c.calcGirls();
}

void registerCommands(core::Commands& commands) {
  // The context is built at each call and not at registration, so a command works with the main
  // window as it is at that moment.
  commands.set(cmd::mnuCalcResults_Click, [] {
    core::Context c = finalsContext();
    mnuCalcResults_Click(c);
  });
  commands.set(cmd::DelResults, [] {
    core::Context c = finalsContext();
    DelResults(c);
  });
  commands.set(cmd::frmMakeFinal, [] {
    core::Context c = finalsContext();
    if (!c.tv || !c.db) return;
    const QString key = tree::SelectedKey(*c.tv);
    if (data::kindOf(key) != QLatin1Char('R')) return;
    frmMakeFinal w(c, key, c.owner);
    // Form_Load returns false when the event cannot serve as a source; the window is then dropped
    // without being shown.
    if (w.Form_Load()) w.exec();
  });
}

}  // namespace finals
