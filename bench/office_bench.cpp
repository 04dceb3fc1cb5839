// A large protocol sheet: 2,000 rows by 30 columns with a grid of borders,
// a header fill and number formats, built and saved as .xlsx; and a large
// plain sheet (the exchange workbook's kind), saved through the model and
// written with libxlsxwriter directly, side by side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "office/workbook.h"

namespace {

constexpr int kRows = 2000, kCols = 30;

void build(office::Workbook& wb) {
  office::Sheet& s = wb.sheet(1);
  for (int c = 1; c <= kCols; ++c) s.setText(1, c, QStringLiteral("Колонка %1").arg(c));
  s.range(1, 1, 1, kCols)
      .setBold()
      .setWrap()
      .setAlign(office::HAlign::Center, office::VAlign::Center)
      .setFillTheme(office::ThemeDark1, -0.149998474074526);
  for (int r = 2; r <= kRows + 1; ++r) {
    s.setNumber(r, 1, r - 1);
    s.setText(r, 2, QStringLiteral("Участница %1").arg(r));
    s.setText(r, 3, QStringLiteral("Город"));
    for (int c = 4; c <= kCols; ++c) s.setNumber(r, c, 7.0 + (r * c % 300) / 100.0);
  }
  s.range(2, 4, kRows + 1, kCols).setNumberFormat(QStringLiteral("0.000"));
  s.range(2, kCols, kRows + 1, kCols).setNumberFormat(QStringLiteral("0.00")).setBold();
  s.range(1, 1, kRows + 1, kCols).setGrid(office::thinLine());
  s.range(1, 1, 1, kCols).setOutline(office::mediumLine());
  s.columns(2, 3).autofitColumns();
  s.pageSetup().orientation = office::Orientation::Landscape;
  s.pageSetup().fitToPages(1, 0);
  s.freezePanes(2, 1);
  s.setAutoFilterRow(1);
}

long peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void BM_BuildSheet(benchmark::State& state) {
  for (auto _ : state) {
    office::Workbook wb;
    build(wb);
    benchmark::DoNotOptimize(wb.formatCount());
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakRssMb());
}
BENCHMARK(BM_BuildSheet)->Unit(benchmark::kMillisecond);

void BM_BuildAndSaveSheet(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
  for (auto _ : state) {
    office::Workbook wb;
    build(wb);
    if (!wb.save(path)) state.SkipWithError("save failed");
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakRssMb());
  state.counters["file_KB"] = static_cast<double>(QFileInfo(path).size() / 1024);
}
BENCHMARK(BM_BuildAndSaveSheet)->Unit(benchmark::kMillisecond);

// The same protocol written with libxlsxwriter directly: the floor of the
// model's save (no autofit, one format per kind of cell).
void BM_RawLibrarySheet(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("raw.xlsx")));
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_text_wrap(head);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bg_color(head, 0xD9D9D9);
    lxw_format* text = workbook_add_format(wb);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* mark = workbook_add_format(wb);
    format_set_border(mark, LXW_BORDER_THIN);
    format_set_num_format(mark, "0.000");
    lxw_format* sum = workbook_add_format(wb);
    format_set_border(sum, LXW_BORDER_THIN);
    format_set_num_format(sum, "0.00");
    format_set_bold(sum);
    for (int c = 1; c <= kCols; ++c)
      worksheet_write_string(ws, 0, lxw_col_t(c - 1),
                             QStringLiteral("Колонка %1").arg(c).toUtf8().constData(), head);
    for (int r = 2; r <= kRows + 1; ++r) {
      const lxw_row_t row = lxw_row_t(r - 1);
      worksheet_write_number(ws, row, 0, r - 1, text);
      worksheet_write_string(ws, row, 1, QStringLiteral("Участница %1").arg(r).toUtf8().constData(),
                             text);
      worksheet_write_string(ws, row, 2, "Город", text);
      for (int c = 4; c <= kCols; ++c)
        worksheet_write_number(ws, row, lxw_col_t(c - 1), 7.0 + (r * c % 300) / 100.0,
                               c == kCols ? sum : mark);
    }
    worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_freeze_panes(ws, 1, 0);
    worksheet_autofilter(ws, 0, 0, 0, kCols - 1);
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_RawLibrarySheet)->Unit(benchmark::kMillisecond);

// A plain sheet of the exchange workbook's kind: 20,000 rows of ten fields
// (keys, names, numbers, flags), a fifth of the texts repeated.
constexpr int kPlainRows = 20000, kPlainCols = 10;

void buildPlain(office::Sheet& s) {
  s.reserve(kPlainRows + 1, kPlainCols);
  for (int c = 1; c <= kPlainCols; ++c) s.setText(1, c, QStringLiteral("FIELD_%1").arg(c));
  for (int r = 2; r <= kPlainRows + 1; ++r) {
    s.setNumber(r, 1, r);
    s.setText(r, 2, QStringLiteral("%1G").arg(r));
    s.setText(r, 3, QStringLiteral("Иванова Мария %1").arg(r));
    s.setText(r, 4, QStringLiteral("Город %1").arg(r % 40));
    s.setNumber(r, 5, 20.0 + (r % 100) / 10.0);
    s.setNumber(r, 6, double(float(8.1f + (r % 7) / 10.0f)));
    s.setBool(r, 7, r % 2 == 0);
    s.setNumber(r, 8, r % 10 + 1);
    s.setText(r, 9, QStringLiteral("09"));
    s.setNumber(r, 10, 44267.0 + r / 86400.0);
  }
}

// Saved through the model: the save's own writer (argument 1: at deflate
// level 1, as the exchange workbook).
void BM_SavePlainSheet(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plain.xlsx"));
  office::Workbook wb;
  buildPlain(wb.sheet(1));
  if (state.range(0)) wb.setDeflateLevel(1);
  for (auto _ : state)
    if (!wb.save(path)) state.SkipWithError("save failed");
  state.counters["file_KB"] = static_cast<double>(QFileInfo(path).size() / 1024);
}
BENCHMARK(BM_SavePlainSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same cells written with libxlsxwriter directly, from the model.
void BM_RawLibraryPlainSheet(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("raw.xlsx")));
  office::Workbook model;
  const office::Sheet& s = model.sheet(1);
  buildPlain(model.sheet(1));
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 1; r <= s.rowCount(); ++r) {
      const office::Sheet::Row* row = s.rowAt(r);
      for (int c = 1; c <= int(row->cells.size()); ++c) {
        const auto& v = row->cells[size_t(c - 1)].value;
        const lxw_row_t lr = lxw_row_t(r - 1);
        const lxw_col_t lc = lxw_col_t(c - 1);
        if (const QString* t = std::get_if<QString>(&v))
          worksheet_write_string(ws, lr, lc, t->toUtf8().constData(), nullptr);
        else if (const double* d = std::get_if<double>(&v))
          worksheet_write_number(ws, lr, lc, *d, nullptr);
        else if (const bool* b = std::get_if<bool>(&v))
          worksheet_write_boolean(ws, lr, lc, *b, nullptr);
      }
    }
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_RawLibraryPlainSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts for the computed autofit need a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
