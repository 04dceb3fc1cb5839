// Where the protocols' pages break, read from the sheets' planned page
// breaks (no converter): the first page holds more than the titles, the
// last one more than the signatures, and a heading copied in at a break
// heads only the apparatus blocks that go on below it. The artistic
// summaries at every group size from 2 to 40, the other protocols at 20
// and 60 entries, all with the longest names.
#include <gtest/gtest.h>

#include "documents/frame/docoptions.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "everydocument.h"
#include "office/workbook.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A row of a table: a cell of it is framed at the side.
bool tableRow(const office::Sheet& s, int row) {
  for (int c = 1; c <= s.lastColumn(); ++c) {
    const office::Format& f = s.format(row, c);
    if (!f.left.isNone() || !f.right.isNone()) return true;
  }
  return false;
}

// The pages of a sheet as row spans, from its planned breaks.
std::vector<std::pair<int, int>> pagesOf(const office::Sheet& s) {
  std::vector<std::pair<int, int>> pages;
  int from = 1;
  for (int b : s.pageSetup().pageBreaks) {
    pages.emplace_back(from, b - 1);
    from = b;
  }
  pages.emplace_back(from, s.lastRow());
  return pages;
}

int tableRows(const office::Sheet& s, const std::pair<int, int>& page) {
  int n = 0;
  for (int r = page.first; r <= page.second; ++r) n += tableRow(s, r) ? 1 : 0;
  return n;
}

// The first page holds a table's heading and a row under it at least, the
// last one the table's last two rows with the signatures. Empty: so it is.
std::string lonePages(const office::Sheet& s) {
  const auto pages = pagesOf(s);
  if (pages.size() < 2) return {};
  std::string what;
  if (tableRows(s, pages.front()) < 2)
    what += "page 1 holds only titles (rows 1-" + std::to_string(pages.front().second) + ") ";
  if (tableRows(s, pages.back()) < 1)
    what += "the last page holds only signatures (rows " + std::to_string(pages.back().first) +
            "-" + std::to_string(pages.back().second) + ")";
  return what;
}

// A heading copied in at a page break of the apparatus sheet stands over
// the blocks that go on below it, and over no other. Empty: so it is.
std::string strayHeadings(const office::Sheet& s) {
  std::string what;
  for (int b : s.pageSetup().pageBreaks) {
    // A row of blocks begins under empty rows; a copy goes on from rows
    // of the table.
    if (!tableRow(s, b - 1)) continue;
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
TEST(PageBreaks, ProtocolsAt20And60Entries) {
  for (int entries : {20, 60}) {
    support::Builder b;
    const look::Competition c = look::buildCompetition(b, entries, true);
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
      EXPECT_EQ(lonePages(sh), "") << g.what.toStdString() << ", " << entries << " entries";
    }
    for (const auto& g : c.artGroups) {
      office::Workbook wb;
      writeArtSummary(wb, readArtSummary(db, g.key, c.artEvent, 0), kArtBoth);
      for (int i = 1; i <= wb.sheetCount(); ++i)
        EXPECT_EQ(lonePages(wb.sheet(i)), "")
            << g.what.toStdString() << ", " << entries << " entries, sheet " << i;
    }
  }
}
