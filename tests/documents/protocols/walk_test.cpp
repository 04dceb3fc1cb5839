// In the real program: the summary protocol from the main menu on a flow
// node and from the group node's popup, with real clicks.
#include <gtest/gtest.h>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

// Seeds a database with a small event, starts the program on it and makes protocols through
// simulated clicks. The builder hands back node keys, which the tests later use to click tree
// nodes. Answers to the options window and the file dialog are set before the click that needs
// them, because the checks straight after the click expect the whole export to be done. Each
// written workbook is then reopened and read by sheet, row and column, all counted from 1, so the
// checks cover the saved file as well as the windows.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(SummaryProtocolInTheProgram, FromTheMenuOnAFlowAndFromTheGroupPopup) {
  // Declared outside the lambda and captured by reference, so the keys made while seeding are
  // still there for the clicks below.
  QString groupKey, flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("01.03.2024")}});
    auto g = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                 .group(S("10:00-11:00 Группа: Юниорки, 2 вида"));
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    flowKey = f.key;
    // Only V2 and V4 carry marks, which gives two apparatus columns; the total is 9.5 + 9.0 =
    // 18.5.
    f.girl(
        S("Анна"), 1,
        {{"GIRL_RESULT_V2", 9.5}, {"GIRL_RESULT_V4", 9.0}, {"GIRL_RESULT", 18.5}, {"GIRL_POS", 1}});
    f.girl(S("Вера"), 2, {{"GIRL_RESULT_V2", 9.0}, {"GIRL_RESULT", 9.0}, {"GIRL_POS", 2}});
    ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Протокол.xlsx");

  // The main menu on a flow: the group's protocol, and the group selected.
  p.clickNode(flowKey);
  options.ok();
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  // The whole list is compared, so an extra opened document fails the test just as a missing one
  // does.
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  // The click was on the flow, so this shows that the command itself moved the selection up to the
  // parent group.
  EXPECT_EQ(core::mainWindow()->SelectedKey(), groupKey);
  ASSERT_EQ(options.shown().size(), 1u);
  EXPECT_TRUE(options.shown()[0].layout.apparatus);
  ASSERT_FALSE(p.dialogs.shown().empty());
  // The suggested name keeps only the middle of the group's name: "10:00-11:00 Группа: Юниорки, 2
  // вида" gives "Юниорки", without the time or the apparatus count.
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Итоговый протокол Юниорки"));
  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.text(1, 3, 1), S("Итоговый протокол Юниорки"));
  EXPECT_EQ(r.text(1, 4, 10), S("Сумма"));  // two apparatus columns, H and I
  EXPECT_EQ(r.text(1, 5, 3), S("Анна"));
  EXPECT_EQ(r.value(1, 5, 10).toDouble(), 18.5);
  EXPECT_EQ(r.text(1, 9, 7), S("Смирнова"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  // The group's popup; Cancel in the options ends it without a save dialog.
  platform::clearOpenedDocuments();
  // The dialog list keeps growing through the test, so the cancelled run is judged by its count
  // staying the same.
  const size_t asked = p.dialogs.shown().size();
  options.cancel();
  p.clickNode(groupKey, Qt::RightButton);
  ASSERT_TRUE(p.clickPopupItem(S("mnuSvod2")));
  // Two in all: the confirmed window from the menu run and this cancelled one.
  EXPECT_EQ(options.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown().size(), asked);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  p.close();
}

TEST(SummaryProtocolInTheProgram, FitnessAndAestheticGroupsFromTheMenu) {
  QString fitKey, estFlowKey, estKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("01.03.2024")}});
    auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    // Two named exercises take the place of apparatus here; the second one heads column 6 and the
    // total 8.5 + 7.0 = 15.5 follows in column 7.
    auto fit =
        day.group(S("10:00-11:00 Группа: Дети, 2 вида"), support::Sport::Fitness,
                  {{"FLOW_OFP_N", 2}, {"FLOW_OFP_EX1", S("Бег")}, {"FLOW_OFP_EX2", S("Прыжок")}});
    fitKey = fit.key;
    fit.flow(S("Поток 1"))
        .girl(S("Анна"), 1,
              {{"GIRL_RESULT_OFP1", 8.5},
               {"GIRL_RESULT_OFP2", 7.0},
               {"GIRL_RESULT", 15.5},
               {"GIRL_POS", 1}});
    auto est = day.group(S("11:00-12:00 Группа: Девушки"), support::Sport::Aesthetic);
    estKey = est.key;
    auto f = est.flow(S("Поток 1"));
    estFlowKey = f.key;
    f.girl(S("Грация"), 1, {{"GIRL_RESULT", 17.5}, {"GIRL_POS", 1}, {"GIRL_CITY", S("Тверь")}});
    ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;

  const QString fitFile = p.dataDir() + S("/ОФП.xlsx");
  p.clickNode(fitKey);
  options.ok();
  p.dialogs.answerFile(fitFile);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{fitFile});
  EXPECT_EQ(p.dialogs.shown().back().path, core::documentsDir() + S("/Итоговый протокол Дети"));
  office::SheetReader r;
  ASSERT_EQ(r.open(fitFile).message, QString());
  EXPECT_EQ(r.text(1, 3, 1), S("Итоговый протокол Дети"));
  EXPECT_EQ(r.text(1, 4, 6), S("Прыжок"));
  EXPECT_EQ(r.value(1, 5, 7).toDouble(), 15.5);
  EXPECT_EQ(r.text(1, 7, 7), S("Смирнова"));

  const QString estFile = p.dataDir() + S("/ЭГ.xlsx");
  // Without this the fitness file would still be listed and the one-file comparison below would
  // fail.
  platform::clearOpenedDocuments();
  p.clickNode(estFlowKey);
  options.ok();
  p.dialogs.answerFile(estFile);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{estFile});
  EXPECT_EQ(core::mainWindow()->SelectedKey(), estKey);
  office::SheetReader e;
  ASSERT_EQ(e.open(estFile).message, QString());
  EXPECT_EQ(e.text(1, 4, 1), S("Возрастная категория «Девушки»"));
  // Name and city share one cell in this layout, and the first participant stands on row 8, not on
  // row 5 as in the other two protocols.
  EXPECT_EQ(e.text(1, 8, 2), S("Грация, Тверь"));
  EXPECT_EQ(e.text(1, 11, 7), S("Смирнова"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  p.close();
}
