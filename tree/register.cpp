#include "tree/register.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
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
#include "tree/selection.h"
#include "tree/frmsetcolumns.h"
#include "tree/listexport.h"
#include "tree/treecommands.h"
#include "tree/values.h"

namespace tree {

using data::Table;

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

QString titleOf(QWidget* win, int index) {
  if (!win) return QString();
  for (QLabel* l : win->findChildren<QLabel*>())
    if (l->objectName() == QStringLiteral("lblTitle(%1)").arg(index) ||
        l->objectName() == QStringLiteral("lblTitle") + QString::number(index))
      return l->text();
  return QString();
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

template <class W = QWidget>
W* child(QWidget* win, const QString& name) {
  return win ? win->findChild<W*>(name) : nullptr;
}

void setVisible(QWidget* win, const QString& name, bool on) {
  if (QWidget* w = child(win, name)) w->setVisible(on);
}

void nodeClick(TreeAndList& tl) {
  core::MainState& st = core::state();
  QTreeWidget* tv = tl.tree();
  if (st.NodeClickLock || st.FormLoading || tv->topLevelItemCount() == 0) return;
  QTreeWidgetItem* node = tv->currentItem();
  if (!node) return;
  core::MainWindow* w = core::mainWindow();
  QWidget* win = w ? w->widget() : nullptr;
  const bool judging = w ? w->StartPressed() : st.PanelShown;
  auto run = [](const char* name) { core::commands().run(QString::fromLatin1(name)); };

  const SelectionView v = selectionOf(node, core::db(), st, judging);
  for (int i = 0; i < 4; ++i) setVisible(win, QStringLiteral("Picture14(%1)").arg(i), true);
  const QString eventKey = st.CurKey;
  if (auto* c1 = child<QCheckBox>(win, QStringLiteral("Check1")); c1 && c1->isChecked() != v.check1) {
    c1->setChecked(v.check1);
    run("Check1_Click");
  }
  if (v.ofpTests)
    for (int i = 0; i < 15; ++i)
      if (auto* l = child<QLabel>(win, QStringLiteral("Label13(%1)").arg(i))) l->setText(v.ofpTests->at(i));
  if (v.katFinalEnabled) {
    QStringList names{QStringLiteral("Label23(3)"), QStringLiteral("Check4(1)")};
    for (int i = 0; i < 8; ++i) names << QStringLiteral("Text25(%1)").arg(i);
    for (const QString& n : names)
      if (QWidget* c = child(win, n)) c->setEnabled(*v.katFinalEnabled);
  }
  if (v.runOfpFormat) {
    setVisible(win, QStringLiteral("Picture25"), true);
    setVisible(win, QStringLiteral("Label19"), true);
    run("OFP_Format");
  } else if (st.EST || st.AER) {
    setVisible(win, QStringLiteral("Picture25"), false);
    setVisible(win, QStringLiteral("Label19"), false);
  } else if (st.KAT) {
    setVisible(win, QStringLiteral("Picture25"), false);
  }
  if (v.runArtFormat) run("ART_Format");
  tl.SetListHeaders();
  run("ChandeVID");

  const QString key = nodeKey(node);
  // Only the list fill records the node it filled for. A group's or flow's
  // list is read again on every selection: windows run the selection after
  // they save, and their changes must show.
  if (st.ListKey != key || v.listNode) {
    st.tmpKey = key;
    tl.FillTable();
  }
  const bool rows = tl.list()->topLevelItemCount() > 0;
  for (const char* n : {"Command4(0)", "Command4(1)"})
    if (QWidget* b = child(win, QString::fromLatin1(n))) b->setEnabled(rows && v.listNode);
  for (const char* n : {"Label6(0)", "Label6(1)"})
    if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->clear();
  run("FillLabels");

  if (v.known) {
    setTitle(win, 1, v.title1);
    if (v.prevCaption)
      if (auto* b = child<QAbstractButton>(win, QStringLiteral("Command1(0)"))) b->setText(*v.prevCaption);
    if (v.nextCaption)
      if (auto* b = child<QAbstractButton>(win, QStringLiteral("Command1(1)"))) b->setText(*v.nextCaption);
    setVisible(win, QStringLiteral("Picture5"), v.scoreHint);
    setVisible(win, QStringLiteral("Picture39"), v.listHint);
    if (v.listHint) {
      const QPixmap pic = node->icon(0).pixmap(32, 32);
      for (const char* n : {"Picture40", "Picture6"})
        if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->setPixmap(pic);
      // The frame's hint panels keep their hint in their first label and
      // leave the second for the node's name.
      for (const char* n : {"Label36", "Label9"})
        if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->setText(v.hintName);
    }
    for (size_t i = 0; i < kSubPanels.size(); ++i)
      setVisible(win, QString::fromLatin1(kSubPanels[i]), v.subPanels[i]);
    st.CurKey = eventKey;
    tl.SetGirlToolTip();
  }
  setTitle(win, 0, v.title0);
  tl.FillFindCombo();
  if (auto* sb = child<QLabel>(win, QStringLiteral("sbDatabase"))) sb->setText(v.status);
  setVisible(win, QStringLiteral("Check2"), v.check2);
  if (w && win) {
    if (QWidget* grip = child(win, QStringLiteral("imgSplitter")))
      w->SizeControls(int(platform::toTwips(grip->x())));
  }
  if (!(st.EST || st.AER || st.KAT || st.ART || st.OFP)) run("FillPicVid");
}

}  // namespace

namespace {

// A command of the tree that works on the main window's widgets.
void setTreeCommand(core::Commands& c, const QString& name, std::function<void(TreeAndList&, core::Context&)> fn) {
  c.set(name, [fn](int) {
    if (TreeAndList* tl = current()) {
      core::Context ctx = tl->context();
      fn(*tl, ctx);
    }
  });
}

void registerTreeCommands(core::Commands& c) {
  auto main = [](const char* n) { return QStringLiteral("frmMain.") + QString::fromLatin1(n); };
  auto del = [](DeleteResult (*f)(core::Context&)) {
    return [f](TreeAndList&, core::Context& ctx) { f(ctx); };
  };
  setTreeCommand(c, main("mnuDelEvent_Click"), del(&DelEvent));
  // The toolbar's "Delete": only an event node is deleted by it.
  setTreeCommand(c, QStringLiteral("DelEvent"), del(&DelEvent));
  setTreeCommand(c, main("mnuDelDate_Click"), del(&DelDate));
  setTreeCommand(c, main("mnuDelFlow_Click"), del(&DelFlow));
  setTreeCommand(c, main("mnuDelBrake_Click"), del(&DelBrake));
  setTreeCommand(c, main("mnuDelSubflow_Click"), [](TreeAndList& tl, core::Context& ctx) {
    if (DelSubflow(ctx) == DeleteResult::Deleted) tl.FillTable();
  });
  setTreeCommand(c, QStringLiteral("sfNumeration"), [](TreeAndList&, core::Context& ctx) { sfNumeration(ctx); });
  setTreeCommand(c, main("mnuEnsureVisible_Click"), [](TreeAndList& tl, core::Context&) { tl.fold(&mnuEnsureVisible_Click); });
  setTreeCommand(c, main("mnuCollaps_Click"), [](TreeAndList& tl, core::Context&) { tl.fold(&mnuCollaps_Click); });
  setTreeCommand(c, main("mnuEnsureVisibleDate_Click"),
                 [](TreeAndList& tl, core::Context&) { tl.fold(&mnuEnsureVisibleDate_Click); });
  setTreeCommand(c, main("mnuCollapsDate_Click"), [](TreeAndList& tl, core::Context&) { tl.fold(&mnuCollapsDate_Click); });
  setTreeCommand(c, main("mnuDelCoach_Click"), [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::Coach); });
  setTreeCommand(c, main("mnuDelClub_Click"), [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::Club); });
  setTreeCommand(c, main("mnuDelCity_Click"), [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::City); });
  setTreeCommand(c, QStringLiteral("toExcel"), [](TreeAndList& tl, core::Context& ctx) {
    toExcel(*tl.list(), titleOf(ctx.owner, 1), ctx.owner);
  });
  c.set(QStringLiteral("frmSetColumns"), [](int) {
    if (TreeAndList* tl = current()) {
      core::MainWindow* w = core::mainWindow();
      frmSetColumns dlg(*tl->list(), w ? w->widget() : nullptr);
      if (dlg.exec() == QDialog::Accepted && w && w->widget())
        // A dialog opened from the view settings takes them along.
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->objectName() == QLatin1String("frmScreen") && top->isVisible()) top->close();
    }
  });
}

// A main-window command that opens a window or runs a procedure of a
// later subsystem: live only while that one is registered.
struct Opener {
  const char* name;
  const char* needs;
  std::function<void(TreeAndList&, core::Context&)> fn;
};

}  // namespace

void registerWindowCommands(core::Commands& c) {
  using St = core::MainState;
  auto st = [] () -> St& { return core::state(); };
  auto run = [](const char* n, int arg = 0) { core::commands().run(QString::fromLatin1(n), arg); };
  auto quiet = [](const char* n) {
    try {
      core::commands().run(QString::fromLatin1(n));
    } catch (...) {
      // Document commands report their own failures.
    }
  };
  auto timer = [](int n) {
    if (core::MainWindow* w = core::mainWindow()) w->EnableTimer(n);
  };
  auto sel = [](core::Context& ctx) { return ctx.tv->currentItem(); };
  auto keyUp = [](QTreeWidgetItem* n, int levels) {
    for (; n && levels > 0; --levels) n = n->parent();
    return nodeKey(n);
  };
  auto editTime = [=](core::Context& ctx) {
    st().EditKey = nodeKey(sel(ctx));
    run("frmDate");
  };
  auto newBrake = [=] {
    st().AddFlow = true;
    run("frmBrake");
  };
  auto addSubFlow = [=] {
    st().NewSubFlow = true;
    run("frmSubFlow", 1);  // shown without waiting
  };
  const std::vector<Opener> openers = {
      {"mnuEditEvent_Click", "frmEvent", [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().AddEvent = false;
         timer(1);
       }},
      {"mnuAddDate1_Click", "frmDate", [=](TreeAndList&, core::Context& ctx) { st().NewDate = true; editTime(ctx); }},
      {"mnuAddDate_Click", "frmDate", [=](TreeAndList&, core::Context& ctx) { st().NewDate = true; editTime(ctx); }},
      {"mnuEditTime_Click", "frmDate", [=](TreeAndList&, core::Context& ctx) { st().NewDate = false; editTime(ctx); }},
      {"mnuNewFlow3_Click", "LoadGirls", [=](TreeAndList&, core::Context&) {
         st().ChangeFlow = false;
         run("LoadGirls");
       }},
      {"mnuNewFlow_Click", "LoadGirls", [=](TreeAndList& tl, core::Context& ctx) {
         if (QTreeWidgetItem* day = sel(ctx) ? sel(ctx)->parent() : nullptr) {
           const bool b = ctx.tv->blockSignals(true);
           ctx.tv->setCurrentItem(day);
           ctx.tv->blockSignals(b);
         }
         const bool b = tl.list()->blockSignals(true);
         tl.list()->clear();
         tl.list()->blockSignals(b);
         st().ListKey.clear();
         st().ChangeFlow = false;
         run("LoadGirls");
       }},
      {"mnuEditFlow_Click", "frmFlow", [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().AddFlow = false;
         timer(5);
       }},
      {"mnuChangeFlDate_Click", "frmChangeFlDate", [=](TreeAndList&, core::Context&) {
         st().AddDate = false;
         run("frmChangeFlDate");
       }},
      {"mnuAddFlDate_Click", "frmChangeFlDate", [=](TreeAndList&, core::Context&) {
         st().AddDate = true;
         run("frmChangeFlDate");
       }},
      {"mnuAddBreak_Click", "frmBrake", [=](TreeAndList&, core::Context& ctx) { st().CurKey = keyUp(sel(ctx), 0); newBrake(); }},
      {"mnuAddBreakF_Click", "frmBrake", [=](TreeAndList&, core::Context& ctx) { st().CurKey = keyUp(sel(ctx), 1); newBrake(); }},
      {"mnuAddBrake_Click", "frmBrake", [=](TreeAndList&, core::Context& ctx) {
         const bool k = data::kindOf(nodeKey(sel(ctx))) == QLatin1Char('K');
         st().CurKey = keyUp(sel(ctx), k ? 2 : 1);
         newBrake();
       }},
      {"mnuAddBrake6_Click", "frmBrake", [=](TreeAndList&, core::Context& ctx) { st().CurKey = keyUp(sel(ctx), 2); newBrake(); }},
      {"mnuEditBrake_Click", "frmBrake", [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().AddFlow = false;
         run("frmBrake");
       }},
      {"mnuAddSubflowDate_Click", "frmSubFlow", [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         addSubFlow();
       }},
      {"mnuAddSubflow_Click", "frmSubFlow", [=](TreeAndList& tl, core::Context& ctx) {
         st().CurKey = keyUp(sel(ctx), 1);
         addSubFlow();
         tl.FillTable();
       }},
      {"mnuEditSubflow_Click", "frmSubFlow", [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().NewSubFlow = false;
         run("frmSubFlow");
       }},
      {"mnuAddGirl_Click", "NewGirl", [=](TreeAndList&, core::Context&) { run("NewGirl"); }},
      {"mnuAddGirl5_Click", "NewGirl", [=](TreeAndList&, core::Context&) { run("NewGirl"); }},
      {"mnuEditGirl_Click", "EditGirl", [=](TreeAndList&, core::Context&) { run("EditGirl"); }},
      {"mnuCopyGirl_Click", "CopyGirl", [=](TreeAndList&, core::Context&) {
         st().GirlCopied = 1;
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(true);
         run("CopyGirl");
       }},
      {"mnuCutGirl_Click", "CopyGirl", [=](TreeAndList&, core::Context&) {
         st().GirlCopied = 2;
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(true);
         run("CopyGirl");
       }},
      {"mnuPasteGirl_Click", "PasteGirl", [=](TreeAndList&, core::Context&) {
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(false);
         run("PasteGirl");
       }},
      {"mnuDelGirl_Click", "DelGirl", [=](TreeAndList&, core::Context&) { run("DelGirl"); }},
      {"mnuInfo1_Click", "EventInfo", [=](TreeAndList&, core::Context&) { quiet("EventInfo"); }},
      {"mnuProg1_Click", "EventProg", [=](TreeAndList&, core::Context&) { quiet("EventProg"); }},
      {"mnuListOfGirls1_Click", "ListOfGirls", [=](TreeAndList&, core::Context&) { quiet("ListOfGirls"); }},
      {"mnuJudges1_Click", "JudgesTeam", [=](TreeAndList&, core::Context&) { quiet("JudgesTeam"); }},
      {"mnuStartProt3_Click", "StartProt", [=](TreeAndList&, core::Context&) { quiet("StartProt"); }},
      {"mnuSvod2_Click", "SvodProt", [=](TreeAndList&, core::Context&) { quiet("SvodProt"); }},
      {"mnuCalcResults_Click", "mnuCalcResults_Click", [=](TreeAndList&, core::Context&) { run("mnuCalcResults_Click"); }},
      {"mnuDelRes_Click", "DelResults", [=](TreeAndList&, core::Context&) { run("DelResults"); }},
      {"mnuMakeFinal_Click", "frmMakeFinal", [=](TreeAndList&, core::Context&) { quiet("frmMakeFinal"); }},
      {"mnuChangeClub_Click", "frmChangeClub", [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::Club)) run("frmChangeClub");
       }},
      {"mnuChangeCity_Click", "frmChangeCity", [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::City)) run("frmChangeCity");
       }},
      {"mnuChangeCoach_Click", "frmChangeCoach", [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::Coach)) run("frmChangeCoach");
       }},
      {"mnuChangeCategory_Click", "frmChangeCategory", [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::Category)) run("frmChangeCategory");
       }},
      {"mnuChangeGroup_Click", "LoadGirls", [=](TreeAndList&, core::Context& ctx) {
         if (!rebuildAllowed(ctx)) return;
         st().ChangeFlow = true;
         run("LoadGirls");
       }},
  };
  for (const Opener& o : openers) {
    const QString name = QStringLiteral("frmMain.") + QString::fromLatin1(o.name);
    if (c.has(QString::fromLatin1(o.needs))) setTreeCommand(c, name, o.fn);
  }
  if (c.has(QStringLiteral("frmEvent")))
    c.set(QStringLiteral("EditEvent"), [](int) { core::commands().run(QStringLiteral("frmMain.mnuEditEvent_Click")); });
}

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
  c.set(QStringLiteral("ReleaseToolTip"), with([](TreeAndList& tl, int) {
          tl.list()->setToolTip(QString());
          tl.ReleaseToolTip();
        }));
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
  registerTreeCommands(c);
}

}  // namespace tree
