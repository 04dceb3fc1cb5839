// A long text document: a logo, 2,000 paragraphs and 20 tables of 100 × 4
// cells, typed and saved as .docx.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "office/document.h"

namespace {

// Each table follows 2,000 / 20 = 100 paragraphs. kCols is tied to the four widths and the four
// texts per row below.
constexpr int kParagraphs = 2000, kTables = 20, kRows = 100, kCols = 4;

// Types the document from top to bottom through one typing point. Font and alignment settings stay
// with the point until changed, so each round sets them for the paragraphs and again before the
// table.
void build(office::Document& doc, const QImage& logo) {
  office::TypingPoint at(doc);
  at.insertPicture(logo);
  at.typeParagraph();
  at.setFontName(QStringLiteral("Times New Roman"));
  for (int t = 0; t < kTables; ++t) {
    at.setFontSize(14);
    at.setBold();
    at.setAlignment(office::ParaAlign::Center);
    for (int p = 0; p < kParagraphs / kTables; ++p) {
      at.typeText(QStringLiteral("Главный судья по виду %1, абзац %2").arg(t + 1).arg(p + 1));
      at.typeParagraph();
    }
    at.setFontSize(12);
    at.setBold(false);
    at.setAlignment(office::ParaAlign::Left);
    office::TableRef tbl = at.insertTable(kRows, kCols);
    // Tables with an even t get borders, ten of the twenty.
    tbl.setBorders(t % 2 == 0);
    const double widths[kCols] = {135, 75, 185, 135};
    // Columns and rows count from 1 but the array from 0, so column 3 takes widths[2], 185.
    for (int c = 1; c <= kCols; ++c) tbl.setColumnWidth(c, widths[c - 1]);
    for (int r = 1; r <= kRows; ++r) {
      tbl.setText(r, 1, QStringLiteral("Участница %1").arg(r));
      tbl.setText(r, 2, QStringLiteral("ССВК"));
      tbl.setText(r, 3, QStringLiteral("Московская область"));
      tbl.setText(r, 4, QStringLiteral("Москва"));
      for (int c = 1; c <= kCols; ++c) tbl.setVerticalAlignment(r, c, office::CellVAlign::Bottom);
    }
    at.typeParagraph();
  }
}

QImage logo() {
  QImage img(400, 200, QImage::Format_RGB32);
  // The colour follows from the position, so the picture is the same in every run: x = 300, y = 10
  // gives red 44, green 10 and blue 3000 % 256 = 184.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  return img;
}

void BM_BuildDocument(benchmark::State& state) {
  // Drawn once before the loop; only placing it in the document is timed.
  const QImage pic = logo();
  for (auto _ : state) {
    office::Document doc;
    build(doc, pic);
    benchmark::DoNotOptimize(doc.blocks().size());
  }
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_BuildAndSaveDocument(benchmark::State& state) {
  const QImage pic = logo();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.docx"));
  for (auto _ : state) {
    office::Document doc;
    build(doc, pic);
    // Each iteration writes to the same path, so one file remains and its size is read after the
    // loop.
    if (!doc.save(path)) state.SkipWithError("save failed");
  }
  // Integer division first, so the counter shows whole kilobytes, rounded down.
  state.counters["file_KB"] = static_cast<double>(QFileInfo(path).size() / 1024);
}
BENCHMARK(BM_BuildAndSaveDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
