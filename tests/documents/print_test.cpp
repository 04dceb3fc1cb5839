// Every document as it lands on paper: a competition of one few-entry group
// per discipline prints each sheet on one page (the office suite's own PDF),
// no merged title starts under the logo, and rows cover their wrapped names;
// with more entries and the longest names, every page is in readable type,
// no word breaks inside itself, the column headings head every page and no
// heading or signature stands alone at a page's end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "core/app.h"
#include "documents/frame/docoptions.h"
#include "documents/lists/entrylist.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "everydocument.h"
#include "office/pagelayout.h"
#include "office/pdfconvert.h"
#include "office/sheetreader.h"
#include "office/textmetrics.h"
#include "office/workbook.h"
#include "pdfwords.h"
#include "support/docxread.h"
#include "support/zipfile.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int pdfPages(const QString& pdf) {
  QFile f(pdf);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(f.readAll()).count(page));
}

// The pages a workbook is laid out for: one a sheet, and one more for each
// page break a sheet asks for (one protocol a page).
int pagesMeant(const QString& xlsx) {
  const int sheets =
      int(QString::fromUtf8(support::zipEntry(xlsx, S("xl/workbook.xml"))).count(S("<sheet ")));
  int pages = 0;
  for (int i = 1; i <= sheets; ++i)
    pages +=
        1 + int(QString::fromUtf8(
                    support::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i)))
                    .count(S("<brk ")));
  return pages;
}

TEST(Printing, EverySheetOfAOneEntryCompetitionPrintsOnOnePage) {
  const QString soffice = office::findConverter();
  if (soffice.isEmpty()) GTEST_SKIP() << "no office converter (soffice): scripts/deps installs it";
  QTemporaryDir dir, profile;
  QStringList failed;
  const auto written = look::writeEveryDocument(dir.path(), 1, false, &failed);
  EXPECT_TRUE(failed.isEmpty()) << failed.join(u',').toStdString();
  ASSERT_GE(written.size(), 15u);
  // One converter run for them all keeps the test to seconds.
  QStringList args{S("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                   S("--headless"),
                   S("--convert-to"),
                   S("pdf"),
                   S("--outdir"),
                   dir.path()};
  for (const auto& w : written) args << w.file;
  QProcess p;
  p.start(soffice, args);
  ASSERT_TRUE(p.waitForFinished(240000));
  for (const auto& w : written) {
    const QFileInfo fi(w.file);
    const QString pdf = dir.filePath(fi.completeBaseName() + S(".pdf"));
    const int pages = fi.suffix() == u"xlsx" ? pagesMeant(w.file) : 1;
    EXPECT_EQ(pdfPages(pdf), pages) << w.what.toStdString();
  }
}

// The logo's last cell (0-based, as the drawing anchors it) and the merges
// of a saved sheet: no merge may start on a cell the logo covers.
TEST(Printing, NoMergedTitleStartsUnderTheLogo) {
  QTemporaryDir dir;
  const auto written = look::writeEveryDocument(dir.path(), 2, true);
  int checked = 0;
  static const QRegularExpression to(
      QStringLiteral("<xdr:to><xdr:col>(\\d+)</xdr:col><xdr:colOff>(\\d+)</xdr:colOff>"
                     "<xdr:row>(\\d+)</xdr:row><xdr:rowOff>(\\d+)</xdr:rowOff>"));
  static const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([A-Z]+\\d+):"));
  for (const auto& w : written) {
    if (!w.file.endsWith(S(".xlsx"))) continue;
    const QString drawing =
        QString::fromUtf8(support::zipEntry(w.file, S("xl/drawings/drawing1.xml")));
    const QString sheet =
        QString::fromUtf8(support::zipEntry(w.file, S("xl/worksheets/sheet1.xml")));
    if (!drawing.contains(S("<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0<")))
      continue;  // no logo at A1
    const QRegularExpressionMatch m = to.match(drawing);
    ASSERT_TRUE(m.hasMatch()) << w.what.toStdString();
    const int lastCol = m.captured(1).toInt() + 1 - (m.captured(2).toInt() == 0 ? 1 : 0);
    const int lastRow = m.captured(3).toInt() + 1 - (m.captured(4).toInt() == 0 ? 1 : 0);
    ++checked;
    for (auto it = merge.globalMatch(sheet); it.hasNext();) {
      int row = 0, col = 0;
      ASSERT_TRUE(office::parseCell(it.next().captured(1), row, col));
      EXPECT_FALSE(row <= lastRow && col <= lastCol)
          << w.what.toStdString() << ": " << office::cellName(row, col).toStdString();
    }
  }
  EXPECT_GE(checked, 8);
}

// Every wrapped text of the sheet, merged or not, has the height its lines
// need; the first cell that lacks it, or empty.
QString uncoveredWrap(const office::Sheet& s) {
  for (int r = 1; r <= s.lastRow(); ++r) {
    for (int c = 1; c <= s.lastColumn(); ++c) {
      const office::Format& f = s.format(r, c);
      const QString text = s.displayText(r, c);
      if (!f.wrap || f.rotation != 0 || text.isEmpty() ||
          s.value(r, c).type == office::CellValue::Formula)
        continue;
      office::Rect area{r, c, r, c};
      if (auto m = s.mergeAt(r, c)) {
        if (m->row1 != r || m->col1 != c) continue;
        area = *m;
      }
      double px = -6.0 - f.indent * 9.0, pt = 0;
      for (int k = area.col1; k <= area.col2; ++k)
        if (!s.columnHidden(k)) px += office::metrics::columnPixels(s.columnWidth(k));
      for (int k = area.row1; k <= area.row2; ++k) pt += s.rowHeight(k);
      if (s.columnHidden(c)) continue;
      const int lines = office::metrics::wrappedLines(f.font, text, px);
      if (pt + 0.01 < office::metrics::rowHeightFor(f.font, lines)) return office::cellName(r, c);
    }
  }
  return QString();
}

TEST(Printing, RowHeightsCoverWrappedNames) {
  support::Builder b;
  const look::Competition c = look::buildCompetition(b, 2, true);
  data::Database& db = b.database();
  DocOptions all;
  all.AER_PRINT_CITY = 1;
  all.AER_PRINT_COACH = 1;
  for (const auto& g : c.groups) {
    office::Workbook wb;
    office::Sheet& sh = wb.sheet(1);
    if (g.sport == support::Sport::Aerobics)
      writeAerobicsProtocol(sh, readAerobicsProtocol(db, g.key, c.event, all, 0));
    else if (g.sport == support::Sport::Fitness)
      writeFitnessProtocol(sh, readFitnessProtocol(db, g.key, c.event, 0));
    else
      continue;
    EXPECT_EQ(uncoveredWrap(sh), QString()) << g.what.toStdString();
  }
  office::Workbook list;
  writeEntryList(list.sheet(1), readEntryList(db, c.event));
  EXPECT_EQ(uncoveredWrap(list.sheet(1)), QString()) << "entry list";
  for (const auto& g : c.artGroups) {
    office::Workbook wb;
    writeArtSummary(wb, readArtSummary(db, g.key, c.artEvent, 0), kArtBoth);
    for (int i = 1; i <= wb.sheetCount(); ++i)
      EXPECT_EQ(uncoveredWrap(wb.sheet(i)), QString()) << g.what.toStdString() << " sheet " << i;
  }
}

// The look-documents competition with six entries a group and the longest
// names, written and converted once for the tests below.
struct Printed : ::testing::Test {
  struct Document {
    QString file, what;
    std::vector<look::PdfPage> pages;
  };
  static inline QTemporaryDir* dir = nullptr;
  static inline std::vector<Document>* docs = nullptr;
  static inline QString skip;

  static void SetUpTestSuite() {
    const QString soffice = office::findConverter();
    if (soffice.isEmpty() || QStandardPaths::findExecutable(S("pdftotext")).isEmpty()) {
      skip = S("no office converter or pdftotext: scripts/deps installs them");
      return;
    }
    dir = new QTemporaryDir;
    docs = new std::vector<Document>;
    QTemporaryDir profile;
    for (const auto& w : look::writeEveryDocument(dir->path(), 6, true))
      docs->push_back({w.file, w.what, {}});
    QStringList args{S("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                     S("--headless"),
                     S("--convert-to"),
                     S("pdf"),
                     S("--outdir"),
                     dir->path()};
    for (const Document& d : *docs) args << d.file;
    QProcess p;
    p.start(soffice, args);
    p.waitForFinished(300000);
    for (Document& d : *docs)
      d.pages = look::pdfPages(dir->filePath(QFileInfo(d.file).completeBaseName() + S(".pdf")));
  }
  static void TearDownTestSuite() {
    delete docs;
    delete dir;
    docs = nullptr;
    dir = nullptr;
  }
  void SetUp() override {
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
  }
  static const Document& document(const char* what) {
    for (const Document& d : *docs)
      if (d.what == S(what)) return d;
    static const Document none;
    return none;
  }
};

// Every text a document holds: the cells of its sheets, the runs of a
// text document.
QStringList textsOf(const QString& file) {
  QStringList texts;
  if (file.endsWith(S(".docx"))) {
    const support::Docx d = support::readDocx(file);
    for (const support::DocxBlock& b : d.body) {
      if (b.table)
        for (const auto& row : b.table->rows)
          for (const support::DocxCell& c : row) texts << c.text();
      else
        texts << b.paragraph.text();
    }
    return texts;
  }
  office::SheetReader book;
  if (!book.open(file)) return texts;
  for (int s = 1; s <= book.sheetCount(); ++s)
    for (int r = 1; r <= book.lastRow(s); ++r)
      for (int c = 1; c <= book.lastColumn(s); ++c)
        if (book.kind(s, r, c) == office::CellKind::Text) texts << book.text(s, r, c);
  return texts;
}

TEST_F(Printed, EveryPageIsInReadableType) {
  ASSERT_GE(docs->size(), 15u);
  for (const Document& d : *docs) {
    ASSERT_FALSE(d.pages.empty()) << d.what.toStdString();
    for (size_t i = 0; i < d.pages.size(); ++i)
      EXPECT_EQ(d.pages[i].shareBelow(7.0), 0.0) << d.what.toStdString() << " page " << i + 1;
  }
}

TEST_F(Printed, NoWordBreaksInsideItself) {
  for (const Document& d : *docs) {
    QStringList words;
    for (const QString& t : textsOf(d.file)) words << look::wholeWords(t);
    ASSERT_FALSE(words.isEmpty()) << d.what.toStdString();
    EXPECT_EQ(look::missingWords(d.pages, words).join(u' ').toStdString(), "")
        << d.what.toStdString();
  }
}

TEST_F(Printed, ColumnHeadingsHeadEveryPage) {
  // Documents of more than one page, and words of their column heading.
  const std::pair<const char*, QStringList> headed[] = {
      {"entry list", {S("Имя"), S("Год"), S("Клуб"), S("Тренер"), S("Разряд")}},
      {"summary protocol rhythmic", {S("Имя"), S("Разряд"), S("Тренер"), S("Место")}},
      {"artistic start protocol", {S("№"), S("Организация"), S("Город"), S("Ф.И.О.")}},
  };
  for (const auto& [what, heading] : headed) {
    const Document& d = document(what);
    EXPECT_GE(d.pages.size(), 2u) << what;
    for (size_t i = 0; i < d.pages.size(); ++i) {
      QStringList words;
      for (const look::PdfWord& w : d.pages[i].words) words << w.text;
      for (const QString& h : heading)
        EXPECT_TRUE(words.contains(h)) << what << " page " << i + 1 << ": " << h.toStdString();
    }
  }
}

// The pages a saved workbook plans: every sheet's row breaks times its
// column breaks. Every break is planned, so the suite adds none of its own
// (which could part a heading from its rows or signatures from their table).
int pagesPlanned(const QString& xlsx) {
  const int sheets =
      int(QString::fromUtf8(support::zipEntry(xlsx, S("xl/workbook.xml"))).count(S("<sheet ")));
  static const QRegularExpression rows(S("<rowBreaks[^>]*>(.*)</rowBreaks>"));
  static const QRegularExpression cols(S("<colBreaks[^>]*>(.*)</colBreaks>"));
  int pages = 0;
  for (int i = 1; i <= sheets; ++i) {
    const QString xml = QString::fromUtf8(
        support::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i)));
    const int down = 1 + int(rows.match(xml).captured(1).count(S("<brk ")));
    const int across = 1 + int(cols.match(xml).captured(1).count(S("<brk ")));
    pages += down * across;
  }
  return pages;
}

TEST_F(Printed, PagesBreakWhereTheyArePlanned) {
  for (const Document& d : *docs) {
    if (d.file.endsWith(S(".xlsx"))) {
      EXPECT_EQ(int(d.pages.size()), pagesPlanned(d.file)) << d.what.toStdString();
    }
  }
}

}  // namespace
