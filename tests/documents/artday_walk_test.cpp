// In the real program, with real clicks: the artistic documents of a day
// from the start list command (the start protocols, the judges' protocols,
// the programme and schedule), saved as a workbook and read back.
#include <gtest/gtest.h>

#include <vector>

#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Cell {
  int sheet, row, col;
  const char* text;
};

// One document of the start list's artistic choice, on a day with one men's
// group of one flow and one gymnast.
struct ArtDayWalk {
  const char* name;
  data::FieldValues group, gymnast;  // beside the group's sex
  int kind;                          // the choice dialog's document kind
  const char* file;                  // in the data folder
  std::vector<const char*> sheets;   // the sheet names from sheet 1 on
  std::vector<Cell> cells;
};

const ArtDayWalk kWalks[] = {
    {"StartProtocolsFromTheStartList",
     {{"FLOW_ART_GRADE_NUMBER", 0},
      {"FLOW_ART_GRADE_NAME", S("Юный гимнаст")},
      {"FLOW_ART_AGE_NAME", S("Юноши (11 лет)")},
      {"FLOW_AGE_FROM", S("2013")},
      {"FLOW_AGE_TO", S("2013")}},
     {{"GIRL_CATEGORY", S("II")}, {"GIRL_CITY", S("Тверь")}},
     0,  // "Стартовые протоколы (СГ)"
     "/Старт СГ.xlsx",
     {"Юный гимнаст Юноши1"},
     {{1, 1, 1, "Команда № 1    Юный гимнаст (Юноши 2013 г.)"},
      {1, 3, 4, "Иван Орлов"},
      {1, 2, 44, "Перекладина"},
      {1, 3, 42, "Тверь"},
      {1, 3, 14, "0"}}},  // the sum of the empty scores
    {"JudgesProtocolsFromTheStartList",
     {{"FLOW_ART_GRADE_NUMBER", -1},
      {"FLOW_ART_GRADE_NAME", S("II")},
      {"FLOW_ART_AGE_NAME", S("Юноши (11 лет)")}},
     {{"GIRL_CATEGORY", S("II")}},
     1,  // "Протоколы для судей (СГ)"
     "/Судьи СГ.xlsx",
     {"II Юноши"},
     {{1, 4, 6, "Вольные упражнения"}, {1, 9, 3, "Иван Орлов"}, {1, 4 + 16 * 2, 6, "Перекладина"}}},
    {"ProgrammeAndScheduleFromTheStartList",
     {{"FLOW_ART_GRADE_NAME", S("II")},
      {"FLOW_ART_AGE_NAME", S("Юноши (11 лет)")},
      {"FLOW_ART_AGE_NUMBER", 2},
      {"FLOW_AGE_FROM", S("2013")},
      {"FLOW_AGE_TO", S("2013")}},
     {{"GIRL_CATEGORY", S("II")}, {"GIRL_COACH", S("Петров")}},
     3,  // "Программа + Расписание (СГ)"
     "/Программа СГ.xlsx",
     {"Программа", "Расписание"},
     {{1, 3, 1, "01.03.2024"},
      {1, 5, 2, "Поток 1"},
      {1, 5, 3, "II (Юноши 2013 г.)"},
      {2, 6, 1, "Поток 1  II (Юноши 2013 г.)"},
      {2, 8, 2, "Иван Орлов"},
      {2, 8, 5, "Петров"}}},
};

// Names the case in the test's output.
void PrintTo(const ArtDayWalk& w, std::ostream* os) { *os << w.name; }

struct ArtDayInTheProgram : ::testing::TestWithParam<ArtDayWalk> {};

}  // namespace

TEST_P(ArtDayInTheProgram, DocumentFromTheStartList) {
  const ArtDayWalk& w = GetParam();
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")}, {"EVENT_LOGO_PRINT", 0}});
    data::FieldValues group = {{"FLOW_ART_MAN", true}};
    group.insert(group.end(), w.group.begin(), w.group.end());
    auto flow = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                    .group(S("10:00-11:00 Группа: Юниоры"), support::Sport::Artistic, group)
                    .flow(S("Поток 1"));
    flowKey = flow.key;
    flow.girl(S("Иван Орлов"), 1, w.gymnast);
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  documents::ScriptedDocDialogs::Answer choice;
  choice.day = 0;
  choice.kind = w.kind;
  options.answer(choice);
  const QString file = p.dataDir() + S(w.file);
  p.dialogs.answerFile(file);

  p.clickNode(flowKey);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuStProt")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  for (int k = 0; k < int(w.sheets.size()); ++k)
    EXPECT_EQ(r.sheetName(k + 1), S(w.sheets[size_t(k)])) << k + 1;
  for (const Cell& c : w.cells)
    EXPECT_EQ(r.text(c.sheet, c.row, c.col), S(c.text)) << c.sheet << ":" << c.row << "," << c.col;
  p.close();
}

INSTANTIATE_TEST_SUITE_P(Walks, ArtDayInTheProgram, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });
