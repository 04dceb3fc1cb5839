/*
 * Checks that loading an event workbook into a database gives its rows new keys, converts values
 * by field kind, and leaves the database unchanged when the load throws. Most tests describe the
 * sheets as rows of QVariant, write them into a Workbook, save that to a temporary file, reopen it
 * with SheetReader and pass the reader to loadEvent. The round-trip tests start from a source
 * database instead and let writeEvent make the workbook. Damage can go in at three points: the
 * rows, the finished workbook, or the saved file. Failure tests take a snapshot of the target's
 * tables before the load and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "data/fields.h"
#include "event/logo.h"
#include "exchange/format.h"
#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "support/builder.h"
#include "support/zipfile.h"

using data::Table;
using exchange::LoadError;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// Sheet cells count from 1 and the vectors from 0, so rows[1][5] lands in row 2, column F. Row 1
// is therefore the header, and data row numbers in the expectations start at 2.
void fill(office::Sheet& s, const Rows& rows) {
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
      const QVariant& v = rows[size_t(r)][size_t(c)];
      // An invalid QVariant writes nothing, so the cell stays empty. Tests use this for a missing
      // key or a missing full key.
      if (!v.isValid()) continue;
      // The cell type follows the QVariant type: an int such as 12 becomes a number cell, while
      // s("12") stays text. The tests on value conversion depend on that difference.
      if (v.typeId() == QMetaType::QString)
        s.setText(r + 1, c + 1, v.toString());
      else if (v.typeId() == QMetaType::Bool)
        s.setBool(r + 1, c + 1, v.toBool());
      else
        s.setNumber(r + 1, c + 1, v.toDouble());
    }
}

// The literals hold Cyrillic text in UTF-8, so they must be decoded as such to compare equal with
// what the loader returns.
QString s(const char* text) { return QString::fromUtf8(text); }

// A small exchange workbook by hand: event 12R with a day 3D and a results
// day 5V; under 3D a group 40F and a break 41B; under 40F a flow 7S and a
// break 8K; entry 9G in 7S with a marks row. Group 42F hangs under a day
// 99D that is not there, with its flow 43S, entry 44G and marks.
struct Sheets {
  // The first row of each table holds field names and fixes the column order. Tests change cells
  // by index, for example girls[1][5] is GIRL_START_N of entry 9G, so inserting a column here
  // shifts those indexes.
  Rows events = {
      {s("EVENT_ID"), s("EVENT_KEY"), s("EVENT_PARENT"), s("EVENT_NAME"), s("EVENT_FULLNAME")},
      {12, s("12R"), s("2"), s("Кубок"), s("Кубок города")}};
  // The letter that ends a key tells kinds of row apart within one table: D and V here, F and B in
  // flows, S and K in subflows. It survives the load while the number in front changes.
  Rows dates = {{s("DATE_ID"), s("DATE_KEY"), s("DATE_PARENT"), s("DATE_FULLKEY"), s("DATE_NAME")},
                {3, s("3D"), s("12R"), s("12R.3D"), s("1-й день")},
                {5, s("5V"), s("12R"), s("12R.5V"), s("Итоги")}};
  // Left without even a header row, as teams is below: the loader must accept an empty sheet for
  // these tables.
  Rows judges;
  // Rows may be shorter than the header. The break 41B and the group 42F have no FLOW_VID, so that
  // cell is simply absent.
  Rows flows = {{s("FLOW_ID"), s("FLOW_KEY"), s("FLOW_PARENT"), s("FLOW_FULLKEY"),
                 s("FLOW_FULLNAME"), s("FLOW_VID")},
                {40, s("40F"), s("3D"), s("12R.3D.40F"), s("Юниорки"), s("ЮН")},
                {41, s("41B"), s("3D"), s("12R.3D.41B"), s("Открытие")},
                {42, s("42F"), s("99D"), s("12R.99D.42F"), s("Сирота")}};
  Rows subflows = {{s("SUBFLOW_ID"), s("SUBFLOW_KEY"), s("SUBFLOW_PARENT"), s("SUBFLOW_FULLKEY"),
                    s("SUBFLOW_NAME")},
                   {7, s("7S"), s("40F"), s("12R.3D.40F.7S"), s("Поток 1")},
                   {8, s("8K"), s("40F"), s("12R.3D.40F.8K"), s("Награждение")},
                   {43, s("43S"), s("42F"), s("12R.99D.42F.43S"), s("Поток сироты")}};
  // Keep the orphan 44G last: tests drop it with pop_back, and its sheet row 3 is expected among
  // the rows left out.
  Rows girls = {{s("GIRL_ID"), s("GIRL_KEY"), s("GIRL_PARENT"), s("GIRL_FULLKEY"), s("GIRL_NAME"),
                 s("GIRL_START_N"), s("GIRL_RESULT"), s("GIRL_PERFORM")},
                {9, s("9G"), s("7S"), s("12R.3D.40F.7S.9G"), s("Анна"), 1, 27.5, true},
                {44, s("44G"), s("43S"), s("12R.99D.42F.43S.44G"), s("Чужая"), 1, 3.0, true}};
  Rows res = {{s("RES_ID"), s("RES_PARENT"), s("RES_V1D1")}, {1, s("9G"), 2.5}, {2, s("44G"), 1.0}};
  Rows teams;

  void into(office::Workbook& wb) const {
    // The order must match data::kAllTables, because position i here is filled into sheet i + 1,
    // which took its name from kAllTables[i].
    const Rows* all[] = {&events, &dates, &judges, &flows, &subflows, &girls, &res, &teams};
    // A new workbook already has one sheet, so it is renamed and only the other seven are added.
    wb.sheet(1).setName(data::tableName(Table::EVENTS));
    for (int i = 1; i < 8; ++i) {
      // The last sheet is selected before each addition so that the new one goes to the end.
      // Otherwise the names and the rows filled in by position would no longer agree.
      wb.selectSheet(wb.sheetCount());
      wb.addSheet(data::tableName(data::kAllTables[size_t(i)]));
    }
    for (int i = 0; i < 8; ++i) fill(wb.sheet(i + 1), *all[i]);
  }
};

// The workbook saved and read back as the import reads it.
struct Read {
  // Declared before the reader, so it is destroyed after it: the directory with the workbook
  // outlives the reader that opened the file.
  QTemporaryDir dir;
  office::SheetReader reader;
  // `patch` may change the saved file before it is read.
  explicit Read(office::Workbook& wb, const std::function<void(const QString&)>& patch = {}) {
    const QString path = dir.filePath(QStringLiteral("event.xlsx"));
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. An unreadable workbook is therefore reported and the test goes on.
    EXPECT_TRUE(wb.save(path));
    if (patch) patch(path);
    EXPECT_EQ(reader.open(path, exchange::readLimits()).message, QString());
  }
};

// Cell `ref` of sheet `n` replaced by `cell` (the reference as its %1).
void replaceCell(const QString& path, int n, const char* ref, const QString& cell) {
  const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
  QString xml = QString::fromUtf8(support::zipEntry(path, part));
  // The shortest match up to the closing tag keeps the replacement within one cell. The cell must
  // have content: a self-closing one has no closing tag of its own, and the match would run on
  // into the next cell.
  const QRegularExpression old(QStringLiteral("<c r=\"%1\"[^>]*>.*?</c>").arg(QLatin1String(ref)));
  // Stops this helper only, not the calling test, when the reference is not on the sheet. Without
  // the check the file would stay undamaged and the case would test nothing.
  ASSERT_TRUE(xml.contains(old)) << ref;
  xml.replace(old, cell.arg(QLatin1String(ref)));
  ASSERT_TRUE(support::addZipEntries(path, {{part, xml.toUtf8()}}));
}

// A formula whose value the file does not keep.
void formulaWithoutValue(const QString& path, int n, const char* ref) {
  replaceCell(path, n, ref, QStringLiteral("<c r=\"%1\"><f>1+0</f></c>"));
}

// A number past the largest double, as openpyxl writes the largest one:
// the reader takes it as "#NUM!".
void numberPastDouble(const QString& path, int n, const char* ref) {
  replaceCell(path, n, ref, QStringLiteral("<c r=\"%1\"><v>1.797693134862316e+308</v></c>"));
}

// One snapshot for each table, in the order of data::kAllTables. expectUnchanged pairs them by
// position, so both must walk the same list.
std::vector<std::vector<QVariantList>> snapshotAll(data::Database& db) {
  std::vector<std::vector<QVariantList>> out;
  for (Table t : data::kAllTables) out.push_back(support::snapshot(db, t));
  return out;
}

// An empty description means no difference. EXPECT lets the loop go on, so one run names each
// table that changed and not just the first.
void expectUnchanged(data::Database& db, const std::vector<std::vector<QVariantList>>& before) {
  for (int i = 0; i < data::kTableCount; ++i) {
    const Table t = data::kAllTables[size_t(i)];
    EXPECT_EQ(support::describeDiff(db, t, before[size_t(i)], support::snapshot(db, t)), QString())
        << data::tableName(t).toStdString();
  }
}

// A database that already holds an event, a day and 56 FLOWS rows, the
// first of them keyed 57F: the next FLOWS autonumber is 57.
struct Target {
  support::Builder b;
  Target() {
    b.event(s("Старое")).day(s("День"));
    for (int i = 1; i <= 56; ++i)
      b.database().insert(Table::FLOWS,
                          {{fld::FLOW_KEY, i == 1 ? s("57F") : QStringLiteral("x%1F").arg(i)}});
  }
  data::Database& db() { return b.database(); }
};

// A missing row is reported as a failure and replaced by an empty Row, so the caller can go on
// reading fields without dereferencing an empty optional.
data::Row rowOf(data::Database& db, Table t, const QString& key) {
  const auto r = db.first(t, data::keyIs(t, key));
  EXPECT_TRUE(r) << key.toStdString();
  return r ? *r : data::Row();
}

}  // namespace

// Each case spoils one thing in an otherwise loadable workbook. Unfit sheets, headers, keys or
// event rows are expected as NotExchange, and values that do not convert to their field as Failed.
// A formula without a stored value also counts as NotExchange.
TEST(ExchangeLoad, RefusesDamagedAndForeignWorkbooks) {
  struct Case {
    const char* what;
    // The three damage hooks run at different stages: this one on the rows before the workbook
    // exists, damageBook on the filled workbook, damageFile on the saved file. An empty function
    // skips its stage.
    std::function<void(Sheets&)> damage;
    std::function<void(office::Workbook&)> damageBook;
    LoadError::Kind kind;
    std::function<void(const QString&)> damageFile = {};
    const char* reason = nullptr;  // the refusal's reason, where it matters
  };
  const Case cases[] = {
      {"sheet name in the wrong case",
       {},
       [](office::Workbook& wb) { wb.sheet(2).setName(s("dates")); },
       LoadError::NotExchange},
      {"seven sheets", {}, [](office::Workbook& wb) { wb.removeSheet(8); }, LoadError::NotExchange},
      {"unknown header",
       [](Sheets& x) { x.girls[0][7] = s("GIRL_SHOE_SIZE"); },
       {},
       LoadError::NotExchange},
      {"header of another table",
       [](Sheets& x) { x.girls[0][7] = s("FLOW_VID"); },
       {},
       LoadError::NotExchange},
      {"duplicate header",
       [](Sheets& x) { x.flows[0][5] = s("flow_key"); },
       {},
       LoadError::NotExchange},
      {"values under no header",
       [](Sheets& x) { x.dates[1].resize(7), x.dates[1][6] = s("лишнее"); },
       {},
       LoadError::NotExchange},
      {"missing FLOW_PARENT",
       [](Sheets& x) {
         // The column goes from the header and from the data rows alike, so the remaining values
         // still stand under their own headers and only the missing field can cause the refusal.
         for (auto& r : x.flows) r.erase(r.begin() + 2);
       },
       {},
       LoadError::NotExchange},
      {"missing RES_PARENT",
       [](Sheets& x) {
         // RES_PARENT is the second column; without it marks cannot be tied to an entry.
         for (auto& r : x.res) r.erase(r.begin() + 1);
       },
       {},
       LoadError::NotExchange},
      {"two event rows",
       [](Sheets& x) {
         x.events.push_back({13, s("13R"), s("2"), s("Ещё одно")});
       },
       {},
       LoadError::NotExchange},
      {"no event row", [](Sheets& x) { x.events.resize(1); }, {}, LoadError::NotExchange},
      {"duplicated key", [](Sheets& x) { x.subflows[2][1] = s("7S"); }, {}, LoadError::NotExchange},
      {"wrong letter", [](Sheets& x) { x.flows[1][1] = s("40S"); }, {}, LoadError::NotExchange},
      {"key without letter", [](Sheets& x) { x.dates[1][1] = 3; }, {}, LoadError::NotExchange},
      {"entry without key",
       [](Sheets& x) { x.girls[1][1] = QVariant(); },
       {},
       LoadError::NotExchange},
      {"word in a number field",
       [](Sheets& x) { x.girls[1][5] = s("первая"); },
       {},
       LoadError::Failed},
      {"fraction in a whole-number field",
       [](Sheets& x) { x.girls[1][5] = 1.5; },
       {},
       LoadError::Failed},
      {"number in a yes/no field", [](Sheets& x) { x.girls[1][7] = 2; }, {}, LoadError::Failed},
      {"a start number past the largest double",
       {},
       {},
       LoadError::Failed,
       [](const QString& path) { numberPastDouble(path, 6, "F2"); }},
      {"start number as a formula without its value",
       {},
       {},
       LoadError::NotExchange,
       [](const QString& path) { formulaWithoutValue(path, 6, "F2"); },
       "Лист 6 (GIRLS), строка 2, столбец F: формула без сохранённого значения."},
  };
  // Rows, workbook and target are made afresh for each case, so damage or a partial load in one
  // cannot affect the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheets x;
    if (c.damage) c.damage(x);
    office::Workbook wb;
    x.into(wb);
    if (c.damageBook) c.damageBook(wb);
    Read read(wb, c.damageFile);
    Target target;
    const auto before = snapshotAll(target.db());
    try {
      exchange::loadEvent(target.db(), read.reader);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.reason().toStdString();
      EXPECT_FALSE(e.reason().isEmpty());
      if (c.reason) {
        EXPECT_EQ(e.reason(), s(c.reason));
      }
    }
    // Runs even if the load wrongly succeeded or threw the wrong kind, so a refusal that still
    // wrote rows is caught as well.
    expectUnchanged(target.db(), before);
  }

  // No workbook at all: a file that is none, and a reader never opened.
  QTemporaryDir dir;
  // The name ends in .xlsx but the content is plain text, so the refusal has to come from the
  // content.
  const QString path = dir.filePath(QStringLiteral("note.xlsx"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a workbook");
  f.close();
  office::SheetReader foreign;
  EXPECT_NE(foreign.open(path).message, QString());
  Target target;
  const auto before = snapshotAll(target.db());
  // A reader that was never opened has no failed open to report. The loader must still throw
  // LoadError for it, just as it does for the reader whose open failed.
  office::SheetReader never;
  EXPECT_THROW(exchange::loadEvent(target.db(), foreign), LoadError);
  EXPECT_THROW(exchange::loadEvent(target.db(), never), LoadError);
  expectUnchanged(target.db(), before);
}

// The bad value is girls[1][5]: with indexes raised by one it is row 2, column 6, shown as F in
// the reason. The position, field and value must agree between the separate accessors and the
// composed text.
TEST(ExchangeLoad, FailureNamesTheCell) {
  Sheets x;
  x.girls[1][5] = s("первая");
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  Target target;
  try {
    exchange::loadEvent(target.db(), read.reader);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.kind(), LoadError::Failed);
    EXPECT_EQ(e.code(), exchange::kErrConversion);
    EXPECT_EQ(e.sheet(), s("GIRLS"));
    EXPECT_EQ(e.row(), 2);
    EXPECT_EQ(e.column(), 6);
    EXPECT_EQ(e.field(), s("GIRL_START_N"));
    EXPECT_EQ(e.value(), s("первая"));
    EXPECT_EQ(e.reason(), s("лист GIRLS, строка 2, столбец F (GIRL_START_N), значение \"первая\""));
  }
}

TEST(ExchangeLoad, RekeysLevelByLevelAndLeavesOrphansOut) {
  Sheets x;
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  Target target;
  data::Database& db = target.db();

  std::vector<std::pair<int, qint64>> begun;
  exchange::Progress progress;
  // The sheet number passed to the callback counts from 0 in table order, so 3 is FLOWS and 6 is
  // RES.
  progress.begin = [&](int sheet, qint64 units) { begun.emplace_back(sheet, units); };
  const exchange::LoadedEvent ev = exchange::loadEvent(db, read.reader, {}, progress);

  // EVENTS id 2; DATES ids 2, 3; FLOWS 57 (57F taken: 58F) and 58; the
  // first SUBFLOWS and GIRLS rows.
  EXPECT_EQ(ev.key, s("2R"));
  EXPECT_EQ(ev.name, s("Кубок города"));
  const auto event = rowOf(db, Table::EVENTS, s("2R"));
  // The event's own parent is carried over as it stands, while the parents of the rows below are
  // rewritten to the new keys.
  EXPECT_EQ(event.text(fld::EVENT_PARENT), s("2"));
  EXPECT_EQ(rowOf(db, Table::DATES, s("2D")).text(fld::DATE_FULLKEY), s("2R.2D"));
  EXPECT_EQ(rowOf(db, Table::DATES, s("3V")).text(fld::DATE_PARENT), s("2R"));
  const auto group = rowOf(db, Table::FLOWS, s("58F"));
  EXPECT_EQ(group.text(fld::FLOW_PARENT), s("2D"));
  EXPECT_EQ(group.text(fld::FLOW_FULLKEY), s("2R.2D.58F"));
  EXPECT_EQ(group.text(fld::FLOW_VID), s("ЮН"));
  // The autonumber and the number in the key may differ: this row has id 57, but 57F was taken, so
  // its key is 58F. Code must not derive one from the other.
  EXPECT_EQ(group.id(), 57);
  // The number 58 appears twice, in 58F and 58B. Keys are unique as whole strings, letter
  // included.
  EXPECT_EQ(rowOf(db, Table::FLOWS, s("58B")).text(fld::FLOW_FULLNAME), s("Открытие"));
  EXPECT_EQ(rowOf(db, Table::SUBFLOWS, s("1S")).text(fld::SUBFLOW_FULLKEY), s("2R.2D.58F.1S"));
  EXPECT_EQ(rowOf(db, Table::SUBFLOWS, s("2K")).text(fld::SUBFLOW_PARENT), s("58F"));
  const auto anna = rowOf(db, Table::GIRLS, s("1G"));
  EXPECT_EQ(anna.text(fld::GIRL_PARENT), s("1S"));
  EXPECT_EQ(anna.text(fld::GIRL_FULLKEY), s("2R.2D.58F.1S.1G"));
  EXPECT_EQ(anna.text(fld::GIRL_NAME), s("Анна"));
  // A true cell is stored as -1, not 1.
  EXPECT_EQ(anna.integer(fld::GIRL_PERFORM), -1);
  const auto marks = db.select(Table::RES);
  // ASSERT, because the lines below read row 0 and there would be nothing to read if the marks had
  // not loaded.
  ASSERT_EQ(marks.recordCount(), 1);
  EXPECT_EQ(marks.at(0).text(fld::RES_PARENT), s("1G"));
  EXPECT_EQ(marks.at(0).real(fld::RES_V1D1), 2.5);

  // The group under the missing day is left out with everything below it,
  // and counted by sheet with its row numbers.
  EXPECT_EQ(db.count(Table::FLOWS), 58);
  EXPECT_EQ(db.count(Table::SUBFLOWS), 2);
  EXPECT_EQ(db.count(Table::GIRLS), 1);
  using Left = std::tuple<QString, qint64, std::vector<int>>;
  std::vector<Left> left;
  // The row numbers are those of the sheet, header included: 42F is the third data row of FLOWS,
  // hence 4, and 44G the second of GIRLS, hence 3.
  for (const auto& l : ev.leftOut) left.emplace_back(l.sheet, l.count, l.firstRows);
  EXPECT_EQ(left, (std::vector<Left>{{s("FLOWS"), 1, {4}},
                                     {s("SUBFLOWS"), 1, {4}},
                                     {s("GIRLS"), 1, {3}},
                                     {s("RES"), 1, {3}}}));

  // Units: the event, two days, no judges, the two days walked, then the
  // two groups' and the two flows' rows, one entry's marks, no members.
  const std::vector<std::pair<int, qint64>> units = {{0, 1}, {1, 2}, {3, 2},
                                                     {4, 2}, {5, 2}, {6, 1}};
  EXPECT_EQ(begun, units);
}

// Entries under a flow the file lacks: all counted, the first five named;
// a whole file loads with nothing left out.
TEST(ExchangeLoad, LeftOutRowsAreCounted) {
  // The seven added entries take sheet rows 4 to 10 under 77S, a flow that does not exist. With
  // 44G on row 3 that makes eight left out, of which rows 3 to 7 are listed.
  Sheets x;
  for (int i = 0; i < 7; ++i)
    x.girls.push_back({50 + i, QStringLiteral("%1G").arg(50 + i), s("77S"),
                       QStringLiteral("12R.3D.40F.77S.%1G").arg(50 + i), s("Без потока")});
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  Target target;
  const auto ev = exchange::loadEvent(target.db(), read.reader);
  ASSERT_EQ(ev.leftOut.size(), 4u);
  // Index 2, because FLOWS and SUBFLOWS come first with the orphan group and its flow.
  EXPECT_EQ(ev.leftOut[2].sheet, s("GIRLS"));
  EXPECT_EQ(ev.leftOut[2].count, 8);
  EXPECT_EQ(ev.leftOut[2].firstRows, (std::vector<int>{3, 4, 5, 6, 7}));

  Sheets whole;
  // The four removals take out the whole orphan chain: group 42F, flow 43S, entry 44G and its
  // marks. Leaving any one of them in would make leftOut non-empty.
  whole.flows.pop_back();
  whole.subflows.pop_back();
  whole.girls.pop_back();
  whole.res.pop_back();
  office::Workbook wb2;
  whole.into(wb2);
  Read read2(wb2);
  EXPECT_TRUE(exchange::loadEvent(target.db(), read2.reader).leftOut.empty());
}

// Loading the same reader twice gives two independent events. As many distinct keys as rows means
// that none repeats, and the branch counts show that each copy kept its own two groups and breaks
// and one entry.
TEST(ExchangeLoad, TwoLoadsShareNoKey) {
  Sheets x;
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  support::Builder b;
  const auto first = exchange::loadEvent(b.database(), read.reader);
  const auto second = exchange::loadEvent(b.database(), read.reader);
  EXPECT_NE(first.key, second.key);
  for (Table t : {Table::EVENTS, Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS}) {
    const QVariantList keys = b.database().distinct(t, data::keyField(t));
    EXPECT_EQ(keys.size(), b.database().count(t)) << data::tableName(t).toStdString();
  }
  for (const auto& ev : {first, second}) {
    EXPECT_EQ(b.database().count(Table::FLOWS, data::branchOf(Table::FLOWS, ev.key)), 2);
    EXPECT_EQ(b.database().count(Table::GIRLS, data::branchOf(Table::GIRLS, ev.key)), 1);
  }
}

TEST(ExchangeLoad, ValuesGoByTheFieldKind) {
  // Texts as the spreadsheet leaves them: numbers with "." or ",", yes/no as
  // 1, 0, -1 or words, a date-time as a serial day in text.
  Sheets x;
  // There is no GIRL_FULLKEY or GIRL_NAME column here: fields may be absent from the sheet, and an
  // absent one such as GIRL_COACH loads as null.
  x.girls = {{s("GIRL_ID"), s("GIRL_KEY"), s("GIRL_PARENT"), s("GIRL_START_N"), s("GIRL_RESULT"),
              s("GIRL_PENALTY"), s("GIRL_PERFORM"), s("GIRL_MEDAL"), s("GIRL_CHECKED"),
              s("GIRL_DOB"), s("GIRL_TEAM"), s("GIRL_CITY")},
             {9, s("9G"), s("7S"), s("12"), s("8,5"), s("0.25"), 1, s("0"), s("true"), s("09"),
              s("=1+1"), 2021}};
  x.girls[1].resize(12);
  x.res.resize(1);
  x.judges = {{s("JUDGE_ID"), s("JUDGE_EVENT"), s("JUDGE_NAME"), s("JUDGE_SIGN")},
              {1, s("12R"), s("Судья"), false}};
  office::Workbook wb;
  x.into(wb);
  // Selecting the eighth sheet first puts the journal ninth, which is the position the loader goes
  // by.
  wb.selectSheet(8);
  office::Sheet& journal = wb.addSheet(s("Журнал"));
  fill(journal, {{s("ID"), s("RESTABLE_DATETIME"), s("RESTABLE_EVENT_KEY"), s("RESTABLE_JUDGE")},
                 {1, s("44267,5"), s("12R"), s("E1")}});
  Read read(wb);
  support::Builder b;
  const auto ev = exchange::loadEvent(b.database(), read.reader);

  const auto anna = rowOf(b.database(), Table::GIRLS, s("1G"));
  EXPECT_EQ(anna.value(fld::GIRL_START_N), QVariant(qint64(12)));
  EXPECT_EQ(anna.value(fld::GIRL_RESULT), QVariant(8.5));
  EXPECT_EQ(anna.value(fld::GIRL_PENALTY), QVariant(0.25));
  EXPECT_EQ(anna.integer(fld::GIRL_PERFORM), -1);
  EXPECT_EQ(anna.integer(fld::GIRL_MEDAL), 0);
  // integer() giving 0 is not enough by itself: a stored "no" must be told apart from an empty
  // field.
  EXPECT_FALSE(anna.isNull(fld::GIRL_MEDAL));
  EXPECT_EQ(anna.integer(fld::GIRL_CHECKED), -1);
  // The field kind decides, not the look of the value: "09" keeps its zero, "=1+1" stays text, and
  // the number cell 2021 becomes the string "2021" in a text field.
  EXPECT_EQ(anna.value(fld::GIRL_DOB), QVariant(s("09")));
  EXPECT_EQ(anna.value(fld::GIRL_TEAM), QVariant(s("=1+1")));
  EXPECT_EQ(anna.value(fld::GIRL_CITY), QVariant(s("2021")));
  EXPECT_TRUE(anna.isNull(fld::GIRL_COACH));

  const auto judge = b.database().first(Table::JUDGES);
  ASSERT_TRUE(judge);
  EXPECT_EQ(judge->text(fld::JUDGE_EVENT), ev.key);
  EXPECT_EQ(judge->integer(fld::JUDGE_SIGN), 0);
  EXPECT_FALSE(judge->isNull(fld::JUDGE_SIGN));

  // The ninth sheet is the journal whatever its name.
  const auto entry = b.database().first(Table::RESTABLE);
  ASSERT_TRUE(entry);
  // The sheet said 12R; the journal row must follow the event to its new key.
  EXPECT_EQ(entry->text(fld::RESTABLE_EVENT_KEY), ev.key);
  // Day 44267 of the spreadsheet calendar is 12 March 2021 and the half is noon. The comma was
  // accepted as the decimal sign.
  EXPECT_EQ(entry->text(fld::RESTABLE_DATETIME), s("2021-03-12 12:00:00.000"));
}

namespace {

// A logo in the event card's stored form.
QByteArray logoPng() {
  QImage img(48, 48, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  return event::storedLogo(img, 48);
}

// Doubles are compared by their bytes, which is stricter than ==: 0.0 and -0.0 are equal as
// numbers but differ here. Other types fall back to QVariant's comparison.
bool sameBits(const QVariant& a, const QVariant& b) {
  if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

// Every field but the autonumber and the keys, compared exactly.
void expectSameRow(const data::Row& from, const data::Row& to, const QStringList& skip = {}) {
  const data::TableDef& d = data::tableDef(from.table());
  for (int i = 1; i < d.fieldCount(); ++i) {
    if (d.field(i).kind == data::FieldKind::Key || skip.contains(d.fieldName(i))) continue;
    EXPECT_TRUE(sameBits(from.value(i), to.value(i)))
        << d.fieldName(i).toStdString() << ": " << from.value(i).toString().toStdString() << " -> "
        << to.value(i).toString().toStdString();
  }
}

// The 250 milliseconds are there so that a date-time cut to whole seconds on its way through the
// workbook would show.
const QDateTime kMoment(QDate(2021, 3, 12), QTime(10, 15, 30, 250));

// A source competition with single-precision marks and results, texts that
// look like numbers and formulas, a logo, a team and a journal row.
struct RoundTrip {
  // Must stay above ev, whose initializer creates the event in this database.
  support::Builder source;
  support::Node ev = source.event(
      s("Кубок"),
      {{fld::EVENT_LOGO, logoPng()}, {fld::EVENT_PARENT, s("3")}, {fld::EVENT_SKIP_POS, true}});
  office::Workbook wb;

  RoundTrip() {
    const auto flow = ev.day(s("День"))
                          .group(s("Группа"), support::Sport::Rhythmic,
                                 {{fld::FLOW_VID, s("Б")}, {fld::FLOW_TEAM_K, 0.1}})
                          .flow(s("Поток"));
    // A fixed seed gives the same marks on each run, so a failure can be repeated.
    QRandomGenerator rng(71);
    data::FieldValues results, marks;
    for (const QString& f : exchange::girlResultFields())
      if (data::fieldKind(f) == data::FieldKind::Real)
        results.emplace_back(f, double(float(rng.bounded(30.0))));
    results.emplace_back(fld::GIRL_DOB, s("09"));
    results.emplace_back(fld::GIRL_TEAM, s("=1+1"));
    results.emplace_back(fld::GIRL_POS, 3);
    results.emplace_back(fld::GIRL_IS_GROUP, 1);
    const data::TableDef& res = data::tableDef(Table::RES);
    // Starts at 2 because the first two fields of RES are the autonumber and the parent key; the
    // rest are marks.
    for (int i = 2; i < res.fieldCount(); ++i)
      marks.emplace_back(res.fieldName(i), double(float(rng.bounded(10.0))));
    flow.girl(s("Анна"), 1, results).marks(marks).team({s("Оля"), s("Катя")});
    source.database().insert(Table::RESTABLE, {{fld::RESTABLE_EVENT_KEY, ev.key},
                                               {fld::RESTABLE_DATETIME, kMoment},
                                               {fld::RESTABLE_DATE, s("12.03.2021")}});
    // The workbook is complete but not yet saved when the constructor ends, so a test can still
    // edit its sheets before Read writes the file.
    exchange::writeEvent(source.database(), ev.key, wb);
  }
};

}  // namespace

TEST(ExchangeLoad, RoundTripKeepsEveryValue) {
  RoundTrip f;
  Read read(f.wb);
  support::Builder target;
  // An event already in the target takes the first number, so the loaded one cannot simply keep
  // the source's autonumbers.
  target.event(s("Своё"));
  const auto ev = exchange::loadEvent(target.database(), read.reader);
  data::Database& src = f.source.database();
  data::Database& dst = target.database();

  const auto newEvent = rowOf(dst, Table::EVENTS, ev.key);
  expectSameRow(*src.first(Table::EVENTS, data::keyIs(Table::EVENTS, f.ev.key)), newEvent);
  EXPECT_EQ(newEvent.bytes(fld::EVENT_LOGO), logoPng());
  for (Table t : {Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS}) {
    SCOPED_TRACE(data::tableName(t).toStdString());
    const auto from = src.select(t, data::branchOf(t, f.ev.key), data::keyField(t));
    // Both sides are sorted by key and then paired by position. That works because the source has
    // a single row in each of these tables; with more, new keys might sort differently from the
    // old ones.
    const auto to = dst.select(t, data::branchOf(t, ev.key), data::keyField(t));
    ASSERT_EQ(from.recordCount(), to.recordCount());
    for (int i = 0; i < from.recordCount(); ++i) expectSameRow(from.at(i), to.at(i));
  }
  const auto newGirl = dst.first(Table::GIRLS, data::branchOf(Table::GIRLS, ev.key));
  ASSERT_TRUE(newGirl);
  for (Table t : {Table::RES, Table::TEAMS}) {
    // The target held only an event before the load, so its first row in these tables is a loaded
    // one.
    const auto from = src.first(t), to = dst.first(t);
    ASSERT_TRUE(from && to);
    expectSameRow(*from, *to);
  }
  EXPECT_EQ(dst.first(Table::RES)->text(fld::RES_PARENT), newGirl->text(fld::GIRL_KEY));
  const auto journal = dst.first(Table::RESTABLE);
  ASSERT_TRUE(journal);
  expectSameRow(*src.first(Table::RESTABLE), *journal);
  EXPECT_EQ(journal->text(fld::RESTABLE_DATETIME), s("2021-03-12 10:15:30.250"));
}

TEST(ExchangeLoad, SingleValuesComeBackBitForBit) {
  // 20,000 marks of every magnitude a score takes, as the scoring stores
  // them: singles widened to double.
  QRandomGenerator rng(20000);
  const data::TableDef& def = data::tableDef(Table::RES);
  Sheets x;
  x.res = {{s("RES_ID"), s("RES_PARENT")}};
  for (int c = 2; c < def.fieldCount(); ++c) x.res[0].push_back(def.fieldName(c));
  std::vector<double> written;
  const int perRow = def.fieldCount() - 2;
  // Whole rows are written until at least 20,000 values are reached, so the last row may carry the
  // total a little past that.
  for (int r = 0; r * perRow < 20000; ++r) {
    std::vector<QVariant> row = {r + 1, s("9G")};
    for (int c = 0; c < perRow; ++c) {
      // bounded(-3, 5) excludes its upper end, so the powers run from 0.001 to 10,000. Going
      // through float first leaves a double with only single precision, which is what the workbook
      // must give back.
      const double v = double(float(rng.generateDouble() * std::pow(10.0, rng.bounded(-3, 5))));
      written.push_back(v);
      row.push_back(v);
    }
    x.res.push_back(row);
  }
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  support::Builder b;
  exchange::loadEvent(b.database(), read.reader);
  size_t i = 0, off = 0;
  // Values are matched by position, so this relies on new autonumbers following the order of the
  // sheet rows.
  for (const data::Row& r : b.database().select(Table::RES, {}, s("RES_ID")))
    for (int c = 2; c < def.fieldCount(); ++c, ++i)
      if (!sameBits(r.value(c), QVariant(written[i]))) ++off;
  EXPECT_EQ(i, written.size());
  // Mismatches are counted and checked once, so a systematic loss gives one failure line and not
  // thousands.
  EXPECT_EQ(off, 0u);
}

TEST(ExchangeLoad, WithoutResultsMarksStayOut) {
  RoundTrip f;
  Read read(f.wb);
  support::Builder target;
  target.event(s("Своё"))
      .day(s("День"))
      .group(s("Г"))
      .flow(s("П"))
      .girl(s("Своя"), 1)
      .marks({{"RES_V1D1", 4.0}});
  // The target has marks of its own, so the comparison shows two things at once: none were added
  // and the existing ones were not touched.
  const auto resBefore = support::snapshot(target.database(), Table::RES);
  // The false turns off the loading of results; in the other tests the default options bring them
  // in.
  const auto ev = exchange::loadEvent(target.database(), read.reader, {false});
  data::Database& dst = target.database();
  EXPECT_EQ(support::describeDiff(dst, Table::RES, resBefore, support::snapshot(dst, Table::RES)),
            QString());
  const auto girl = dst.first(Table::GIRLS, data::branchOf(Table::GIRLS, ev.key));
  ASSERT_TRUE(girl);
  for (const QString& field : exchange::girlResultFields())
    EXPECT_TRUE(girl->isNull(field)) << field.toStdString();
  // What is no result still travels: the entry's data and its team.
  EXPECT_EQ(girl->text(fld::GIRL_DOB), s("09"));
  EXPECT_EQ(girl->integer(fld::GIRL_IS_GROUP), 1);
  EXPECT_EQ(dst.count(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, girl->text(fld::GIRL_KEY))),
            1);
}

TEST(ExchangeLoad, BadLastEntryLeavesNothing) {
  RoundTrip f;
  // A second entry whose start number is a word, on the last GIRLS row.
  office::Sheet& girls = f.wb.sheet(6);
  // Finds the last filled row by its first column. The source has one entry, so this stays at 2
  // and the spoiled copy goes to row 3.
  int row = 2;
  while (!girls.value(row + 1, 1).isEmpty()) ++row;
  const int startCol = int(data::tableDef(Table::GIRLS).indexOf(fld::GIRL_START_N)) + 1;
  for (int c = 1; c <= data::tableDef(Table::GIRLS).fieldCount(); ++c) {
    // The copy keeps each cell's type and skips empty cells, so the new row differs from a
    // loadable one only in the two cells set below. It also keeps the parent key and so belongs to
    // the same flow.
    const office::CellValue v = girls.value(row, c);
    if (v.type == office::CellValue::Text)
      girls.setText(row + 1, c, v.text);
    else if (v.type == office::CellValue::Number)
      girls.setNumber(row + 1, c, v.number);
    else if (v.type == office::CellValue::Bool)
      girls.setBool(row + 1, c, v.boolean);
  }
  // The copy needs a key of its own: a repeated key is refused as NotExchange, and this test is
  // after a Failed in the middle of writing.
  girls.setText(row + 1, 2, s("999G"));
  girls.setText(row + 1, startCol, s("вторая"));
  Read read(f.wb);
  support::Builder target;
  target.event(s("Своё"));
  const auto before = snapshotAll(target.database());
  int unitsDone = 0;
  exchange::Progress progress;
  // Counts finished units to show that the failure came after work had been done; without that, an
  // unchanged target would prove nothing about undoing writes.
  progress.unit = [&](int, qint64, qint64, double) { ++unitsDone; };
  try {
    exchange::loadEvent(target.database(), read.reader, {}, progress);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.kind(), LoadError::Failed);
    EXPECT_EQ(e.sheet(), s("GIRLS"));
    EXPECT_EQ(e.row(), row + 1);
    EXPECT_EQ(e.column(), startCol);
  }
  EXPECT_GT(unitsDone, 3);  // rows were written before it
  expectUnchanged(target.database(), before);
}

TEST(ExchangeLoad, ThousandsOfRowsAtOneLevel) {
  Sheets x;
  // Only the header rows are kept, so the 1500 entries are alone on their sheet.
  x.girls.resize(1);
  x.res.resize(1);
  for (int i = 0; i < 1500; ++i)
    x.girls.push_back(
        {i + 1, QStringLiteral("%1G").arg(i + 1), s("7S"), QVariant(), s("Г"), i + 1});
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  support::Builder b;
  const auto ev = exchange::loadEvent(b.database(), read.reader);
  // The sheet's full keys are empty, yet the entries are found under the event's branch: the
  // loader builds full keys itself from the new parents.
  EXPECT_EQ(b.database().count(Table::GIRLS, data::branchOf(Table::GIRLS, ev.key)), 1500);
  // In an empty database the autonumbers start at 1, so start number 1500 under key 1500G also
  // shows that the sheet order was kept.
  EXPECT_EQ(rowOf(b.database(), Table::GIRLS, s("1500G")).integer(fld::GIRL_START_N), 1500);
}

TEST(ExchangeLoad, LogoOfAnotherFormatIsStoredAsPng) {
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::green);
  QByteArray jpeg;
  QBuffer out(&jpeg);
  // The buffer must be open before save is called; && evaluates them in that order.
  ASSERT_TRUE(out.open(QIODevice::WriteOnly) && wide.save(&out, "JPEG"));
  Sheets x;
  office::Workbook wb;
  x.into(wb);
  // The logo travels as a picture on the EVENTS sheet, not as a cell value.
  ASSERT_TRUE(wb.sheet(1).addPicture(1, 1, jpeg));
  Read read(wb);
  support::Builder b;
  const auto ev = exchange::loadEvent(b.database(), read.reader);
  const QByteArray stored = rowOf(b.database(), Table::EVENTS, ev.key).bytes(fld::EVENT_LOGO);
  // These are the opening bytes of a PNG file. The 300 by 100 JPEG must have been re-encoded, and
  // the size check below shows it was also brought to a square.
  EXPECT_TRUE(stored.startsWith("\x89PNG"));
  // The event card's form: a square of at most 128 pixels.
  EXPECT_EQ(QImage::fromData(stored).size(), QSize(128, 128));
}

TEST(ExchangeLoad, RefusedWriteIsAFailure) {
  Sheets x;
  office::Workbook wb;
  x.into(wb);
  Read read(wb);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  { support::Builder(path).event(s("Своё")); }
  // The Builder above lives in its own block, so it has been destroyed before the file is
  // reopened. Read-only mode makes the database refuse the writes, and EVENTS is the sheet where
  // that shows.
  auto db = data::Database::open(path, data::Database::Mode::ReadOnly);
  try {
    exchange::loadEvent(*db, read.reader);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.kind(), LoadError::Failed);
    EXPECT_EQ(e.sheet(), s("EVENTS"));
    EXPECT_FALSE(e.description().isEmpty());
  }
  // Only the event put there by the Builder is left.
  EXPECT_EQ(db->count(Table::EVENTS), 1);
}
