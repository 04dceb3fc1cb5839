/*
 * Turns a clicked tree node into the main window's working context. selectionOf climbs from the
 * node to its competition, records the keys in core::MainState, reads the event and group rows,
 * and returns the texts and flags to show without touching a widget. The group's discipline goes
 * through loadGroupDiscipline into the state first, and the sub-panel flags are then derived from
 * that state, so the order matters. Only showEventStatus writes to a widget itself.
 */
#include "tree/selection.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/register.h"
#include "tree/values.h"

namespace tree {

using data::Table;

QString eventStatusLine(const data::Row& ev) {
  QString s = ev.text(fld::EVENT_NAME) + QStringLiteral(" ") + ev.text(fld::EVENT_START) +
              QStringLiteral(" - ") + ev.text(fld::EVENT_END);
  // Null parts are skipped together with their comma; a part that is empty but not Null still adds
  // one.
  for (const char* f : {fld::EVENT_CITY, fld::EVENT_PLACE, fld::EVENT_SEC})
    if (!ev.isNull(f)) s += QStringLiteral(", ") + ev.text(f);
  return s;
}

bool showEventStatus(QWidget* mainWindow, data::Database& db, const QString& eventKey) {
  auto* sb = mainWindow ? mainWindow->findChild<QLabel*>(QStringLiteral("sbDatabase")) : nullptr;
  if (!sb) return false;
  const auto row = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey));
  if (!row) return false;
  sb->setText(eventStatusLine(*row));
  return true;
}

void loadGroupDiscipline(const data::Row& f, core::MainState& st, SelectionView* view) {
  const core::Discipline d = core::Discipline::fromFlow(f);
  // Set before the view is looked at, so a caller that passes no view still gets the discipline.
  st.setDiscipline(d);
  if (!view) return;
  switch (d.sport) {
    case core::Sport::OFP:
      view->ofpTests = d.OFP_EX;
      view->check1 = false;
      view->runOfpFormat = true;
      break;
    case core::Sport::EST:
    case core::Sport::AER: view->check1 = view->check1Shown = false; break;
    case core::Sport::KAT:
      // Any other KAT_EX leaves the optional empty, which means the control keeps its setting.
      if (d.KAT_EX == 2)
        view->katFinalEnabled = false;
      else if (d.KAT_EX == 3)
        view->katFinalEnabled = true;
      view->check1 = view->check1Shown = false;
      break;
    case core::Sport::ART:
      view->check1 = view->check1Shown = false;
      view->runArtFormat = true;
      break;
    case core::Sport::Rhythmic:
    case core::Sport::MAN: break;
  }
}

SelectionView selectionOf(QTreeWidgetItem* node, data::Database& db, core::MainState& st,
                          bool judging) {
  SelectionView v;
  // Cleared before the null check, so even an empty selection drops the previous group's
  // discipline.
  st.setDiscipline(core::Discipline{});
  if (!node) return v;
  const QString key = nodeKey(node);
  v.kind = data::kindOf(key);
  const QChar k = v.kind;
  QTreeWidgetItem* parent = node->parent();
  QTreeWidgetItem* ev = nullptr;
  // The kind letter gives the depth below the competition: R is 0, D and V are 1, F and B are 2, S
  // and K are 3. The last two take FlowKey from their parent.
  if (k == QLatin1Char('R')) {
    ev = node;
  } else if (k == QLatin1Char('D') || k == QLatin1Char('V')) {
    ev = parent;
  } else if (k == QLatin1Char('F') || k == QLatin1Char('B')) {
    ev = parent ? parent->parent() : nullptr;
    st.FlowKey = key;
  } else if (k == QLatin1Char('S') || k == QLatin1Char('K')) {
    ev = parent && parent->parent() ? parent->parent()->parent() : nullptr;
    if (parent) st.FlowKey = nodeKey(parent);
  }
  v.known = ev != nullptr;
  v.listNode = k == QLatin1Char('F') || k == QLatin1Char('S');
  if (ev) {
    st.CurKey = nodeKey(ev);
    v.title0 = ev->text(0);
  }
  try {
    if (v.known) {
      if (const auto row = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, st.CurKey))) {
        st.SkipPos = optYes(*row, fld::EVENT_SKIP_POS).value_or(false);
        st.CheckEAD = optYes(*row, fld::EVENT_CHECK_EAD).value_or(false);
        v.status = eventStatusLine(*row);
      }
    }
    if (v.listNode) {
      if (const auto g = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, st.FlowKey)))
        loadGroupDiscipline(*g, st, &v);
    }
  } catch (const data::DbError&) {
    // A row that cannot be read leaves the cleared context.
  }
  if (!v.known) return v;
  if (v.listNode) {
    const bool group = k == QLatin1Char('F');
    v.title1 = QStringLiteral("Список спортсменов: ") +
               (group ? nodeTag(node) : nodeTag(parent) + QStringLiteral(" \\ ") + nodeTag(node));
    v.prevCaption = group ? QStringLiteral("Пред. группа") : QStringLiteral("Пред. поток");
    v.nextCaption = group ? QStringLiteral("След. группа") : QStringLiteral("След. поток");
    if (judging) {
      v.subPanels = {st.OFP, st.EST, st.AER, st.KAT, st.ART && st.ART_MAN, st.ART && !st.ART_MAN};
    }
  } else {
    v.title1 = QString::fromUtf8(kListHintTitle);
    v.listHint = true;
    v.scoreHint = judging;
    v.hintName = nodeTag(node);
  }
  // Slots 0, 3, 4 and 5 are OFP, KAT and the two ART panels; EST and AER leave check2 on. With
  // judging off every slot is false, so check2 is true.
  v.check2 = !(v.subPanels[0] || v.subPanels[3] || v.subPanels[4] || v.subPanels[5]);
  return v;
}

}  // namespace tree
