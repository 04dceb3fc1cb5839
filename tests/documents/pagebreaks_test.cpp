// Where the documents' pages break, read from the sheets' planned page
// breaks (no converter): the first page holds more than the titles, the
// last one more than the signatures, no merged cell runs over a break, a
// team parts only where it must, and a heading copied in at a break heads
// only the apparatus blocks that go on below it. The artistic summaries at
// every group size from 2 to 40 with the longest names, every document of
// the look at few and many entries with short and long names, the team
// protocol at every size up to sixty.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <set>

#include "documents/frame/docoptions.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "everydocument.h"
#include "office/workbook.h"
#include "support/zipfile.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A sheet as its planned pages part it: where the pages begin, its table
// rows (a cell of them framed at the side, or three cells and more filled:
// the lines of a list without frames) and its merges. Taken from the model
// or from a saved workbook, so that the documents of the look are checked
// as their runs saved them.
struct Paged {
  std::vector<int> starts;  // the first rows of the pages after the first
  int lastRow = 0;
  int headingFirst = 0, headingLast = 0;  // repeated on every page
  std::set<int> table;
  std::vector<office::Rect> merges;
};

Paged paged(const office::Sheet& s) {
  Paged p{s.pageSetup().pageBreaks,   s.lastRow(), s.pageSetup().titleRowFirst,
          s.pageSetup().titleRowLast, {},          s.merges()};
  for (int r = 1; r <= s.lastRow(); ++r) {
    int filled = 0;
    for (int c = 1; c <= s.lastColumn(); ++c) {
      const office::Format& f = s.format(r, c);
      if (!f.left.isNone() || !f.right.isNone()) p.table.insert(r);
      filled += s.value(r, c).isEmpty() ? 0 : 1;
    }
    if (filled >= 3) p.table.insert(r);
  }
  return p;
}

// Every worksheet of a saved workbook, in order.
std::vector<Paged> paged(const QString& xlsx) {
  // The cell formats framed at a side, by index.
  std::vector<bool> framedBorder, framedXf;
  QXmlStreamReader st(support::zipEntry(xlsx, S("xl/styles.xml")));
  bool inBorders = false, inXfs = false;
  while (!st.atEnd()) {
    st.readNext();
    const auto name = st.name();
    if (st.isEndElement() && name == u"borders") inBorders = false;
    if (st.isEndElement() && name == u"cellXfs") inXfs = false;
    if (!st.isStartElement()) continue;
    if (name == u"borders") inBorders = true;
    if (name == u"cellXfs") inXfs = true;
    if (inBorders && name == u"border") framedBorder.push_back(false);
    if (inBorders && (name == u"left" || name == u"right") &&
        !st.attributes().value(QLatin1String("style")).isEmpty())
      framedBorder.back() = true;
    if (inXfs && name == u"xf") {
      const int b = st.attributes().value(QLatin1String("borderId")).toInt();
      framedXf.push_back(b < int(framedBorder.size()) && framedBorder[size_t(b)]);
    }
  }
  const QString book = QString::fromUtf8(support::zipEntry(xlsx, S("xl/workbook.xml")));
  const int sheets = int(book.count(S("<sheet ")));
  std::vector<Paged> out;
  for (int i = 1; i <= sheets; ++i) {
    Paged p;
    static const QRegularExpression titles(
        S("<definedName name=\"_xlnm.Print_Titles\" "
          "localSheetId=\"(\\d+)\">[^<]*!\\$(\\d+):\\$(\\d+)<"));
    for (auto it = titles.globalMatch(book); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(1).toInt() != i - 1) continue;
      p.headingFirst = m.captured(2).toInt();
      p.headingLast = m.captured(3).toInt();
    }
    QXmlStreamReader x(support::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i)));
    bool rowBreaks = false;
    int row = 0, filled = 0;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isEndElement() && x.name() == u"rowBreaks") rowBreaks = false;
      if (x.isEndElement() && x.name() == u"row" && filled >= 3) p.table.insert(row);
      if (!x.isStartElement()) continue;
      const auto a = x.attributes();
      if (x.name() == u"rowBreaks") rowBreaks = true;
      if (x.name() == u"row") filled = 0;
      if (x.name() == u"v" || x.name() == u"is") ++filled;
      if (x.name() == u"c") {
        int col = 0;
        office::parseCell(a.value(QLatin1String("r")), row, col);
        p.lastRow = std::max(p.lastRow, row);
        const int xf = a.value(QLatin1String("s")).toInt();
        if (xf < int(framedXf.size()) && framedXf[size_t(xf)]) p.table.insert(row);
      } else if (x.name() == u"mergeCell") {
        if (const auto m = office::parseRange(a.value(QLatin1String("ref"))))
          p.merges.push_back(*m);
      } else if (rowBreaks && x.name() == u"brk") {
        p.starts.push_back(a.value(QLatin1String("id")).toInt() + 1);  // a break after row id
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The pages as row spans.
std::vector<std::pair<int, int>> pagesOf(const Paged& s) {
  std::vector<std::pair<int, int>> pages;
  int from = 1;
  for (int b : s.starts) {
    pages.emplace_back(from, b - 1);
    from = b;
  }
  pages.emplace_back(from, s.lastRow);
  return pages;
}

// The table rows of a page below its repeated heading.
int tableRows(const Paged& s, const std::pair<int, int>& page) {
  int n = 0;
  for (int r = page.first; r <= page.second; ++r)
    n += s.table.count(r) && !(s.headingFirst <= r && r <= s.headingLast) ? 1 : 0;
  return n;
}

// The first page holds a table row under its heading at least, the last
// one a row of the table with the signatures, and no merged cell runs over
// a page break (its text would print on the first page only). Empty: so
// it is.
std::string lonePages(const Paged& s) {
  const auto pages = pagesOf(s);
  if (pages.size() < 2) return {};
  std::string what;
  if (tableRows(s, pages.front()) < 1)
    what += "page 1 holds only titles (rows 1-" + std::to_string(pages.front().second) + ") ";
  if (tableRows(s, pages.back()) < 1)
    what += "the last page holds only signatures (rows " + std::to_string(pages.back().first) +
            "-" + std::to_string(pages.back().second) + ") ";
  for (const office::Rect& m : s.merges)
    for (int b : s.starts)
      if (m.row1 < b && b <= m.row2)
        what += "the merge " + office::cellName(m.row1, m.col1).toStdString() + ":" +
                office::cellName(m.row2, m.col2).toStdString() + " runs over the break at row " +
                std::to_string(b) + " ";
  return what;
}
std::string lonePages(const office::Sheet& s) { return lonePages(paged(s)); }

// A heading copied in at a page break of the apparatus sheet stands over
// the blocks that go on below it, and over no other. Empty: so it is.
std::string strayHeadings(const office::Sheet& s) {
  std::string what;
  const Paged pages = paged(s);
  for (int b : pages.starts) {
    // A row of blocks begins under empty rows; a copy goes on from rows
    // of the table.
    if (!pages.table.count(b - 1)) continue;
    for (int c = 1; c <= s.lastColumn(); c += 5) {
      bool goesOn = false;
      for (int k = c; k < c + 4; ++k) goesOn = goesOn || !s.displayText(b + 1, k).isEmpty();
      if ((s.text(b, c) == S("Город")) != goesOn)
        what += "row " + std::to_string(b) + " column " + std::to_string(c) + " ";
    }
  }
  return what;
}

}  // namespace

// The all-around sheet and the apparatus sheet of every group size, with
// every apparatus placed, with gaps (some gymnasts placed on some
// apparatus only) and with blocks of uneven length.
TEST(PageBreaks, ArtisticSummariesAtEveryGroupSize) {
  support::Builder b;
  const look::Competition c = look::buildCompetition(b, 40, true);
  ASSERT_EQ(c.artGroups.size(), 2u);
  int sheets = 0;
  for (const auto& g : c.artGroups) {
    const ArtSummary full = readArtSummary(b.database(), g.key, c.artEvent, 0);
    ASSERT_EQ(full.lines.size(), 40u);
    for (int n = 2; n <= 40; ++n) {
      for (const auto& [blocks, variant] : {std::pair{look::Blocks::Placed, "placed"},
                                            {look::Blocks::Gaps, "gaps"},
                                            {look::Blocks::Uneven, "uneven"}}) {
        const ArtSummary s = look::artSummaryOf(full, n, blocks);
        office::Workbook wb;
        writeArtSummary(wb, s, kArtBoth);
        for (int i = 1; i <= wb.sheetCount(); ++i) {
          ++sheets;
          EXPECT_EQ(lonePages(wb.sheet(i)), "")
              << g.what.toStdString() << ", " << n << " " << variant << ", sheet " << i;
          if (i == 2) {
            EXPECT_EQ(strayHeadings(wb.sheet(i)), "")
                << g.what.toStdString() << ", " << n << " " << variant;
          }
        }
      }
    }
  }
  EXPECT_EQ(sheets, 2 * 39 * 3 * 2);
}
// Every workbook of the look as its run saves it, and every protocol with
// all its apparatus, at few and many entries, with short and long names.
TEST(PageBreaks, EveryDocumentAtEverySize) {
  int sheets = 0;
  for (bool longNames : {false, true}) {
    for (int entries : {1, 5, 9, 20, 40, 60}) {
      const std::string size =
          std::to_string(entries) + (longNames ? " entries, long names" : " entries");
      QTemporaryDir dir;
      for (const look::Written& w : look::writeEveryDocument(dir.path(), entries, longNames)) {
        if (!w.file.endsWith(S(".xlsx"))) continue;
        const std::vector<Paged> saved = paged(w.file);
        for (size_t i = 0; i < saved.size(); ++i, ++sheets)
          EXPECT_EQ(lonePages(saved[i]), "")
              << w.what.toStdString() << ", " << size << ", sheet " << i + 1;
      }
      support::Builder b;
      const look::Competition c = look::buildCompetition(b, entries, longNames);
      data::Database& db = b.database();
      // The options dialog's own choice: every apparatus.
      DocOptions all;
      all.AllVids = true;
      for (const auto& g : c.groups) {
        office::Workbook wb;
        office::Sheet& sh = wb.sheet(1);
        switch (g.sport) {
          case support::Sport::Aerobics:
            writeAerobicsProtocol(sh, readAerobicsProtocol(db, g.key, c.event, all, 0));
            break;
          case support::Sport::Fitness:
            writeFitnessProtocol(sh, readFitnessProtocol(db, g.key, c.event, 0));
            break;
          case support::Sport::Aesthetic:
            writeAestheticProtocol(sh, readAestheticProtocol(db, g.key, c.event, 0));
            break;
          case support::Sport::Kata:
            writeKataProtocol(sh, readKataProtocol(db, g.key, c.event), false);
            break;
          default:
            writeRhythmicProtocol(sh, readRhythmicProtocol(db, g.key, c.event, all, 0), {});
            break;
        }
        ++sheets;
        EXPECT_EQ(lonePages(sh), "") << g.what.toStdString() << ", " << size;
      }
    }
  }
  EXPECT_GE(sheets, 2 * 6 * 20);
}

// The team protocol of one team up to sixty, each of five members: a team
// prints whole on a page; only the last one, which gives its last members
// to the signatures, may part, never leaving its heading row alone; the
// first page holds the first team's row with the titles.
TEST(PageBreaks, ATeamProtocolOfEverySize) {
  for (bool longNames : {false, true}) {
    support::Builder b;
    const look::Competition c = look::buildCompetition(b, 60, longNames);
    const auto g = std::find_if(c.groups.begin(), c.groups.end(),
                                [](const auto& g) { return g.what == S("rhythmic-teams"); });
    ASSERT_NE(g, c.groups.end());
    DocOptions all;
    all.AllVids = true;
    const RhythmicProtocol full = readRhythmicProtocol(b.database(), g->key, c.event, all, 0);
    ASSERT_EQ(full.lines.size(), 60u);
    for (int n = 1; n <= 60; ++n) {
      const std::string what = std::to_string(n) + (longNames ? " teams, long names" : " teams");
      RhythmicProtocol p = full;
      p.lines.resize(size_t(n));
      p.entryCount = n;
      office::Workbook wb;
      office::Sheet& sh = wb.sheet(1);
      writeRhythmicProtocol(sh, p, {});
      EXPECT_EQ(lonePages(sh), "") << what;
      const std::vector<int>& starts = sh.pageSetup().pageBreaks;
      int row = 5;
      for (int t = 0; t < n; ++t) {
        const int first = row, last = row + int(p.lines[size_t(t)].members.size());
        ASSERT_EQ(sh.text(first, 3), p.lines[size_t(t)].name) << what;
        row = last + 1;
        for (int brk : starts) {
          if (!(first < brk && brk <= last)) continue;
          EXPECT_EQ(t, n - 1) << what << ": team " << t + 1 << " parted at row " << brk;
          EXPECT_GE(brk, first + 2) << what << ": the heading row of team " << t + 1 << " alone";
        }
      }
    }
  }
}
