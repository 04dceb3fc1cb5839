// The documents window and the blank forms in the real program: the lists
// taken from the tree's node, the buttons running the commands by name, the
// blanks opened from the program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/frmmain.h"
#include "app/startup.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "documents/blanks/blanks.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmalldoc.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/docoptions.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"

namespace {

// Decodes the literal as UTF-8, so the Cyrillic names and messages below compare correctly with
// the program's own text.
QString S(const char* s) { return QString::fromUtf8(s); }

// Holds the keys of the rows smallEvent creates. They are empty until the fill has run, so tests
// read them only after RealProgram has started.
struct Event {
  QString event, day1, day2, results, groupOld, groupYoung, groupArt, brake, flow, item;
};

// Two days given out of name order, a results section, three groups (one of
// the mixed artistic class), a schedule item of the day and one of a group.
RealProgram::Fill smallEvent(Event& e) {
  // The lambda keeps a reference to e and writes the keys when RealProgram runs the fill. The
  // Event must therefore outlive that call, which is why each test declares it before p.
  return [&e](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок города"), {{"EVENT_PARENT", S("0")}});
    e.event = ev.key;
    auto d2 = ev.day(S("2-й день"), {{"DATE_VALUE", S("02.03.2024")}});
    auto d1 = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    e.day1 = d1.key;
    e.day2 = d2.key;
    // The 'V' type marks this section as results, so the day list must leave it out although it
    // sits beside the real days.
    e.results = b.day(ev, S("Итоги"), QLatin1Char('V')).key;
    e.groupYoung =
        d1.group(S("10:00-11:00 Группа: Юные"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 12}})
            .key;
    auto old = d2.group(S("12:00-13:00 Группа: Взрослые"), support::Sport::Rhythmic,
                        {{"FLOW_AGE_FROM", 16}});
    e.groupOld = old.key;
    e.flow = old.flow(S("Поток 1")).key;
    // The 'K' item is built under the older group, so selecting it is expected to preselect that
    // group, just as selecting the group's flow does.
    e.item = b.flow(old, S("Награждение"), {}, QLatin1Char('K')).key;
    // The ages are chosen to expose a failed filter. Sorted descending they run 30 (break), 20
    // (mixed), 16, 12, 10, so either excluded row would head the list instead of "Взрослые".
    e.groupArt = d2.group(S("14:00-15:00 Группа: Смешанный"), support::Sport::Artistic,
                          {{"FLOW_AGE_FROM", 20}, {"FLOW_ART_AGE_NUMBER", 11}})
                     .key;
    e.brake = b.brake(d2, S("12:00 Перерыв"), {{"FLOW_AGE_FROM", 30}}).key;
    // A group whose full name holds only the time prefix.
    d1.group(S("09:00-10:00 Группа: "), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 10}});
  };
}

// The visible top-level window of this kind, if any.
template <class W>
W* shownWindow() {
  // Hidden windows of the same type are skipped, and the result is null when none is visible, so
  // callers test it before use.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) return t;
  return nullptr;
}

QStringList items(const QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

}  // namespace

TEST(DocumentsWindow, ListsAndPreselectionFollowTheNode) {
  Event e;
  RealProgram p(smallEvent(e));
  ASSERT_TRUE(p.started());
  struct Case {
    QString node;
    QString day, group;  // preselected texts
  };
  // A flow or an item resolves upwards to its own group and day. A node without a day of its own,
  // such as the event or the results section, falls back to the first entry of each list. A day
  // keeps its date and takes the first group, while "Юные" selects the second group.
  const Case cases[] = {
      {e.flow, S("02.03.2024"), S("Взрослые")},   {e.item, S("02.03.2024"), S("Взрослые")},
      {e.event, S("01.03.2024"), S("Взрослые")},  {e.day2, S("02.03.2024"), S("Взрослые")},
      {e.groupYoung, S("01.03.2024"), S("Юные")}, {e.results, S("01.03.2024"), S("Взрослые")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.toStdString());
    p.clickNode(c.node);
    ASSERT_EQ(p.main().SelectedKey(), c.node);
    // Each case gets a fresh window, so a preselection can't carry over from the node before.
    documents::frmAllDoc w(&p.main());
    ASSERT_TRUE(w.FillCombo());
    EXPECT_EQ(w.Label1->text(), S("Кубок города"));
    // Days by name, no results section; groups by age descending, no
    // schedule item, no mixed artistic class, the bare prefix as "".
    EXPECT_EQ(items(w.Combo1[0]), (QStringList{S("01.03.2024"), S("02.03.2024")}));
    EXPECT_EQ(items(w.Combo1[1]), (QStringList{S("Взрослые"), S("Юные"), QString()}));
    EXPECT_EQ(w.Combo1[0]->currentText(), c.day);
    EXPECT_EQ(w.Combo1[1]->currentText(), c.group);
  }
  p.close();
}

TEST(DocumentsWindow, StartListSelectsTheDayRunsTheNodeClickThenTheCommand) {
  Event e;
  RealProgram p(smallEvent(e));
  ASSERT_TRUE(p.started());
  p.clickNode(e.groupYoung);

  // The stand-ins go when the test ends: the real commands come back.
  struct Restore {
    // Being a destructor, this also runs when an ASSERT leaves the test early. Restore is declared
    // after p, so the real commands are registered again before p is destroyed.
    ~Restore() { app::registerSubsystems(); }
  } restore;
  QStringList log;
  core::MainWindow* mw = core::mainWindow();
  documents::frmAllDoc* shown = nullptr;
  // Starts as true so the final check fails if StartProt never runs or runs before the window was
  // found.
  bool modalDuringCommand = true;
  core::commands().set(QString::fromLatin1(core::cmd::tvTreeView_NodeClick),
                       [&] { log << S("click ") + mw->SelectedKey(); });
  core::commands().set(QString::fromLatin1(core::cmd::StartProt), [&] {
    log << S("StartProt ") + mw->SelectedKey();
    if (shown) modalDuringCommand = shown->isModal() || shown->windowModality() != Qt::NonModal;
  });
  core::commands().set(QString::fromLatin1(core::cmd::SvodProt),
                       [&] { log << S("SvodProt ") + mw->SelectedKey(); });
  // Removed before the window opens, because button 6 is expected to be disabled when its command
  // isn't registered.
  core::commands().remove(QString::fromLatin1(core::cmd::JudgesTeam));

  bool checked = false;
  QTimer::singleShot(0, [&] {
    shown = shownWindow<documents::frmAllDoc>();
    // Returning here leaves checked false, and the ASSERT after the toolbar call then reports the
    // missing window.
    if (!shown) return;
    EXPECT_FALSE(shown->button(6)->isEnabled());  // no command registered
    EXPECT_TRUE(shown->button(2)->isEnabled());
    support::shot(*shown, S("frmAllDoc"));
    // Index 1 is 02.03.2024, while the clicked group had preselected index 0. The button must
    // first move the tree to day2, so the log gains "click" and then "StartProt", both with the
    // key of day2.
    shown->Combo1[0]->setCurrentIndex(1);  // the second day
    support::clickAt(shown->button(2), Qt::LeftButton);
    EXPECT_TRUE(shown->isVisible());
    // The window gives up its modality only while the command runs; by the time the click returns
    // it must be application modal again.
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    // Index 0 is "Взрослые", the older group. Button 3 works on the group rather than the day, so
    // the selection moves from day2 to groupOld before SvodProt runs.
    shown->Combo1[1]->setCurrentIndex(0);
    support::clickAt(shown->button(3), Qt::LeftButton);
    checked = true;
    // Closes the window, which ends its event loop and lets the toolbar call below return.
    QTest::keyClick(shown, Qt::Key_Escape);
  });
  p.main().tbToolBar_ButtonClick(S("tlbDoc"));
  ASSERT_TRUE(checked);
  EXPECT_FALSE(modalDuringCommand);
  EXPECT_EQ(log, (QStringList{S("click ") + e.day2, S("StartProt ") + e.day2,
                              S("click ") + e.groupOld, S("SvodProt ") + e.groupOld}));
  p.close();
}

namespace {

// Blank files laid in the program folder for one test and taken away after.
struct BlankFiles {
  QStringList made;
  // A blank that already exists is kept and not recorded, so the cleanup never deletes a file the
  // test didn't make. A failed ASSERT here leaves only this function, not the calling test.
  void add(const QString& name) {
    const QString path = documents::blankPath(name);
    if (QFile::exists(path)) return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    made << path;
  }
  // Moves the file aside instead of deleting it. A name that isn't there is ignored, and only a
  // successful rename is recorded for restoring.
  void drop(const QString& name) {
    const QString path = documents::blankPath(name);
    if (QFile::exists(path) && QFile::rename(path, path + S(".away"))) moved << path;
  }
  QStringList moved;
  // Placeholders go first because QFile::rename won't overwrite an existing file. When a test
  // drops a blank and then adds the same name, the original could not return while the placeholder
  // still held its path.
  ~BlankFiles() {
    for (const QString& m : made) QFile::remove(m);
    for (const QString& m : moved) QFile::rename(m + S(".away"), m);
  }
};

}  // namespace

TEST(BlankForms, PathsNeverDoubleTheSeparator) {
  const QString dir = platform::programDir();
  // A leading backslash in the name must not add a second separator: the path has a single slash
  // between folder and file.
  EXPECT_EQ(documents::blankPath(S("\\E_Blank_R_ind.doc")), dir + S("/E_Blank_R_ind.doc"));
  EXPECT_EQ(documents::blankPath(S("RGI_A_RUS.pdf")), dir + S("/RGI_A_RUS.pdf"));
}

TEST(BlankForms, WindowOpensLikeOkOnEnterAndDoubleClickAndStaysOpen) {
  platform::ScriptedDialogs dialogs;
  BlankFiles files;
  files.add(S("RGI_DB_RUS.pdf"));
  files.add(S("RGG_A_RUS.pdf"));
  files.drop(S("S_Blank22_G.pdf"));
  // The record of opened documents is shared by the whole process, so entries from earlier tests
  // must be cleared before comparing it.
  platform::clearOpenedDocuments();
  documents::frmDblank w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  support::shot(w, S("frmDblank"));
  // An ASSERT, since the rows used below go up to 13 and item(13) would be null in a shorter list.
  ASSERT_EQ(w.List1->count(), 14);
  EXPECT_EQ(w.List1->currentRow(), 0);

  support::clickAt(w.Command1[0], Qt::LeftButton);
  EXPECT_EQ(platform::openedDocuments(), QStringList{documents::blankPath(S("RGI_DB_RUS.pdf"))});
  EXPECT_EQ(w.tmpBlank, S("RGI_DB_RUS.pdf"));

  w.List1->setCurrentRow(9);
  platform::clearOpenedDocuments();
  // Other keys must neither open a blank nor move the selection: Return afterwards still opens row
  // 9, RGG_A_RUS.pdf.
  QTest::keyClick(w.List1, Qt::Key_Space);
  QTest::keyClick(w.List1, Qt::Key_A);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  QTest::keyClick(w.List1, Qt::Key_Return);
  QTest::keyClick(w.List1, Qt::Key_Return);  // the same blank again
  EXPECT_EQ(platform::openedDocuments(), QStringList(2, documents::blankPath(S("RGG_A_RUS.pdf"))));
  EXPECT_TRUE(w.isVisible());

  w.List1->setCurrentRow(13);
  // The last row may lie outside the visible part of the list, and a double click at its centre
  // only reaches it once it is scrolled into the viewport.
  w.List1->scrollToItem(w.List1->item(13));
  const QRect r = w.List1->visualItemRect(w.List1->item(13));
  ASSERT_TRUE(w.List1->viewport()->rect().contains(r.center()));
  support::doubleClickAt(w.List1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(
      dialogs.messages(),
      QStringList{S("Бланк S_Blank22_G.pdf отсутствует в папке с программой или переименован!")});
  EXPECT_TRUE(w.isVisible());
}

TEST(BlankForms, SecretaryAndEPanelPdfNeverReportDoneWithoutTheFile) {
  platform::ScriptedDialogs dialogs;
  BlankFiles files;
  files.drop(S("S_Blank22.pdf"));
  files.drop(S("E_Blank_R_gr.pdf"));
  documents::ScriptedDocDialogs options;
  documents::ScriptedDocDialogs::Answer pdf;
  pdf.toPDF = true;
  options.answer(pdf);
  platform::clearOpenedDocuments();
  documents::mnuBankSec_Click();
  documents::mnuBlancE_GR_Click();
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  // Comparing the whole list proves that the two missing-file messages are the only ones, with no
  // hint about formed blanks among them.
  EXPECT_EQ(dialogs.messages(),
            (QStringList{
                S("Бланк S_Blank22.pdf отсутствует в папке с программой или переименован!"),
                S("Бланк E_Blank_R_gr.pdf отсутствует в папке с программой или переименован!")}));

  // With the file there: opened, then the copies hint.
  dialogs.clear();
  // The original was moved aside above, so this creates a placeholder under the same name, which
  // the destructor removes before putting the original back.
  files.add(S("S_Blank22.pdf"));
  documents::mnuBankSec_Click();
  EXPECT_EQ(platform::openedDocuments(), QStringList{documents::blankPath(S("S_Blank22.pdf"))});
  EXPECT_EQ(dialogs.messages(),
            QStringList{S("Бланки сформированы в PDF. При выводе на печать укажите необходимое "
                          "количество копий.")});
}

TEST(BlankForms, EPanelTextBlankAndCancel) {
  platform::ScriptedDialogs dialogs;
  BlankFiles files;
  // Both extensions must be absent, because a .docx alone would be opened in place of the .doc.
  files.drop(S("E_Blank_R_ind.doc"));
  files.drop(S("E_Blank_R_ind.docx"));
  documents::ScriptedDocDialogs options;
  platform::clearOpenedDocuments();

  // Cancelling the options must end the command silently, with nothing opened and no missing-file
  // message.
  options.cancel();
  documents::mnuBlancE_IND_Click();
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_TRUE(dialogs.messages().isEmpty());

  documents::ScriptedDocDialogs::Answer doc;
  doc.toPDF = false;
  // Starts as true so that the check for a hidden language frame fails if the hook is never
  // called.
  bool languageShown = true;
  // isHidden reports whether the frame itself was hidden, whereas isVisible would also be false
  // whenever the dialog isn't on screen yet.
  doc.set = [&](QDialog& d) { languageShown = !d.findChild<QWidget*>(S("Frame2"))->isHidden(); };
  options.answer(doc);
  documents::mnuBlancE_IND_Click();
  EXPECT_FALSE(languageShown);
  // The message keeps the leading backslash of the name, although blankPath leaves it out of the
  // path.
  EXPECT_EQ(dialogs.messages(),
            QStringList{S("Бланк \\E_Blank_R_ind.doc отсутствует в папке с программой или "
                          "переименован!")});

  // Only the .docx lies there: that one opens.
  files.add(S("E_Blank_R_ind.docx"));
  options.answer(doc);
  documents::mnuBlancE_IND_Click();
  EXPECT_EQ(platform::openedDocuments(),
            QStringList{documents::blankPath(S("E_Blank_R_ind.docx"))});

  // The next document's options show the language again.
  documents::ScriptedDocDialogs::Answer next;
  // languageShown is false after the blank's dialog, so it can only become true if this dialog's
  // hook runs and finds the frame shown.
  next.set = [&](QDialog& d) { languageShown = !d.findChild<QWidget*>(S("Frame2"))->isHidden(); };
  options.answer(next);
  documents::askDocFormat(S("Excel"), documents::DocFormatLayout::entryList());
  EXPECT_TRUE(languageShown);
}

TEST(BlankForms, FromTheToolbarAndTheDocumentsWindowInTheProgram) {
  Event e;
  RealProgram p(smallEvent(e));
  ASSERT_TRUE(p.started());
  BlankFiles files;
  files.add(S("S_Blank22.pdf"));  // the build lays it there when it has the converter
  platform::clearOpenedDocuments();

  // The secretary blank from the documents button's drop-down.
  QAction* sec = p.main().action(S("tlbBankSec"));
  ASSERT_TRUE(sec && sec->isEnabled());
  sec->trigger();
  EXPECT_EQ(platform::openedDocuments(), QStringList{documents::blankPath(S("S_Blank22.pdf"))});
  EXPECT_EQ(p.dialogs.messages(),
            QStringList{S("Бланки сформированы в PDF. При выводе на печать укажите необходимое "
                          "количество копий.")});
  EXPECT_TRUE(p.main().action(S("tlbBankE_ind"))->isEnabled());
  EXPECT_TRUE(p.main().action(S("tlbBankE_gr"))->isEnabled());

  // The documents window's "Бланки судей и секретарей" opens the blanks
  // window over it; closing that one leaves the documents window open.
  p.clickNode(e.event);
  bool blanksShown = false, backToDocuments = false;
  QTimer::singleShot(0, [&] {
    auto* docs = shownWindow<documents::frmAllDoc>();
    if (!docs) return;
    // Queued before button 10 is clicked, because that click doesn't return until the blanks
    // window closes. The timer fires inside the blanks window's event loop and presses the button
    // that closes it.
    QTimer::singleShot(50, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* blanks = qobject_cast<documents::frmDblank*>(w); blanks && blanks->isVisible()) {
          blanksShown = true;
          support::clickAt(blanks->Command1[1], Qt::LeftButton);
        }
    });
    support::clickAt(docs->button(10), Qt::LeftButton);
    // Reached only after the blanks window has closed, so it shows that the documents window
    // survived it. Escape then closes that one too, and the toolbar call can return.
    backToDocuments = docs->isVisible();
    QTest::keyClick(docs, Qt::Key_Escape);
  });
  p.main().tbToolBar_ButtonClick(S("tlbDoc"));
  EXPECT_TRUE(blanksShown);
  EXPECT_TRUE(backToDocuments);
  p.close();
}
