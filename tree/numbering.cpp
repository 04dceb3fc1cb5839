/*
 * Renumbers the subflows of one event, stores the new names and shows them in the tree.
 * numberFlows walks days, then flows, then subflows, each read in a fixed sort order because the
 * running number depends on it, and writes within one transaction. sfNumeration finds the event
 * from the current node, relabels the nodes from the rows returned and then calls calcGirls. A
 * database error ends the command before that last call.
 */
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"
#include "tree/values.h"

namespace tree {

using data::Table;

std::vector<NumberedRow> numberFlows(data::Database& db, const QString& eventKey) {
  std::vector<NumberedRow> out;
  const auto ev =
      db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey), QString(), {fld::EVENT_PARENT});
  if (!ev) return out;
  const bool apparatusFinals =
      !ev->isNull(fld::EVENT_PARENT) && ev->text(fld::EVENT_PARENT).trimmed() == QLatin1String("3");
  // The new names of all days are committed together after the last one, so an error midway does
  // not reach the commit.
  data::Transaction tx(db);
  const auto days =
      db.select(Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey),
                QStringLiteral("DATE_NAME, DATE_ID"), {fld::DATE_FULLKEY, fld::DATE_ART});
  for (const data::Row& day : days) {
    const bool art = optYes(day, fld::DATE_ART).value_or(false);
    // The count starts afresh each day but runs on from one flow to the next: flows with 2 and 3
    // numbered subflows give 1, 2 and then 3, 4, 5.
    int n = 1;
    const auto items =
        db.select(Table::FLOWS, data::branchOf(Table::FLOWS, day.text(fld::DATE_FULLKEY)),
                  QStringLiteral("FLOW_HOUR_FROM, FLOW_MIN_FROM, FLOW_ID"),
                  {fld::FLOW_FULLKEY, fld::BRAKE_TYPE});
    for (const data::Row& item : items) {
      // A new shift starts the count again.
      if (optInt(item, fld::BRAKE_TYPE) == 11) n = 1;
      const auto subs = db.select(
          Table::SUBFLOWS, data::branchOf(Table::SUBFLOWS, item.text(fld::FLOW_FULLKEY)),
          QStringLiteral("SUBFLOW_HOUR_FROM, SUBFLOW_MIN_FROM, SUBFLOW_ID"),
          {fld::SUBFLOW_KEY, fld::SUBFLOW_NAME, fld::SUB_BRAKE_NAME, fld::SUBFLOW_HOUR_FROM,
           fld::SUBFLOW_MIN_FROM, fld::SUBFLOW_HOUR_TO, fld::SUBFLOW_MIN_TO});
      for (const data::Row& s : subs) {
        const QString range = s.text(fld::SUBFLOW_HOUR_FROM) + QLatin1Char(':') +
                              s.text(fld::SUBFLOW_MIN_FROM) + QLatin1Char('-') +
                              s.text(fld::SUBFLOW_HOUR_TO) + QLatin1Char(':') +
                              s.text(fld::SUBFLOW_MIN_TO);
        // The row starts with the stored name, which the apparatus finals branch keeps and merely
        // prefixes with the time range.
        NumberedRow r{s.text(fld::SUBFLOW_KEY), s.text(fld::SUBFLOW_NAME), QString()};
        const QChar kind = data::kindOf(r.key);
        if (kind == QLatin1Char('S')) {
          if (art) {
            r.name = QStringLiteral("Команда № ") + QString::number(n);
            r.fullName = range + QLatin1Char(' ') + r.name;
          } else if (apparatusFinals) {
            r.fullName = range + QLatin1Char(' ') + r.name;
          } else {
            r.name = QStringLiteral("Поток ") + QString::number(n);
            r.fullName = range + QLatin1Char(' ') + r.name;
          }
          ++n;
        } else if (kind == QLatin1Char('K')) {
          // An item without an item name keeps the name it has.
          if (!s.text(fld::SUB_BRAKE_NAME).isEmpty()) r.name = s.text(fld::SUB_BRAKE_NAME);
          r.fullName = range + QLatin1Char(' ') + r.name;
        } else {
          // Rows of other kinds are neither updated nor returned, and they do not use up a number.
          continue;
        }
        db.update(Table::SUBFLOWS, s.id(),
                  {{fld::SUBFLOW_NAME, r.name}, {fld::SUBFLOW_FULLNAME, r.fullName}});
        out.push_back(std::move(r));
      }
    }
  }
  tx.commit();
  return out;
}

void sfNumeration(core::Context& c) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  if (!node) return;
  const QString eventKey = nodeKey(competitionNode(node));
  try {
    // The tree is touched after numberFlows has committed. A row that has no node in the tree is
    // skipped, though its name is stored.
    for (const NumberedRow& r : numberFlows(c.database(), eventKey))
      if (QTreeWidgetItem* n = FindNode(*c.tv, r.key)) {
        n->setText(0, r.fullName);
        // The tag holds the same text as the label, so both must change together.
        n->setData(0, core::kNodeTagRole, r.fullName);
      }
  } catch (const data::DbError& e) {
    core::errorBoxOrPass(c.database(), e, c.owner);
    return;
  }
  c.calcGirls();
}

}  // namespace tree
