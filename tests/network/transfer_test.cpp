/*
 * Checks which panel cells the rows of marks go to in several disciplines, and which texts then
 * get written there. A test sets up a TransferPoint, asks targetCells for its targets and compares
 * them, in order, as the short texts describe makes. Where the writing matters, the targets go on
 * to Panel, which runs plan on them and keeps the cells between runs, so a later run meets what an
 * earlier one left.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/commandids.h"
#include "network/transfer.h"

using namespace network;

namespace {

core::Discipline of(core::Sport s) {
  core::Discipline d;
  d.sport = s;
  return d;
}

std::function<bool(int)> allEnabled() {
  return [](int) { return true; };
}

// "Text1(10)<-0" for each target: cell and its row.
QStringList describe(const std::vector<Target>& t) {
  QStringList s;
  for (const Target& x : t)
    s << QStringLiteral("%1(%2)<-%3").arg(QLatin1String(x.cell.array)).arg(x.cell.index).arg(x.row);
  return s;
}

// Gives the same cell name as describe does, so a test can look up a cell by the text it expects
// there.
QString key(const Cell& c) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(c.array)).arg(c.index);
}

// A panel of cells by name, and a table of row texts.
struct Panel {
  std::map<QString, QString> cells;
  std::map<int, QString> rows;
  // A row or cell not in the maps reads as empty. The count comes before the lookup because
  // operator[] would add the missing key, and a cell that was only read would then pass for a
  // written one in the tests' count checks.
  std::vector<CellWrite> run(const std::vector<Target>& t, const core::Discipline& d, Mode m) {
    auto w = plan(
        t, d, m, [&](int r) { return rows.count(r) ? rows[r] : QString(); },
        [&](const Cell& c) { return cells.count(key(c)) ? cells[key(c)] : QString(); });
    // The writes land only after plan has returned, so its reads see the panel as it was before
    // this run.
    for (const CellWrite& x : w) cells[key(x.cell)] = x.text;
    return w;
  }
};

}  // namespace

TEST(Transfer, RhythmicApparatusRowTwo) {
  TransferPoint p;
  // The longer groups start at 5 * 2 = 10 and take four marks, 10 to 13, while Text6 has one cell
  // per index, here 2.
  p.markIndex = 2;
  const auto t = targetCells(p, allEnabled());
  EXPECT_EQ(describe(t),
            QStringList({"Text1(10)<-0", "Text1(11)<-1", "Text8(10)<-2", "Text8(11)<-3",
                         "Text8(12)<-4", "Text8(13)<-5", "Text2(10)<-6", "Text2(11)<-7",
                         "Text2(12)<-8", "Text2(13)<-9", "Text6(2)<-10"}));
  EXPECT_EQ(computeAndSave(p.discipline).size(), 8u);
  EXPECT_STREQ(computeAndSave(p.discipline).back().first, core::cmd::SaveResults);
  EXPECT_EQ(computeAndSave(p.discipline)[2].second, 11);
}

TEST(Transfer, MensRhythmicSkipsDisabledRows) {
  TransferPoint p;
  p.discipline = of(core::Sport::MAN);
  p.markIndex = 0;
  // A disabled row drops out without moving the others: row 2 still goes to Text8(0) and row 10 to
  // Text6(0).
  const auto t = targetCells(p, [](int r) { return r != 0 && r != 1 && r != 8 && r != 9; });
  EXPECT_EQ(describe(t).join(' '),
            QStringLiteral("Text8(0)<-2 Text8(1)<-3 Text8(2)<-4 Text8(3)<-5 Text2(0)<-6 "
                           "Text2(1)<-7 Text6(0)<-10"));
}

TEST(Transfer, RhythmicModes) {
  TransferPoint p;
  const auto t = targetCells(p, allEnabled());
  Panel panel;
  // Row r holds "r.00", so a cell's text tells which row filled it.
  for (int r = 0; r <= 10; ++r) panel.rows[r] = QStringLiteral("%1.00").arg(r);
  panel.rows[8].clear();                             // E3 sent nothing
  panel.cells["Text2(1)"] = QStringLiteral("7.77");  // E2 typed before
  panel.cells["Text2(2)"] = QStringLiteral("6.66");  // E3 typed before
  // Fill-empty: E2 keeps its mark, the others take their rows.
  panel.run(t, p.discipline, Mode::FillEmpty);
  EXPECT_EQ(panel.cells["Text2(1)"], QStringLiteral("7.77"));
  EXPECT_EQ(panel.cells["Text2(0)"], QStringLiteral("6.00"));
  EXPECT_EQ(panel.cells["Text8(0)"], QStringLiteral("2.00"));  // A1, never an E mark
  EXPECT_EQ(panel.cells["Text6(0)"], QStringLiteral("10.00"));
  EXPECT_FALSE(panel.cells.count("Text2(4)"));  // the fifth cell is never written
  // Replace: a row without a mark leaves its cell.
  panel.run(t, p.discipline, Mode::Replace);
  EXPECT_EQ(panel.cells["Text2(1)"], QStringLiteral("7.00"));
  EXPECT_EQ(panel.cells["Text2(2)"], QStringLiteral("6.66"));
}

TEST(Transfer, AestheticStages) {
  TransferPoint p;
  p.discipline = of(core::Sport::EST);
  auto t = targetCells(p, allEnabled());
  // An assert, since the lookups below reach index 23 and must not run on a shorter list.
  ASSERT_EQ(t.size(), 24u);
  EXPECT_EQ(describe(t)[7], QStringLiteral("Text13(1)<-7"));
  EXPECT_EQ(describe(t)[14], QStringLiteral("Text26(2)<-14"));
  EXPECT_EQ(describe(t)[23], QStringLiteral("Text14(5)<-23"));
  // The other stage fills other arrays, but the groups still start every six rows: row 13 is 12 +
  // 1, so it goes to index 1.
  p.estPreliminary = false;
  t = targetCells(p, allEnabled());
  EXPECT_EQ(describe(t)[0], QStringLiteral("Text16(0)<-0"));
  EXPECT_EQ(describe(t)[13], QStringLiteral("Text27(1)<-13"));
  EXPECT_EQ(describe(t)[18], QStringLiteral("Text18(0)<-18"));
  EXPECT_STREQ(computeAndSave(p.discipline)[1].first, core::cmd::EST_SaveResults);
}

TEST(Transfer, AerobicsDCellOnlyWhileItsRowTakesMarks) {
  TransferPoint p;
  p.discipline = of(core::Sport::AER);
  // Text20(6) gets no row: after row 12 goes to Text22(0), row 13 carries on at Text20(7).
  const auto all = targetCells(p, allEnabled());
  EXPECT_EQ(describe(all).join(' '),
            QStringLiteral("Text20(0)<-0 Text20(1)<-1 Text20(2)<-2 Text20(3)<-3 Text20(4)<-4 "
                           "Text20(5)<-5 Text21(0)<-6 Text21(1)<-7 Text21(2)<-8 Text21(3)<-9 "
                           "Text21(4)<-10 Text21(5)<-11 Text22(0)<-12 Text20(7)<-13 "
                           "Text20(8)<-14 Text20(9)<-15"));
  const auto noD = targetCells(p, [](int r) { return r != 12; });
  EXPECT_EQ(noD.size(), 15u);
  Panel panel;
  panel.rows[12] = QStringLiteral("5.00");  // the chief may fill a disabled row
  panel.run(noD, p.discipline, Mode::Fill);
  EXPECT_FALSE(panel.cells.count("Text22(0)"));
}

TEST(Transfer, ArtisticBlockByTheMarker) {
  TransferPoint p;
  p.discipline = of(core::Sport::ART);
  // The block is the index of its first cell, so six rows fill 48 to 53.
  p.artBlock = 48;  // women, uneven bars
  EXPECT_EQ(describe(targetCells(p, allEnabled())).join(' '),
            QStringLiteral("Text28(48)<-0 Text28(49)<-1 Text28(50)<-2 Text28(51)<-3 "
                           "Text28(52)<-4 Text28(53)<-5"));
  p.artBlock = -1;  // the marker beside no block
  EXPECT_TRUE(targetCells(p, allEnabled()).empty());
  p.artBlock = 12;  // a men's block for a women's group
  EXPECT_TRUE(targetCells(p, allEnabled()).empty());
  p.discipline.ART_MAN = true;
  // value(0) gives an empty string for an empty list, so a missing target shows as a failed
  // comparison.
  EXPECT_EQ(describe(targetCells(p, allEnabled())).value(0), QStringLiteral("Text28(12)<-0"));
}

TEST(Transfer, KataRoundsAndFitnessTests) {
  TransferPoint p;
  p.discipline = of(core::Sport::KAT);
  p.katStage = 3;
  EXPECT_EQ(describe(targetCells(p, allEnabled())).join(' '),
            QStringLiteral("Text25(0)<-0 Text25(1)<-1 Text25(2)<-2 Text25(3)<-3 Text25(4)<-4"));
  p.katStage = 0;
  EXPECT_TRUE(targetCells(p, allEnabled()).empty());

  // katStage is still 0 here, which gave no targets for KAT but does not hold back OFP.
  p.discipline = of(core::Sport::OFP);
  p.discipline.OFP_ExN = 3;
  const auto t = targetCells(p, allEnabled());
  EXPECT_EQ(describe(t).join(' '), QStringLiteral("Text11(0)<-0 Text11(1)<-1 Text11(2)<-2"));
  Panel panel;
  // Row 2 is left out and so reads as empty, while its cell starts with "30" to show that the cell
  // is really emptied.
  panel.rows = {{0, QStringLiteral("12")}, {1, QStringLiteral("9,5")}};
  panel.cells["Text11(2)"] = QStringLiteral("30");
  // Replace writes every row, so an empty row empties its test; the comma stays.
  panel.run(t, p.discipline, Mode::Replace);
  EXPECT_EQ(panel.cells["Text11(2)"], QString());
  EXPECT_EQ(panel.cells["Text11(1)"], QStringLiteral("9,5"));
}
