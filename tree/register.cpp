#include "tree/register.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <memory>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/records.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"
#include "tree/controller.h"
#include "tree/find.h"
#include "tree/values.h"

namespace tree {

using data::Table;

void clearDiscipline(core::MainState& st) {
  st.OFP = st.EST = st.AER = st.MAN = st.KAT = st.ART = false;
  st.group = st.DUET = st.TRIO = false;
}

void loadDiscipline(const data::Row& f, core::MainState& st) {
  auto yes = [&](const char* field) { return optYes(f, field).value_or(false); };
  auto setInt = [&](const char* field, int& into) {
    if (const auto v = optInt(f, field)) into = int(*v);
  };
  if (yes("FLOW_OFP")) {
    st.OFP = true;
  } else if (yes("FLOW_EST")) {
    st.EST = true;
  } else if (yes("FLOW_AER")) {
    st.AER = true;
    setInt("FLOW_AER_CAT", st.AER_CAT);
  } else if (yes("FLOW_MAN")) {
    st.MAN = true;
    setInt("FLOW_MAN_CAT", st.MAN_CAT);
  } else if (yes("FLOW_KAT")) {
    st.KAT = true;
    setInt("FLOW_KAT_TYPE", st.KAT_TYPE);
    setInt("FLOW_KAT_SEX", st.KAT_SEX);
  } else if (yes("FLOW_ART")) {
    st.ART = true;
    st.ART_MAN = yes("FLOW_ART_MAN");
    st.ART_FIG = yes("FLOW_ART_FIG");
  }
  if (optInt(f, "FLOW_GROUP") == 1) {
    st.group = true;
    const auto t = optInt(f, "FLOW_GROUP_TYPE");
    st.DUET = t == 1;
    st.TRIO = t == 2;
  }
}

namespace {

// One tree-and-list per main window, made when the first procedure runs.
struct Holder {
  QPointer<QWidget> window;
  std::unique_ptr<TreeAndList> tl;
};

Holder& holder() {
  static Holder h;
  return h;
}

TreeAndList* current() {
  core::MainWindow* w = core::mainWindow();
  if (!w || !w->treeView() || !w->listView()) return nullptr;
  Holder& h = holder();
  if (!h.tl || h.window != w->widget() || h.tl->tree() != w->treeView()) {
    h.tl = std::make_unique<TreeAndList>(w->treeView(), w->listView());
    h.window = w->widget();
    QWidget* win = w->widget();
    auto* text5 = win ? win->findChild<QLineEdit*>(QStringLiteral("Text5")) : nullptr;
    auto* combo1 = win ? win->findChild<QComboBox*>(QStringLiteral("Combo1")) : nullptr;
    // The main window runs "Command2_Click" from its own button.
    if (text5 && combo1) h.tl->AttachFindBar(text5, combo1, nullptr);
    h.tl->nodeClick = [] { core::commands().run(QStringLiteral("tvTreeView_NodeClick")); };
  }
  return h.tl.get();
}

void setTitle(QWidget* win, int index, const QString& text) {
  if (!win) return;
  const QString name = QStringLiteral("lblTitle(%1)").arg(index);
  for (QLabel* l : win->findChildren<QLabel*>())
    if (l->objectName() == name || l->objectName() == QStringLiteral("lblTitle") + QString::number(index)) {
      l->setText(text);
      return;
    }
}

void nodeClick(TreeAndList& tl) {
  core::MainState& st = core::state();
  QTreeWidget* tv = tl.tree();
  if (st.NodeClickLock || tv->topLevelItemCount() == 0) return;
  QTreeWidgetItem* node = tv->currentItem();
  if (!node) return;
  clearDiscipline(st);
  const QString key = nodeKey(node);
  const QChar kind = data::kindOf(key);
  data::Database& db = core::db();
  QTreeWidgetItem* comp = competitionNode(node);
  try {
    if (const auto ev = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, nodeKey(comp)), QString(),
                                 {"EVENT_SKIP_POS", "EVENT_CHECK_EAD"})) {
      st.SkipPos = optYes(*ev, "EVENT_SKIP_POS").value_or(false);
      st.CheckEAD = optYes(*ev, "EVENT_CHECK_EAD").value_or(false);
    }
    if (kind == QLatin1Char('F') || kind == QLatin1Char('S')) {
      const QString groupKey = groupKeyOf(key, nodeKey(node->parent()));
      if (const auto g = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey))) loadDiscipline(*g, st);
    }
  } catch (const data::DbError&) {
    // The list below reports what it cannot read.
  }
  tl.SetListHeaders();
  if (st.tmpKey != key) {
    st.tmpKey = key;
    tl.FillTable();
  }
  core::MainWindow* w = core::mainWindow();
  QWidget* win = w ? w->widget() : nullptr;
  // A caption change of the titles refills the find's name list.
  setTitle(win, 0, nodeTag(comp));
  setTitle(win, 1, (kind == QLatin1Char('F') || kind == QLatin1Char('S')) ? nodeTag(node)
                                                                          : QStringLiteral("Список участников"));
  tl.FillFindCombo();
  // The list's and the panel's placeholders stand in for them while no
  // group or flow is selected.
  const bool list = kind == QLatin1Char('F') || kind == QLatin1Char('S');
  if (win) {
    if (QWidget* p39 = win->findChild<QWidget*>(QStringLiteral("Picture39"))) p39->setVisible(!list);
    if (QWidget* p5 = win->findChild<QWidget*>(QStringLiteral("Picture5")))
      p5->setVisible(!list && st.PanelShown);
  }
  core::commands().run(QStringLiteral("FillLabels"));
  if (w && win) {
    if (QWidget* grip = win->findChild<QWidget*>(QStringLiteral("imgSplitter")))
      w->SizeControls(int(platform::toTwips(grip->x())));
  }
  tl.SetGirlToolTip();
}

}  // namespace

void registerCommands(core::Commands& c) {
  auto with = [](auto fn) {
    return [fn](int arg) {
      if (TreeAndList* tl = current()) fn(*tl, arg);
    };
  };
  c.set(QStringLiteral("BuildTree"), with([](TreeAndList& tl, int) { tl.BuildTree(); }));
  c.set(QStringLiteral("BuildList"), with([](TreeAndList& tl, int) { tl.BuildList(); }));
  c.set(QStringLiteral("FillTable"), with([](TreeAndList& tl, int) { tl.FillTable(); }));
  c.set(QStringLiteral("CalcGirls"), with([](TreeAndList& tl, int) { tl.CalcGirls(); }));
  c.set(QStringLiteral("SortTree"), with([](TreeAndList& tl, int) { tl.SortTree(); }));
  c.set(QStringLiteral("SetTvForeColor"), with([](TreeAndList& tl, int) { tl.SetTvForeColor(); }));
  c.set(QStringLiteral("SetTreePictures"), with([](TreeAndList& tl, int) { tl.SetTreePictures(); }));
  c.set(QStringLiteral("FillFindCombo"), with([](TreeAndList& tl, int) { tl.FillFindCombo(); }));
  c.set(QStringLiteral("SetGirlToolTip"), with([](TreeAndList& tl, int) { tl.SetGirlToolTip(); }));
  c.set(QStringLiteral("ReleaseToolTip"), with([](TreeAndList& tl, int) { tl.list()->setToolTip(QString()); }));
  c.set(QStringLiteral("tvTreeView_NodeClick"), with([](TreeAndList& tl, int) { nodeClick(tl); }));
  c.set(QStringLiteral("tvTreeView_LostFocus"), with([](TreeAndList& tl, int) { BoldSelectedOnly(*tl.tree()); }));
  // The row click as other windows run it (the artistic results day).
  c.set(QStringLiteral("lvListView_ItemClick"), with([](TreeAndList& tl, int) {
          core::commands().run(QStringLiteral("FillLabels"));
          tl.SetGirlToolTip();
        }));
  c.set(QStringLiteral("Command2_Click"), with([](TreeAndList& tl, int) {
          if (tl.findBar()) tl.findBar()->Command2_Click();
        }));
  c.set(QStringLiteral("Command4_Click"), with([](TreeAndList& tl, int index) { tl.Command4_Click(index); }));
  c.set(QStringLiteral("G_Move"), with([](TreeAndList& tl, int dr) { tl.G_Move(dr); }));
  c.set(QStringLiteral("PrepareListPopup"), with([](TreeAndList& tl, int) {
          tl.PrepareListPopup([](const QString& name) -> QAction* {
            if (core::PopupHost* h = core::popupHost())
              if (QAction* a = h->item(name)) return a;
            core::MainWindow* w = core::mainWindow();
            return w ? w->action(name) : nullptr;
          });
        }));
}

}  // namespace tree
