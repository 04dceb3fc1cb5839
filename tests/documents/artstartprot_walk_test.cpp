// In the real program, with real clicks: the artistic start protocol from
// the start list command, saved as a workbook and read back.
#include <gtest/gtest.h>

#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

// Starts the program on a database seeded with one men's flow, runs the start protocol command by
// clicks and reads the saved workbook back. The answers for the options dialog and the file dialog
// are prepared first, because both are asked for while the menu click is being handled. The flow's
// key is carried out of the seeding callback so that its node can be clicked.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ArtStartInTheProgram, StartProtocolsFromTheStartList) {
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")}, {"EVENT_LOGO_PRINT", 0}});
    auto group = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                     .group(S("10:00-11:00 Группа: Юниоры"), support::Sport::Artistic,
                            {{"FLOW_ART_MAN", true},
                             {"FLOW_ART_GRADE_NUMBER", 0},
                             {"FLOW_ART_GRADE_NAME", S("Юный гимнаст")},
                             {"FLOW_ART_AGE_NAME", S("Юноши (11 лет)")},
                             {"FLOW_AGE_FROM", S("2013")},
                             {"FLOW_AGE_TO", S("2013")}});
    auto flow = group.flow(S("Поток 1"));
    flowKey = flow.key;
    flow.girl(S("Иван Орлов"), 1, {{"GIRL_CATEGORY", S("II")}, {"GIRL_CITY", S("Тверь")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  documents::ScriptedDocDialogs::Answer start;
  start.day = 0;
  start.kind = 0;  // "Стартовые протоколы (СГ)"
  options.answer(start);
  const QString file = p.dataDir() + S("/Старт СГ.xlsx");
  p.dialogs.answerFile(file);

  p.clickNode(flowKey);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuStProt")));
  // Fatal on failure, since the checks below read this file.
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  office::SheetReader r;
  ASSERT_EQ(r.open(file), QString());
  EXPECT_EQ(r.sheetName(1), S("Юный гимнаст Юноши1"));
  // Equal first and last years of birth are printed once, "2013 г.", not as a range.
  EXPECT_EQ(r.text(1, 1, 1), S("Команда № 1    Юный гимнаст (Юноши 2013 г.)"));
  EXPECT_EQ(r.text(1, 3, 4), S("Иван Орлов"));
  // Grade number 0 gives the men six blocks. The last starts in column 41, so its caption is in 44
  // and the city in 42.
  EXPECT_EQ(r.text(1, 2, 44), S("Перекладина"));
  EXPECT_EQ(r.text(1, 3, 42), S("Тверь"));
  EXPECT_EQ(r.text(1, 3, 14), S("0"));  // the sum of the empty scores
  p.close();
}
