/*
 * Checks the rules behind an event and its judges without opening a window: names and day counts,
 * saving an event with its days, the order of a judges' panel, the text form of the column map,
 * import and export of judge lists, and logo pictures. Tests that need a database make their own
 * in memory, so they share no rows and no order of running. An import goes from a workbook through
 * SheetReader and a ColumnMap into readImportRows, whose six-cell rows have the shape importJudges
 * stores. Triggers that abort one chosen insert show that a save which fails halfway leaves the
 * tables as they were.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>

#include "data/database.h"
#include "event/eventdata.h"
#include "event/judges.h"
#include "event/logo.h"
#include "fixture.h"
#include "office/sheetreader.h"
#include "office/workbook.h"

using namespace event;
using data::Table;

namespace {

TEST(EventName, FullNameDatesAndNinetyCharacterCut) {
  EXPECT_EQ(eventFullName(QStringLiteral("Кубок «Весна»"), "05.03.2024", "07.03.2024"),
            QStringLiteral("2024.03.05-2024.03.07, Кубок «Весна»"));
  // Equal start and end dates collapse into a single date before the name.
  EXPECT_EQ(eventFullName(QStringLiteral("Кубок «Весна»"), "05.03.2024", "05.03.2024"),
            QStringLiteral("2024.03.05, Кубок «Весна»"));
  // "2024.03.05, " is 12 characters.
  const QString exact = QString(78, QChar(u'я'));
  // 12 + 78 = 90 characters, the longest name that is kept whole.
  EXPECT_EQ(eventFullName(exact, "05.03.2024", "05.03.2024").size(), 90);
  // One more letter makes 91: the first 90 are kept and three dots are added, so the result is 93
  // long and ends in я, the ё having been cut.
  const QString full = eventFullName(exact + QStringLiteral("ё"), "05.03.2024", "05.03.2024");
  EXPECT_EQ(full.size(), 93);
  EXPECT_TRUE(full.endsWith(QStringLiteral("я...")));
}

TEST(EventName, DayNamesAndDayCount) {
  EXPECT_EQ(newDayName(1, 2, "05.03.2024"),
            QStringLiteral("1-й день: 05.03.2024. Время: 09:00-09:00"));
  // The second argument is the number of days less one, so 9 stands for a ten-day event. The
  // leading zero starts at eleven days.
  EXPECT_EQ(newDayName(1, 9, "x").left(2), QStringLiteral("1-"));    // 10 days: no zero
  EXPECT_EQ(newDayName(1, 10, "x").left(3), QStringLiteral("01-"));  // 11 days
  // A day number that already has two digits gets no further zero.
  EXPECT_EQ(newDayName(11, 10, "x").left(3), QStringLiteral("11-"));
  const QDate d(2024, 3, 1);
  // A backward range counts both of its ends too, with a minus sign: 10 March back to 8 March is
  // three days, so -3, and not the -1 that a plain difference plus one would give.
  EXPECT_EQ(dayCount(d.addDays(9), d.addDays(7)), -3);
  EXPECT_EQ(dayCount(d, d), 1);
  EXPECT_EQ(dayCount(d, d.addDays(2)), 3);
}

// Each step mends only the fault just reported, so the next result shows which rule comes after
// it: name, dates, city, place. A card with several faults reports the first one alone.
TEST(EventName, ChecksInOrder) {
  EventCard c;
  c.start = c.end = QDate(2024, 3, 5);
  EXPECT_EQ(checkEvent(c), EventCheck::NoName);
  c.name = QStringLiteral("   ");  // blanks pass
  // City and place are still empty here, which shows that the dates are judged before them.
  c.end = c.start.addDays(-1);
  EXPECT_EQ(checkEvent(c), EventCheck::EndBeforeStart);
  c.end = c.start;
  EXPECT_EQ(checkEvent(c), EventCheck::NoCity);
  c.city = QStringLiteral("Казань");
  EXPECT_EQ(checkEvent(c), EventCheck::NoPlace);
  c.place = QStringLiteral("Дворец спорта");
  EXPECT_EQ(checkEvent(c), EventCheck::Ok);
}

// A complete card that starts on 5 March 2024. Both ends count as days, hence days - 1: 3 gives 5
// to 7 March, and 1 gives equal dates.
EventCard sampleCard(int days) {
  EventCard c;
  c.name = QStringLiteral("Кубок «Весна»");
  c.city = QStringLiteral("Казань");
  c.place = QStringLiteral("Дворец спорта");
  c.start = QDate(2024, 3, 5);
  c.end = c.start.addDays(days - 1);
  return c;
}

TEST(EventSave, NewEventMakesItsDaysAndKeys) {
  auto db = data::Database::createInMemory();
  // A row already holding the key the next autonumber would give.
  db->insert(Table::EVENTS, {{"EVENT_KEY", "2R"}, {"EVENT_NAME", "старое"}});
  EventCard c = sampleCard(3);
  c.skipPos = true;
  c.judgeSum = true;
  const CreatedEvent ev = createEvent(*db, c);
  // The next number would give 2R, which the row above already holds, so the key gets a zero in
  // front: 02R.
  EXPECT_EQ(ev.key, QStringLiteral("02R"));
  EXPECT_EQ(ev.fullName, QStringLiteral("2024.03.05-2024.03.07, Кубок «Весна»"));
  const auto row = db->first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text("EVENT_START"), QStringLiteral("05.03.2024"));
  EXPECT_EQ(row->text("EVENT_END"), QStringLiteral("07.03.2024"));
  EXPECT_EQ(row->text("EVENT_PARENT"), QStringLiteral("0"));
  EXPECT_EQ(row->text("EVENT_JUDGE"), QStringLiteral("1"));
  EXPECT_TRUE(row->yes("EVENT_SKIP_POS"));
  EXPECT_EQ(row->integer("EVENT_LOGO_DIM"), 96);
  // A card without a logo stores Null, not an empty value.
  EXPECT_TRUE(row->isNull("EVENT_LOGO"));

  // Sorted by DATE_N, so the n-th row has to pair with ev.days[n - 1]. A gap or a repeated number
  // would break the pairing in the loop below.
  auto days = data::childrenOf(*db, Table::DATES, ev.key, QStringLiteral("DATE_N"));
  ASSERT_EQ(days.recordCount(), 3);
  ASSERT_EQ(ev.days.size(), 3u);
  int n = 0;
  for (const data::Row& d : days) {
    ++n;
    EXPECT_EQ(d.integer("DATE_N"), n);
    EXPECT_EQ(d.text("DATE_KEY"), ev.days[size_t(n - 1)].key);
    EXPECT_EQ(d.text("DATE_FULLKEY"), ev.key + "." + d.text("DATE_KEY"));
    // The card was given no hours; each new day starts out as 09:00 to 09:00, which its name
    // repeats.
    EXPECT_EQ(d.text("DATE_HOUR_FROM"), QStringLiteral("09"));
    EXPECT_EQ(d.text("DATE_MIN_TO"), QStringLiteral("00"));
  }
  EXPECT_EQ(days.at(1).text("DATE_VALUE"), QStringLiteral("06.03.2024"));
  EXPECT_EQ(days.at(2).text("DATE_NAME"),
            QStringLiteral("3-й день: 07.03.2024. Время: 09:00-09:00"));

  // Twelve days is past the limit of ten, so the first day is written 01, while the tenth needs no
  // zero.
  const CreatedEvent twelve = createEvent(*db, sampleCard(12));
  EXPECT_TRUE(twelve.days[0].name.startsWith(QStringLiteral("01-й день")));
  EXPECT_TRUE(twelve.days[9].name.startsWith(QStringLiteral("10-й день")));
}

TEST(EventSave, UpdateKeepsDatesDaysAndUntouchedLogo) {
  auto db = data::Database::createInMemory();
  EventCard c = sampleCard(2);
  c.logo = QByteArray("png-bytes");
  const CreatedEvent ev = createEvent(*db, c);
  EventCard e = sampleCard(5);  // the card's dates cannot move an existing event
  e.name = QStringLiteral("Кубок «Осень»");
  const QString full = updateEvent(*db, ev.key, e);
  // The card asked for five days, to 9 March, but the name is rebuilt from the stored dates, which
  // still end on 6 March.
  EXPECT_EQ(full, QStringLiteral("2024.03.05-2024.03.06, Кубок «Осень»"));
  auto row = *db->first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key));
  EXPECT_EQ(row.text("EVENT_END"), QStringLiteral("06.03.2024"));
  EXPECT_EQ(row.text("EVENT_FULLNAME"), full);
  // The card e never had its logo set, and an unset logo leaves the stored bytes alone. Setting it
  // to an empty QByteArray, as below, is what turns the column to Null.
  EXPECT_EQ(row.bytes("EVENT_LOGO"), QByteArray("png-bytes"));
  EXPECT_EQ(db->count(Table::DATES), 2);

  e.logo = QByteArray();  // emptied box
  updateEvent(*db, ev.key, e);
  EXPECT_TRUE(db->first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key))->isNull("EVENT_LOGO"));
  // An unknown key is an error; updateEvent does not insert the event instead.
  EXPECT_THROW(updateEvent(*db, QStringLiteral("999R"), e), data::DbError);
}

TEST(EventSave, FailedDayLeavesNoEvent) {
  auto db = data::Database::createInMemory();
  // In SQLite, RAISE(ABORT) undoes only the statement that failed. The rows saved before day 3
  // would therefore stay unless createEvent rolled back its whole save, which the two zero counts
  // below show.
  db->exec(
      QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON DATES WHEN NEW.DATE_N = 3 "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  EXPECT_THROW(createEvent(*db, sampleCard(4)), data::DbError);
  EXPECT_EQ(db->count(Table::EVENTS), 0);
  EXPECT_EQ(db->count(Table::DATES), 0);
}

// ---- judges

std::vector<QString> namesOf(const std::vector<Judge>& js) {
  std::vector<QString> out;
  for (const Judge& j : js) out.push_back(j.name);
  return out;
}

TEST(JudgesPanel, PositionRepair) {
  auto db = data::Database::createInMemory();
  support::Builder build(*db);
  const auto ev = build.event("Кубок");
  const auto other = build.event("Другой");
  // Stored 3, 1, 2: listed by position, nothing written.
  build.judge(other.key, "A", 3);
  build.judge(other.key, "B", 1);
  build.judge(other.key, "C", 2);
  // The result is the number of rows rewritten. Positions 1 to 3 are all present, so nothing needs
  // repair even though the rows were inserted in another order.
  EXPECT_EQ(repairPositions(*db, other.key), 0);
  EXPECT_EQ(namesOf(panelOf(*db, other.key)), (std::vector<QString>{"B", "C", "A"}));

  // 2, Null, 1, 0: the second gets 1, the fourth 2.
  const qint64 j1 = build.judge(ev.key, "J1", 2);
  const qint64 j2 = build.judge(ev.key, "J2", QVariant());
  const qint64 j3 = build.judge(ev.key, "J3", 1);
  const qint64 j4 = build.judge(ev.key, "J4", 0);
  // Only the Null and the 0 are filled in; the stored 2 and 1 stay as they are.
  EXPECT_EQ(repairPositions(*db, ev.key), 2);
  auto pos = [&](qint64 id) {
    return db->first(Table::JUDGES, data::Where::eq("JUDGE_ID", id))->integer("JUDGE_POS");
  };
  EXPECT_EQ(pos(j1), 2);
  EXPECT_EQ(pos(j2), 1);
  EXPECT_EQ(pos(j3), 1);
  EXPECT_EQ(pos(j4), 2);
  const auto panel = panelOf(*db, ev.key);
  // Positions may repeat after a repair, here 2, 1, 1, 2. Judges with equal positions are listed
  // in the order they were inserted, which puts J2 before J3 and J1 before J4.
  EXPECT_EQ(namesOf(panel), (std::vector<QString>{"J2", "J3", "J1", "J4"}));

  // Deleting renumbers the rest in list order.
  deleteJudge(*db, j3, {j2, j1, j4});
  // The ids left are passed in the order of the list, and their places in it become the positions
  // 1 to 3. This also removes the repeats that the repair had left.
  EXPECT_EQ(pos(j2), 1);
  EXPECT_EQ(pos(j1), 2);
  EXPECT_EQ(pos(j4), 3);
  EXPECT_EQ(db->count(Table::JUDGES, data::Where::eq("JUDGE_EVENT", ev.key)), 3);
}

TEST(JudgesPanel, NameLookupTakesTheLatestRowByExactValue) {
  auto db = data::Database::createInMemory();
  support::Builder build(*db);
  const auto a = build.event("A");
  const auto b = build.event("B");
  build.judge(a.key, "Иванова И.И.", 1, {{"JUDGE_CITY", "Омск"}, {"JUDGE_RANK", "МС"}});
  build.judge(b.key, "Иванова И.И.", 1, {{"JUDGE_CITY", "Томск"}});
  build.judge(b.key, "100% \"_x\"", 2, {{"JUDGE_CITY", "Пермь"}});
  const auto r = lastJudgeNamed(*db, "Иванова И.И.");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text("JUDGE_CITY"), QStringLiteral("Томск"));
  EXPECT_TRUE(r->isNull("JUDGE_RANK"));  // not taken from the older row
  // Names are compared for equality. In an SQL LIKE pattern % would match the rest of the name and
  // _ any single character, so both of these would find a row.
  EXPECT_FALSE(lastJudgeNamed(*db, "Иванова%"));
  EXPECT_FALSE(lastJudgeNamed(*db, "100_ \"_x\""));
  EXPECT_EQ(lastJudgeNamed(*db, "100% \"_x\"")->text("JUDGE_CITY"), QStringLiteral("Пермь"));
  EXPECT_FALSE(lastJudgeNamed(*db, "иванова и.и."));  // the list shows stored case
}

TEST(JudgesPanel, ListsMergeWithoutDuplicates) {
  const QStringList l = mergeDistinct(fixedGrades(), {"ССВК", "", "Новая", "", "ссвк"});
  EXPECT_EQ(l.size(), fixedGrades().size() + 3);
  // Two empty entries go in and one comes out: repeats are dropped, but a blank remains an entry
  // of its own.
  EXPECT_EQ(l.count(QString()), 1);
  EXPECT_EQ(fixedRoles().size(), 18);
  EXPECT_EQ(fixedRanks().size(), 6);
}

// ---- column map

TEST(ColumnMapText, ParseFormatAndFallbacks) {
  // The text is fourteen numbers joined by dots: six columns counted from 0, with -1 for none,
  // then six load flags, then the first and the last row. An empty text gives the default map.
  const ColumnMap def = parseColumnMap(QString());
  EXPECT_EQ(formatColumnMap(def), QString::fromLatin1(kDefaultJudgesMap));
  // Flag 2 marks a parameter that is always loaded, 1 one that is loaded by choice, and 0 one that
  // is left out.
  EXPECT_EQ(def.flag[0], 2);
  EXPECT_EQ(def.flag[2], 1);
  // This parses although it asks for rows 20 to 10: parsing looks at the numbers one by one, and
  // checkColumnMap judges whether they fit together.
  const QString custom = "3.0.-1.2.4.5.2.2.0.1.1.0.19.10";
  EXPECT_EQ(formatColumnMap(parseColumnMap(custom)), custom);
  // Each text has a single fault, yet the whole default map comes back, not a map read as far as
  // the fault.
  for (const char* bad : {"0.1.2.3.4.5.2.2.1.1.1",           // short
                          "0.1.2.3.4.5.2.2.1.1.1.1.0.0.7",   // 15 numbers
                          "0.1.2.3.4.26.2.2.1.1.1.1.0.0",    // column AA
                          "0.1.2.3.4.5.2.2.1.1.1.1.1000.0",  // first row 1001
                          "0.1.2.3.4.5.2.2.1.1.1.1.0.x0"})
    EXPECT_EQ(formatColumnMap(parseColumnMap(bad)), QString::fromLatin1(kDefaultJudgesMap)) << bad;
  // Name and city are always loaded whatever the stored flag says.
  EXPECT_EQ(parseColumnMap("0.1.2.3.4.5.0.1.1.1.1.1.0.0").flag[0], 2);
  // columnEntry counts from 1 while ColumnMap::column counts from 0, so index 25 appears as 26
  // (Z).
  EXPECT_EQ(columnEntry(1), QStringLiteral("1 (A)"));
  EXPECT_EQ(columnEntry(26), QStringLiteral("26 (Z)"));
}

TEST(ColumnMapText, PreviewRefusals) {
  ColumnMap m = parseColumnMap(QString());
  // An empty string means that the map can be used; otherwise the result is the message for the
  // user.
  EXPECT_EQ(checkColumnMap(m), QString());
  m.firstIndex = 19;
  m.lastIndex = 10;
  EXPECT_EQ(checkColumnMap(m), QStringLiteral("Номер строки ''с'' не может превышать ''по''!"));
  m = parseColumnMap(QString());
  m.column[2] = 2;
  m.column[5] = 2;  // region and title both on C
  EXPECT_EQ(checkColumnMap(m), QStringLiteral("Номера колонок повторяются!"));
  // A parameter that is not loaded cannot clash, so the shared column is accepted once the title
  // is switched off.
  m.flag[5] = 0;
  EXPECT_EQ(checkColumnMap(m), QString());
  // The missing column is refused because its flag is still on; the message names the parameter.
  m.column[3] = -1;
  EXPECT_EQ(checkColumnMap(m), QStringLiteral("Не указан номер колонки для Категория !"));
}

// ---- import rows

TEST(ImportRows, XlsxWithCyrillicNamesAndCaps) {
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  rows.push_back({"Сидорова Наталья", "Казань", "Татарстан", "ССВК", "Главный судья", "МС"});
  rows.push_back({" ", "Омск", "", "", "", ""});  // a blank is a name
  rows.push_back({"Ёлкина Ю.", "", "", "", "Судья E", ""});
  rows.push_back({"", "Пропуск", "", "", "", ""});
  rows.push_back({"После пустой", "", "", "", "", ""});
  office::SheetReader book;
  ASSERT_EQ(book.open(evtest::writeJudgesBook(dir.filePath("j.xlsx"), rows)).message, QString());
  ColumnMap m = parseColumnMap(QString());
  auto got = readImportRows(book, 1, m);
  // Reading ends at the first row with an empty name, so neither that row nor the one below it is
  // returned. A name made of one blank does not end it.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].cells, (std::array<QString, 6>{"Сидорова Наталья", "Казань", "Татарстан", "ССВК",
                                                  "Главный судья", "МС"}));
  EXPECT_EQ(got[1].cells[0], QStringLiteral(" "));
  // An unloaded parameter stays empty.
  m.flag[2] = 0;
  got = readImportRows(book, 1, m);
  EXPECT_EQ(got[0].cells[2], QString());
  // From row 2 to row 2 only.
  m.firstIndex = 1;
  // firstIndex counts from 0, but lastIndex is the row number itself, with 0 kept for "До конца".
  // So 1 and 2 both mean row 2.
  m.lastIndex = 2;
  got = readImportRows(book, 1, m);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cells[1], QStringLiteral("Омск"));
  // The empty second sheet gives nothing.
  EXPECT_TRUE(readImportRows(book, 2, parseColumnMap(QString())).empty());

  // "До конца" reads up to row 1000.
  std::vector<std::array<QString, 6>> many(1500, {"Судья", "", "", "", "", ""});
  office::SheetReader big;
  ASSERT_EQ(big.open(evtest::writeJudgesBook(dir.filePath("big.xlsx"), many)).message, QString());
  EXPECT_EQ(readImportRows(big, 1, parseColumnMap(QString())).size(), 1000u);
}

TEST(ImportRows, XlsSheetWithANumberTitle) {
  office::SheetReader book;
  ASSERT_EQ(book.open(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/list.xls")).message,
            QString());
  const int sheet = book.sheetIndex(QStringLiteral("Судьи"));
  // Sheets are numbered from 1, so the index must be above 0 before it is used to read.
  ASSERT_GT(sheet, 0);
  const auto got = readImportRows(book, sheet, parseColumnMap(QString()));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].cells[0], QStringLiteral("Сидорова Н.В."));
  EXPECT_EQ(got[0].cells[1], QStringLiteral("Казань"));
  EXPECT_EQ(got[1].cells[0], QStringLiteral("Орлов П.П."));
  // Cells are handed over as text whatever the sheet holds, so a whole number has to read 1,
  // without a decimal part.
  EXPECT_EQ(got[1].cells[5], QStringLiteral("1"));
}

TEST(ImportRows, ReplaceAppendAndAFailureKeepsThePanel) {
  auto db = data::Database::createInMemory();
  support::Builder build(*db);
  const auto ev = build.event("Кубок");
  const qint64 a = build.judge(ev.key, "Старый А", 1);
  const qint64 b = build.judge(ev.key, "Старый Б", 2);
  std::vector<ImportRow> rows(2);
  rows[0].cells = {"Новый 1", "Казань", "Регион", "ССВК", "Судья E", "МС"};
  rows[1].cells = {"Новый 2", "", "", "", "", ""};

  // After the rows come a sign for each row, the choice to replace or append, the ids of the
  // present panel, and the position for the first added judge.
  auto added = importJudges(*db, ev.key, rows, {false, true}, false, {a, b}, 3);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(namesOf(panelOf(*db, ev.key)),
            (std::vector<QString>{"Старый А", "Старый Б", "Новый 1", "Новый 2"}));
  const auto j = *db->first(Table::JUDGES, data::Where::eq("JUDGE_ID", added[0].id));
  EXPECT_EQ(j.integer("JUDGE_POS"), 3);
  EXPECT_EQ(j.text("JUDGE_REGION"), QStringLiteral("Регион"));
  EXPECT_EQ(j.text("JUDGE_GRADE"), QStringLiteral("ССВК"));
  // The names mislead here: the role goes to JUDGE_CATEGORY, while the cell that the sheets head
  // "Категория" goes to JUDGE_GRADE.
  EXPECT_EQ(j.text("JUDGE_CATEGORY"), QStringLiteral("Судья E"));
  EXPECT_FALSE(j.yes("JUDGE_SIGN"));
  EXPECT_TRUE(added[1].sign);
  // An empty cell is stored as an empty string, not as Null.
  EXPECT_FALSE(
      db->first(Table::JUDGES, data::Where::eq("JUDGE_ID", added[1].id))->isNull("JUDGE_CITY"));

  // Replace fails on the second new row: the old panel stays whole.
  db->exec(
      QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON JUDGES WHEN NEW.JUDGE_NAME = 'BOOM' "
                     "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
  std::vector<ImportRow> bad(2);
  bad[0].cells[0] = "Хороший";
  bad[1].cells[0] = "BOOM";
  std::vector<qint64> ids;
  for (const Judge& x : panelOf(*db, ev.key)) ids.push_back(x.id);
  // The trigger lets the first new row in and stops the second, so the whole replacement has to be
  // undone for the panel to keep its four judges.
  EXPECT_THROW(importJudges(*db, ev.key, bad, {}, true, ids, 5), data::DbError);
  EXPECT_EQ(panelOf(*db, ev.key).size(), 4u);

  bad.pop_back();
  // The position 5 has no effect on a replacement: the new panel is numbered from 1 again.
  added = importJudges(*db, ev.key, bad, {}, true, ids, 5);
  const auto panel = panelOf(*db, ev.key);
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(
      db->first(Table::JUDGES, data::Where::eq("JUDGE_ID", panel[0].id))->integer("JUDGE_POS"), 1);
}

// ---- export

TEST(JudgesExport, SheetReadBack) {
  std::vector<Judge> js(2);
  // The values are id, name, city, region, grade, role, title and sign. This judge has no region
  // and no title, which leaves columns 3 and 6 of her row empty.
  js[0] = {0, "Сидорова Наталья Викторовна", "Казань", "", "ССВК", "Главный судья", "", true};
  js[1] = {0, "Орлов П.", "Омск", "Омская", "НК", "Судья E", "МС", false};
  office::Workbook wb;
  office::Sheet& sh = wb.sheetCount() > 0 ? wb.sheet(1) : wb.addSheet();
  std::vector<int> steps;
  buildJudgesSheet(sh,
                   QStringLiteral("Очень длинное название соревнования, которое шире всех имён"),
                   js, [&](int i) { steps.push_back(i); });
  // The progress callback runs once for each judge and counts from 1.
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  ASSERT_TRUE(sh.autoFilter());
  // Row 1 is the title and row 2 the headings, so the filter starts at row 2 and the judges at row
  // 3.
  EXPECT_EQ(sh.autoFilter()->row1, 2);
  EXPECT_EQ(sh.autoFilter()->col2, 6);
  EXPECT_EQ(sh.format(2, 1).fill, office::themeColor(office::ThemeDark1, -0.149998474074526));
  EXPECT_EQ(sh.format(4, 3).left.style, office::LineStyle::Continuous);
  EXPECT_EQ(sh.format(3, 6).bottom.style, office::LineStyle::Continuous);
  // Column A fits the 27 characters of the longest name, not the 80 of the
  // title written after the autofit.
  EXPECT_GT(sh.columnWidth(1), 20.0);
  EXPECT_LT(sh.columnWidth(1), 45.0);

  QTemporaryDir dir;
  const QString path = dir.filePath("judges.xlsx");
  ASSERT_TRUE(bool(wb.save(path).status == office::SaveResult::Ok));
  // The file is opened again with the reader, so the checks below cover what was saved and not the
  // sheet in memory.
  office::SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.text(1, 1, 1),
            QStringLiteral(
                "Судейская бригада. Очень длинное название соревнования, которое шире всех имён"));
  const QStringList header = {"Ф.И.О.", "Город", "Область", "Категория", "Роль", "Звание"};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(r.text(1, 2, c), header[c - 1]);
  EXPECT_EQ(r.text(1, 3, 1), QStringLiteral("Сидорова Наталья Викторовна"));
  EXPECT_TRUE(r.isEmpty(1, 3, 3));
  EXPECT_TRUE(r.isEmpty(1, 3, 6));
  EXPECT_EQ(r.text(1, 4, 3), QStringLiteral("Омская"));
  EXPECT_EQ(r.text(1, 4, 4), QStringLiteral("НК"));
  EXPECT_EQ(r.text(1, 4, 5), QStringLiteral("Судья E"));
  EXPECT_EQ(r.text(1, 4, 6), QStringLiteral("МС"));
  EXPECT_EQ(r.lastRow(1), 4);
}

// ---- logo

quint32 crc32Of(const QByteArray& b) {
  // The CRC-32 that PNG chunks carry, worked out bit by bit: it starts with all ones, and the
  // result is inverted at the end.
  quint32 c = 0xFFFFFFFFu;
  for (char ch : b) {
    c ^= quint8(ch);
    // 0u - (c & 1u) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

QByteArray be32(quint32 v) {
  QByteArray b(4, 0);
  // PNG numbers are stored high byte first, so the shifts run 24, 16, 8, 0: 30000 becomes 00 00 75
  // 30.
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

QByteArray chunk(const char* type, const QByteArray& data) {
  const QByteArray body = QByteArray(type) + data;
  // The length counts the data alone, while the checksum covers the type and the data.
  return be32(quint32(data.size())) + body + be32(crc32Of(body));
}

// A PNG with a valid header of w x h RGBA pixels and no picture data.
QByteArray pngHeaderOnly(quint32 w, quint32 h) {
  QByteArray ihdr = be32(w) + be32(h);
  // 8 bits per channel and colour type 6, which is RGBA; the zeros are the compression, filter and
  // interlace methods.
  ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray()) +
         chunk("IEND", QByteArray());
}

TEST(Logo, StoredSquareAndUnreadableFiles) {
  const QByteArray png = storedLogo(evtest::solidImage(200, 100, qRgb(200, 10, 10)), 96);
  ASSERT_FALSE(png.isEmpty());
  EXPECT_TRUE(png.startsWith("\x89PNG"));
  const QImage back = pictureFromBytes(png);
  // The stored logo is a square even though the source is 200 x 100.
  EXPECT_EQ(back.size(), QSize(96, 96));
  // No picture gives empty bytes, which an update of the event stores as Null.
  EXPECT_TRUE(storedLogo(QImage(), 96).isEmpty());
  EXPECT_TRUE(pictureFromBytes("not a picture").isNull());

  QTemporaryDir dir;
  // A PNG under a .bmp name is read by its content.
  QFile f(dir.filePath("logo.bmp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(png);
  f.close();
  EXPECT_EQ(loadPictureFile(f.fileName()).image.size(), QSize(96, 96));

  QFile bad(dir.filePath("broken.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // 40 bytes hold the 8-byte signature, the 25-byte IHDR chunk and 7 bytes more, so the size can
  // be read but the picture cannot.
  bad.write(png.left(40));
  bad.close();
  const LoadedPicture p = loadPictureFile(bad.fileName());
  EXPECT_TRUE(p.image.isNull());
  EXPECT_EQ(p.error, QStringLiteral("Ошибка 481, недопустимый формат изображения."));

  // A picture larger than the limit is refused, not decoded: 1000 x 1000
  // ARGB takes 4 MB.
  const QString big = dir.filePath("big.png");
  ASSERT_TRUE(evtest::solidImage(1000, 1000, qRgb(1, 2, 3)).save(big, "PNG"));
  // The same file loads under the default limit, so the refusal below is due to the limit of 1.
  EXPECT_FALSE(loadPictureFile(big).image.isNull());
  const LoadedPicture refused = loadPictureFile(big, 1);
  EXPECT_TRUE(refused.image.isNull());
  EXPECT_FALSE(refused.error.isEmpty());
  QFile hf(dir.filePath("huge.png"));
  ASSERT_TRUE(hf.open(QIODevice::WriteOnly));
  // The file is 57 bytes long but claims 30000 x 30000 pixels, which would take 3.6 GB at 4 bytes
  // each.
  hf.write(pngHeaderOnly(30000, 30000));
  hf.close();
  EXPECT_TRUE(loadPictureFile(hf.fileName()).image.isNull());
}

}  // namespace
