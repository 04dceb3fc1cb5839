// A whole event of 10,000 entries through the exchange workbook and back,
// and a load stopped dead half-way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <limits>

#include "data/fields.h"
#include "data/records.h"
#include "exchange/format.h"
#include "exchange/frmeventload.h"
#include "exchange/frmeventunload.h"
#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "support/asuser.h"
#include "support/builder.h"
#include "support/filledevent.h"

using data::FieldKind;
using data::Table;

namespace {

// The source event: see addFilledEvent.
struct Source {
  support::Builder b;
  QString eventKey;
  explicit Source(int entries) : eventKey(support::addFilledEvent(b.database(), entries)) {}

  void save(const QString& path) {
    office::Workbook wb;
    exchange::writeEvent(b.database(), eventKey, wb);
    ASSERT_TRUE(wb.save(path));
  }
};

bool sameValue(const QVariant& a, const QVariant& b) {
  auto blank = [](const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
  };
  if (blank(a) || blank(b)) return blank(a) && blank(b);
  if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

// Compares the new event with its source, level by level: the children of a
// new parent, in autonumber order, are the source parent's in theirs.
class Compare {
 public:
  Compare(data::Database& src, data::Database& dst) : src_(src), dst_(dst) {}
  QStringList faults;
  qint64 rows = 0;

  struct Link {
    QString oldKey, newKey, newFull;
  };

  // Rows of `t` under each parent; returns the children's links.
  std::vector<Link> level(Table t, const std::vector<Link>& parents) {
    std::vector<Link> out;
    for (const Link& p : parents) {
      const QString parentField = data::parentField(t);
      const auto from =
          src_.select(t, data::Where::eq(parentField, p.oldKey), data::tableDef(t).fieldName(0));
      const auto to =
          dst_.select(t, data::Where::eq(parentField, p.newKey), data::tableDef(t).fieldName(0));
      if (from.recordCount() != to.recordCount()) {
        fault(t, p.oldKey,
              QStringLiteral("%1 rows, %2 loaded").arg(from.recordCount()).arg(to.recordCount()));
        continue;
      }
      for (int i = 0; i < from.recordCount(); ++i) {
        const Link l = row(from.at(i), to.at(i), p);
        if (!l.oldKey.isEmpty()) out.push_back(l);
      }
    }
    return out;
  }

  Link row(const data::Row& from, const data::Row& to, const Link& parent) {
    ++rows;
    const Table t = from.table();
    const data::TableDef& d = data::tableDef(t);
    const QString keyField = data::keyField(t);
    Link l;
    if (!keyField.isEmpty()) {
      l.oldKey = from.text(keyField);
      l.newKey = to.text(keyField);
      l.newFull = t == Table::EVENTS ? l.newKey : data::fullKeyOf(parent.newFull, l.newKey);
      if (l.newKey.isEmpty() || l.newKey.back() != l.oldKey.back())
        fault(t, l.oldKey, QStringLiteral("key ") + l.newKey);
      if (t != Table::EVENTS && to.text(data::fullKeyField(t)) != l.newFull)
        fault(t, l.oldKey, QStringLiteral("full key ") + to.text(data::fullKeyField(t)));
    }
    for (int i = 1; i < d.fieldCount(); ++i) {
      const QString name = d.fieldName(i);
      if (d.field(i).kind == FieldKind::Key) {
        if (name == data::parentField(t) && t != Table::EVENTS && to.text(name) != parent.newKey)
          fault(t, l.oldKey, name + QStringLiteral(" ") + to.text(name));
        continue;
      }
      if (!sameValue(from.value(i), to.value(i)))
        fault(t, l.oldKey.isEmpty() ? QString::number(from.id()) : l.oldKey,
              QStringLiteral("%1: %2 -> %3")
                  .arg(name, from.value(i).toString(), to.value(i).toString()));
    }
    return l;
  }

  // Rows linked to the event itself, in autonumber order.
  void flat(Table t, const Link& event) {
    const QString link = data::parentField(t);
    const auto from =
        src_.select(t, data::Where::eq(link, event.oldKey), data::tableDef(t).fieldName(0));
    const auto to =
        dst_.select(t, data::Where::eq(link, event.newKey), data::tableDef(t).fieldName(0));
    if (from.recordCount() != to.recordCount())
      return fault(
          t, event.oldKey,
          QStringLiteral("%1 rows, %2 loaded").arg(from.recordCount()).arg(to.recordCount()));
    for (int i = 0; i < from.recordCount(); ++i) row(from.at(i), to.at(i), event);
  }

 private:
  void fault(Table t, const QString& key, const QString& what) {
    if (faults.size() < 20)
      faults << data::tableName(t) + QStringLiteral(" ") + key + QStringLiteral(": ") + what;
  }
  data::Database& src_;
  data::Database& dst_;
};

std::vector<qint64> counts(data::Database& db) {
  std::vector<qint64> out;
  for (Table t : data::kAllTables) out.push_back(db.count(t));
  return out;
}

QString integrity(const QString& path) {
  sqlite3* h = nullptr;
  QString out;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(h);
  return out;
}

// Compares the loaded event `loadedKey` of `dst` with event `sourceKey` of
// `src` level by level; the faults found, and the rows compared in `rows`.
QStringList compareEvents(data::Database& src, const QString& sourceKey, data::Database& dst,
                          const QString& loadedKey, qint64* rows = nullptr,
                          size_t* entryCount = nullptr) {
  Compare c(src, dst);
  const auto event = c.row(*src.first(Table::EVENTS, data::keyIs(Table::EVENTS, sourceKey)),
                           *dst.first(Table::EVENTS, data::keyIs(Table::EVENTS, loadedKey)), {});
  const std::vector<Compare::Link> root{event};
  const auto days = c.level(Table::DATES, root);
  c.flat(Table::JUDGES, event);
  const auto groups = c.level(Table::FLOWS, days);
  const auto flows = c.level(Table::SUBFLOWS, groups);
  const auto entries = c.level(Table::GIRLS, flows);
  c.level(Table::RES, entries);
  c.level(Table::TEAMS, entries);
  c.flat(Table::RESTABLE, event);
  if (rows) *rows = c.rows;
  if (entryCount) *entryCount = entries.size();
  return c.faults;
}

}  // namespace

TEST(ExchangeRoundTrip, TenThousandEntriesComeBackFieldByField) {
  QTemporaryDir dir;
  Source source(10000);
  const QString book = dir.filePath(QStringLiteral("event.xlsx"));
  source.save(book);
  support::Builder target(dir.filePath(QStringLiteral("VelskoDB.mdb")));
  target.event(QStringLiteral("Своё")).day(QStringLiteral("День")).group(QStringLiteral("Г"));
  office::SheetReader reader;
  ASSERT_EQ(reader.open(book, exchange::readLimits()).message, QString());
  const auto loaded = exchange::loadEvent(target.database(), reader);
  EXPECT_EQ(loaded.name, QStringLiteral("Кубок города"));

  data::Database& src = source.b.database();
  data::Database& dst = target.database();
  EXPECT_EQ(
      dst.first(Table::EVENTS, data::keyIs(Table::EVENTS, loaded.key))->bytes(fld::EVENT_LOGO),
      support::filledEventLogo());
  qint64 rows = 0;
  size_t entries = 0;
  EXPECT_EQ(compareEvents(src, source.eventKey, dst, loaded.key, &rows, &entries), QStringList());
  EXPECT_EQ(entries, 10000u);
  // Every row of the new event was compared, and nothing else came.
  EXPECT_EQ(rows, 1 + 2 + 12 + 100 + 100 + 10000 + 10000 + 1000 + 5000);
  EXPECT_EQ(dst.count(Table::GIRLS), 10000);
}

namespace {

// The event of `source` exported by the export window's run into `file`
// and imported by the import window's into `target`; the new event's key.
QString throughBothWindows(Source& source, const QString& file, data::Database& target) {
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::No);  // do not open the file
  {
    exchange::frmEventUnload w(source.b.database(), source.eventKey);
    w.Text1->setText(file);
    EXPECT_TRUE(w.UnloadEvent()) << dialogs.messages().join(u'\n').toStdString();
  }
  const qint64 before = target.count(Table::EVENTS);
  exchange::frmEventLoad w(target);
  w.Text1->setText(file);
  EXPECT_TRUE(w.LoadEvent()) << dialogs.messages().join(u'\n').toStdString();
  EXPECT_EQ(target.count(Table::EVENTS), before + 1);
  const auto last = target.select(Table::EVENTS, {}, QStringLiteral("EVENT_ID DESC"));
  return last.recordCount() ? last.at(0).text(fld::EVENT_KEY) : QString();
}

}  // namespace

// The filled event through both windows, as the user takes it from one
// computer to another: every field of every row comes back.
TEST(ExchangeRoundTrip, ThroughBothWindowsEveryFieldComesBack) {
  QTemporaryDir dir;
  Source source(2000);
  support::Builder target(dir.filePath(QStringLiteral("VelskoDB.mdb")));
  const QString key =
      throughBothWindows(source, dir.filePath(QStringLiteral("event.xlsx")), target.database());
  ASSERT_FALSE(key.isEmpty());
  size_t entries = 0;
  EXPECT_EQ(compareEvents(source.b.database(), source.eventKey, target.database(), key, nullptr,
                          &entries),
            QStringList());
  EXPECT_EQ(entries, 2000u);
}

namespace {

// The first entry of a small event given `values` in its first fields of
// `kind` (those `skip` passes over left out), then the event through both
// windows: what differs from the source.
template <typename T, size_t N>
QStringList firstEntryThroughBothWindows(FieldKind kind, const T (&values)[N],
                                         const char* skip = nullptr) {
  QTemporaryDir dir;
  Source source(10);
  data::Database& src = source.b.database();
  const data::TableDef& girls = data::tableDef(Table::GIRLS);
  QStringList names;
  for (int i = 1; i < girls.fieldCount() && size_t(names.size()) < N; ++i)
    if (girls.field(i).kind == kind && (!skip || girls.fieldName(i) != QLatin1String(skip)))
      names << girls.fieldName(i);
  if (size_t(names.size()) < N) return {QStringLiteral("too few fields")};
  const auto first = src.first(Table::GIRLS, data::branchOf(Table::GIRLS, source.eventKey),
                               QStringLiteral("GIRL_ID"));
  if (!first) return {QStringLiteral("no entry")};
  data::FieldValues v;
  for (size_t i = 0; i < N; ++i) v.emplace_back(names[qsizetype(i)], values[i]);
  src.update(Table::GIRLS, first->id(), v);
  support::Builder target(dir.filePath(QStringLiteral("VelskoDB.mdb")));
  const QString key =
      throughBothWindows(source, dir.filePath(QStringLiteral("event.xlsx")), target.database());
  if (key.isEmpty()) return {QStringLiteral("not loaded")};
  return compareEvents(src, source.eventKey, target.database(), key);
}

}  // namespace

// Numbers at the ends of what a double holds, and one whose shortest form
// needs all 17 digits, come back bit for bit (16 digits would make the
// largest double "1.797693134862316E+308", past what a double holds).
TEST(ExchangeRoundTrip, ExtremeNumbersComeBackBitForBit) {
  const double values[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), 0.1 + 0.2};
  EXPECT_EQ(firstEntryThroughBothWindows(FieldKind::Real, values, fld::GIRL_RESULT), QStringList());
}

// A U+FEFF at the start, inside and at the end of a text comes back where
// it stood.
TEST(ExchangeRoundTrip, MarkCharacterInTextsComesBack) {
  const QString values[] = {QStringLiteral("\uFEFFИванова"), QStringLiteral("Ива\uFEFFнова"),
                            QStringLiteral("Иванова\uFEFF"), QStringLiteral("\uFEFF")};
  EXPECT_EQ(firstEntryThroughBothWindows(FieldKind::Text, values), QStringList());
}

// The import killed half-way through the marks: the file is as before it.
TEST(ExchangeRoundTrip, KilledLoadLeavesTheFileAsItWas) {
  const QString child = asuser::childDir();
  const QString db = QDir(child).filePath(QStringLiteral("VelskoDB.mdb"));
  const QString book = QDir(child).filePath(QStringLiteral("event.xlsx"));
  const QString marker = QDir(child).filePath(QStringLiteral("killed"));
  if (!child.isEmpty()) {
    auto target = data::Database::open(db);
    office::SheetReader reader;
    ASSERT_EQ(reader.open(book, exchange::readLimits()).message, QString());
    exchange::Progress p;
    p.unit = [&](int sheet, qint64 done, qint64, double) {
      if (data::kAllTables[size_t(sheet)] != Table::RES || done < 2000) return;
      QFile f(marker);
      if (f.open(QIODevice::WriteOnly)) f.close();
      ::raise(SIGKILL);
    };
    exchange::loadEvent(*target, reader, {}, p);
    FAIL() << "the load ran to its end";
    return;
  }
  QTemporaryDir dir;
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  const QString xlsx = dir.filePath(QStringLiteral("event.xlsx"));
  {
    Source source(3000);
    source.save(xlsx);
  }
  std::vector<qint64> before;
  {
    support::Builder target(file);
    target.event(QStringLiteral("Своё")).day(QStringLiteral("День")).group(QStringLiteral("Г"));
    before = counts(target.database());
  }
  for (const QString& p : {dir.path(), file, xlsx}) ASSERT_TRUE(asuser::giveToChild(p));
  const asuser::Run run = asuser::runChild(
      QStringLiteral("ExchangeRoundTrip.KilledLoadLeavesTheFileAsItWas"), dir.path());
  if (!run.skipReason.isEmpty()) GTEST_SKIP() << run.skipReason.toStdString();
  ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("killed")))) << run.output.toStdString();
  EXPECT_FALSE(run.passed());
  auto after = data::Database::open(file);
  EXPECT_EQ(counts(*after), before);
  after.reset();
  EXPECT_EQ(integrity(file), QStringLiteral("ok"));
}
