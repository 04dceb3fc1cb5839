// In the real program: the artistic summary protocol from the main menu on a
// flow node, through the kind dialog and the save dialog, with real clicks.
#include <gtest/gtest.h>

#include "core/mainwindow.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ArtisticSummaryInTheProgram, BothSheetsFromTheMenuOnAFlow) {
  QString groupKey, flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")},
                                        {"EVENT_CITY", S("Тверь")},
                                        {"EVENT_START", S("01.03.2024")},
                                        {"EVENT_END", S("01.03.2024")}});
    auto g = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                 .group(S("10:00-11:00 Группа: Юноши"), support::Sport::Artistic,
                        {{"FLOW_ART_MAN", true},
                         {"FLOW_ART_GRADE_NUMBER", 2},
                         {"FLOW_ART_GRADE_NAME", S("2 разряд")},
                         {"FLOW_ART_AGE_NAME", S("Юноши (12-13 лет)")},
                         {"FLOW_ART_AGE_NUMBER", 2},
                         {"FLOW_AGE_FROM", S("2011")},
                         {"FLOW_AGE_TO", S("2012")}});
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    flowKey = f.key;
    f.girl(S("Пётр"), 1,
           {{"GIRL_RESULT_V5", 12.5}, {"GIRL_POS_V5", 1}, {"GIRL_RESULT", 12.5}, {"GIRL_POS", 1}});
    ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Итоги.xlsx");

  p.clickNode(flowKey);
  options.answer({.kind = 2});
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(core::mainWindow()->SelectedKey(), groupKey);
  ASSERT_EQ(options.shown().size(), 1u);
  EXPECT_EQ(options.shown()[0].dialog, S("frmDocFormatART"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  office::SheetReader r;
  ASSERT_EQ(r.open(file), QString());
  EXPECT_EQ(r.sheetName(1), S("Многоборье"));
  EXPECT_EQ(r.text(1, 5, 1), S("Юноши, 2 разряд  (2011-2012 г.)"));
  EXPECT_EQ(r.text(1, 7, 4), S("Пётр"));
  EXPECT_EQ(r.text(1, 10, 5), S("Смирнова ()"));  // base row 8
  EXPECT_EQ(r.sheetName(2), S("Отдельные виды"));
  // Parallel bars: the second row of blocks from 6 + 1 + 3, second block.
  EXPECT_EQ(r.text(2, 10, 8), S("Параллельные брусья"));
  EXPECT_EQ(r.text(2, 11, 7), S("Пётр"));
  EXPECT_EQ(r.displayText(2, 11, 8), S("12.500"));
  p.close();
}
