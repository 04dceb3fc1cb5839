#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "office/workbook.h"
#include "support/builder.h"
#include "support/child.h"
#include "support/printers.h"
#include "support/references.h"

using data::Table;

namespace {

TEST(Builder, ChainKeysEveryRowUnderItsParent) {
  support::Builder b;
  const auto ev = b.event(QStringLiteral("Кубок"), {{"EVENT_NAME", QStringLiteral("К")}});
  const auto day = ev.day(QStringLiteral("1-й день"));
  const auto g =
      day.group(QStringLiteral("Юниорки"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  const auto fl = g.flow(QStringLiteral("Поток 1"));
  const auto anna = fl.girl(QStringLiteral("Анна"), 1, {{"girl_perform", false}});
  anna.marks({{"RES_V1D1", 2.5}}).team({QStringLiteral("Анна"), QStringLiteral("Вера")});

  EXPECT_TRUE(ev.key.endsWith(u'R'));
  EXPECT_TRUE(g.key.endsWith(u'F'));
  EXPECT_EQ(anna.fullKey, ev.key + u'.' + day.key + u'.' + g.key + u'.' + fl.key + u'.' + anna.key);

  const data::Row e = ev.row();
  EXPECT_EQ(e.text("EVENT_NAME"), QStringLiteral("К"));  // the test's value wins
  EXPECT_EQ(e.text("EVENT_FULLNAME"), QStringLiteral("Кубок"));
  const data::Row gr = g.row();
  EXPECT_TRUE(gr.yes("FLOW_EST"));
  for (const char* off : {"FLOW_OFP", "FLOW_AER", "FLOW_MAN", "FLOW_KAT", "FLOW_ART"})
    EXPECT_FALSE(gr.yes(off)) << off;
  EXPECT_EQ(gr.integer("FLOW_GROUP"), 1);
  EXPECT_FALSE(anna.row().yes("GIRL_PERFORM"));  // field names match in any letter case

  data::Database& db = b.database();
  const auto res = db.first(Table::RES, data::Where::eq("RES_PARENT", anna.key));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->real("RES_V1D1"), 2.5);
  const auto team = db.first(Table::TEAMS, data::Where::eq("TEAM_PARENT", anna.key));
  ASSERT_TRUE(team);
  EXPECT_EQ(team->text("TEAM_MEMBER2"), QStringLiteral("Вера"));
  EXPECT_TRUE(team->isNull("TEAM_MEMBER3"));
}

TEST(References, DumpShowsWhatDiffersFromANewSheet) {
  office::Workbook wb;
  office::Sheet& s = wb.sheet(1);
  s.setText(1, 1, QStringLiteral("Итог \"А\"\nдалее"));
  s.range(QStringLiteral("A1:C1")).merge();
  s.setNumber(2, 2, 12.5);
  s.cell(2, 2).setNumberFormat(QStringLiteral("0.00")).setBold();
  s.cell(2, 3).setBorder(office::Edge::Bottom, office::mediumLine(office::rgb(255, 0, 0)));
  s.setColumnWidth(2, 20);
  s.setColumnHidden(4, true);
  s.setRowHeight(3, 30);
  office::FontPatch italic;
  italic.italic = true;
  s.setRichText(3, 1, QStringLiteral("ab"), {{1, 1, italic}});
  s.pageSetup().orientation = office::Orientation::Landscape;
  s.pageSetup().fitToPages(1, 0);
  wb.addSheet(QStringLiteral("Второй"));
  EXPECT_EQ(support::dumpWorkbook(wb), QStringLiteral("sheet 1 \"Лист1\"\n"
                                                      "column B width 20.00\n"
                                                      "column D hidden\n"
                                                      "row 3 height 30.00\n"
                                                      "merge A1:C1\n"
                                                      "page landscape fit=1x0\n"
                                                      "A1 text \"Итог \\\"А\\\"\\nдалее\"\n"
                                                      "B2 number 12.5 | bold numfmt=\"0.00\"\n"
                                                      "C2 empty | bottom=medium#FF0000\n"
                                                      "A3 text \"ab\" runs=[1+1 italic]\n"
                                                      "sheet 2 \"Второй\" active\n"));
}

TEST(References, MismatchNamesTheLineAndTheSwitchRewrites) {
  QTemporaryDir dir;
  const QString ref = dir.filePath(QStringLiteral("references/doc.txt"));
  const QString text = QStringLiteral("a\nb\n");
  const auto missing = support::matchesReference(text, ref);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("TARVEX_UPDATE_REFERENCES=1"), std::string::npos);

  qputenv("TARVEX_UPDATE_REFERENCES", "1");
  EXPECT_TRUE(support::matchesReference(text, ref));
  qunsetenv("TARVEX_UPDATE_REFERENCES");
  EXPECT_TRUE(support::matchesReference(text, ref));
  const auto changed = support::matchesReference(QStringLiteral("a\nc\n"), ref);
  EXPECT_FALSE(changed);
  EXPECT_NE(std::string(changed.message()).find("differs at line 2"), std::string::npos)
      << changed.message();
}

// The memory bounds of the readers' tests rest on this: what the child's
// work grew by, even when the parent holds file pages the child never
// touches (before, 64 MB of them hid 64 MB of growth).
TEST(InChild, GrowthIsCountedWhateverTheParentHolds) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("pages")));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const qint64 size = 64 << 20;
  ASSERT_TRUE(f.resize(size));
  const uchar* pages = f.map(0, size);
  ASSERT_TRUE(pages);
  long sum = 0;
  for (qint64 i = 0; i < size; i += 4096) sum += pages[i];
  EXPECT_EQ(sum, 0);
  for (const int mb : {0, 48}) {
    const support::Outcome out = support::inChild([mb] {
      std::vector<char> v(size_t(mb) << 20);
      if (!v.empty()) memset(v.data(), 1, v.size());
      return v.empty() ? 0 : v[v.size() / 2];
    });
    EXPECT_EQ(out.code, mb ? 1 : 0);
    EXPECT_GE(out.grownMb, mb - 2) << mb;
    EXPECT_LE(out.grownMb, mb + 8) << mb;
  }
}

}  // namespace
