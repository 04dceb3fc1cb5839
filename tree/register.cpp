/*
 * Connects the tree and participant list to the program's named commands. Handlers don't hold the
 * widgets: each run asks current() for the one TreeAndList that belongs to the present main window
 * and does nothing when there is none. A node click goes from the tree through the command table
 * to nodeClick, which turns the node into a SelectionView, spreads it over the window and refills
 * the list. Commands that open other windows pass their arguments through the shared core state,
 * so the flags and keys must be set before the target command runs. registerWindowCommands must
 * come after the commands it depends on are registered, because it checks for them once.
 */
#include "tree/register.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <memory>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/records.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"
#include "tree/controller.h"
#include "tree/find.h"
#include "tree/frmsetcolumns.h"
#include "tree/listexport.h"
#include "tree/selection.h"
#include "tree/treecommands.h"
#include "tree/values.h"

namespace tree {

namespace cmd = core::cmd;
using data::Table;

namespace {

// One tree-and-list per main window, made when the first procedure runs.
struct Holder {
  // QPointer turns null by itself when the window is destroyed, so a stale window can't compare
  // equal to a live one in current().
  QPointer<QWidget> window;
  // Owned here; callers of current() get a plain pointer that is valid only until the next
  // rebuild, so they shouldn't store it.
  std::unique_ptr<TreeAndList> tl;
};

// The static is made on the first call, so nothing is constructed before a command needs it.
Holder& holder() {
  static Holder h;
  return h;
}

// Returns the tree-and-list of the main window, making it on first use. Null means there is no
// main window yet or one of its two views is missing, and every handler treats that as nothing to
// do.
TreeAndList* current() {
  core::MainWindow* w = core::mainWindow();
  if (!w || !w->treeView() || !w->listView()) return nullptr;
  Holder& h = holder();
  // Rebuilds in three cases: none was made yet, the window is a different one or was destroyed, or
  // the window now has another tree widget. Otherwise the same object is reused, and with it the
  // find bar and the click hook set below.
  if (!h.tl || h.window != w->widget() || h.tl->tree() != w->treeView()) {
    h.tl = std::make_unique<TreeAndList>(w->treeView(), w->listView());
    h.window = w->widget();
    QWidget* win = w->widget();
    auto* text5 = win ? win->findChild<QLineEdit*>(QStringLiteral("Text5")) : nullptr;
    auto* combo1 = win ? win->findChild<QComboBox*>(QStringLiteral("Combo1")) : nullptr;
    // The main window runs "Command2_Click" from its own button.
    if (text5 && combo1) h.tl->AttachFindBar(text5, combo1, nullptr);
    // The click goes through the command table rather than straight to nodeClick, so a user's
    // click and a window that runs the command by name take the same path.
    h.tl->nodeClick = [] { core::commands().run(cmd::tvTreeView_NodeClick); };
  }
  return h.tl.get();
}

// Accepts both spellings of an indexed name: index 1 matches "lblTitle(1)" and "lblTitle1". Gives
// an empty string when there is no window or no such label.
QString titleOf(QWidget* win, int index) {
  if (!win) return QString();
  for (QLabel* l : win->findChildren<QLabel*>())
    if (l->objectName() == QStringLiteral("lblTitle(%1)").arg(index) ||
        l->objectName() == QStringLiteral("lblTitle") + QString::number(index))
      return l->text();
  return QString();
}

// Writes to the first label that matches either spelling titleOf accepts, then stops; without a
// match nothing changes.
void setTitle(QWidget* win, int index, const QString& text) {
  if (!win) return;
  const QString name = QStringLiteral("lblTitle(%1)").arg(index);
  for (QLabel* l : win->findChildren<QLabel*>())
    if (l->objectName() == name ||
        l->objectName() == QStringLiteral("lblTitle") + QString::number(index)) {
      l->setText(text);
      return;
    }
}

// Searches the whole widget subtree by object name. The result is null without a window, without
// the name, or when the widget is not a W, so callers test it before use.
template <class W = QWidget>
W* child(QWidget* win, const QString& name) {
  return win ? win->findChild<W*>(name) : nullptr;
}

void setVisible(QWidget* win, const QString& name, bool on) {
  if (QWidget* w = child(win, name)) w->setVisible(on);
}

// Brings the main window in line with the selected node. The order matters: the view is worked out
// first, the list is filled next, and the buttons, labels and titles that depend on the rows come
// after it.
void nodeClick(TreeAndList& tl) {
  core::MainState& st = core::state();
  QTreeWidget* tv = tl.tree();
  // Leaves before any state or widget is touched while clicks are locked, the form is loading or
  // the tree is empty.
  if (st.NodeClickLock || st.FormLoading || tv->topLevelItemCount() == 0) return;
  QTreeWidgetItem* node = tv->currentItem();
  if (!node) return;
  core::MainWindow* w = core::mainWindow();
  QWidget* win = w ? w->widget() : nullptr;
  // The Start button decides when there is a main window; without one the stored PanelShown flag
  // stands in for it.
  const bool judging = w ? w->StartPressed() : st.PanelShown;
  auto run = [](const char* name) { core::commands().run(QString::fromLatin1(name)); };

  const SelectionView v = selectionOf(node, core::db(), st, judging);
  for (int i = 0; i < 4; ++i) setVisible(win, QStringLiteral("Picture14(%1)").arg(i), true);
  // Kept because FillTable sets CurKey to its own value; it is put back further down for known
  // nodes.
  const QString eventKey = st.CurKey;
  if (auto* c1 = child<QCheckBox>(win, QStringLiteral("Check1"));
      c1 && c1->isChecked() != v.check1) {
    // setChecked does not emit clicked(), so the click procedure is run explicitly, and only when
    // the box really changes.
    c1->setChecked(v.check1);
    run(cmd::Check1_Click);
  }
  setVisible(win, QStringLiteral("Check1"), v.check1Shown);
  // An empty optional leaves the 15 labels as they were; a filled one supplies one text for each
  // index from 0 to 14.
  if (v.ofpTests)
    for (int i = 0; i < 15; ++i)
      if (auto* l = child<QLabel>(win, QStringLiteral("Label13(%1)").arg(i)))
        l->setText(v.ofpTests->at(i));
  // The optional has three outcomes: true enables and false disables the ten controls, while an
  // empty one leaves their state alone.
  if (v.katFinalEnabled) {
    QStringList names{QStringLiteral("Label23(3)"), QStringLiteral("Check4(1)")};
    for (int i = 0; i < 8; ++i) names << QStringLiteral("Text25(%1)").arg(i);
    for (const QString& n : names)
      if (QWidget* c = child(win, n)) c->setEnabled(*v.katFinalEnabled);
  }
  // The first matching case wins. The OFP format shows both widgets before it runs, EST and AER
  // hide both, KAT hides only Picture25 and leaves Label19 as it is; in other cases neither is
  // touched.
  if (v.runOfpFormat) {
    setVisible(win, QStringLiteral("Picture25"), true);
    setVisible(win, QStringLiteral("Label19"), true);
    run(cmd::OFP_Format);
  } else if (st.EST || st.AER) {
    setVisible(win, QStringLiteral("Picture25"), false);
    setVisible(win, QStringLiteral("Label19"), false);
  } else if (st.KAT) {
    setVisible(win, QStringLiteral("Picture25"), false);
  }
  if (v.runArtFormat) run(cmd::ART_Format);
  tl.SetListHeaders();
  run(cmd::ChandeVID);

  const QString key = nodeKey(node);
  // Only the list fill records the node it filled for. A group's or flow's
  // list is read again on every selection: windows run the selection after
  // they save, and their changes must show.
  if (st.ListKey != key || v.listNode) {
    // tmpKey is set before the fill. For a node that is neither group nor flow, a second click
    // finds ListKey equal to its key and skips this block; for a group or flow, listNode forces it
    // every time.
    st.tmpKey = key;
    tl.FillTable();
  }
  // Counted after the fill, so the move buttons follow the rows now shown. They also need a group
  // or flow to be selected.
  const bool rows = tl.list()->topLevelItemCount() > 0;
  for (const char* n : {"Command4(0)", "Command4(1)"})
    if (QWidget* b = child(win, QString::fromLatin1(n))) b->setEnabled(rows && v.listNode);
  // Cleared first, so texts of the previous node don't remain where FillLabels writes nothing.
  for (const char* n : {"Label6(0)", "Label6(1)"})
    if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->clear();
  run(cmd::FillLabels);

  // For a node that is not known, the title with index 1, the button captions, the hints and the
  // sub-panels keep what they showed before.
  if (v.known) {
    setTitle(win, 1, v.title1);
    if (v.prevCaption)
      if (auto* b = child<QAbstractButton>(win, QStringLiteral("Command1(0)")))
        b->setText(*v.prevCaption);
    if (v.nextCaption)
      if (auto* b = child<QAbstractButton>(win, QStringLiteral("Command1(1)")))
        b->setText(*v.nextCaption);
    setVisible(win, QStringLiteral("Picture5"), v.scoreHint);
    setVisible(win, QStringLiteral("Picture39"), v.listHint);
    if (v.listHint) {
      // The covers show the node's own tree icon, requested at 32 by 32; Qt may return a smaller
      // pixmap but not a larger one.
      const QPixmap pic = node->icon(0).pixmap(32, 32);
      for (const char* n : {"Picture40", "Picture6"})
        if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->setPixmap(pic);
      // The covers keep their hint (Label36, Label9); the node's name goes
      // to Label37 and to the score cover's hidden Label7.
      for (const char* n : {"Label37", "Label7"})
        if (auto* l = child<QLabel>(win, QString::fromLatin1(n))) l->setText(v.hintName);
    }
    // kSubPanels and v.subPanels are parallel: entry i of one names the panel that entry i of the
    // other shows or hides, so both must keep the same order and length.
    for (size_t i = 0; i < kSubPanels.size(); ++i)
      setVisible(win, QString::fromLatin1(kSubPanels[i]), v.subPanels[i]);
    // Undoes the change FillTable made to CurKey. This stays after the fill and FillLabels, which
    // run with the value the fill left.
    st.CurKey = eventKey;
    tl.SetGirlToolTip();
  }
  setTitle(win, 0, v.title0);
  tl.FillFindCombo();
  if (auto* sb = child<QLabel>(win, QStringLiteral("sbDatabase"))) sb->setText(v.status);
  setVisible(win, QStringLiteral("Check2"), v.check2);
  if (w && win) {
    // SizeControls is given twips while x() is in pixels. At 15 twips to the pixel, a splitter at
    // x 200 gives 3000.
    if (QWidget* grip = child(win, QStringLiteral("imgSplitter")))
      w->SizeControls(int(platform::toTwips(grip->x())));
  }
  // Runs only when none of the five discipline flags is set.
  if (!(st.EST || st.AER || st.KAT || st.ART || st.OFP)) run(cmd::FillPicVid);
}

}  // namespace

namespace {

// A command of the tree that works on the main window's widgets.
void setTreeCommand(core::Commands& c, const QString& name,
                    std::function<void(TreeAndList&, core::Context&)> fn) {
  // The lambda keeps its own copy of fn and looks up the tree when the command runs, not when it
  // is registered. The context is built afresh for each run and lives only for that call, so fn
  // must not keep a reference to it. The command's integer argument is dropped.
  c.set(name, [fn](int) {
    if (TreeAndList* tl = current()) {
      core::Context ctx = tl->context();
      fn(*tl, ctx);
    }
  });
}

void registerTreeCommands(core::Commands& c) {
  // Adapts a delete function to the handler's signature and ignores its DeleteResult, for
  // deletions after which nothing further is done here.
  auto del = [](DeleteResult (*f)(core::Context&)) {
    return [f](TreeAndList&, core::Context& ctx) { f(ctx); };
  };
  setTreeCommand(c, cmd::frmMain_mnuDelEvent_Click, del(&DelEvent));
  // The toolbar's "Delete": only an event node is deleted by it.
  setTreeCommand(c, cmd::DelEvent, del(&DelEvent));
  setTreeCommand(c, cmd::frmMain_mnuDelDate_Click, del(&DelDate));
  setTreeCommand(c, cmd::frmMain_mnuDelFlow_Click, del(&DelFlow));
  setTreeCommand(c, cmd::frmMain_mnuDelBrake_Click, del(&DelBrake));
  // The list is read again only after a real deletion; with any other result it stays as it is.
  setTreeCommand(c, cmd::frmMain_mnuDelSubflow_Click, [](TreeAndList& tl, core::Context& ctx) {
    if (DelSubflow(ctx) == DeleteResult::Deleted) tl.FillTable();
  });
  setTreeCommand(c, cmd::sfNumeration, [](TreeAndList&, core::Context& ctx) { sfNumeration(ctx); });
  setTreeCommand(c, cmd::frmMain_mnuEnsureVisible_Click,
                 [](TreeAndList& tl, core::Context&) { tl.fold(&mnuEnsureVisible_Click); });
  setTreeCommand(c, cmd::frmMain_mnuCollaps_Click,
                 [](TreeAndList& tl, core::Context&) { tl.fold(&mnuCollaps_Click); });
  setTreeCommand(c, cmd::frmMain_mnuEnsureVisibleDate_Click,
                 [](TreeAndList& tl, core::Context&) { tl.fold(&mnuEnsureVisibleDate_Click); });
  setTreeCommand(c, cmd::frmMain_mnuCollapsDate_Click,
                 [](TreeAndList& tl, core::Context&) { tl.fold(&mnuCollapsDate_Click); });
  setTreeCommand(c, cmd::frmMain_mnuDelCoach_Click,
                 [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::Coach); });
  setTreeCommand(c, cmd::frmMain_mnuDelClub_Click,
                 [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::Club); });
  setTreeCommand(c, cmd::frmMain_mnuDelCity_Click,
                 [](TreeAndList&, core::Context& ctx) { bulkByValue(ctx, BulkField::City); });
  // The export takes its title from the label with index 1, the one nodeClick fills with title1.
  setTreeCommand(c, cmd::toExcel, [](TreeAndList& tl, core::Context& ctx) {
    toExcel(*tl.list(), titleOf(ctx.owner, 1), ctx.owner);
  });
  // Registered directly rather than through setTreeCommand, since it needs only the list and no
  // context.
  c.set(cmd::frmSetColumns, [](int) {
    if (TreeAndList* tl = current()) {
      core::MainWindow* w = core::mainWindow();
      frmSetColumns dlg(*tl->list(), w ? w->widget() : nullptr);
      // exec() blocks until the dialog closes. A cancelled dialog leaves the other windows open.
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
  const char* name;   // the main window's procedure
  // Tested with has() at registration; if it is absent, the command in `name` is not set at all,
  // rather than set to fail when run.
  const char* needs;  // the window or procedure it opens
  std::function<void(TreeAndList&, core::Context&)> fn;
};

}  // namespace

// Call this after the subsystems that own the target windows have registered, and again if more of
// them register later: an opener whose target is absent at this moment is skipped.
void registerWindowCommands(core::Commands& c) {
  using St = core::MainState;
  // Returns the state by reference at each call, so the handlers read and write the shared state
  // and not a copy taken at registration.
  auto st = []() -> St& { return core::state(); };
  auto run = [](const char* n, int arg = 0) { core::commands().run(QString::fromLatin1(n), arg); };
  // Swallows every exception, so a failing document command does not reach the menu's caller.
  // Commands started with `run` let theirs through.
  auto quiet = [](const char* n) {
    try {
      core::commands().run(QString::fromLatin1(n));
    } catch (...) {
      // Document commands report their own failures.
    }
  };
  // Hands the opening over to a timer of the main window instead of running the window's command
  // inside the menu handler. Nothing happens without a main window.
  auto timer = [](int n) {
    if (core::MainWindow* w = core::mainWindow()) w->EnableTimer(n);
  };
  auto sel = [](core::Context& ctx) { return ctx.tv->currentItem(); };
  // Climbs `levels` parents and returns that node's key: 0 gives the node itself, 1 its parent, 2
  // its grandparent. Climbing past the top stops at null, which is handed to nodeKey.
  auto keyUp = [](QTreeWidgetItem* n, int levels) {
    for (; n && levels > 0; --levels) n = n->parent();
    return nodeKey(n);
  };
  // NewDate must be set before this call, because the window is run from here.
  auto editTime = [=](core::Context& ctx) {
    st().EditKey = nodeKey(sel(ctx));
    run(cmd::frmDate);
  };
  // The caller sets CurKey first, to the node the new break goes under; AddFlow true tells adding
  // from editing.
  auto newBrake = [=] {
    st().AddFlow = true;
    run(cmd::frmBrake);
  };
  auto addSubFlow = [=] {
    st().NewSubFlow = true;
    run(cmd::frmSubFlow, 1);  // shown without waiting
  };
  // The handlers capture the small helpers above by value, so they remain valid after this
  // function has returned.
  const std::vector<Opener> openers = {
      {cmd::frmMain_mnuEditEvent_Click, cmd::frmEvent,
       [=](TreeAndList&, core::Context& ctx) {
         // Key and flag are both written before the timer starts, since the window opens later and
         // finds them in the state.
         st().CurKey = nodeKey(sel(ctx));
         st().AddEvent = false;
         timer(1);
       }},
      {cmd::frmMain_mnuAddDate1_Click, cmd::frmDate,
       [=](TreeAndList&, core::Context& ctx) {
         st().NewDate = true;
         editTime(ctx);
       }},
      {cmd::frmMain_mnuAddDate_Click, cmd::frmDate,
       [=](TreeAndList&, core::Context& ctx) {
         st().NewDate = true;
         editTime(ctx);
       }},
      {cmd::frmMain_mnuEditTime_Click, cmd::frmDate,
       [=](TreeAndList&, core::Context& ctx) {
         st().NewDate = false;
         editTime(ctx);
       }},
      {cmd::frmMain_mnuNewFlow3_Click, cmd::LoadGirls,
       [=](TreeAndList&, core::Context&) {
         st().ChangeFlow = false;
         run(cmd::LoadGirls);
       }},
      {cmd::frmMain_mnuNewFlow_Click, cmd::LoadGirls,
       [=](TreeAndList& tl, core::Context& ctx) {
         // Moves the selection from the flow to its parent. Signals are blocked so that this does
         // not run a node click, and the former blocking state is restored rather than simply
         // switched off. A node without a parent stays selected.
         if (QTreeWidgetItem* day = sel(ctx) ? sel(ctx)->parent() : nullptr) {
           const bool b = ctx.tv->blockSignals(true);
           ctx.tv->setCurrentItem(day);
           ctx.tv->blockSignals(b);
         }
         const bool b = tl.list()->blockSignals(true);
         tl.list()->clear();
         tl.list()->blockSignals(b);
         // The emptied list no longer belongs to the recorded node. Without clearing the key,
         // selecting that node again could be taken as already filled.
         st().ListKey.clear();
         st().ChangeFlow = false;
         run(cmd::LoadGirls);
       }},
      {cmd::frmMain_mnuEditFlow_Click, cmd::frmFlow,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().AddFlow = false;
         timer(5);
       }},
      {cmd::frmMain_mnuChangeFlDate_Click, cmd::frmChangeFlDate,
       [=](TreeAndList&, core::Context&) {
         st().AddDate = false;
         run(cmd::frmChangeFlDate);
       }},
      {cmd::frmMain_mnuAddFlDate_Click, cmd::frmChangeFlDate,
       [=](TreeAndList&, core::Context&) {
         st().AddDate = true;
         run(cmd::frmChangeFlDate);
       }},
      {cmd::frmMain_mnuAddBreak_Click, cmd::frmBrake,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = keyUp(sel(ctx), 0);
         newBrake();
       }},
      {cmd::frmMain_mnuAddBreakF_Click, cmd::frmBrake,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = keyUp(sel(ctx), 1);
         newBrake();
       }},
      {cmd::frmMain_mnuAddBrake_Click, cmd::frmBrake,
       [=](TreeAndList&, core::Context& ctx) {
         // A node of kind 'K' sits one level deeper, so two steps up are needed to reach the node
         // that one step reaches from other kinds.
         const bool k = data::kindOf(nodeKey(sel(ctx))) == QLatin1Char('K');
         st().CurKey = keyUp(sel(ctx), k ? 2 : 1);
         newBrake();
       }},
      {cmd::frmMain_mnuAddBrake6_Click, cmd::frmBrake,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = keyUp(sel(ctx), 2);
         newBrake();
       }},
      {cmd::frmMain_mnuEditBrake_Click, cmd::frmBrake,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().AddFlow = false;
         run(cmd::frmBrake);
       }},
      {cmd::frmMain_mnuAddSubflowDate_Click, cmd::frmSubFlow,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         addSubFlow();
       }},
      {cmd::frmMain_mnuAddSubflow_Click, cmd::frmSubFlow,
       [=](TreeAndList& tl, core::Context& ctx) {
         st().CurKey = keyUp(sel(ctx), 1);
         addSubFlow();
         tl.FillTable();
       }},
      {cmd::frmMain_mnuEditSubflow_Click, cmd::frmSubFlow,
       [=](TreeAndList&, core::Context& ctx) {
         st().CurKey = nodeKey(sel(ctx));
         st().NewSubFlow = false;
         run(cmd::frmSubFlow);
       }},
      {cmd::frmMain_mnuAddGirl_Click, cmd::NewGirl,
       [=](TreeAndList&, core::Context&) { run(cmd::NewGirl); }},
      {cmd::frmMain_mnuAddGirl5_Click, cmd::NewGirl,
       [=](TreeAndList&, core::Context&) { run(cmd::NewGirl); }},
      {cmd::frmMain_mnuEditGirl_Click, cmd::EditGirl,
       [=](TreeAndList&, core::Context&) { run(cmd::EditGirl); }},
      {cmd::frmMain_mnuCopyGirl_Click, cmd::CopyGirl,
       [=](TreeAndList&, core::Context&) {
         // 1 marks a copy and 2 a cut. Both run CopyGirl, so this value is what tells them apart
         // afterwards.
         st().GirlCopied = 1;
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(true);
         run(cmd::CopyGirl);
       }},
      {cmd::frmMain_mnuCutGirl_Click, cmd::CopyGirl,
       [=](TreeAndList&, core::Context&) {
         st().GirlCopied = 2;
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(true);
         run(cmd::CopyGirl);
       }},
      {cmd::frmMain_mnuPasteGirl_Click, cmd::PasteGirl,
       [=](TreeAndList&, core::Context&) {
         // Paste is switched off before it runs, so one copy or cut serves one paste until the
         // next copy or cut enables it again.
         if (core::PopupHost* h = core::popupHost())
           if (QAction* a = h->item(QStringLiteral("mnuPasteGirl"))) a->setEnabled(false);
         run(cmd::PasteGirl);
       }},
      {cmd::frmMain_mnuDelGirl_Click, cmd::DelGirl,
       [=](TreeAndList&, core::Context&) { run(cmd::DelGirl); }},
      {cmd::frmMain_mnuInfo1_Click, cmd::EventInfo,
       [=](TreeAndList&, core::Context&) { quiet(cmd::EventInfo); }},
      {cmd::frmMain_mnuProg1_Click, cmd::EventProg,
       [=](TreeAndList&, core::Context&) { quiet(cmd::EventProg); }},
      {cmd::frmMain_mnuListOfGirls1_Click, cmd::ListOfGirls,
       [=](TreeAndList&, core::Context&) { quiet(cmd::ListOfGirls); }},
      {cmd::frmMain_mnuJudges1_Click, cmd::JudgesTeam,
       [=](TreeAndList&, core::Context&) { quiet(cmd::JudgesTeam); }},
      {cmd::frmMain_mnuStartProt3_Click, cmd::StartProt,
       [=](TreeAndList&, core::Context&) { quiet(cmd::StartProt); }},
      {cmd::frmMain_mnuSvod2_Click, cmd::SvodProt,
       [=](TreeAndList&, core::Context&) { quiet(cmd::SvodProt); }},
      {cmd::frmMain_mnuCalcResults_Click, cmd::mnuCalcResults_Click,
       [=](TreeAndList&, core::Context&) { run(cmd::mnuCalcResults_Click); }},
      {cmd::frmMain_mnuDelRes_Click, cmd::DelResults,
       [=](TreeAndList&, core::Context&) { run(cmd::DelResults); }},
      {cmd::frmMain_mnuMakeFinal_Click, cmd::frmMakeFinal,
       [=](TreeAndList&, core::Context&) { quiet(cmd::frmMakeFinal); }},
      {cmd::frmMain_mnuChangeClub_Click, cmd::frmChangeClub,
       [=](TreeAndList&, core::Context& ctx) {
         // The check comes first and can refuse; the window then does not open. The city, coach
         // and category commands follow the same pattern with their own field.
         if (renameAllowed(ctx, RenameField::Club)) run(cmd::frmChangeClub);
       }},
      {cmd::frmMain_mnuChangeCity_Click, cmd::frmChangeCity,
       [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::City)) run(cmd::frmChangeCity);
       }},
      {cmd::frmMain_mnuChangeCoach_Click, cmd::frmChangeCoach,
       [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::Coach)) run(cmd::frmChangeCoach);
       }},
      {cmd::frmMain_mnuChangeCategory_Click, cmd::frmChangeCategory,
       [=](TreeAndList&, core::Context& ctx) {
         if (renameAllowed(ctx, RenameField::Category)) run(cmd::frmChangeCategory);
       }},
      {cmd::frmMain_mnuChangeGroup_Click, cmd::LoadGirls,
       [=](TreeAndList&, core::Context& ctx) {
         // On refusal the state is left untouched. ChangeFlow true is what separates this run of
         // LoadGirls from the two new-flow commands, which set it to false.
         if (!rebuildAllowed(ctx)) return;
         st().ChangeFlow = true;
         run(cmd::LoadGirls);
       }},
  };
  for (const Opener& o : openers) {
    if (c.has(QString::fromLatin1(o.needs))) setTreeCommand(c, QString::fromLatin1(o.name), o.fn);
  }
  // An alias that goes through the menu command, so both do the same. It depends on frmEvent just
  // as that command does, so the two are registered together.
  if (c.has(cmd::frmEvent))
    c.set(cmd::EditEvent, [](int) { core::commands().run(cmd::frmMain_mnuEditEvent_Click); });
}

// Registers the commands that need only the tree and list, and does not call
// registerWindowCommands, which has to be called separately.
void registerCommands(core::Commands& c) {
  // Wraps a function so that it runs only when current() finds a tree-and-list. Unlike
  // setTreeCommand it passes the integer argument on and builds no context.
  auto with = [](auto fn) {
    return [fn](int arg) {
      if (TreeAndList* tl = current()) fn(*tl, arg);
    };
  };
  c.set(cmd::BuildTree, with([](TreeAndList& tl, int) { tl.BuildTree(); }));
  c.set(cmd::BuildList, with([](TreeAndList& tl, int) { tl.BuildList(); }));
  c.set(cmd::FillTable, with([](TreeAndList& tl, int) { tl.FillTable(); }));
  c.set(cmd::CalcGirls, with([](TreeAndList& tl, int) { tl.CalcGirls(); }));
  c.set(cmd::CalcGirlsFromTags, with([](TreeAndList& tl, int) { tl.CalcGirlsFromTags(); }));
  c.set(cmd::SortTree, with([](TreeAndList& tl, int) { tl.SortTree(); }));
  c.set(cmd::SetTvForeColor, with([](TreeAndList& tl, int) { tl.SetTvForeColor(); }));
  c.set(cmd::SetTreePictures, with([](TreeAndList& tl, int) { tl.SetTreePictures(); }));
  c.set(cmd::FillFindCombo, with([](TreeAndList& tl, int) { tl.FillFindCombo(); }));
  c.set(cmd::SetGirlToolTip, with([](TreeAndList& tl, int) { tl.SetGirlToolTip(); }));
  // The list widget's own tooltip is emptied as well as the one ReleaseToolTip handles.
  c.set(cmd::ReleaseToolTip, with([](TreeAndList& tl, int) {
          tl.list()->setToolTip(QString());
          tl.ReleaseToolTip();
        }));
  c.set(cmd::tvTreeView_NodeClick, with([](TreeAndList& tl, int) { nodeClick(tl); }));
  c.set(cmd::tvTreeView_LostFocus,
        with([](TreeAndList& tl, int) { BoldSelectedOnly(*tl.tree()); }));
  // The row click as other windows run it (the artistic results day).
  c.set(cmd::lvListView_ItemClick, with([](TreeAndList& tl, int) {
          core::commands().run(cmd::FillLabels);
          tl.SetGirlToolTip();
        }));
  // The find bar is attached only when both Text5 and Combo1 were found, so it can be null here.
  c.set(cmd::Command2_Click, with([](TreeAndList& tl, int) {
          if (tl.findBar()) tl.findBar()->Command2_Click();
        }));
  // The argument is the button's index in the Command4 pair, 0 or 1.
  c.set(cmd::Command4_Click, with([](TreeAndList& tl, int index) { tl.Command4_Click(index); }));
  // The argument is the direction: 1 moves the entry down, -1 up.
  c.set(cmd::G_Move, with([](TreeAndList& tl, int dr) { tl.G_Move(dr); }));
  // Each menu item is looked up by name in the popup host first and then among the main window's
  // actions. The result is null when neither has it.
  c.set(cmd::PrepareListPopup, with([](TreeAndList& tl, int) {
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
