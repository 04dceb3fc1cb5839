/*
 * Checks the rules behind importing lists of athletes and team members, with no window involved. A
 * stored text becomes a column map, which together with the discipline decides the rows that
 * readPreview and readMemberRows take from a sheet. Preview rows pass through builderRowOf into a
 * packed member text, which cardInputOf opens on a card and cardRow writes again. The sheets are
 * written into temporary directories for each test, so the expected names and row counts must stay
 * in step with what importfixture writes. The last tests cover the card's own checks and its
 * type-ahead lists read from a database.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/discipline.h"
#include "groups/import/cardlogic.h"
#include "groups/import/importlogic.h"
#include "importfixture.h"
#include "office/sheetreader.h"
#include "support/builder.h"
#include "support/printers.h"

using namespace groups;
using importfixture::S;

namespace {

TEST(ImportColumnMap, DefaultRoundTripAndBrokenTextsFallBack) {
  // The text holds seven columns, seven flags, then the first and last row index, sixteen numbers
  // in all. The 7 sets how many columns and flags are expected, and the third argument is the text
  // used when the first cannot be read.
  const ColumnMap m = parseColumnMap(S(kDefaultListMap), 7, kDefaultListMap, 999);
  EXPECT_EQ(m.column, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(m.flag, (std::vector<int>{2, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(m.firstIndex, 0);
  EXPECT_EQ(m.lastIndex, 0);
  EXPECT_EQ(formatColumnMap(m), S(kDefaultListMap));

  // Columns may be -1, repeat no order and go beyond the number of fields; here the name comes
  // from column 3 and the rows are given by 4 and 20. A valid text must come back unchanged, or a
  // user's stored choice would drift with each save.
  const QString mine = S("3.-1.0.1.2.5.7.2.0.1.1.0.1.1.4.20");
  EXPECT_EQ(formatColumnMap(parseColumnMap(mine, 7, kDefaultListMap, 999)), mine);
  // One wrong number discards the whole text, not just its own field. Among the refusals are
  // column 26, a name flag of 0, a flag of 3 and a first index of 999, which must stay below the
  // limit of 999 passed in.
  for (const char* bad : {"", "1.2.3", "26.1.2.3.4.5.6.2.1.1.1.1.1.0.0.0",
                          "0.1.2.3.4.5.6.0.1.1.1.1.1.0.0.0", "0.1.2.3.4.5.6.2.1.1.1.1.1.0.999.0",
                          "0.1.2.3.4.5.6.2.3.1.1.1.1.0.0.0", "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p"})
    EXPECT_EQ(formatColumnMap(parseColumnMap(S(bad), 7, kDefaultListMap, 999)), S(kDefaultListMap))
        << bad;
  // Three fields give a text of eight numbers: three columns, three flags and the two row indexes.
  // The limit of 1000 still admits a last index equal to it, while the first index goes up to 999.
  const ColumnMap g = parseColumnMap(S(kDefaultMemberMap), 3, kDefaultMemberMap, 1000);
  EXPECT_EQ(g.column, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g.flag, (std::vector<int>{2, 2, 1}));
  // The last-row list of the member import has 1000 rows.
  EXPECT_EQ(parseColumnMap(S("0.1.2.2.2.1.999.1000"), 3, kDefaultMemberMap, 1000).lastIndex, 1000);
  // columnEntry counts from 1, so 26 is the letter Z, whereas a stored column of 26 is refused
  // above.
  EXPECT_EQ(columnEntry(1), S("1 (A)"));
  EXPECT_EQ(columnEntry(26), S("26 (Z)"));
}

TEST(ImportModes, CaptionsAndTeamMembersPerDiscipline) {
  // The braces fill TeamSettings by position, so a change in the order of its fields shifts the
  // meaning of these cases. When members is true the name cell lists a team's members and expected
  // is their number, for example 3 for discipline 5 with category 2; otherwise expected is 0.
  struct Case {
    TeamSettings s;
    const char* name;
    bool members;
    int expected, yearFlag;
    bool locked;
    const char* caption;
  } cases[] = {
      {{1}, "Имя спортсмена", false, 0, 2, true, "Загрузить список спортсменов"},
      {{2, true}, "Название команды", false, 0, 0, false, "Загрузить список команд"},
      {{4, false, true}, "Название команды", false, 0, 0, true, "Загрузить список команд"},
      {{5, false, false, 0, 0},
       "Имя спортсмена",
       false,
       0,
       2,
       true,
       "Загрузить список спортсменов"},
      {{5, false, false, 0, 2}, "Состав команды", true, 3, 0, true, "Загрузить список команд"},
      {{5, false, false, 0, 5}, "Состав команды", true, 8, 0, true, "Загрузить список команд"},
      {{6, false, false, 0, 0, 1}, "Состав команды", true, 2, 0, true, "Загрузить список команд"},
      {{6, false, false, 0, 0, 2},
       "Название команды",
       false,
       0,
       0,
       true,
       "Загрузить список команд"},
      {{7, false, false, 0, 0, 0, 1},
       "Состав команды",
       true,
       3,
       0,
       true,
       "Загрузить список спортсменов"},
  };
  // The trace names the discipline of a failing case, but several cases share one, so look at the
  // compared values to tell them apart.
  for (const Case& c : cases) {
    const ImportMode m = importMode(c.s);
    SCOPED_TRACE(c.s.discipline);
    EXPECT_EQ(m.nameCaption, S(c.name));
    EXPECT_EQ(m.teamMembers, c.members);
    EXPECT_EQ(m.expected, c.expected);
    EXPECT_EQ(m.yearFlag, c.yearFlag);
    EXPECT_EQ(m.yearLocked, c.locked);
    EXPECT_EQ(m.caption, S(c.caption));
  }
}

// Members are destroyed in reverse order, so the reader goes before the directory that holds its
// file. A failed assertion in SetUp keeps the test body from running on a book that did not open.
struct PreviewTest : ::testing::Test {
  QTemporaryDir dir;
  office::SheetReader book;
  void SetUp() override {
    const QString p = dir.filePath("list.xlsx");
    importfixture::writeListBook(p);
    ASSERT_EQ(book.open(p).message, QString());
  }
  // The map's indexes of 0 mean from row 1 to the open end. onlyYear keeps its default, under
  // which the range 2012 to 2013 applies to discipline 1; tests that want every year switch it
  // off.
  PreviewRequest request(int discipline = 1) {
    PreviewRequest r;
    r.map = parseColumnMap(S(kDefaultListMap), 7, kDefaultListMap, 999);
    r.yearFrom = 2012;
    r.yearTo = 2013;
    r.team.discipline = discipline;
    return r;
  }
  // Cell 0 is the name, so a row kept without a name shows up as an empty string and still counts.
  static QStringList names(const std::vector<PreviewRow>& rows) {
    QStringList n;
    for (const PreviewRow& r : rows) n << r.cells[0];
    return n;
  }
};

TEST_F(PreviewTest, OpenEndYearRangeAndCleanedCells) {
  const auto rows = readPreview(book, request());
  // Row 3 has no year, row 5 is out of range, row 6 has no name and ends
  // the list; the blank name of row 4 does not end it.
  ASSERT_EQ(names(rows), (QStringList{S("Иванова Анна"), S("Смирнова Вера"), QString()}));
  EXPECT_EQ(rows[0].cells[3], S("Клуб «Олимп»"));
  EXPECT_EQ(rows[0].cells[1], S("2012"));
  EXPECT_EQ(rows[1].cells[1], S("05.03.2013"));
  EXPECT_EQ(rows[1].cells[3], S("№5"));
  EXPECT_EQ(rows[0].cells[6], QString()) << "the subgroup is not read by default";

  // Rows 1 to 5 stand before the empty row 6, so 5 means that nothing was filtered. The range
  // drops rows 3 and 5 and leaves 3. Men's individuals lose only row 3, which has no year, and
  // keep row 5 although it is out of range, which gives 4.
  struct Case {
    int discipline, manType;
    bool onlyYear;
    int count;
  } cases[] = {
      {1, 0, false, 5},  // the range is not applied
      {2, 0, true, 5},   // group performances keep every year
      {4, 0, true, 5},   // so do aesthetic groups
      {3, 0, true, 3},   // fitness tests apply it
      {6, 0, false, 4},  // men's individuals need a year
      {6, 2, true, 5},   // men's groups neither
  };
  // A new request is built for each case, so no setting carries over to the next one.
  for (const Case& c : cases) {
    PreviewRequest r = request(c.discipline);
    r.team.manType = c.manType;
    r.onlyYear = c.onlyYear;
    EXPECT_EQ(readPreview(book, r).size(), size_t(c.count)) << c.discipline << " " << c.manType;
  }
}

TEST_F(PreviewTest, SubgroupFilterSkipsBeforeTheEmptyRowTest) {
  PreviewRequest r = request();
  r.onlyYear = false;
  // The subgroup column is off in the default map; without this flag the cell would stay empty and
  // the filter would have nothing to compare.
  r.map.flag[6] = 1;
  r.subgroup = S("B");
  const auto rows = readPreview(book, r);
  // Cyrillic в counts as B; the empty row 6 does not match and is skipped,
  // so row 7 is still read.
  EXPECT_EQ(names(rows), (QStringList{S("Смирнова Вера"), S("Козлова Ира"), S("Лишняя Катя")}));
  EXPECT_EQ(rows[1].cells[6], S("B"));
  // The case of the filter counts: AB finds one row and ab finds none.
  r.subgroup = S("AB");
  EXPECT_EQ(readPreview(book, r).size(), 1u);
  r.subgroup = S("ab");
  EXPECT_EQ(readPreview(book, r).size(), 0u);
  r.subgroup = S("A");
  EXPECT_EQ(names(readPreview(book, r)), QStringList{S("Иванова Анна")});
}

TEST_F(PreviewTest, FixedRowRange) {
  PreviewRequest r = request();
  r.onlyYear = false;
  // The first index counts from 0 and the last one is the row number itself, with 0 standing for
  // the open end. So 4 and 7 read rows 5, 6 and 7.
  r.map.firstIndex = 4;  // row 5
  r.map.lastIndex = 7;
  // The empty row 6 stays in a fixed range.
  EXPECT_EQ(names(readPreview(book, r)),
            (QStringList{S("Попова Ольга"), QString(), S("Лишняя Катя")}));
  // The range now starts at row 5 and ends at row 3, which gives no rows and no error.
  r.map.lastIndex = 3;
  EXPECT_TRUE(readPreview(book, r).empty());
  r.map.firstIndex = 0;
  // A last row past the data is cut to the sheet's end, so 500 gives the seven rows there are.
  r.map.lastIndex = 500;  // far below the sheet's end
  EXPECT_EQ(readPreview(book, r).size(), 7u);
}

// The progress is asked before every row looked at, skipped rows too, with
// the rows looked at of those there are; once it says stop, the rows so
// far come back and no further row is looked at.
TEST_F(PreviewTest, AsksItsProgressBeforeEveryRowAndStopsWhenTold) {
  PreviewRequest r = request();
  r.map.lastIndex = 7;  // rows 1..7, the year range skipping rows 3 and 5
  std::vector<std::pair<qint64, qint64>> asked;
  const auto all = readPreview(book, r, [&](qint64 done, qint64 total) {
    asked.emplace_back(done, total);
    return true;
  });
  // Rows 1, 2, 4, 6 and 7 come back. The empty row 6 stays although it has no year, while row 3,
  // which has a name but no year, is skipped.
  EXPECT_EQ(names(all).size(), 5);
  // The count starts at 0 and ends at 6, since the question comes before the row; the callback is
  // never told 7 of 7.
  const std::vector<std::pair<qint64, qint64>> every{{0, 7}, {1, 7}, {2, 7}, {3, 7},
                                                     {4, 7}, {5, 7}, {6, 7}};
  EXPECT_EQ(asked, every);
  int asks = 0;
  const auto some = readPreview(book, r, [&](qint64, qint64) { return ++asks <= 4; });
  // Rows 1, 2, 4 kept, row 3 skipped; the fifth question stops it.
  EXPECT_EQ(names(some), (QStringList{S("Иванова Анна"), S("Смирнова Вера"), QString()}));
  EXPECT_EQ(asks, 5);
}

TEST(ImportLoad, MemberStringsOfImportedTeams) {
  // An empty text has no members, but a trailing comma opens one more, empty name.
  EXPECT_EQ(splitMembers(QString()), QStringList());
  EXPECT_EQ(splitMembers(S("А,")).size(), 2);
  struct Case {
    const char* cell;
    int maxItems;
    const char* members;
  } cases[] = {
      {"Иванова Анна, Петрова Ольга ,Смирнова Вера", 3,
       "Иванова Анна*2012*|Петрова Ольга*2012*|Смирнова Вера*2012*|"},
      {"Анна, Вера,", 3, "Анна*2012*|Вера*2012*|*2012*|"},
      // More names than slots: the team keeps its slots.
      {"А, Б, В, Г", 3, "А*2012*|Б*2012*|В*2012*|"},
      // Separators inside a name cannot shift the members.
      {"Ан|на, Ве*ра, Ли", 3, "Ан на*2012*|Ве ра*2012*|Ли*2012*|"},
  };
  // Each slot is written as name, birth and grade with stars between them and a bar after it.
  // "Анна, Вера," with three slots therefore ends in "*2012*|": the third member has a year but no
  // name. The author would follow the last bar, so reading the text back gives an empty one.
  for (const Case& c : cases) {
    PreviewRow p;
    p.cells[0] = S(c.cell);
    p.cells[2] = S(" Москва ");
    const BuilderRow r = builderRowOf(p, true, S("2012"), c.maxItems);
    EXPECT_EQ(r.members, S(c.members)) << c.cell;
    EXPECT_EQ(r.name, S(c.cell)) << "the name keeps the whole cell";
    EXPECT_EQ(r.city, S("Москва"));
    const Members back = parseMembers(r.members, c.maxItems);
    EXPECT_EQ(back.author, QString());
  }
  PreviewRow p;
  p.cells[0] = S("Анна, Вера");
  // Without team members the commas are part of an ordinary name, and no slots are written.
  EXPECT_EQ(builderRowOf(p, false, S("2012"), 3).members, QString());
  // Opening the imported trio on a card: three members, empty grades and author.
  const CardKind trio = cardKind({5, false, false, 0, 2});
  const CardInput in = cardInputOf(builderRowOf(
                                       [] {
                                         PreviewRow x;
                                         x.cells[0] = S("А, Б, В");
                                         return x;
                                       }(),
                                       true, S("2013"), 3),
                                   trio);
  // The cell becomes "А*2013*|Б*2013*|В*2013*|", and the third slot gives back В with the year and
  // no grade.
  EXPECT_EQ(in.members[2], (Member{S("В"), S("2013"), QString()}));
  EXPECT_EQ(in.author, QString());
}

TEST(ImportLoad, MemberBirthYear) {
  // Years as the builder's labels give them for a competition in 2026.
  auto aer = [](int age, int from, int to) {
    // The age group decides which year of the range is taken: the middle one for 0 and 1, the
    // later one for 3 and the earlier one for 4. From 2012 to 2014, group 1 gives 2013.
    ImportSettings s;
    s.team.discipline = 5;
    s.aerAge = age;
    s.aerFrom = from;
    s.aerTo = to;
    return memberBirthYear(s, {});
  };
  EXPECT_EQ(aer(1, 2012, 2014), S("2013"));  // 12-14: a 13-year-old
  EXPECT_EQ(aer(0, 2015, 2017), S("2016"));
  EXPECT_EQ(aer(3, 1996, 2008), S("2008"));  // 18 and older: an 18-year-old
  EXPECT_EQ(aer(4, 2018, 2022), S("2018"));
  ImportSettings man;
  man.team.discipline = 6;
  // For men the year comes from the second argument, as no age range is consulted.
  EXPECT_EQ(memberBirthYear(man, S("2011")), S("2011"));
  EXPECT_EQ(memberBirthYear(man, S("")), QString());
  ImportSettings kata;
  kata.team.discipline = 7;
  kata.kataFrom = 2017;
  kata.kataTo = 2018;
  EXPECT_EQ(memberBirthYear(kata, {}), S("2017"));  // 8-9: a 9-year-old
  // Kata takes the earlier year for its default age group, but the later one for group 5, where
  // the range is open towards older athletes.
  kata.kataAge = 5;
  kata.kataFrom = 1976;
  kata.kataTo = 2008;
  EXPECT_EQ(memberBirthYear(kata, {}), S("2008"));
}

TEST(ImportMembers, LimitsOfBothCards) {
  // memberLimit has two overloads, one for the builder's settings and one for a stored discipline.
  // Both must agree, or a team imported in one place would lose or gain slots in the other. For
  // discipline 2 the fourth value changes the limit: 0 gives 9, 1 gives 2 and 2 gives 3.
  struct B {
    TeamSettings s;
    int limit;
  } builder[] = {
      {{4, false, true}, 15},
      {{2, true, false, 0}, 9},
      {{2, true, false, 1}, 2},  // duets never take more than two
      {{2, true, false, 2}, 3},
      {{5, false, false, 0, 5}, 8},
      {{5, false, false, 0, 3}, 5},
      {{6, false, false, 0, 0, 2}, 6},
      {{7, false, false, 0, 0, 0, 1}, 3},
      {{1}, 1},
  };
  for (const B& b : builder) EXPECT_EQ(memberLimit(b.s), b.limit) << b.s.discipline;

  auto d = [](core::Sport s, int aer = 0, int man = 0) {
    core::Discipline x;
    x.sport = s;
    x.AER_CAT = aer;
    x.MAN_CAT = man;
    return x;
  };
  EXPECT_EQ(memberLimit(d(core::Sport::EST)), 15);
  EXPECT_EQ(memberLimit(d(core::Sport::AER, 5)), 8);
  EXPECT_EQ(memberLimit(d(core::Sport::AER, 1)), 2);
  EXPECT_EQ(memberLimit(d(core::Sport::AER, 9)), 1);
  EXPECT_EQ(memberLimit(d(core::Sport::MAN, 0, 2)), 6);
  EXPECT_EQ(memberLimit(d(core::Sport::KAT)), 3);
  EXPECT_EQ(memberLimit(d(core::Sport::Rhythmic)), 9);
  // The DUET mark overrides the usual nine of a rhythmic discipline.
  core::Discipline duet = d(core::Sport::Rhythmic);
  duet.DUET = true;
  EXPECT_EQ(memberLimit(duet), 2);
}

TEST(ImportMembers, MemberRowsEndAtTheFirstEmptyName) {
  QTemporaryDir dir;
  const QString p = dir.filePath("m.xlsx");
  importfixture::writeListBook(p);
  office::SheetReader book;
  ASSERT_EQ(book.open(p).message, QString());
  ColumnMap m = parseColumnMap(S(kDefaultMemberMap), 3, kDefaultMemberMap, 1000);
  auto rows = readMemberRows(book, 3, m);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1], (Member{S("Участница 2"), S("12.05.2013"), S("КМС")}));
  EXPECT_EQ(rows[2].grade, QString());
  // With its flag at 0 the grade is left out even though the column is still mapped and the cell
  // is filled.
  m.flag[2] = 0;
  EXPECT_EQ(readMemberRows(book, 3, m)[0].grade, QString());
  // Row 8 has no name and ended the list after seven rows. A start at row 9 lies past it and finds
  // one more member.
  m.firstIndex = 8;  // row 9
  EXPECT_EQ(readMemberRows(book, 3, m).size(), 1u);
}

// The open end reads up to row 1000 however long the list; a row range
// ends where it says; a stop asked before a row gives back the rows so far.
TEST(ImportMembers, TheOpenEndEndsAtRow1000AndAStopKeepsTheRowsSoFar) {
  QTemporaryDir dir;
  const QString p = dir.filePath("m.csv");
  importfixture::writeMemberCsv(p, 1500);
  office::SheetReader book;
  ASSERT_EQ(book.open(p).message, QString());
  // The file must be longer than 1000 rows, or the cases below could not tell the fixed limit from
  // the end of the data.
  ASSERT_EQ(book.lastRow(1), 1500);
  const struct {
    int firstIndex, lastIndex;
    size_t rows;
    int firstRow;
  } cases[] = {
      {0, 0, 1000, 1},   // "До конца": rows 1..1000
      {995, 0, 5, 996},  // from row 996 to the open end
      {0, 1000, 1000, 1},
      {499, 700, 201, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstIndex << ".." << c.lastIndex);
    ColumnMap m = parseColumnMap(S(kDefaultMemberMap), 3, kDefaultMemberMap, 1000);
    m.firstIndex = c.firstIndex;
    m.lastIndex = c.lastIndex;
    const auto rows = readMemberRows(book, 1, m);
    // This has to be fatal, because front and back must not be called on an empty vector.
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.front().name, S("Участница %1").arg(c.firstRow));
    EXPECT_EQ(rows.back().name, S("Участница %1").arg(c.firstRow + int(c.rows) - 1));
    EXPECT_EQ(rows.back(), (Member{rows.back().name, S("2012"), S("КМС")}));
  }
  ColumnMap m = parseColumnMap(S(kDefaultMemberMap), 3, kDefaultMemberMap, 1000);
  qint64 asked = 0, told = 0;
  // Questions with 0 to 9 rows done are answered yes and give ten rows; the eleventh, with 10
  // done, stops the reading. The total told is the limit of 1000, not the 1500 rows of the file.
  const auto rows = readMemberRows(book, 1, m, [&](qint64 done, qint64 total) {
    ++asked;
    told = total;
    return done < 10;
  });
  EXPECT_EQ(rows.size(), 10u);
  EXPECT_EQ(asked, 11);
  EXPECT_EQ(told, 1000);
}

// ---------------------------------------------------------------- the card

TEST(CardLogic, KindsOfTheCard) {
  // In these cases a composed card, whose name is built from its members, has its year switched
  // off. The height follows the number of members and not the discipline: two members give 4875
  // for disciplines 2 and 6 alike.
  struct Case {
    TeamSettings s;
    bool team, composed, year;
    int members, icon, height;
  } cases[] = {
      {{1}, false, false, true, 0, 1, 2925},
      {{3}, false, false, true, 0, 1, 2925},
      {{2, true, false, 0}, true, false, true, 9, 6, 7155},
      {{2, true, false, 1}, true, false, false, 2, 6, 4875},
      {{4, false, true}, true, false, false, 15, 17, 9225},
      {{5, false, false, 0, 3}, true, true, false, 5, 17, 5865},
      {{5, false, false, 0, 5}, true, true, false, 8, 17, 6855},
      {{6, false, false, 0, 0, 1}, true, true, false, 2, 17, 4875},
      {{6, false, false, 0, 0, 2}, true, false, true, 6, 6, 6225},
      {{7, false, false, 0, 0, 0, 1}, true, true, false, 3, 17, 5175},
      {{7, false, false, 0, 0, 0, 0}, false, false, true, 0, 1, 2925},
  };
  for (const Case& c : cases) {
    const CardKind k = cardKind(c.s);
    SCOPED_TRACE(c.s.discipline);
    EXPECT_EQ(k.team, c.team);
    EXPECT_EQ(k.composed, c.composed);
    EXPECT_EQ(k.yearEnabled, c.year);
    EXPECT_EQ(k.members, c.members);
    EXPECT_EQ(k.icon, c.icon);
    EXPECT_EQ(k.height, c.height);
    EXPECT_EQ(k.caption, c.team ? S("Карточка команды") : S("Карточка спортсмена"));
  }
}

TEST(CardLogic, ComposedNamesChecksAndRows) {
  // Row 1 is left empty between two filled ones, which is where the two ways of composing a name
  // differ. The tab in row 2 must come out as a space.
  std::vector<Member> m(15);
  m[0].name = S("Анна");
  m[2].name = S("Ира\tВ");
  m[0].birth = m[2].birth = S("2012");
  // Kata passes over the empty row; aerobics ends at it once agreed.
  EXPECT_EQ(composeName(m, 3, false).name, S("Анна, Ира В"));
  EXPECT_EQ(composeName(m, 3, false).firstEmpty, 1);
  EXPECT_EQ(composeName(m, 3, true).name, S("Анна"));

  const CardKind athlete = cardKind({1});
  const CardKind group = cardKind({2, true, false, 0});
  const CardKind aerTrio = cardKind({5, false, false, 0, 2});
  CardInput in;
  // The card holds fifteen member rows whatever its kind; the kind's limit decides how many of
  // them count.
  in.members.resize(15);
  // The name is checked before the year, so an empty card is refused for its name first.
  EXPECT_EQ(checkCard(in, athlete).box, CardRefusal::Name);
  in.name = S("Анна");
  EXPECT_EQ(checkCard(in, athlete).text, S("Должен быть указан год рождения!"));
  EXPECT_FALSE(checkCard(in, group)) << "a team card needs no year";
  // A birth year without a name is refused too, since it would leave a nameless member. The
  // refusal's row counts from 0.
  in.members[1].birth = S("2012");
  const CardRefusal r = checkCard(in, group);
  EXPECT_EQ(r.box, CardRefusal::MemberName);
  EXPECT_EQ(r.row, 1);
  in.members[1] = {S("Вера"), QString(), QString()};
  EXPECT_EQ(checkCard(in, group).box, CardRefusal::MemberYear);
  EXPECT_FALSE(checkCard(in, aerTrio)) << "aerobics members need no year";

  // A trio with two members: four parts, the third "**".
  in.members = std::vector<Member>(15);
  in.members[0] = {S("Анна"), S("2012"), S("КМС")};
  in.members[1] = {S("Вера"), S("2013"), QString()};
  in.members[5] = {S("Лишняя"), S("2012"), QString()};  // beyond the team size
  in.author = S("Орлова");
  // The name is trimmed, its pair of quotes becomes «» and # becomes №. The seven quotes of the
  // club below turn into apostrophes instead.
  in.name = S("  \"Заря\" #1 ");
  in.club = S("a\"b\"c\"d\"e\"f\"g\"");
  const BuilderRow row = cardRow(in, aerTrio);
  EXPECT_EQ(row.members, S("Анна*2012*КМС|Вера*2013*|**|Орлова"));
  EXPECT_EQ(row.name, S("«Заря» №1"));
  EXPECT_EQ(row.club, S("a'b'c'd'e'f'g'"));
  // An athlete's card writes no member text, even when the member rows are filled.
  EXPECT_EQ(cardRow(in, athlete).members, QString());
  // A separator typed into a member or the author cannot shift the slots.
  in.members[0].name = S("Ан|на*");
  in.author = S("Орлова|Смирнова");
  // Both the bar and the star become spaces, including the star at the end of the name, whose
  // space stays before the real separator.
  EXPECT_EQ(cardRow(in, aerTrio).members, S("Ан на *2012*КМС|Вера*2013*|**|Орлова Смирнова"));
  in.members[0].name = S("Анна");
  in.author = S("Орлова");
  // The row was made before the separators were typed in, so this opens the plain text. Its third
  // part, "**", must come back as an empty member, not as a missing one.
  const CardInput back = cardInputOf(row, aerTrio);
  EXPECT_EQ(back.members[1], in.members[1]);
  EXPECT_EQ(back.members[2], Member{});
  EXPECT_EQ(back.author, S("Орлова"));
  // A short or broken text opens with empty rows.
  BuilderRow shortRow;
  shortRow.members = S("Анна|");
  EXPECT_EQ(cardInputOf(shortRow, aerTrio).members[0].name, S("Анна"));
  EXPECT_EQ(cardInputOf(shortRow, aerTrio).members[0].birth, QString());
}

TEST(CardLogic, TypeAheadListsFromEveryEvent) {
  support::Builder b;
  auto day = b.event(S("Кубок")).day(S("1-й день"));
  auto flow = day.group(S("Группа"), support::Sport::Rhythmic).flow(S("Поток 1"));
  flow.girl(S("Иванова «Анна»"), 1,
            {{"GIRL_CITY", S("Москва")},
             {"GIRL_TEAM", S("Олимп")},
             {"GIRL_DOB", S("2012")},
             {"GIRL_CATEGORY", S("КМС")},
             {"GIRL_POST", S("Орлова")}});
  // A blank name adds nothing to the names, yet its city still reaches the list of cities.
  flow.girl(S("   "), 2, {{"GIRL_CITY", S("Тверь")}});
  auto team = flow.girl(S("Заря"), 3, {{"GIRL_CITY", S("Москва")}});
  team.team({S("Иванова Вера"), S("Петрова Ира")}, {{"TEAM_DOB1", S("2011")}});
  b.event(S("Первенство"))
      .day(S("День"))
      .group(S("Г"), support::Sport::Rhythmic)
      .flow(S("П"))
      .girl(S("Абрамова Юля"), 1);

  const TypeAheadLists l = loadTypeAhead(b.database());
  // Athletes and team members share one sorted list across both events, and «» are turned into
  // straight quotes. The indexes used below depend on this order.
  EXPECT_EQ(namesOf(l), (QStringList{S("Абрамова Юля"), S("Заря"), S("Иванова \"Анна\""),
                                     S("Иванова Вера"), S("Петрова Ира")}));
  EXPECT_EQ(l.names[2].city, S("Москва"));
  EXPECT_EQ(l.names[2].grade, S("КМС"));
  EXPECT_EQ(l.names[3].birth, S("2011"));
  // A team member does not inherit the city of the team.
  EXPECT_EQ(l.names[3].city, QString());
  EXPECT_EQ(l.cities, (QStringList{S("Москва"), S("Тверь")}));
  EXPECT_EQ(l.authors, QStringList{S("Орлова")});

  const QStringList n = namesOf(l);
  EXPECT_EQ(matchPrefix(n, S("иВАН")), 2) << "the earlier entry wins, case ignored";
  EXPECT_EQ(matchPrefix(n, S("Иванова В")), 3);
  // The whole typed text must begin an entry; a shared beginning such as "Абрамова Юл" is not
  // enough.
  EXPECT_EQ(matchPrefix(n, S("Абрамова Юлия")), std::nullopt);
  EXPECT_EQ(matchPrefix(n, QString()), std::nullopt);

  const std::vector<Member> members = storedTeam(b.database(), l.names[1].key);
  // A stored team comes back with six slots although two names were saved, so callers must expect
  // empty members. An entry that is not a team gives an empty vector.
  ASSERT_EQ(members.size(), 6u);
  EXPECT_EQ(members[0], (Member{S("Иванова Вера"), S("2011"), QString()}));
  EXPECT_EQ(members[1].name, S("Петрова Ира"));
  EXPECT_TRUE(storedTeam(b.database(), l.names[0].key).empty());
}

}  // namespace
