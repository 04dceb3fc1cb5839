/*
 * Reacts to a mouse button released over the tree and picks the popup menu that fits the node. The
 * move buttons are refreshed for either button; the right button then goes on to select, refill
 * the list and branch on the kind letter of the node's key. On the way FlowKey, FlowGroup and the
 * ART flag are left in the shared state, so the call does more than return a number. A database
 * error in the day or group lookup narrows the menu but does not suppress it.
 */
#include "tree/treemenus.h"

#include <QAction>
#include <QTreeWidget>

#include "core/discipline.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/values.h"

namespace tree {

using data::Table;

bool dayOffersClassification(data::Database& db, const QString& eventKey, const QString& dayKey,
                             core::MainState& st) {
  // The last regular day by its date (the stored text is dd.mm.yyyy, which
  // does not sort as text), then by its number.
  const auto days = db.select(
      Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D'),
      QStringLiteral("DATE_N, DATE_ID"), {fld::DATE_KEY, fld::DATE_VALUE, fld::DATE_ART});
  const data::Row* last = nullptr;
  // With >= a row of equal date replaces the one held, so among days sharing the latest date the
  // one last in DATE_N, DATE_ID order wins.
  for (const data::Row& r : days)
    if (!last || data::parseDateText(r.text(fld::DATE_VALUE)) >=
                     data::parseDateText(last->text(fld::DATE_VALUE)))
      last = &r;
  if (!last) return false;
  const bool art = optYes(*last, fld::DATE_ART).value_or(false);
  // ART is written before the other conditions are tested, so the state changes even when the
  // answer is false. Only the return above, for an event without regular days, leaves the flag as
  // it was.
  st.setDiscipline(st.discipline.withFlag(core::Sport::ART, art));
  int age = 0;
  if (const auto g =
          db.first(Table::FLOWS,
                   data::Where::eq(fld::FLOW_PARENT, dayKey) && data::ofKind(Table::FLOWS, 'F'),
                   QLatin1StringView(fld::FLOW_ID), {fld::FLOW_ART_AGE_NUMBER}))
    age = int(optInt(*g, fld::FLOW_ART_AGE_NUMBER).value_or(0));
  return last->text(fld::DATE_KEY) == dayKey && art && core::isMixedArtGroup(age);
}

int tvTreeView_MouseUp(core::Context& c, Qt::MouseButton button, const QPoint& pos,
                       const std::function<QAction*(const QString&)>& item,
                       const std::function<void()>& reloadPictures) {
  QTreeWidget* tv = c.tv;
  if (!tv || tv->topLevelItemCount() == 0) return 0;
  auto moveButtons = [&] {
    const QChar k = data::kindOf(nodeKey(tv->currentItem()));
    const bool on =
        c.lv && c.lv->topLevelItemCount() > 0 && (k == QLatin1Char('F') || k == QLatin1Char('S'));
    if (c.owner)
      for (const char* n : {"Command4(0)", "Command4(1)"})
        if (QWidget* b = c.owner->findChild<QWidget*>(QString::fromLatin1(n))) b->setEnabled(on);
  };
  moveButtons();
  if (button != Qt::RightButton) return 0;
  if (QTreeWidgetItem* hit = tv->itemAt(pos)) {
    // The earlier blocking state is kept and put back, so a block set by a caller outlives this
    // one.
    const bool blocked = tv->blockSignals(true);
    tv->setCurrentItem(hit);
    hit->setSelected(true);
    tv->blockSignals(blocked);
  }
  QTreeWidgetItem* node = tv->currentItem();
  if (!node) return 0;
  const QString key = nodeKey(node);
  if (c.st->ListKey != key) {
    c.st->tmpKey = key;
    c.fillTable();
  }
  // A missing callback or an unknown item name is skipped, so the menu number still comes back
  // when no actions exist.
  auto set = [&](const char* name, auto fn) {
    if (QAction* a = item ? item(QString::fromLatin1(name)) : nullptr) fn(a);
  };
  switch (data::kindOf(key).unicode()) {
    case 'R': return 1;
    case 'F': c.st->FlowKey = key; return 2;
    case 'D': {
      bool offer = false;
      try {
        offer = dayOffersClassification(c.database(), nodeKey(node->parent()), key, *c.st);
      } catch (const data::DbError&) {
        // Unreadable: the menu simply does not offer the classification.
      }
      set("mnuSep1", [&](QAction* a) { a->setVisible(offer); });
      set("mnuCalcRes", [&](QAction* a) { a->setVisible(offer); });
      if (offer && reloadPictures) reloadPictures();
      return 3;
    }
    case 'V': return 17;
    case 'B':
    case 'K': return 4;
    case 'S': {
      const QString group = nodeKey(node->parent());
      // The flow key of an S node is its parent's, while an F node above supplies its own.
      c.st->FlowKey = group;
      int fg = 0;
      try {
        if (const auto g = c.database().first(Table::FLOWS, data::keyIs(Table::FLOWS, group),
                                              QString(), {fld::FLOW_GROUP}))
          fg = int(optInt(*g, fld::FLOW_GROUP).value_or(0));
      } catch (const data::DbError&) {
        // Unreadable: the group counts as individual for the menu.
      }
      c.st->FlowGroup = fg;
      set("mnuAddGirl", [&](QAction* a) {
        a->setText(fg != 0 ? QStringLiteral("Добавить команду")
                           : QStringLiteral("Добавить спортсмена"));
      });
      return 6;
    }
    default: return 0;
  }
}

}  // namespace tree
