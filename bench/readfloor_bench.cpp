// The spreadsheet reader against its floor: every XML part of the same file
// inflated with libzip and tokenised by libexpat with handlers that only
// count, in the same run. Two .xlsx files: the 5,000 x 20 list and the
// exchange workbook of 10,000 entries with every field filled; the list
// also as .ods.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <zip.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/database.h"
#include "exchange/format.h"
#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "sheetread_fixture.h"
#include "tests/support/filledevent.h"

namespace {

struct Files {
  QTemporaryDir dir;
  QString list, listOds, exchange;
  Files() {
    list = dir.filePath(QStringLiteral("list.xlsx"));
    sheetfixture::writeLargeWorkbook(list, 5000, 20);
    listOds = sheetfixture::convert(list, QStringLiteral("ods"), dir.path());
    const QString dbFile = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    data::Database::create(dbFile).reset();
    auto db = data::Database::open(dbFile);
    const QString key = support::addFilledEvent(*db, 10000);
    office::Workbook wb;
    exchange::writeEvent(*db, key, wb);
    exchange = dir.filePath(QStringLiteral("event.xlsx"));
    if (!wb.save(exchange)) exchange.clear();
  }
};

Files& files() {
  static Files f;
  return f;
}

const QString& fileOf(int i) {
  return i == 0 ? files().list : i == 1 ? files().exchange : files().listOds;
}

void countStart(void* n, const char*, const char**) { ++*static_cast<qint64*>(n); }
void countEnd(void*, const char*) {}
void countText(void* n, const char*, int len) { *static_cast<qint64*>(n) += len; }

// Inflates every .xml part and tokenises it; returns the events seen.
qint64 floorPass(const QString& path) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z) return -1;
  qint64 seen = 0;
  std::vector<char> buf(256 << 10);
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, zip_uint64_t(i), 0);
    const size_t len = name ? strlen(name) : 0;
    const bool xml = len >= 4 && strcmp(name + len - 4, ".xml") == 0;
    const bool rels = len >= 5 && strcmp(name + len - 5, ".rels") == 0;
    if (!xml && !rels) continue;
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    if (!f) continue;
    XML_Parser p = XML_ParserCreateNS("UTF-8", '\x01');
    XML_SetUserData(p, &seen);
    XML_SetElementHandler(p, countStart, countEnd);
    XML_SetCharacterDataHandler(p, countText);
    for (;;) {
      const zip_int64_t got = zip_fread(f, buf.data(), buf.size());
      if (XML_Parse(p, buf.data(), int(std::max<zip_int64_t>(got, 0)), got <= 0) != XML_STATUS_OK)
        break;
      if (got <= 0) break;
    }
    XML_ParserFree(p);
    zip_fclose(f);
  }
  zip_discard(z);
  return seen;
}

void BM_Reader(benchmark::State& state) {
  const QString& path = fileOf(int(state.range(0)));
  if (path.isEmpty()) return state.SkipWithError("no file");
  for (auto _ : state) {
    office::SheetReader r;
    if (!r.open(path, exchange::readLimits()).message.isEmpty()) state.SkipWithError("read failed");
  }
}

void BM_InflateAndTokenise(benchmark::State& state) {
  const QString& path = fileOf(int(state.range(0)));
  if (path.isEmpty()) return state.SkipWithError("no file");
  for (auto _ : state) benchmark::DoNotOptimize(floorPass(path));
}

// 0: the list, 1: the filled exchange workbook, 2: the list as .ods.
BENCHMARK(BM_Reader)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAndTokenise)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  files();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
