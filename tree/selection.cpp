#include "tree/selection.h"

#include <QTreeWidgetItem>

#include "core/mainstate.h"
#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/register.h"
#include "tree/values.h"

namespace tree {

using data::Table;

QString eventStatusLine(const data::Row& ev) {
  QString s = ev.text("EVENT_NAME") + QStringLiteral(" ") + ev.text("EVENT_START") + QStringLiteral(" - ") +
              ev.text("EVENT_END");
  for (const char* f : {"EVENT_CITY", "EVENT_PLACE", "EVENT_SEC"})
    if (!ev.isNull(f)) s += QStringLiteral(", ") + ev.text(f);
  return s;
}

void loadGroupDiscipline(const data::Row& f, core::MainState& st, SelectionView* view) {
  auto yes = [&](const char* field) { return optYes(f, field).value_or(false); };
  auto num = [&](const char* field) { return int(optInt(f, field).value_or(0)); };
  if (optInt(f, "FLOW_GROUP") == 1) {
    st.group = true;
    const auto t = optInt(f, "FLOW_GROUP_TYPE");
    st.DUET = t == 1;
    st.TRIO = t == 2;
  }
  if (yes("FLOW_OFP")) {
    st.OFP = true;
    st.OFP_ExN = num("FLOW_OFP_N");
    if (view) {
      QStringList tests;
      for (int i = 1; i <= 15; ++i) tests << f.text(QStringLiteral("FLOW_OFP_EX%1").arg(i));
      view->ofpTests = tests;
      view->check1 = false;
      view->runOfpFormat = true;
    }
  } else if (yes("FLOW_EST")) {
    st.EST = true;
    if (view) view->check1 = false;
  } else if (yes("FLOW_AER")) {
    st.AER = true;
    st.AER_cfD = float(optReal(f, "FLOW_AER_DD_K").value_or(0.0));
    st.AER_CAT = num("FLOW_AER_CAT");
    st.AER_SEX = num("FLOW_AER_SEX");
    st.AER_AGE = num("FLOW_AER_AGE");
    st.AER_YEAR = f.text("FLOW_AER_YEAR");
    st.AER_FINAL = yes("FLOW_AER_FINAL");
    if (view) view->check1 = false;
  } else if (yes("FLOW_MAN")) {
    st.MAN = true;
    st.MAN_CAT = num("FLOW_MAN_CAT");
  } else if (yes("FLOW_KAT")) {
    st.KAT = true;
    st.KAT_TYPE = num("FLOW_KAT_TYPE");
    st.KAT_SEX = num("FLOW_KAT_SEX");
    st.KAT_EX = num("FLOW_KAT_EX");
    if (view) {
      if (st.KAT_EX == 2) view->katFinalEnabled = false;
      else if (st.KAT_EX == 3) view->katFinalEnabled = true;
      view->check1 = false;
    }
  } else if (yes("FLOW_ART")) {
    st.ART = true;
    st.ART_MAN = yes("FLOW_ART_MAN");
    st.ART_YG = optInt(f, "FLOW_ART_GRADE_NUMBER") == 0;
    st.ART_FIG = yes("FLOW_ART_FIG");
    if (view) {
      view->check1 = false;
      view->runArtFormat = true;
    }
  }
}

SelectionView selectionOf(QTreeWidgetItem* node, data::Database& db, core::MainState& st, bool judging) {
  SelectionView v;
  clearDiscipline(st);
  if (!node) return v;
  const QString key = nodeKey(node);
  v.kind = data::kindOf(key);
  const QChar k = v.kind;
  QTreeWidgetItem* parent = node->parent();
  QTreeWidgetItem* ev = nullptr;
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
        st.SkipPos = optYes(*row, "EVENT_SKIP_POS").value_or(false);
        st.CheckEAD = optYes(*row, "EVENT_CHECK_EAD").value_or(false);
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
  v.check2 = !(v.subPanels[0] || v.subPanels[3] || v.subPanels[4] || v.subPanels[5]);
  return v;
}

}  // namespace tree
