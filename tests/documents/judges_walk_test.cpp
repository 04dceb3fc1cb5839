// In the real program: the judges' panel certificate and the judges' list
// from the main menu, with real clicks.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/frmmain.h"
#include "core/app.h"
#include "documents/docdialogscript.h"
#include "documents/frmwait.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/docxread.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Events are processed after the click so that whatever it queued has run before the caller looks
// at the result.
void clickIn(QWidget* host, const QRect& geometry) {
  QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, geometry.center());
  QCoreApplication::processEvents();
}

// Opens "Документы" and clicks its item `name`.
void clickDocumentsItem(RealProgram& p, const char* name) {
  // The menu is found by its visible text without the "&" shortcut marks; text() returns a copy,
  // so removing them leaves the action unchanged. The item is found by its action name. A failed
  // ASSERT here leaves only this helper, and the test goes on to fail at its own check of the
  // opened documents.
  QMenuBar* bar = p.main().menuBar();
  QAction* docs = nullptr;
  for (QAction* a : bar->actions())
    if (a->text().remove(QLatin1Char('&')) == S("Документы")) docs = a;
  ASSERT_TRUE(docs);
  clickIn(bar, bar->actionGeometry(docs));
  QMenu* menu = docs->menu();
  // The menu has to be open before the item is clicked, since the click goes to a position inside
  // it.
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* item = p.main().action(QString::fromLatin1(name));
  ASSERT_TRUE(item && item->isEnabled()) << name;
  clickIn(menu, menu->actionGeometry(item));
}

}  // namespace

TEST(JudgesInTheProgram, CertificateAndListFromTheMenu) {
  QString flowKey, eventKey;
  // The lambda fills the program's database and hands the flow's key out by reference for
  // clickNode. One judge has number 3 and the other none, so the run has a number to assign.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_CITY", S("Тверь")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("01.03.2024")}});
    eventKey = ev.key;
    flowKey = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                  .group(S("10:00-11:00 Группа: Юниорки"))
                  .flow(S("Поток 1"))
                  .key;
    b.judge(ev.key, S("Орлова О."), 3, {{"JUDGE_CATEGORY", S("Главный судья")}});
    b.judge(ev.key, S("Белова Б."), QVariant(), {{"JUDGE_CATEGORY", S("Судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;

  p.clickNode(flowKey);
  const QString docx = p.dataDir() + S("/Бригада.docx");
  // Both answers must be in place before the click, because the whole run, dialogs included,
  // happens inside it: the opened document is checked right afterwards without waiting.
  options.ok();
  p.dialogs.answerFile(docx);
  clickDocumentsItem(p, "mnuJudges");
  ASSERT_EQ(platform::openedDocuments(), QStringList{docx});
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Судейская бригада 01.03.2024"));
  const support::Docx d = support::readDocx(docx);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  // Each role takes a heading, a table and an empty paragraph, so the second heading is three
  // blocks after the first.
  EXPECT_EQ(d.body[4].paragraph.text(), S("Главный судья"));
  EXPECT_EQ(d.body[7].paragraph.text(), S("Судья"));
  // The unnumbered judge now stands after the highest number.
  EXPECT_EQ(core::db().scalar(data::Table::JUDGES, S("MAX(JUDGE_POS)")).toInt(), 4);
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  // Without this the list would still hold the certificate and the next check would fail.
  platform::clearOpenedDocuments();
  const QString xlsx = p.dataDir() + S("/Судьи.xlsx");
  options.ok();
  p.dialogs.answerFile(xlsx);
  clickDocumentsItem(p, "mnuJudgesList");
  ASSERT_EQ(platform::openedDocuments(), QStringList{xlsx});
  // Unlike the certificate's, the name proposed for the list carries no date.
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Судейская бригада"));
  p.close();
}
