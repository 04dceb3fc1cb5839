// Participant list import: a 2,000-row list of seven columns read into the
// preview and appended to the builder's list, through the plain code and
// through the real window, from each format the import reads.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "data/database.h"
#include "groups/frmlist.h"
#include "groups/import/frmopenfile.h"
#include "groups/import/importlogic.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "sheetread_fixture.h"
#include "support/child.h"
#include "support/zipfile.h"

namespace {

constexpr int kRows = 2000;

struct Files {
  QTemporaryDir dir;
  QString xlsx, xls, ods;
  Files() {
    xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    office::Workbook wb;
    office::Sheet& s = wb.activeSheet();
    const QString clubs[4] = {QStringLiteral("\"Олимп\""), QStringLiteral("ДЮСШ №2"),
                              QStringLiteral("Заря"), QStringLiteral("СК \"Юность\"")};
    for (int r = 1; r <= kRows; ++r) {
      s.setText(r, 1, QStringLiteral("Участница %1 Иванова").arg(r));
      s.setNumber(r, 2, 2010 + r % 4);
      s.setText(r, 3, r % 2 ? QStringLiteral("Москва") : QStringLiteral("Санкт-Петербург"));
      s.setText(r, 4, clubs[r % 4]);
      s.setText(r, 5, QStringLiteral("Тренер %1").arg(r % 40));
      s.setText(r, 6, QStringLiteral("КМС"));
      s.setText(r, 7, QString(QChar(u'A' + r % 3)));
    }
    wb.save(xlsx);
    xls = sheetfixture::convert(xlsx, QStringLiteral("xls"), dir.path());
    ods = sheetfixture::convert(xlsx, QStringLiteral("ods"), dir.path());
  }
};

Files& files() {
  static Files f;
  return f;
}

// Open, preview and rows for the builder, without a window.
void plain(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no fixture (office suite missing)");
    return;
  }
  groups::PreviewRequest r;
  r.map = groups::parseColumnMap(QString::fromLatin1(groups::kDefaultListMap), 7,
                                 groups::kDefaultListMap, 999);
  r.yearFrom = 2010;
  r.yearTo = 2013;
  size_t rows = 0;
  for (auto _ : state) {
    office::SheetReader book;
    if (const QString err = book.open(path).message; !err.isEmpty()) {
      state.SkipWithError(err.toUtf8().constData());
      return;
    }
    const auto preview = groups::readPreview(book, r);
    groups::BuilderList list;
    for (const auto& p : preview) list.add(groups::builderRowOf(p, false, {}, 0));
    rows = size_t(list.count());
  }
  if (rows != kRows) state.SkipWithError("not every row was read");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The real window: the file chosen, the refresh, the load into the builder
// (its list redrawn and recalculated).
void window(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no fixture (office suite missing)");
    return;
  }
  platform::ScriptedDialogs dialogs;
  int loaded = 0;
  for (auto _ : state) {
    groups::frmList b;
    groups::frmOpenFile w(&b);
    w.Check4->setChecked(false);
    w.openWorkbook(path);
    w.Command3_Click();
    w.LoadToList();
    b.CalcLabels();
    loaded = b.ListView1->topLevelItemCount();
  }
  if (loaded != kRows) state.SkipWithError("not every row was loaded");
}

void BM_PreviewAndLoadXlsx(benchmark::State& s) { plain(s, files().xlsx); }
void BM_PreviewAndLoadXls(benchmark::State& s) { plain(s, files().xls); }
void BM_PreviewAndLoadOds(benchmark::State& s) { plain(s, files().ods); }
void BM_WindowXlsx(benchmark::State& s) { window(s, files().xlsx); }
void BM_WindowXls(benchmark::State& s) { window(s, files().xls); }
void BM_WindowOds(benchmark::State& s) { window(s, files().ods); }

// The lists of every tool at 100,000 rows (support::writeToolLists: the
// office suite's and openpyxl's, a long club text, rows all alike, ruled
// forms) through the real window, file chosen, refreshed and loaded; the
// window run once more in a child for its memory (peak_MB).
constexpr int kToolRows = 100000;
const char* const kToolFiles[] = {"suite.ods",        "suite.xlsx",         "openpyxl.xlsx",
                                  "club.ods",         "club.xlsx",          "alike.ods",
                                  "ruled_suite.xlsx", "ruled_openpyxl.xlsx"};

void BM_WindowToolList(benchmark::State& state) {
  static QTemporaryDir dir;
  static const bool written = support::writeToolLists(dir.path(), kToolRows);
  if (!written) return state.SkipWithError("lists not written");
  const char* name = kToolFiles[state.range(0)];
  const QString path = dir.filePath(QString::fromLatin1(name));
  const bool ruled = QString::fromLatin1(name).startsWith(QLatin1String("ruled"));
  const bool twoColumns = QString::fromLatin1(name).startsWith(QLatin1String("club"));
  platform::ScriptedDialogs dialogs;
  auto run = [&] {
    groups::frmList b;
    b.Combo1->setCurrentText(QStringLiteral("2000"));
    b.Combo2->setCurrentText(QStringLiteral("2020"));
    groups::frmOpenFile w(&b);
    w.Check4->setChecked(false);
    w.openWorkbook(path);
    if (twoColumns) w.Combo2[3]->setCurrentIndex(1);
    w.Command3_Click();
    w.LoadToList();
    return b.list().count();
  };
  int loaded = 0;
  for (auto _ : state) loaded = run();
  if (loaded != (ruled ? 1 : kToolRows)) state.SkipWithError("not every row was loaded");
  const support::Outcome child = support::inChild([&] { return run() > 0 ? 0 : 1; });
  state.SetLabel(name);
  state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
  state.counters["peak_MB"] = double(child.grownMb);
}

BENCHMARK(BM_PreviewAndLoadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewAndLoadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewAndLoadOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToolList)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir store;
  platform::settings::setStoreFile(store.filePath(QStringLiteral("s.ini")));
  core::setDb(data::Database::createInMemory());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
