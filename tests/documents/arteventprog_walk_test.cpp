// In the real program, with real clicks: the artistic programme and
// schedule of a day from the start list's menu item.
#include <gtest/gtest.h>

#include "core/app.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

// Fills the program's database with one men's group of one flow and one gymnast, starts the
// program, selects the flow and clicks the menu item, then reads the saved workbook back from
// disk. The answers for the choice and file dialogs are laid ready before the click, since the
// click runs the whole chain up to the opened document.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ArtProgInTheProgram, ProgrammeAndScheduleFromTheStartList) {
  // Filled by the lambda while the database is being built, and needed later to find the flow's
  // node, so it must be declared before `p`.
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")}, {"EVENT_LOGO_PRINT", 0}});
    auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    auto group = day.group(S("10:00-11:00 Группа: Юниоры"), support::Sport::Artistic,
                           {{"FLOW_ART_MAN", true},
                            {"FLOW_ART_GRADE_NAME", S("II")},
                            {"FLOW_ART_AGE_NAME", S("Юноши (11 лет)")},
                            {"FLOW_ART_AGE_NUMBER", 2},
                            {"FLOW_AGE_FROM", S("2013")},
                            {"FLOW_AGE_TO", S("2013")}});
    auto flow = group.flow(S("Поток 1"));
    flowKey = flow.key;
    flow.girl(S("Иван Орлов"), 1, {{"GIRL_CATEGORY", S("II")}, {"GIRL_COACH", S("Петров")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  // Day 0 is the first in the choice, here the only one.
  documents::ScriptedDocDialogs::Answer prog;
  prog.day = 0;
  prog.kind = 3;  // "Программа + Расписание (СГ)"
  options.answer(prog);
  const QString file = p.dataDir() + S("/Программа СГ.xlsx");
  p.dialogs.answerFile(file);

  p.clickNode(flowKey);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuStProt")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  office::SheetReader r;
  ASSERT_EQ(r.open(file), QString());
  EXPECT_EQ(r.sheetName(1), S("Программа"));
  EXPECT_EQ(r.sheetName(2), S("Расписание"));
  EXPECT_EQ(r.text(1, 3, 1), S("01.03.2024"));
  // With no items the block is header 3, closing row 4, flow 5. On the schedule an empty row 5
  // follows, so the title is in row 6, the table header in 7 and the gymnast in 8.
  EXPECT_EQ(r.text(1, 5, 2), S("Поток 1"));
  EXPECT_EQ(r.text(1, 5, 3), S("II (Юноши 2013 г.)"));
  EXPECT_EQ(r.text(2, 6, 1), S("Поток 1  II (Юноши 2013 г.)"));
  EXPECT_EQ(r.text(2, 8, 2), S("Иван Орлов"));
  EXPECT_EQ(r.text(2, 8, 5), S("Петров"));
  p.close();
}
