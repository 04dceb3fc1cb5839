// Every document as it lands on paper: a competition of one few-entry group
// per discipline prints each sheet on one page (the office suite's own PDF),
// no merged title starts under the logo, and rows cover their wrapped names;
// with more entries and the longest names, every page is in readable type,
// no word breaks inside itself, the column headings head every page, no
// heading or signature stands alone at a page's end, a team prints with its
// members, every page of the kata protocol names its katas, no table row of
// a text document splits over two pages and every card keeps to one page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "core/app.h"
#include "documents/frame/docoptions.h"
#include "documents/lists/entrylist.h"
#include "documents/programme/artistic.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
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

TEST(Printing, EveryPageOfAKataProtocolNamesItsKatas) {
  // Two entries print on one page; twenty with long names on three, where
  // the name merged over a round's rows is parted at each break and
  // written again in each part.
  for (int entries : {2, 20}) {
    support::Builder b;
    const look::Competition c = look::buildCompetition(b, entries, true);
    const auto g = std::find_if(c.groups.begin(), c.groups.end(),
                                [](const auto& g) { return g.sport == support::Sport::Kata; });
    ASSERT_NE(g, c.groups.end());
    for (bool finalLayout : {false, true}) {
      const KataProtocol p = readKataProtocol(b.database(), g->key, c.event);
      office::Workbook wb;
      office::Sheet& sh = wb.sheet(1);
      writeKataProtocol(sh, p, finalLayout);
      // The entries stand in rows 7 on, under the two heading rows.
      const int first = 7, last = first + entries - 1;
      std::vector<int> pageFirst = {first};
      for (int brk : sh.pageSetup().pageBreaks)
        if (brk > first && brk <= last) pageFirst.push_back(brk);
      EXPECT_EQ(pageFirst.size() > 1, entries == 20) << entries;
      for (size_t k = 0; k < pageFirst.size(); ++k) {
        const int pageEnd = k + 1 < pageFirst.size() ? pageFirst[k + 1] - 1 : last;
        const int columns[3] = {4, 11, 19};
        for (int round = 0; round < (finalLayout ? 3 : 2); ++round) {
          const std::string what = std::to_string(entries) + " entries, page " +
                                   std::to_string(k + 1) + ", round " + std::to_string(round + 1);
          const int col = columns[round];
          EXPECT_EQ(sh.text(pageFirst[k], col), p.kataNames[size_t(round)]) << what;
          EXPECT_EQ(sh.format(pageFirst[k], col).rotation, 90) << what;
          // A page of one entry row holds the name in its one cell.
          const auto part = sh.mergeAt(pageFirst[k], col);
          EXPECT_EQ(part.value_or(office::Rect{pageFirst[k], col, pageFirst[k], col}),
                    (office::Rect{pageFirst[k], col, pageEnd, col}))
              << what;
        }
      }
    }
  }
}

TEST(Printing, TheArtisticScheduleHeadsEveryPageAndKeepsEachFlowWithItsRows) {
  support::Builder b;
  const look::Competition c = look::buildCompetition(b, 20, true);
  office::Workbook wb;
  Progress progress;
  writeArtEventProg(wb, artProgDay(b.database(), c.artDay), progress);
  ASSERT_EQ(wb.sheetCount(), 2);
  const office::Sheet& sh = wb.sheet(2);
  int heading = 0;
  std::vector<int> flows;
  for (int r = 1; r <= sh.lastRow(); ++r) {
    if (heading == 0 && sh.text(r, 2) == S("ФИО участника")) heading = r;
    if (sh.text(r, 1).startsWith(S("Поток"))) flows.push_back(r);
  }
  ASSERT_GT(heading, 0);
  ASSERT_EQ(flows.size(), 2u);
  const office::PageSetup& p = sh.pageSetup();
  EXPECT_EQ(p.titleRowFirst, heading);
  EXPECT_EQ(p.titleRowLast, heading);
  // Two flows of twenty long names run over pages; no page begins between
  // a flow's name, its heading and its first gymnast.
  ASSERT_FALSE(p.pageBreaks.empty());
  for (int f : flows)
    for (int brk : p.pageBreaks) EXPECT_FALSE(brk > f && brk <= f + 2) << f << " " << brk;
}

// Two look-documents competitions, written and converted in one run of the
// converter for the tests below (conversions are slow; the test program runs
// as one process so that this happens once): one entry a group with short
// names, and six entries a group with the longest names; and the artistic
// summaries of a third with twenty, whose rows of apparatus blocks run over
// pages.
struct Printed : ::testing::Test {
  struct Document {
    QString file, what;
    std::vector<look::PdfPage> pages;
  };
  static inline QTemporaryDir* dir = nullptr;
  static inline std::vector<Document>* docs = nullptr;  // six entries, long names
  static inline std::vector<Document>* ones = nullptr;  // one entry, short names
  static inline std::vector<Document>* tall = nullptr;  // twenty entries, summaries
  // A sheet each whose titles, signatures or copied headings once stood
  // alone: "titles", "signatures", "headings".
  static inline std::vector<Document>* lone = nullptr;
  static inline Document* kata = nullptr;  // twenty entries, long names
  // The kata protocol of 1 to 5 entries with short names, in both layouts,
  // and the kata names it prints.
  static inline std::vector<Document>* fewKata = nullptr;
  static inline QStringList* kataNames = nullptr;
  static inline QStringList* failedOnes = nullptr;
  static inline QString skip;

  static void SetUpTestSuite() {
    const QString soffice = office::findConverter();
    if (soffice.isEmpty() || QStandardPaths::findExecutable(S("pdftotext")).isEmpty()) {
      skip = S("no office converter or pdftotext: scripts/deps installs them");
      return;
    }
    dir = new QTemporaryDir;
    docs = new std::vector<Document>;
    ones = new std::vector<Document>;
    failedOnes = new QStringList;
    // The one-entry files take a prefix: both sets convert into one folder.
    const QString oneDir = dir->filePath(S("one"));
    for (const auto& w : look::writeEveryDocument(oneDir, 1, false, failedOnes)) {
      const QString file = dir->filePath(S("one-") + QFileInfo(w.file).fileName());
      QFile::rename(w.file, file);
      ones->push_back({file, w.what, {}});
    }
    for (const auto& w : look::writeEveryDocument(dir->path(), 6, true))
      docs->push_back({w.file, w.what, {}});
    tall = new std::vector<Document>;
    {
      support::Builder b;
      const look::Competition c = look::buildCompetition(b, 20, true);
      for (const auto& g : c.artGroups) {
        office::Workbook wb;
        writeArtSummary(wb, readArtSummary(b.database(), g.key, c.artEvent, 0), kArtBoth);
        const QString file = dir->filePath(S("tall-") + g.what + S(".xlsx"));
        if (wb.save(file)) tall->push_back({file, S("summary protocol ") + g.what, {}});
      }
    }
    lone = new std::vector<Document>;
    {
      // The apparatus sheet of twelve men, every apparatus placed; of 26
      // women with blocks of uneven length; the men's protocol of twenty.
      support::Builder b;
      const look::Competition c = look::buildCompetition(b, 26, true);
      for (const auto& g : c.artGroups) {
        const bool men = g.what == S("artistic-men");
        office::Workbook wb;
        writeArtSummary(
            wb,
            look::artSummaryOf(readArtSummary(b.database(), g.key, c.artEvent, 0), men ? 12 : 26,
                               men ? look::Blocks::Placed : look::Blocks::Uneven),
            kArtApparatus);
        const QString what = men ? S("titles") : S("headings");
        if (wb.save(dir->filePath(S("lone-") + what + S(".xlsx"))))
          lone->push_back({dir->filePath(S("lone-") + what + S(".xlsx")), what, {}});
      }
      support::Builder b20;
      const look::Competition c20 = look::buildCompetition(b20, 20, true);
      for (const auto& g : c20.groups) {
        if (g.what == S("kata")) {
          // Its rounds' kata names merged over twenty rows of long names.
          office::Workbook wb;
          writeKataProtocol(wb.sheet(1), readKataProtocol(b20.database(), g.key, c20.event), true);
          if (wb.save(dir->filePath(S("kata-20.xlsx"))))
            kata = new Document{dir->filePath(S("kata-20.xlsx")), S("kata"), {}};
        }
        if (g.what != S("men")) continue;
        DocOptions all;
        all.AllVids = true;
        office::Workbook wb;
        writeRhythmicProtocol(wb.sheet(1),
                              readRhythmicProtocol(b20.database(), g.key, c20.event, all, 0), {});
        if (wb.save(dir->filePath(S("lone-signatures.xlsx"))))
          lone->push_back({dir->filePath(S("lone-signatures.xlsx")), S("signatures"), {}});
      }
    }
    fewKata = new std::vector<Document>;
    kataNames = new QStringList;
    for (int entries = 1; entries <= 5; ++entries) {
      support::Builder b;
      const look::Competition c = look::buildCompetition(b, entries, false);
      for (const auto& g : c.groups) {
        if (g.what != S("kata")) continue;
        const KataProtocol p = readKataProtocol(b.database(), g.key, c.event);
        if (kataNames->isEmpty())
          for (const QString& name : p.kataNames) *kataNames << name;
        for (bool finalLayout : {false, true}) {
          office::Workbook wb;
          writeKataProtocol(wb.sheet(1), p, finalLayout);
          const QString what = QStringLiteral("kata-%1-%2").arg(entries).arg(finalLayout ? 3 : 2);
          if (wb.save(dir->filePath(what + S(".xlsx"))))
            fewKata->push_back({dir->filePath(what + S(".xlsx")), what, {}});
        }
      }
    }
    QTemporaryDir profile;
    QStringList args{S("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                     S("--headless"),
                     S("--convert-to"),
                     S("pdf"),
                     S("--outdir"),
                     dir->path()};
    for (const auto* set : {docs, ones, tall, lone, fewKata})
      for (const Document& d : *set) args << d.file;
    if (kata) args << kata->file;
    QProcess p;
    p.start(soffice, args);
    p.waitForFinished(400000);
    auto pdf = [&](Document& d) {
      d.pages = look::pdfPages(dir->filePath(QFileInfo(d.file).completeBaseName() + S(".pdf")));
    };
    for (auto* set : {docs, ones, tall, lone, fewKata})
      for (Document& d : *set) pdf(d);
    if (kata) pdf(*kata);
  }
  static void TearDownTestSuite() {
    delete docs;
    delete ones;
    delete tall;
    delete lone;
    delete kata;
    delete fewKata;
    delete kataNames;
    delete failedOnes;
    delete dir;
    docs = ones = tall = lone = nullptr;
    kata = nullptr;
    fewKata = nullptr;
    kataNames = nullptr;
    failedOnes = nullptr;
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

TEST_F(Printed, EverySheetOfAOneEntryCompetitionPrintsOnOnePage) {
  EXPECT_TRUE(failedOnes->isEmpty()) << failedOnes->join(u',').toStdString();
  ASSERT_GE(ones->size(), 15u);
  for (const Document& d : *ones) {
    const int pages = d.file.endsWith(S(".xlsx")) ? pagesMeant(d.file) : 1;
    EXPECT_EQ(int(d.pages.size()), pages) << d.what.toStdString();
  }
}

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

// The kata names turned in their cells merged over the entries' rows
// print whole, in readable type, however few the rows: one to five.
TEST_F(Printed, KataNamesPrintWholeAtEveryFewEntries) {
  ASSERT_EQ(fewKata->size(), 10u);
  ASSERT_EQ(kataNames->size(), 3);
  for (const Document& d : *fewKata) {
    ASSERT_EQ(d.pages.size(), 1u) << d.what.toStdString();
    const bool finalLayout = d.what.endsWith(S("-3"));
    QStringList words;
    for (int round = 0; round < (finalLayout ? 3 : 2); ++round)
      words << look::wholeWords(kataNames->at(round));
    EXPECT_EQ(look::missingWords(d.pages, words).join(u' ').toStdString(), "")
        << d.what.toStdString();
    EXPECT_EQ(d.pages[0].shareBelow(7.0), 0.0) << d.what.toStdString();
  }
}

TEST_F(Printed, ColumnHeadingsHeadEveryPage) {
  // Documents of more than one page, and words of their column heading.
  const std::pair<const char*, QStringList> headed[] = {
      {"entry list", {S("Имя"), S("Год"), S("Клуб"), S("Тренер"), S("Разряд")}},
      {"summary protocol rhythmic", {S("Имя"), S("Разряд"), S("Тренер"), S("Место")}},
      {"artistic start protocol", {S("№"), S("Организация"), S("Город"), S("Ф.И.О.")}},
      // The all-around sheet's heading and each apparatus block's.
      {"summary protocol artistic-women", {S("Город"), S("Ф.И.О."), S("Место")}},
      {"summary protocol artistic-men", {S("Город"), S("Ф.И.О."), S("Место")}},
  };
  auto check = [](const Document& d, const std::string& what, const QStringList& heading) {
    EXPECT_GE(d.pages.size(), 2u) << what;
    for (size_t i = 0; i < d.pages.size(); ++i) {
      QStringList words;
      for (const look::PdfWord& w : d.pages[i].words) words << w.text;
      for (const QString& h : heading)
        EXPECT_TRUE(words.contains(h)) << what << " page " << i + 1 << ": " << h.toStdString();
    }
  };
  for (const auto& [what, heading] : headed) check(document(what), what, heading);
  // A row of apparatus blocks taller than a page heads each of its pages.
  ASSERT_EQ(tall->size(), 2u);
  for (const Document& d : *tall) {
    EXPECT_GE(d.pages.size(), 8u) << d.what.toStdString();
    check(d, "twenty entries, " + d.what.toStdString(), {S("Город"), S("Ф.И.О."), S("Место")});
  }
}

TEST_F(Printed, EveryPageOfTheArtisticSummariesNamesItsApparatus) {
  // The first word of every apparatus name, as the headings print it.
  const QStringList apparatus = {S("Опорный"),      S("Разновысокие"), S("Бревно"),
                                 S("Вольные"),      S("Конь"),         S("Кольца"),
                                 S("Параллельные"), S("Перекладина")};
  std::vector<const Document*> summaries = {&document("summary protocol artistic-women"),
                                            &document("summary protocol artistic-men")};
  for (const Document& d : *tall) summaries.push_back(&d);
  for (const Document* summary : summaries) {
    const Document& d = *summary;
    const std::string what = d.file.toStdString();
    // Both sheets: the all-around one and the apparatus one after it.
    EXPECT_GE(d.pages.size(), 2u) << what;
    for (size_t i = 0; i < d.pages.size(); ++i) {
      const auto& words = d.pages[i].words;
      EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                              [&](const look::PdfWord& w) { return apparatus.contains(w.text); }))
          << what << " page " << i + 1;
    }
  }
}

// The words of one table row, each as often as it occurs.
QStringList rowWords(const std::vector<support::DocxCell>& row) {
  QStringList words;
  for (const support::DocxCell& c : row) words << look::wholeWords(c.text());
  return words;
}

// Points a row's words lie at most from its rarest word: less than the
// height of two rows, as names repeat in the rows around.
constexpr double kRowReach = 40.0;

// A card is one sheet of paper, also for a team of five with the longest
// names (the composer's line ran on to a second page).
TEST_F(Printed, EveryCardPrintsOnOnePage) {
  int cards = 0;
  for (const Document& d : *docs) {
    if (!d.what.startsWith(S("card"))) continue;
    ++cards;
    EXPECT_EQ(d.pages.size(), 1u) << d.what.toStdString();
  }
  EXPECT_EQ(cards, 8);
}

TEST_F(Printed, ATableRowOfATextDocumentPrintsOnOnePage) {
  int rows = 0;
  for (const Document& d : *docs) {
    if (!d.file.endsWith(S(".docx"))) continue;
    QHash<QString, int> seen;
    for (const look::PdfPage& p : d.pages)
      for (const look::PdfWord& w : p.words)
        for (const QString& piece : look::wholeWords(w.text)) ++seen[piece];
    const support::Docx docx = support::readDocx(d.file);
    for (const support::DocxTable* t : docx.tables()) {
      for (const auto& row : t->rows) {
        const QStringList words = rowWords(row);
        if (words.isEmpty()) continue;
        ++rows;
        const QString rarest = *std::min_element(
            words.begin(), words.end(),
            [&](const QString& a, const QString& b) { return seen.value(a) < seen.value(b); });
        // Some page holds every word of the row around its rarest one.
        bool onOnePage = false;
        for (const look::PdfPage& p : d.pages) {
          for (const look::PdfWord& anchor : p.words) {
            if (!look::wholeWords(anchor.text).contains(rarest)) continue;
            look::PdfPage band;
            for (const look::PdfWord& w : p.words)
              if (std::abs(w.yMin - anchor.yMin) < kRowReach) band.words.push_back(w);
            onOnePage = onOnePage || look::missingWords({band}, words).isEmpty();
          }
        }
        EXPECT_TRUE(onOnePage) << d.what.toStdString() << ": " << words.join(u' ').toStdString();
      }
    }
  }
  EXPECT_GE(rows, 50);
}

// The rows of a saved sheet's first worksheet where its planned pages begin.
std::vector<int> rowBreaks(const QString& xlsx) {
  static const QRegularExpression rows(S("<rowBreaks[^>]*>(.*)</rowBreaks>"));
  static const QRegularExpression brk(S("<brk id=\"(\\d+)\""));
  const QString xml = QString::fromUtf8(support::zipEntry(xlsx, S("xl/worksheets/sheet1.xml")));
  std::vector<int> out;
  for (auto it = brk.globalMatch(rows.match(xml).captured(1)); it.hasNext();)
    out.push_back(it.next().captured(1).toInt() + 1);  // a break after row id
  return out;
}

// A team prints on one page with its members.
TEST_F(Printed, ATeamPrintsOnOnePageWithItsMembers) {
  for (const char* what : {"entry list", "start list", "summary protocol rhythmic-teams"}) {
    const Document& d = document(what);
    office::SheetReader book;
    ASSERT_TRUE(book.open(d.file)) << what;
    auto rowText = [&](int r) {
      QString t;
      for (int c = 1; c <= book.lastColumn(1); ++c) t += book.text(1, r, c) + u'\t';
      return t;
    };
    auto isTeam = [&](int r) {
      for (int c = 1; c <= book.lastColumn(1); ++c)
        if (book.text(1, r, c).startsWith(S("Команда "))) return true;
      return false;
    };
    const std::vector<int> breaks = rowBreaks(d.file);
    EXPECT_FALSE(breaks.empty()) << what;
    int teams = 0, lastTeam = 0;
    for (int r = 1; r <= book.lastRow(1); ++r)
      if (isTeam(r)) lastTeam = r;
    for (int r = 1; r <= book.lastRow(1); ++r) {
      if (!isTeam(r)) continue;
      ++teams;
      // Its members: the rows under it up to an empty row or the next team.
      int last = r;
      while (last < book.lastRow(1) && !isTeam(last + 1) &&
             !rowText(last + 1).remove(u'\t').isEmpty())
        ++last;
      // A protocol's last team that cannot share a page with the
      // signatures gives them its last members, its heading row with the
      // first ones staying on the page before.
      const bool signedUnder =
          r == lastTeam && QString::fromUtf8(what).startsWith(S("summary protocol"));
      for (int b : breaks)
        EXPECT_FALSE(b > r && b <= last && !(signedUnder && b >= r + 2))
            << what << ": a page begins at row " << b << " inside the team of rows " << r << "-"
            << last;
    }
    EXPECT_GE(teams, 6) << what;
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

// The words of a page, each as often as it prints.
QStringList pageWords(const look::PdfPage& page) {
  QStringList words;
  for (const look::PdfWord& w : page.words) words << w.text;
  return words;
}

TEST_F(Printed, NoPageHoldsTitlesSignaturesOrHeadingsAlone) {
  ASSERT_EQ(lone->size(), 3u);
  for (const Document& d : *lone) {
    const std::string what = d.what.toStdString();
    ASSERT_GE(d.pages.size(), 2u) << what;
    const QStringList first = pageWords(d.pages.front()), last = pageWords(d.pages.back());
    if (d.what == S("titles")) {
      // The first row of blocks begins under the titles.
      EXPECT_TRUE(first.contains(S("Город")) && first.contains(S("Вольные"))) << what;
    } else if (d.what == S("signatures")) {
      // The last page holds the twentieth entry, numbered, with the judges.
      EXPECT_TRUE(last.contains(S("20")) && last.contains(S("Судья"))) << what;
    } else {
      // The last page goes on with the beam's block alone: the floor's
      // six gymnasts ended on the page before.
      EXPECT_EQ(last.count(S("Город")), 1) << what;
      EXPECT_EQ(last.count(S("Бревно")), 1) << what;
      EXPECT_EQ(last.count(S("Вольные")), 0) << what;
    }
  }
}

// Each page of the kata protocol names every round's kata beside its
// rows, not only the first one.
TEST_F(Printed, EveryPageOfTheKataProtocolNamesTheKatas) {
  ASSERT_NE(kata, nullptr);
  ASSERT_GE(kata->pages.size(), 2u);
  for (size_t i = 0; i < kata->pages.size(); ++i) {
    const QStringList words = pageWords(kata->pages[i]);
    // Хэйан Сёдан, Хэйан Нидан and Бассай Дай.
    EXPECT_GE(words.count(S("Хэйан")), 2) << "page " << i + 1;
    for (const char* w : {"Сёдан", "Нидан", "Бассай", "Дай"})
      EXPECT_GE(words.count(S(w)), 1) << "page " << i + 1 << ": " << w;
  }
}

TEST_F(Printed, PagesBreakWhereTheyArePlanned) {
  std::vector<Document> all = *docs;
  all.insert(all.end(), tall->begin(), tall->end());
  all.insert(all.end(), lone->begin(), lone->end());
  if (kata) all.push_back(*kata);
  for (const Document& d : all) {
    if (d.file.endsWith(S(".xlsx"))) {
      EXPECT_EQ(int(d.pages.size()), pagesPlanned(d.file)) << d.what.toStdString();
    }
  }
}

}  // namespace
