// The panel's button row, the rhythmic marks buffers and their menu commands.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "scoring/celltext.h"
#include "scoring/deletemarks.h"
#include "scoring/navigation.h"
#include "scoring/panel.h"
#include "scoring/scoresheet.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace cmd = core::cmd;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace scoring {
namespace {

// Runs the panel's button row and the menu commands that copy, cut, paste and delete marks. For
// the rhythmic marks a handler reads the cells into a Sheet, changes that copy directly or through
// clipboard_, and hands it to storeMarks, which fills the cells and saves. The other disciplines
// empty or fill their cells directly and then run their own calculation and save commands, in that
// order. Saving goes through inOneTransaction, so a database error ends in a message box.
// loadingMarks is raised around writes to cells made by code. The menu reaches all this through
// registerButtonCommands.
QString u(const char* t) { return QString::fromUtf8(t); }

QWidget* mainWidget() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->widget() : nullptr;
}

// Changes the menu item only; the clipboard keeps its own flag, which callers must keep in step.
// Without a popup host or an item of that name nothing happens.
void setPasteItem(const char* name, bool on) {
  if (core::PopupHost* h = core::popupHost())
    if (QAction* a = h->item(QString::fromLatin1(name))) a->setEnabled(on);
}

// Previous or next flow (group) among the selected node's siblings.
void walkTree(bool forward) {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* t = mw ? mw->treeView() : nullptr;
  QTreeWidgetItem* n = t ? t->currentItem() : nullptr;
  if (!n) return;
  QTreeWidgetItem* parent = n->parent();
  const int count = parent ? parent->childCount() : t->topLevelItemCount();
  // Top-level nodes have no parent item, so both the count and the lookup switch to the tree
  // itself for them.
  auto at = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
  std::vector<Sibling> level;
  int current = -1;
  for (int i = 0; i < count; ++i) {
    level.push_back({tree::nodeKey(at(i)), at(i)->text(0)});
    if (at(i) == n) current = i;
  }
  // An empty result means there is nowhere to go, and the selection stays. After a move the node
  // click handler is called directly to load the new node.
  if (const auto to = walkSiblings(level, current, forward)) {
    t->setCurrentItem(at(*to));
    mw->tvTreeView_NodeClick();
  }
  // Runs even when the walk found no neighbour, but not when no node was selected, as that
  // returned earlier.
  core::commands().run(cmd::tvTreeView_LostFocus);
}

}  // namespace

// In the two pairs of arrow buttons the odd index goes forward: 0 and 1 walk the tree, 2 and 3 the
// list.
void ScorePanel::Command1Click(int index) {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  const core::Discipline& d = core::state().discipline;
  switch (index) {
    case 0:
    case 1: walkTree(index == 1); return;
    case 2:
    case 3: {
      if (!lv) return;
      QTreeWidgetItem* cur = lv->currentItem();
      // -1 stands for no current row; stepRow gets it together with the row count.
      const int p = cur ? lv->indexOfTopLevelItem(cur) : -1;
      const auto to = stepRow(p, lv->topLevelItemCount(), index == 3);
      if (!to) return;
      QTreeWidgetItem* next = lv->topLevelItem(*to);
      // The Select flag adds the new row to the selection without clearing it, so the old row has
      // to be deselected by hand or both would stay marked.
      cur->setSelected(false);
      lv->setCurrentItem(next, 0, QItemSelectionModel::Select);
      lv->scrollToItem(next);
      FillLabels();
      return;
    }
    case 4: core::commands().run(cmd::frmHelpRes); return;
    case 5: {
      if (d.is(core::Sport::OFP) || d.is(core::Sport::KAT)) {
        platform::msgBox(u("Для данной дисциплины музыкальное сопровождение не предусмотрено!"),
                         Buttons::Ok, Icon::Information, QString(), mainWidget());
        return;
      }
      // The music paths lie in seven consecutive list columns starting at colMusic1. The clamp
      // keeps the column inside them: exIndex 2 reads colMusic1 + 2, while 9 would read colMusic1
      // + 6.
      int slot = std::clamp(exIndex, 0, 6);
      if (d.is(core::Sport::ART)) {
        // Only the women's floor exercise has music.
        if (!artisticFloorMarked()) {
          platform::msgBox(kOnlyFloorMusic(), Buttons::Ok, Icon::Information, QString(),
                           mainWidget());
          return;
        }
        // Floor music has a fixed slot. exIndex is set along with the local slot, so later readers
        // of the member see 3 as well.
        slot = exIndex = 3;
      }
      QTreeWidgetItem* row = lv ? lv->currentItem() : nullptr;
      if (!row) return;
      const QString path = row->text(tree::colMusic1 + slot);
      // Tells the player whether there is a file to open. It turns false for an empty path and for
      // one that no longer exists, and in both cases the player opens only after a Yes.
      bool exMusicFile = true;
      if (path.isEmpty()) {
        exMusicFile = false;
        if (platform::msgBox(u("Для данного выступления музыкальный файл не указан! Вы можете "
                               "выбрать и сохранить путь к файлу из аудиоплейера. Открыть "
                               "аудиоплейер?"),
                             Buttons::YesNo, Icon::Question, QString(),
                             mainWidget()) != Answer::Yes)
          return;
      } else if (!QFileInfo::exists(path)) {
        exMusicFile = false;
        if (platform::msgBox(u("Файл по адресу \"") + path +
                                 u("\" поврежден или отсутствует! Вы можете выбрать и сохранить "
                                   "путь к файлу из аудиоплейера. Открыть аудиоплейер?."),
                             Buttons::YesNo, Icon::Question, QString(),
                             mainWidget()) != Answer::Yes)
          return;
      }
      core::commands().run(cmd::frmPlayer, exMusicFile ? 1 : 0);
      return;
    }
    case 6: scoreSheetButton(*this, d); return;
    case 7: {
      // The marks that go are those of the entry the panel shows, whatever
      // rows are selected now.
      if (ShownKey.isEmpty()) return;
      // isHidden reports an explicit hide of the widget itself, so a sub-panel still counts as
      // shown while its parent or window is not visible.
      auto shown = [this](const char* n) {
        QWidget* w = widget(QString::fromLatin1(n));
        return w && !w->isHidden();
      };
      const DeleteKind kind = deleteKind(shown("Picture27"), shown("Picture32"), shown("Picture33"),
                                         d.is(core::Sport::ART), d.ART_MAN, d.is(core::Sport::OFP));
      // Fitness and the table disciplines ask their own questions, so only rhythmic marks go on to
      // the one below.
      if (kind == DeleteKind::Fitness) return deleteFitnessMarks();
      if (kind != DeleteKind::Rhythmic) return deleteTableMarks(kind);
      // The apparatus chooser belongs to the main window's Picture1.
      const auto* combo = picture1_->findChild<QComboBox*>(QStringLiteral("ImageCombo1"));
      const Answer a = platform::msgBox(
          u("Вы хотите удалить все результаты \"") + shownName() +
              u("\" или только выделенный вид (") + (combo ? combo->currentText() : QString()) +
              u(")?") + QChar(13) + u("('Да' - все, 'Нет' - выделенный вид) "),
          Buttons::YesNoCancel, Icon::Question, QString(), mainWidget());
      if (a == Answer::Cancel) return;
      // The sheet is read after the question is answered, so it holds the cells as they are at
      // that moment. Yes empties every row, No only the one at SMarkIndex.
      rhythmic::Sheet s = readSheet();
      if (a == Answer::Yes)
        MarksClipboard::clearAll(s);
      else
        MarksClipboard::clearRow(s, std::clamp(SMarkIndex, 0, rhythmic::kRows - 1));
      inOneTransaction([&] { storeMarks(s); });
      return;
    }
    default: return;
  }
}

// The marked row is told by position: the highlight bar and cell Text28(60) must have the same
// top. Cell 60 opens the last of the four women's rows, which start at 42, 48, 54 and 60. A hidden
// women's panel or a missing widget gives false.
bool ScorePanel::artisticFloorMarked() const {
  QWidget* women = widget(QStringLiteral("Picture38"));
  if (!women || women->isHidden()) return false;
  QWidget* bar = widget(QStringLiteral("Picture29(14)"));
  QWidget* floor = widget(QStringLiteral("Text28(60)"));
  return bar && floor && bar->y() == floor->y();
}

QString ScorePanel::kOnlyFloorMusic() {
  return u(
      "Для данного снаряда музыкальное сопровождение не предусмотрено! Только для женских "
      "вольных упражнений.");
}

// Runs work and commits only if it returns normally; a DbError skips the commit, is shown to the
// user and gives false. Without a database work still runs, so the cells change, and the result is
// true. Other exceptions pass through to the caller.
bool ScorePanel::inOneTransaction(const std::function<void()>& work) {
  if (!core::hasDb()) {
    work();
    return true;
  }
  try {
    // Declared inside the try block, so the transaction object is gone before the handler opens
    // its modal error box.
    data::Transaction tx(core::db());
    work();
    tx.commit();
    return true;
  } catch (const data::DbError& e) {
    core::errorBox(e, mainWidget());
    return false;
  }
}

void ScorePanel::deleteTableMarks(DeleteKind kind) {
  // Everything specific to the discipline comes from this table: the cells to empty, the rows to
  // try and the two commands to run.
  const DeleteTable& t = deleteTable(kind);
  core::Commands& c = core::commands();
  // Without the discipline's save the emptied cells would only look deleted.
  if (!t.save || !c.has(QString::fromLatin1(t.save))) return;
  const Answer a =
      platform::msgBox(u("Вы хотите удалить все результаты или только выделенную строку?") +
                           QChar(13) + u("Да - все") + QChar(13) + u("Нет - выделенную строку"),
                       Buttons::YesNoCancel, Icon::Question, QString(), mainWidget());
  if (a == Answer::Cancel) return;
  std::vector<CellRef> cells;
  std::vector<QString> checks;
  if (a == Answer::Yes) {
    cells = t.all;
    checks = t.allChecks;
  } else {
    // The highlighted row is found by comparing widget tops; a missing widget answers -1, as
    // levelRow expects.
    const int r = levelRow(t, [this](const QString& name) {
      QWidget* w = widget(name);
      return w ? w->y() : -1;
    });
    // With no row level with the bar most tables stop here. The artistic ones go on with empty
    // lists: no cell is emptied, but the results are computed and saved.
    if (r < 0 && !t.computeWithoutRow) return;
    if (r >= 0) {
      // Example for kata with the second row marked: Text24(0) to Text24(4) are emptied and
      // Check4(0) is unchecked, then afterRow adds Text23(7) and Text25(7).
      cells = t.rows[size_t(r)].cells;
      checks = t.rows[size_t(r)].checks;
      cells.insert(cells.end(), t.afterRow.begin(), t.afterRow.end());
    }
  }
  // clear() and setChecked() emit change signals just as the user's edits do; the flag marks these
  // as writes by code. It must fall again before the calculation runs.
  loadingMarks = true;
  for (const CellRef& cell : cells)
    if (QLineEdit* e = Text(cell.array.toLatin1().constData())(cell.index)) e->clear();
  for (const QString& n : checks)
    if (auto* box = qobject_cast<QCheckBox*>(widget(n))) box->setChecked(false);
  loadingMarks = false;
  // The calculation comes first because the save has to store results that match the emptied
  // cells. If it throws a DbError, the save is not reached.
  inOneTransaction([&] {
    c.run(QString::fromLatin1(t.calc));
    c.run(QString::fromLatin1(t.save));
  });
  marksChanged = false;
}

// Searches the list first, which needs no query, and falls back to the GIRLS table when the shown
// entry is not among the rows. Callers put the result into a question, so an empty name is
// acceptable and a read error is not reported.
QString ScorePanel::shownName() const {
  if (ShownKey.isEmpty()) return QString();
  if (core::MainWindow* mw = core::mainWindow())
    if (QTreeWidget* lv = mw->listView())
      for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* it = lv->topLevelItem(i); it->text(tree::colKey) == ShownKey)
          return it->text(tree::colName);
  if (core::hasDb()) {
    try {
      if (const auto g =
              core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, ShownKey),
                               QString(), {fld::GIRL_NAME}))
        return g->text(fld::GIRL_NAME);
    } catch (const data::DbError&) {
      // Unreadable: the question goes without the name.
    }
  }
  return QString();
}

void ScorePanel::deleteFitnessMarks() {
  core::Commands& c = core::commands();
  // Checked before asking: with no entry shown or no save command registered, the emptied cells
  // could not be stored.
  if (ShownKey.isEmpty() || !c.has(QString::fromLatin1(cmd::OFP_SaveResults))) return;
  if (platform::msgBox(
          u("Вы хотите удалить все результаты по ОФП спортмена \"") + shownName() + u("\"?"),
          Buttons::YesNo, Icon::Question, QString(), mainWidget()) != Answer::Yes)
    return;
  // The exercises fill Text11 from 0 up to OFP_ExN - 1, so with OFP_ExN at 5 the cells 0 to 4 are
  // emptied.
  loadingMarks = true;
  for (int i = 0; i < core::state().OFP_ExN; ++i)
    if (QLineEdit* e = Text("Text11")(i)) e->clear();
  loadingMarks = false;
  inOneTransaction([&] {
    c.run(cmd::OFP_CalcResults);
    c.run(cmd::OFP_SaveResults);
  });
  marksChanged = false;
}

// Writes a whole sheet back to the cells, recalculates every row and saves. Only marks, deductions
// and the penalty are written; the scores held in the sheet are not. Call it inside
// inOneTransaction, since a DbError from the save is not caught here.
void ScorePanel::storeMarks(const rhythmic::Sheet& s) {
  loadingMarks = true;
  for (int r = 0; r < rhythmic::kRows; ++r) {
    const rhythmic::Row& row = s.rows[size_t(r)];
    for (int j = 0; j < rhythmic::kJudges; ++j) {
      // Each row owns five consecutive cells, one per judge: row 3, judge 2 is cell 5 * 3 + 2 =
      // 17. put leaves a cell alone when its text is unchanged.
      put(Text("Text1")(5 * r + j), row.D[size_t(j)]);
      put(Text("Text2")(5 * r + j), row.E[size_t(j)]);
      put(Text("Text8")(5 * r + j), row.A[size_t(j)]);
    }
    // Deductions sit in arrays with two cells per row, in the second of each pair: row 2 uses cell
    // 5.
    put(Text("Text3")(2 * r + 1), row.dDeduction);
    put(Text("Text4")(2 * r + 1), row.eDeduction);
    put(Text("Text9")(2 * r + 1), row.aDeduction);
    put(Text("Text6")(r), row.penalty);
  }
  loadingMarks = false;
  // Runs after all cells are filled and the flag is down. DefCells gets a cell index, not a row
  // number; 5 * r + 1 is the second cell of row r, so row 2 passes 11.
  for (int r = 0; r < rhythmic::kRows; ++r) DefCells(5 * r + 1);
  // A failed save throws before the panel counts as stored.
  SaveResults();
  marksChanged = false;
}

namespace {

MarksOrigin shownOrigin() { return originOf(core::state().discipline); }

void refused(const QString& why) {
  platform::msgBox(why, Buttons::Ok, Icon::Exclamation, QString(), mainWidget());
}

}  // namespace

// Only fills the buffer; cells and database stay as they are. MarkIndex is clamped so that it
// names an existing row.
void ScorePanel::CopyBalls() {
  clipboard_.copyRow(readSheet(), std::clamp(MarkIndex, 0, 6), shownOrigin());
}

void ScorePanel::MoveBalls() {
  rhythmic::Sheet s = readSheet();
  // The marks enter the buffer before anything is stored, so they can still be pasted if the save
  // fails.
  clipboard_.cutRow(s, std::clamp(MarkIndex, 0, 6), shownOrigin());
  inOneTransaction([&] { storeMarks(s); });
}

void ScorePanel::PasteBalls() {
  rhythmic::Sheet s = readSheet();
  const int r = std::clamp(MarkIndex, 0, 6);
  // Records which D cells of the target row accept input. A disabled or missing cell keeps its
  // text when the row is pasted.
  std::array<bool, rhythmic::kJudges> enabled{};
  for (int j = 0; j < rhythmic::kJudges; ++j) {
    QLineEdit* t = Text("Text1")(5 * r + j);
    enabled[size_t(j)] = t && t->isEnabled();
  }
  QString why;
  // A refusal leaves the sheet untouched, so returning here stores nothing.
  if (!clipboard_.pasteRow(s, r, shownOrigin(), enabled, &why)) return refused(why);
  inOneTransaction([&] { storeMarks(s); });
}

// With ask false the row goes without a question. The buffers are not involved, so a row copied
// earlier can still be pasted.
void ScorePanel::DelBalls(bool ask) {
  const int r = std::clamp(MarkIndex, 0, 6);
  if (ask) {
    QWidget* pic = widget(item("Picture7", r));
    if (platform::msgBox(
            u("Удалить оценки за вид \"") + (pic ? pic->toolTip() : QString()) + u("\"?"),
            Buttons::YesNo, Icon::Question, QString(), mainWidget()) != Answer::Yes)
      return;
  }
  rhythmic::Sheet s = readSheet();
  MarksClipboard::clearRow(s, r);
  inOneTransaction([&] { storeMarks(s); });
}

void ScorePanel::CopyAllMarks() {
  clipboard_.copyAll(readSheet(), shownOrigin());
  setPasteItem("mnuPasteAllMarks", true);
}

void ScorePanel::CutAllMarks() {
  rhythmic::Sheet s = readSheet();
  clipboard_.cutAll(s, shownOrigin());
  setPasteItem("mnuPasteAllMarks", true);
  // storeMarks already ends with a save; the labels are then refreshed and the results saved
  // again, all before the single commit.
  inOneTransaction([&] {
    storeMarks(s);
    FillLabels();
    SaveResults();
  });
}

void ScorePanel::PasteAllMarks() {
  rhythmic::Sheet s = readSheet();
  QString why;
  if (!clipboard_.pasteAll(s, shownOrigin(), &why)) return refused(why);
  // One copy allows one paste: the item goes off once the buffer was accepted, and before the
  // save. After a refusal it stays on, so the user can move to a matching group and try again.
  setPasteItem("mnuPasteAllMarks", false);
  inOneTransaction([&] {
    storeMarks(s);
    FillLabels();
    SaveResults();
  });
}

void ScorePanel::DelAllMarks() {
  // The question and the deletion both concern the shown entry, so without one there is nothing to
  // do.
  if (ShownKey.isEmpty()) return;
  if (platform::msgBox(u("Удалить все оценки спортсмена ") + shownName() + u("?"), Buttons::YesNo,
                       Icon::Question, QString(), mainWidget()) != Answer::Yes)
    return;
  rhythmic::Sheet s = readSheet();
  MarksClipboard::clearAll(s);
  inOneTransaction([&] {
    storeMarks(s);
    FillLabels();
    SaveResults();
  });
}

// Reads six consecutive cells from first on; a missing one leaves an empty text, which keeps the
// others in their places.
GridRow ScorePanel::gridRow(int first) const {
  GridRow cells;
  for (int k = 0; k < 6; ++k)
    if (QLineEdit* t = Text("Text28")(first + k)) cells[size_t(k)] = t->text();
  return cells;
}

// Fills one artistic row, then computes and saves. Passing GridRow{} writes six empty texts, which
// is how cutting and deleting clear a row.
void ScorePanel::putGridRow(int first, const GridRow& cells) {
  loadingMarks = true;
  for (int k = 0; k < 6; ++k)
    if (QLineEdit* t = Text("Text28")(first + k)) t->setText(cells[size_t(k)]);
  loadingMarks = false;
  core::Commands& c = core::commands();
  inOneTransaction([&] {
    c.run(cmd::ART_CalcResults);
    c.run(cmd::ART_SaveResults);
  });
}

void ScorePanel::mnuCopyCell_Click() {
  clipboard_.copyGridRow(gridRow(gridRowFirstCell(Image5Index)), shownOrigin());
  setPasteItem("mnuPasteCell", true);
}

void ScorePanel::mnuCutCell_Click() {
  const int first = gridRowFirstCell(Image5Index);
  // The texts must be copied before putGridRow blanks them.
  clipboard_.copyGridRow(gridRow(first), shownOrigin());
  setPasteItem("mnuPasteCell", true);
  putGridRow(first, GridRow{});
}

void ScorePanel::mnuPasteCell_Click() {
  QString why;
  const auto cells = clipboard_.pasteGridRow(shownOrigin(), &why);
  if (!cells) return refused(why);
  // Reached only when the origins agree, so a refused paste keeps the item available.
  setPasteItem("mnuPasteCell", false);
  putGridRow(gridRowFirstCell(Image5Index), *cells);
}

void ScorePanel::mnuDelCell_Click() {
  QWidget* pic = widget(item("Image5", Image5Index));
  if (platform::msgBox(
          u("Удалить оценки за вид \"") + (pic ? pic->toolTip() : QString()) + u("\"?"),
          Buttons::YesNo, Icon::Question, QString(), mainWidget()) != Answer::Yes)
    return;
  putGridRow(gridRowFirstCell(Image5Index), GridRow{});
}

void registerButtonCommands(core::Commands& commands) {
  // Wraps a panel action as a command. The panel is looked up at each call, so commands can be
  // registered before it exists, and they do nothing while there is none. The command's int
  // argument is ignored.
  auto panel = [](auto fn) {
    return [fn](int) {
      if (ScorePanel* p = ScorePanel::get()) fn(*p);
    };
  };
  commands.set(cmd::frmMain_mnuCopyBalls_Click, panel([](ScorePanel& p) {
                 p.CopyBalls();
                 setPasteItem("mnuPasteBalls", true);
               }));
  commands.set(cmd::frmMain_mnuMoveBalls_Click, panel([](ScorePanel& p) {
                 p.MoveBalls();
                 setPasteItem("mnuPasteBalls", true);
               }));
  commands.set(cmd::frmMain_mnuPasteBalls_Click, panel([](ScorePanel& p) {
                 // PasteBalls returns nothing, so success is read from the clipboard: its flag
                 // falls from true to false only when the row was accepted. After a refusal the
                 // menu item stays on.
                 const bool before = p.clipboard().rowPasteEnabled();
                 p.PasteBalls();
                 if (before && !p.clipboard().rowPasteEnabled())
                   setPasteItem("mnuPasteBalls", false);
               }));
  commands.set(cmd::frmMain_mnuDelBalls_Click, panel([](ScorePanel& p) { p.DelBalls(true); }));
  commands.set(cmd::frmMain_CopyAllMarks, panel([](ScorePanel& p) { p.CopyAllMarks(); }));
  commands.set(cmd::frmMain_CutAllMarks, panel([](ScorePanel& p) { p.CutAllMarks(); }));
  commands.set(cmd::frmMain_PasteAllMarks, panel([](ScorePanel& p) { p.PasteAllMarks(); }));
  commands.set(cmd::frmMain_DelAllMarks, panel([](ScorePanel& p) { p.DelAllMarks(); }));
  commands.set(cmd::frmMain_mnuCopyCell_Click, panel([](ScorePanel& p) { p.mnuCopyCell_Click(); }));
  commands.set(cmd::frmMain_mnuCutCell_Click, panel([](ScorePanel& p) { p.mnuCutCell_Click(); }));
  commands.set(cmd::frmMain_mnuPasteCell_Click,
               panel([](ScorePanel& p) { p.mnuPasteCell_Click(); }));
  commands.set(cmd::frmMain_mnuDelCell_Click, panel([](ScorePanel& p) { p.mnuDelCell_Click(); }));
}

}  // namespace scoring
