#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "data/fields.h"
#include "exchange/format.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "support/builder.h"

using data::Table;

namespace {

QByteArray logoPng() {
  QImage img(40, 20, QImage::Format_ARGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

const QDateTime kJournalMoment(QDate(2021, 3, 12), QTime(10, 15, 30, 250));

// An event with a logo, a results day, schedule items, marks that are and
// are not written, a team, a flow left without its group, no judges and a
// journal row; beside it a second event that must not travel.
struct Fixture {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок: весна..."), {{fld::EVENT_LOGO, logoPng()}});
  QString annaKey, veraKey, teamKey, noMarksKey, orphanFlowKey;

  Fixture() {
    b.day(ev, QStringLiteral("Итоги"), QLatin1Char('V'));
    const auto day = ev.day(QStringLiteral("1-й день"));
    b.brake(day, QStringLiteral("Открытие"));
    const auto group = day.group(QStringLiteral("Юниорки"));
    const auto flow = group.flow(QStringLiteral("Поток 1"));
    b.flow(group, QStringLiteral("Награждение"), {}, QLatin1Char('K'));
    // A Null in the middle of the row: no city, but a coach after it.
    const auto anna = flow.girl(QStringLiteral("Анна"), 1,
                                {{fld::GIRL_RESULT, 27.5},
                                 {fld::GIRL_DOB, QStringLiteral("09")},
                                 {fld::GIRL_TEAM, QStringLiteral("=1+1")},
                                 {fld::GIRL_COACH, QStringLiteral("Петрова")}});
    anna.marks({{"RES_V1D1", 2.5}});
    annaKey = anna.key;
    const auto vera = flow.girl(QStringLiteral("Вера"), 2, {{fld::GIRL_RESULT, 0.0}});
    vera.marks({{"RES_V1D1", 1.0}});
    veraKey = vera.key;
    const auto team = flow.girl(QStringLiteral("Команда"), 3,
                                {{fld::GIRL_IS_GROUP, 1}, {fld::GIRL_RESULT, 20.0}});
    team.team({QStringLiteral("Оля"), QStringLiteral("Катя")});
    teamKey = team.key;
    noMarksKey = flow.girl(QStringLiteral("Без оценок"), 4, {{fld::GIRL_RESULT, 15.0}}).key;
    // A flow whose group is deleted afterwards (deletes do not cascade).
    const auto gone = day.group(QStringLiteral("Удалённая"));
    orphanFlowKey = gone.flow(QStringLiteral("Сирота")).key;
    b.database().remove(Table::FLOWS, gone.id);
    b.database().insert(Table::RESTABLE, {{fld::RESTABLE_EVENT_KEY, ev.key},
                                          {fld::RESTABLE_DATETIME, kJournalMoment},
                                          {fld::RESTABLE_JUDGE, QStringLiteral("E1")}});
    // The other event.
    auto other = b.event(QStringLiteral("Другое"));
    other.day(QStringLiteral("День"))
        .group(QStringLiteral("Г"))
        .flow(QStringLiteral("П"))
        .girl(QStringLiteral("Чужая"), 1, {{fld::GIRL_RESULT, 9.0}})
        .marks({{"RES_V1D1", 3.0}});
    b.judge(other.key, QStringLiteral("Судья"), 1);
  }
};

// Column of a header name on a sheet read back, 0 when missing.
int columnOf(const office::SheetReader& r, int sheet, const char* name) {
  for (int c = 1; c <= r.lastColumn(sheet); ++c)
    if (r.text(sheet, 1, c) == QLatin1String(name)) return c;
  return 0;
}

}  // namespace

TEST(ExchangeFormat, CellsFollowTheFieldKind) {
  using data::FieldKind;
  using K = exchange::CellOut;
  EXPECT_EQ(exchange::cellOf(FieldKind::Text, QStringLiteral("09")).kind, K::Text);
  EXPECT_EQ(exchange::cellOf(FieldKind::Key, QStringLiteral("12R")).text, QStringLiteral("12R"));
  EXPECT_EQ(exchange::cellOf(FieldKind::Integer, qint64(5)).kind, K::Number);
  const auto yes = exchange::cellOf(FieldKind::YesNo, qint64(-1));
  EXPECT_EQ(yes.kind, K::Boolean);
  EXPECT_TRUE(yes.boolean);
  EXPECT_FALSE(exchange::cellOf(FieldKind::YesNo, qint64(0)).boolean);
  EXPECT_EQ(exchange::cellOf(FieldKind::Real, QVariant()).kind, K::Empty);
  EXPECT_EQ(exchange::cellOf(FieldKind::Picture, QByteArray("png")).kind, K::Empty);
  const auto dt = exchange::cellOf(FieldKind::DateTime, QStringLiteral("2021-03-12 12:00:00.000"));
  EXPECT_EQ(dt.kind, K::DateTime);
  // 12.03.2021 is day 44267 of the spreadsheet; noon is half a day.
  EXPECT_DOUBLE_EQ(dt.number, 44267.5);
  EXPECT_EQ(exchange::cellOf(FieldKind::DateTime, QStringLiteral("вчера")).kind, K::Text);
}

TEST(ExchangeFormat, WorkbookHoldsTheEventAndNothingElse) {
  Fixture f;
  office::Workbook wb;
  exchange::writeEvent(f.b.database(), f.ev.key, wb);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.xlsx"));
  ASSERT_TRUE(wb.save(path));

  office::SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  ASSERT_EQ(r.sheetCount(), 9);
  const char* names[] = {"EVENTS", "DATES", "JUDGES", "FLOWS",   "SUBFLOWS",
                         "GIRLS",  "RES",   "TEAMS",  "RESTABLE"};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(r.sheetName(s), QLatin1String(names[s - 1]));

  // Headers: every field in table order, the autonumber in column A.
  const QStringList girlFields = data::fieldNames(Table::GIRLS);
  ASSERT_EQ(r.lastColumn(6), girlFields.size());
  for (int c = 1; c <= girlFields.size(); ++c) EXPECT_EQ(r.text(6, 1, c), girlFields[c - 1]);

  // Rows per sheet: header plus records; no judges leaves JUDGES wholly empty.
  const int expectedRows[] = {2, 3, 0, 3, 4, 5, 2, 2, 2};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(r.lastRow(s), expectedRows[s - 1]) << names[s - 1];
  EXPECT_TRUE(r.isEmpty(3, 1, 1));

  // The logo lies over the cells, which still hold the header and the row.
  const QImage logo = QImage::fromData(r.firstPicture(1));
  EXPECT_EQ(logo.size(), QSize(40, 20));
  EXPECT_EQ(r.text(1, 1, 1), QStringLiteral("EVENT_ID"));
  EXPECT_EQ(r.text(1, 1, 2), QStringLiteral("EVENT_KEY"));
  EXPECT_EQ(r.text(1, 2, columnOf(r, 1, "EVENT_KEY")), f.ev.key);

  // Only Anna's marks travel: Vera has no result, the fourth entry no row.
  EXPECT_EQ(r.text(7, 2, columnOf(r, 7, "RES_PARENT")), f.annaKey);
  EXPECT_EQ(r.text(8, 2, columnOf(r, 8, "TEAM_PARENT")), f.teamKey);
  EXPECT_EQ(r.text(8, 2, columnOf(r, 8, "TEAM_MEMBER1")), QStringLiteral("Оля"));

  // The flow of the deleted group still travels.
  bool orphan = false;
  for (int row = 2; row <= r.lastRow(5); ++row)
    orphan = orphan || r.text(5, row, columnOf(r, 5, "SUBFLOW_KEY")) == f.orphanFlowKey;
  EXPECT_TRUE(orphan);

  // Anna's row: texts that look like numbers or formulas stay text, a Null
  // leaves its cell empty and the later cells filled, numbers and yes/no keep
  // their kinds.
  const int anna = 2;
  EXPECT_EQ(r.text(6, anna, columnOf(r, 6, "GIRL_NAME")), QStringLiteral("Анна"));
  EXPECT_EQ(r.kind(6, anna, columnOf(r, 6, "GIRL_DOB")), office::CellKind::Text);
  EXPECT_EQ(r.text(6, anna, columnOf(r, 6, "GIRL_DOB")), QStringLiteral("09"));
  EXPECT_EQ(r.kind(6, anna, columnOf(r, 6, "GIRL_TEAM")), office::CellKind::Text);
  EXPECT_EQ(r.text(6, anna, columnOf(r, 6, "GIRL_TEAM")), QStringLiteral("=1+1"));
  EXPECT_TRUE(r.isEmpty(6, anna, columnOf(r, 6, "GIRL_CITY")));
  EXPECT_EQ(r.text(6, anna, columnOf(r, 6, "GIRL_COACH")), QStringLiteral("Петрова"));
  EXPECT_EQ(r.value(6, anna, columnOf(r, 6, "GIRL_RESULT")).toDouble(), 27.5);
  EXPECT_EQ(r.kind(6, anna, columnOf(r, 6, "GIRL_PERFORM")), office::CellKind::Boolean);
  EXPECT_TRUE(r.value(6, anna, columnOf(r, 6, "GIRL_PERFORM")).toBool());

  // The journal's moment comes back as the same instant.
  const int dtCol = columnOf(r, 9, "RESTABLE_DATETIME");
  ASSERT_TRUE(r.number(9, 2, dtCol));
  EXPECT_EQ(exchange::fromDateSerial(*r.number(9, 2, dtCol)), kJournalMoment);
}

TEST(ExchangeFormat, EventWithoutLogoHasNoPicture) {
  support::Builder b;
  const auto ev = b.event(QStringLiteral("Без логотипа"));
  office::Workbook wb;
  exchange::writeEvent(b.database(), ev.key, wb);
  EXPECT_TRUE(wb.sheet(1).pictures().empty());
  EXPECT_EQ(wb.sheet(1).text(2, 2), ev.key);
  for (int s = 2; s <= 9; ++s) EXPECT_TRUE(wb.sheet(s).text(1, 1).isEmpty()) << s;
}

// Marks and members go entry after entry, each entry's rows in the order
// they were added, whatever order the rows of different entries were added
// in; rows of an entry without a result and of another event stay behind.
TEST(ExchangeFormat, RowsOfEntriesFollowTheEntries) {
  support::Builder b;
  const auto ev = b.event(QStringLiteral("Порядок"));
  const auto flow =
      ev.day(QStringLiteral("День")).group(QStringLiteral("Г")).flow(QStringLiteral("П"));
  const auto first =
      flow.girl(QStringLiteral("Первая"), 1, {{fld::GIRL_RESULT, 10.0}, {fld::GIRL_IS_GROUP, 1}});
  const auto none = flow.girl(QStringLiteral("Без результата"), 2, {{fld::GIRL_IS_GROUP, 1}});
  const auto second =
      flow.girl(QStringLiteral("Вторая"), 3, {{fld::GIRL_RESULT, 11.0}, {fld::GIRL_IS_GROUP, 1}});
  const auto other = b.event(QStringLiteral("Другое"))
                         .day(QStringLiteral("День"))
                         .group(QStringLiteral("Г"))
                         .flow(QStringLiteral("П"))
                         .girl(QStringLiteral("Чужая"), 1, {{fld::GIRL_RESULT, 9.0}});
  none.team({QStringLiteral("Без-1")});
  second.marks({{"RES_V1D1", 2.0}});
  none.marks({{"RES_V1D1", 9.0}});
  other.marks({{"RES_V1D1", 8.0}});
  first.marks({{"RES_V1D1", 1.0}});
  first.marks({{"RES_V1D1", 1.5}});
  second.team({QStringLiteral("Вторая-1")});
  first.team({QStringLiteral("Первая-1")});

  office::Workbook wb;
  exchange::writeEvent(b.database(), ev.key, wb);
  const office::Sheet& res = wb.sheet(7);
  int mark = 0;
  for (int c = 1; c <= res.lastColumn(); ++c)
    if (res.text(1, c) == QLatin1String("RES_V1D1")) mark = c;
  ASSERT_GT(mark, 0);
  ASSERT_EQ(res.lastRow(), 4);
  const double marks[] = {1.0, 1.5, 2.0};
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(res.value(r, mark).number, marks[r - 2]) << r;
  const office::Sheet& teams = wb.sheet(8);
  ASSERT_EQ(teams.lastRow(), 4);
  EXPECT_EQ(teams.text(2, 2), first.key);
  EXPECT_EQ(teams.text(3, 2), none.key);
  EXPECT_EQ(teams.text(4, 2), second.key);
}

// A value the workbook cannot hold stops the export at once, naming its
// table, sheet row and field; a text of exactly a cell's size goes.
TEST(ExchangeExport, UnwritableValueIsRefusedByItsPlace) {
  const double inf = std::numeric_limits<double>::infinity();
  const QString full(exchange::kMaxCellText, QLatin1Char('x'));
  struct Case {
    const char* field;
    QVariant value;
    const char* why;  // empty: written
  };
  const Case cases[] = {
      {fld::GIRL_RESULT, inf, "бесконечное число"},
      {fld::GIRL_RESULT, -inf, "бесконечное число"},
      {fld::GIRL_NAME, full + QLatin1Char('x'),
       "текст из 32768 знаков, а в ячейке помещается не больше 32767"},
      {fld::GIRL_NAME, full, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    support::Builder b;
    auto ev = b.event(QStringLiteral("Кубок"));
    auto flow = ev.day(QStringLiteral("День")).group(QStringLiteral("Г")).flow(QStringLiteral("П"));
    flow.girl(QStringLiteral("Первая"), 1);
    const auto bad = flow.girl(QStringLiteral("Вторая"), 2, {{c.field, c.value}});
    office::Workbook wb;
    if (!*c.why) {
      EXPECT_NO_THROW(exchange::writeEvent(b.database(), ev.key, wb));
      continue;
    }
    try {
      exchange::writeEvent(b.database(), ev.key, wb);
      ADD_FAILURE() << "written";
    } catch (const exchange::ExportError& e) {
      EXPECT_EQ(e.table(), QStringLiteral("GIRLS"));
      EXPECT_EQ(e.row(), 3);  // the second entry, under the header
      EXPECT_EQ(e.field(), QLatin1String(c.field));
      EXPECT_EQ(
          e.message(),
          QStringLiteral("Значение нельзя записать в файл выгрузки: таблица GIRLS, строка 3 "
                         "(GIRL_ID %1), поле %2: %3.\nВыгрузка не выполнена, файл не "
                         "записан.")
              .arg(QString::number(bad.id), QLatin1String(c.field), QString::fromUtf8(c.why)));
    }
  }
  // NaN cannot be stored in the database file, but a value read some other
  // way is held to the same rule.
  exchange::CellOut nan{exchange::CellOut::Number, {}, std::nan("")};
  EXPECT_EQ(exchange::unwritableReason(nan), QStringLiteral("не число (NaN)"));
}

// An event of more cells than the import reads is refused before anything
// is written; one of exactly as many is written and read back under the
// same limits.
TEST(ExchangeExport, EventBeyondTheImportIsRefused) {
  support::Builder b;
  auto ev = b.event(QStringLiteral("Кубок"));
  auto flow = ev.day(QStringLiteral("День")).group(QStringLiteral("Г")).flow(QStringLiteral("П"));
  for (int i = 1; i <= 3; ++i) flow.girl(QStringLiteral("Участница %1").arg(i), i);
  auto fields = [](Table t) { return qint64(data::tableDef(t).fieldCount()); };
  // Header and rows: one event, one day, a group, a flow, three entries.
  const qint64 cells = 2 * fields(Table::EVENTS) + 2 * fields(Table::DATES) +
                       2 * fields(Table::FLOWS) + 2 * fields(Table::SUBFLOWS) +
                       4 * fields(Table::GIRLS);
  EXPECT_EQ(exchange::workbookCells(b.database(), ev.key), cells);

  exchange::Limits tight;
  tight.maxCells = cells - 1;
  tight.maxExpandedBytes = 64 << 20;
  office::Workbook refused;
  try {
    exchange::writeEvent(b.database(), ev.key, refused, {}, tight);
    ADD_FAILURE() << "written";
  } catch (const exchange::ExportError& e) {
    const QLocale ru(QLocale::Russian);
    EXPECT_EQ(e.message(),
              QStringLiteral("Соревнование слишком велико для выгрузки: в файле было бы %1 ячеек "
                             "(участников: 3), а загрузка на этом компьютере читает не больше %2 "
                             "ячеек (по объёму его памяти).\nВыгрузка не выполнена, файл не "
                             "записан.")
                  .arg(ru.toString(cells), ru.toString(cells - 1)));
  }
  EXPECT_EQ(refused.sheetCount(), 1);  // nothing was written into it

  tight.maxCells = cells;
  office::Workbook wb;
  exchange::writeEvent(b.database(), ev.key, wb, {}, tight);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("event.xlsx"));
  ASSERT_TRUE(wb.save(path));
  office::SheetReader r;
  EXPECT_EQ(r.open(path, exchange::readLimits(tight)).message, QString());
  EXPECT_EQ(r.lastRow(6), 4);

  // The texts must fit what the reader may expand, too.
  tight.maxCells = cells;
  tight.maxExpandedBytes = 1 << 20;
  office::Workbook large;
  EXPECT_THROW(exchange::writeEvent(b.database(), ev.key, large, {}, tight), exchange::ExportError);
}

// The limits follow the memory, within their floor and ceiling.
TEST(ExchangeExport, LimitsFollowMemory) {
  const qint64 gib = 1ll << 30;
  const auto tiny = exchange::limitsFor(gib), small = exchange::limitsFor(2 * gib),
             mid = exchange::limitsFor(16 * gib), huge = exchange::limitsFor(1024 * gib);
  EXPECT_EQ(tiny.memoryBytes, gib);
  EXPECT_EQ(small.memoryBytes, gib);
  EXPECT_EQ(mid.memoryBytes, 8 * gib);
  EXPECT_EQ(huge.memoryBytes, 16 * gib);
  EXPECT_NEAR(double(mid.maxCells) / double(small.maxCells), 8.0, 1e-6);
  // 16 GiB carry 100,000 entries with every field filled (358 cells each).
  EXPECT_GT(mid.maxCells, 100'000ll * 358);
  EXPECT_EQ(exchange::readLimits(mid).maxCells, mid.maxCells);
  EXPECT_GE(exchange::readLimits(mid).maxFileBytes, mid.maxExpandedBytes);
}
