// In the real program, with real clicks: the event information document
// from the main menu and from the event node's popup, the competition
// programme and the judges' documents from the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/popuphost.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/docxread.h"
#include "support/shots.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The answers for the options dialog and the save dialog are queued before the click, because the
// document is finished when clickMenuItem returns and the checks read its results straight away.
// Two rounds share one program and one target file: Russian from the main menu, then English from
// the popup.
TEST(EventInfoInTheProgram, FromTheMenuAndThePopupOfAGroupAndOfTheEvent) {
  QString eventKey, groupKey;
  // The lambda fills the database the program works on and hands the node keys out through the
  // captured strings, since clickNode finds a tree node by its key.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_CITY", S("Тверь")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("02.03.2024")},
                                   {"EVENT_ORGANIZER", S("Федерация")}});
    eventKey = ev.key;
    groupKey = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                   .group(S("10:00-11:00 Группа: Юниорки"))
                   .key;
  });
  ASSERT_TRUE(p.started());
  // The list of opened documents is shared by the whole process, so it is emptied before it is
  // compared with exactly one file.
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Инфо.docx");

  // The main menu on a group: its event's document.
  p.clickNode(groupKey);
  options.ok();
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuInfo")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  support::Docx d = support::readDocx(file);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  EXPECT_EQ(d.body[1].paragraph.text(), S("Кубок"));
  // Only the city is given as a place, and the cell still keeps the comma and space that follow
  // it.
  EXPECT_EQ(d.tables()[0]->rows[0][1].text(), S("Тверь, "));
  EXPECT_EQ(d.tables()[0]->rows[1][1].text(), S("01 марта 2024 - 02 марта 2024"));
  ASSERT_FALSE(p.dialogs.shown().empty());
  // The proposed name is built from the title and the event's EVENT_START and EVENT_END, not from
  // the day of the clicked group. The file really written is the scripted answer.
  EXPECT_EQ(p.dialogs.shown().back().path,
            core::documentsDir() + S("/Общая информация 01.03.2024-02.03.2024"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  // The event node's popup, in English.
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs::Answer english;
  english.language = 2;
  options.answer(english);
  p.dialogs.answerFile(file);
  p.clickNode(eventKey, Qt::RightButton);
  ASSERT_TRUE(RealProgram::clickPopupItem(core::popupHost()->item(S("mnuInfo1"))));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  // The second document went to the same path, so the file is read again; until then d still holds
  // the Russian text of the first round.
  d = support::readDocx(file);
  EXPECT_EQ(d.body[0].paragraph.text(), S("General information about the Event"));
  EXPECT_EQ(d.tables()[0]->rows[1][1].text(), S("01 MAR 2024 - 02 MAR 2024"));
  p.close();
  // DocLanguage lives in core::app() and outlasts p, so it is put back to 0 for tests that run
  // later in the same process.
  core::app().DocLanguage = 0;
}

TEST(ProgrammeInTheProgram, FromTheDocumentsMenu) {
  QString groupKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("02.03.2024")}});
    groupKey = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                   .group(S("10:00-11:00 Группа: Юниорки"), support::Sport::Rhythmic,
                          {{"FLOW_HOUR_FROM", S("10")},
                           {"FLOW_MIN_FROM", S("00")},
                           {"FLOW_AGE_FROM", S("2012")},
                           {"FLOW_AGE_TO", S("2012")}})
                   .key;
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Программа.xlsx");
  p.clickNode(groupKey);
  options.ok();
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuProg")));
  // One entry in the list shows that the programme was saved under the scripted name and opened
  // once; of the workbook itself only the size is checked.
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_GT(QFileInfo(file).size(), 0);
  ASSERT_FALSE(p.dialogs.shown().empty());
  EXPECT_EQ(p.dialogs.shown().back().path,
            core::documentsDir() + S("/Программа соревнований 01.03.2024-02.03.2024"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  p.close();
}

TEST(JudgesInTheProgram, CertificateAndListFromTheMenu) {
  QString flowKey, eventKey;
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
    // A null position leaves this judge without a number. Making the certificate stores the next
    // one after the highest, 3 + 1 = 4, which the MAX(JUDGE_POS) query below reads back.
    b.judge(ev.key, S("Белова Б."), QVariant(), {{"JUDGE_CATEGORY", S("Судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;

  p.clickNode(flowKey);
  const QString docx = p.dataDir() + S("/Бригада.docx");
  options.ok();
  p.dialogs.answerFile(docx);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuJudges")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{docx});
  // Start and end are the same day here, so the name carries one date, where the two-day events
  // above get 01.03.2024-02.03.2024.
  EXPECT_EQ(p.dialogs.shown().back().path,
            core::documentsDir() + S("/Судейская бригада 01.03.2024"));
  const support::Docx d = support::readDocx(docx);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  EXPECT_EQ(d.body[4].paragraph.text(), S("Главный судья"));
  EXPECT_EQ(d.body[7].paragraph.text(), S("Судья"));
  // The unnumbered judge now stands after the highest number.
  EXPECT_EQ(core::db().scalar(data::Table::JUDGES, S("MAX(JUDGE_POS)")).toInt(), 4);
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  // The second document starts from an empty list again, and both dialogs get new answers, as the
  // first pair went to the certificate.
  platform::clearOpenedDocuments();
  const QString xlsx = p.dataDir() + S("/Судьи.xlsx");
  options.ok();
  p.dialogs.answerFile(xlsx);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuJudgesList")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{xlsx});
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Судейская бригада"));
  p.close();
}
