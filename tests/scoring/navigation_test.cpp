/*
 * Exercises the scoring helpers directly with hand-made keys, sheets and tables, so no window or
 * database is opened. The walking and section tests rest on the letter that ends a key, which
 * decides whether an item is a break, a flow, a group or a day. The clipboard tests follow marks
 * from a sheet into the clipboard and out again, with the origin of both sides deciding whether a
 * paste is allowed. Their calls depend on order, because a refused paste keeps the content while a
 * successful one through the menu uses it up.
 */
#include <gtest/gtest.h>

#include "scoring/clipboard.h"
#include "scoring/deletemarks.h"
#include "scoring/music.h"
#include "scoring/navigation.h"
#include "scoring/panel.h"

using scoring::Sibling;

namespace {

// Numbers the siblings 1, 2, 3 in the order given. The walk's results are zero-based positions in
// this vector, so "4S" in the list below is position 3.
std::vector<Sibling> level(std::initializer_list<const char*> keys) {
  std::vector<Sibling> v;
  int n = 0;
  for (const char* k : keys) v.push_back({QString::fromLatin1(k), QString::number(++n)});
  return v;
}

}  // namespace

TEST(Navigation, FlowWalkStopsAtTheEndsAndStepsOverBreaks) {
  // break, flow, break, flow, flow, closing break
  const auto g = level({"1K", "2S", "3K", "4S", "5S", "6K"});
  // From position 1, forward meets the break at 2 and goes on to the flow at 3. From 4, the break
  // at 5 has no flow behind it, so the walk ends on the break itself.
  struct Case {
    int from;
    bool forward;
    std::optional<int> to;
  } cases[] = {
      {1, false, 0},             // first flow back: the opening break
      {1, true, 3},              // the break between flows is stepped over
      {3, false, 1},             //
      {4, true, 5},              // last flow forward: the closing break
      {0, false, std::nullopt},  // a break does not walk
      {5, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scoring::walkSiblings(g, c.from, c.forward), c.to) << c.from;
  // Groups have no breaks at their ends to land on, so the first and last give nothing. The same
  // two-item list with D keys gives nothing even forward, which shows that the key's letter
  // matters and not just the position.
  const auto groups = level({"1F", "2F"});
  EXPECT_EQ(scoring::walkSiblings(groups, 0, false), std::nullopt);  // first group, previous
  EXPECT_EQ(scoring::walkSiblings(groups, 1, true), std::nullopt);   // last group, next
  EXPECT_EQ(scoring::walkSiblings(groups, 0, true), 1);
  EXPECT_EQ(scoring::walkSiblings(level({"1D", "2D"}), 0, true), std::nullopt);  // a day
}

// The row is zero-based and the second argument is the row count: row 2 of 3 is the last, so a
// step forward gives nothing instead of row 0.
TEST(Navigation, ParticipantStepHasNoWrapAround) {
  EXPECT_EQ(scoring::stepRow(0, 3, false), std::nullopt);
  EXPECT_EQ(scoring::stepRow(2, 3, true), std::nullopt);
  EXPECT_EQ(scoring::stepRow(1, 3, true), 2);
  EXPECT_EQ(scoring::stepRow(1, 3, false), 0);
}

namespace {

// Every judge's mark in row 3 is different, so a value that lands in the wrong column or under the
// wrong kind of mark shows up in the comparison.
scoring::rhythmic::Sheet marked() {
  scoring::rhythmic::Sheet s;
  auto& r = s.rows[3];
  r.D = {"1.00", "2.00", "3.00", "4.00"};
  r.E = {"8.10", "8.20", "8.30", "8.40"};
  r.A = {"7.10", "7.20", "7.30", "7.40"};
  r.penalty = "0.30";
  r.dScore = "3.000";
  r.result = "12.000";
  return s;
}

}  // namespace

TEST(MarksClipboard, CutAndPasteAnApparatusIntoAnotherRow) {
  scoring::MarksClipboard c;
  // The same default origin serves the cut and the paste, so the check of disciplines cannot be
  // what decides here.
  const scoring::MarksOrigin rg;
  auto s = marked();
  EXPECT_FALSE(c.rowPasteEnabled());
  // The cut blanks row 3, its result included. Whatever appears in row 0 later must therefore come
  // from the clipboard and not from the sheet.
  c.cutRow(s, 3, rg);
  EXPECT_TRUE(c.rowPasteEnabled());
  EXPECT_EQ(s.rows[3].D[0], "");
  EXPECT_EQ(s.rows[3].result, "");
  EXPECT_EQ(s.rows[3].penalty, "");
  // Row 0 uses only two D columns: D3 and D4 are dropped.
  QString why;
  // One flag for each D column. Unused columns do not make the paste fail: it still returns true,
  // D2 arrives as "2.00" and D3 stays empty instead of "3.00".
  ASSERT_TRUE(c.pasteRow(s, 0, rg, {true, true, false, false}, &why));
  EXPECT_EQ(s.rows[0].D[1], "2.00");
  EXPECT_EQ(s.rows[0].D[2], "");
  EXPECT_EQ(s.rows[0].E[3], "8.40");
  EXPECT_EQ(s.rows[0].A[0], "7.10");
  EXPECT_EQ(s.rows[0].penalty, "0.30");
  EXPECT_FALSE(c.rowPasteEnabled());  // pasted once through the menu
}

TEST(MarksClipboard, MarksOfAnotherKindOfGroupAreNotPasted) {
  core::Discipline rg, men, art, artMan, artFig;
  men.sport = core::Sport::MAN;
  art.sport = artMan.sport = artFig.sport = core::Sport::ART;
  artMan.ART_MAN = true;
  artFig.ART_FIG = true;
  using scoring::originOf;
  using scoring::pasteRefusal;
  // An empty refusal text means the paste is allowed. The artistic pairs share one sport and
  // differ in a single flag, so comparing the sport alone would let them through.
  EXPECT_TRUE(pasteRefusal(originOf(rg), originOf(rg)).isEmpty());
  EXPECT_FALSE(pasteRefusal(originOf(rg), originOf(men)).isEmpty());
  EXPECT_FALSE(pasteRefusal(originOf(art), originOf(artMan)).isEmpty());
  EXPECT_FALSE(pasteRefusal(originOf(art), originOf(artFig)).isEmpty());
  EXPECT_TRUE(pasteRefusal(originOf(artMan), originOf(artMan)).isEmpty());

  scoring::MarksClipboard c;
  auto s = marked();
  c.copyAll(s, originOf(rg));
  scoring::rhythmic::Sheet target;
  QString why;
  EXPECT_FALSE(c.pasteAll(target, originOf(men), &why));
  EXPECT_EQ(why, QString::fromUtf8(
                     "Оценки скопированы в группе другой дисциплины и не могут быть вставлены!"));
  EXPECT_EQ(target.rows[3].D[0], "");  // nothing written
  EXPECT_TRUE(c.allPasteEnabled());
  ASSERT_TRUE(c.pasteAll(target, originOf(rg), &why));
  EXPECT_EQ(target.rows[3].D[3], "4.00");
  EXPECT_EQ(target.rows[3].penalty, "0.30");
  EXPECT_EQ(target.rows[3].dScore, "");  // scores are computed, not pasted
}

TEST(MarksClipboard, ArtisticRowGoesOnlyToTheSameApparatusSetAndModel) {
  // Image5 picture -> the row's first cell; the alternative men's pictures
  // name rows 2, 3 and 5, the women's pictures are not in row order.
  const std::pair<int, int> rows[] = {{0, 0},   {1, 6},  {6, 6},  {7, 12},  {3, 18},
                                      {12, 24}, {5, 30}, {8, 42}, {10, 48}, {9, 54},
                                      {11, 60}, {13, 0}, {-1, 0}};
  // Rows hold six cells, so picture 12 with first cell 24 is row 4. Pictures 13 and -1 fall back
  // to cell 0, the same answer as picture 0, so a caller cannot tell them apart by the result.
  for (auto [picture, first] : rows)
    EXPECT_EQ(scoring::gridRowFirstCell(picture), first) << picture;

  core::Discipline women, men, fig;
  women.sport = men.sport = fig.sport = core::Sport::ART;
  men.ART_MAN = true;
  fig.ART_FIG = true;
  scoring::MarksClipboard c;
  EXPECT_FALSE(c.gridPasteEnabled());
  c.copyGridRow({"4.0", "3.5", "8.1", "8.2", "8.3", "0.1"}, scoring::originOf(women));
  EXPECT_TRUE(c.gridPasteEnabled());
  QString why;
  EXPECT_FALSE(c.pasteGridRow(scoring::originOf(men), &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(c.pasteGridRow(scoring::originOf(fig), &why));
  EXPECT_TRUE(c.gridPasteEnabled());  // refused: still there to paste
  // Unlike the rhythmic paste, this one writes to no sheet: it hands back the six texts, or
  // nothing when refused, and the caller places them.
  const auto pasted = c.pasteGridRow(scoring::originOf(women), &why);
  ASSERT_TRUE(pasted);
  EXPECT_EQ((*pasted)[5], "0.1");
  EXPECT_FALSE(c.gridPasteEnabled());
}

TEST(Navigation, CoverOpensTheEarliestGroupOfTheSection) {
  using scoring::sectionKey;
  // The second argument is the parent's key. R, D and V keys stand for themselves, B and K breaks
  // take the parent, and a group or a flow gives an empty key.
  EXPECT_EQ(sectionKey("1R", ""), "1R");
  EXPECT_EQ(sectionKey("2D", "1R"), "2D");
  EXPECT_EQ(sectionKey("7V", "1R"), "7V");
  EXPECT_EQ(sectionKey("5B", "2D"), "2D");  // a day's break: its day
  EXPECT_EQ(sectionKey("9K", "3F"), "3F");  // a group's break: its group
  EXPECT_EQ(sectionKey("3F", "2D"), "");
  EXPECT_EQ(sectionKey("4S", "3F"), "");

  const std::vector<scoring::GroupOfSection> g = {
      {"3F", "1R.12D.3F", "12.03.2026", "09:00-10:00 Юниорки"},
      {"4F", "1R.2D.4F", "13.03.2026", "08:00-09:00 Дети"},
      {"5F", "1R.2D.5F", "12.03.2026", "11:00-12:00 Сеньорки"},
      {"6F", "1R.2D.6F", "12.03.2026", "10:00-11:00 Юниоры"},
      {"7S", "1R.2D.6F.7S", "01.01.2026", "07:00-08:00"},  // a flow is no group
      {"8F", "9R.10D.8F", "01.01.2026", "07:00-08:00"},
  };
  using scoring::firstGroupOfSection;
  // Under 2D, 4F is a day later and 5F starts at 11:00, so 6F at 10:00 wins. Path parts must match
  // whole, since "12D" also contains the text "2D" and 3F would otherwise win with 09:00.
  EXPECT_EQ(firstGroupOfSection(g, "2D"), "6F");  // not 12D's group
  EXPECT_EQ(firstGroupOfSection(g, "1R"), "3F");  // 12 March, 09:00
  EXPECT_EQ(firstGroupOfSection(g, "5F"), "5F");
  EXPECT_EQ(firstGroupOfSection(g, "11D"), "");
  EXPECT_EQ(firstGroupOfSection(g, ""), "");
}

TEST(Music, ChooserListsAllApparatusOrOnlyThoseWithMusic) {
  std::array<QString, 7> names;
  for (int k = 0; k < 7; ++k) names[size_t(k)] = QString::number(k);
  std::array<QString, 7> paths;
  // With the first argument false the empty paths do not matter: all seven are listed, with no
  // entry for removing.
  EXPECT_EQ(scoring::musicChoices(false, names, paths).size(), 7u);
  EXPECT_TRUE(scoring::musicChoices(true, names, paths).empty());
  paths[3] = "/m/a.mp3";
  auto one = scoring::musicChoices(true, names, paths);
  ASSERT_EQ(one.size(), 1u);  // one apparatus: no "remove all"
  EXPECT_EQ(one[0].slot, 3);
  paths[1] = paths[5] = "/m/b.mp3";
  auto three = scoring::musicChoices(true, names, paths);
  std::vector<int> got;
  for (const auto& c : three) got.push_back(c.slot);
  // The entry that removes all takes slot 7, one past the last apparatus slot 6, so it must not be
  // used as an index into the seven paths.
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(three.back().text, QString::fromUtf8("Удалить все"));
}

TEST(ResultTip, AddsTheRowScoresLessThePenalty) {
  // The tip is the formula as text, not its sum, and an empty penalty leaves out the minus term.
  EXPECT_EQ(scoring::resultTip("8.800", "9.650", "9.500", ""), "8.800+9.650+9.500");
  EXPECT_EQ(scoring::resultTip("8.800", "9.650", "9.500", "0.30"), "8.800+9.650+9.500-0.30");
}

TEST(DeleteMarks, RowsOfEachTableDiscipline) {
  using scoring::DeleteKind;
  // The first flag wins although the third and fourth are set too, so the order of the checks
  // matters. With no flag set the kind is Rhythmic.
  EXPECT_EQ(scoring::deleteKind(true, false, true, true, false, false), DeleteKind::Aesthetic);
  EXPECT_EQ(scoring::deleteKind(false, false, true, false, false, false), DeleteKind::Kata);
  EXPECT_EQ(scoring::deleteKind(false, false, false, true, true, false), DeleteKind::ArtisticMen);
  EXPECT_EQ(scoring::deleteKind(false, false, false, false, false, true), DeleteKind::Fitness);
  EXPECT_EQ(scoring::deleteKind(false, false, false, false, false, false), DeleteKind::Rhythmic);
  // The row whose level widget is level with the bar, and what it empties.
  struct Case {
    DeleteKind kind;
    const char* level;
    const char* first;  // first cell emptied
    size_t cells;
  } cases[] = {
      {DeleteKind::Aesthetic, "Label21(25)", "Text26(0)", 6},
      {DeleteKind::Aesthetic, "Label21(26)", "Text27(0)", 6},
      {DeleteKind::Aesthetic, "Label21(6)", "Text18(0)", 6},
      {DeleteKind::Aerobics, "Label21(9)", "Text21(0)", 6},
      {DeleteKind::Aerobics, "Label21(10)", "Text22(0)", 1},
      {DeleteKind::Kata, "Label23(3)", "Text25(0)", 5},
      {DeleteKind::ArtisticMen, "Text28(24)", "Text28(24)", 6},
      {DeleteKind::ArtisticWomen, "Text28(54)", "Text28(54)", 6},
  };
  for (const Case& c : cases) {
    const auto& t = scoring::deleteTable(c.kind);
    // The callback stands in for widget positions: the bar and the wanted level widget are at 100
    // and all others at 7, so just one row can match.
    const int r = scoring::levelRow(
        t, [&](const QString& n) { return n == t.bar || n == QLatin1String(c.level) ? 100 : 7; });
    // A miss is -1, which would turn into a huge index in the size_t casts below, so the test has
    // to stop here.
    ASSERT_GE(r, 0) << c.level;
    EXPECT_EQ(t.rows[size_t(r)].cells.front().name(), QLatin1String(c.first)) << c.level;
    EXPECT_EQ(t.rows[size_t(r)].cells.size(), c.cells) << c.level;
  }
  // Every result: 8 aesthetic rows of six; aerobics E, A, D1D2 and three penalties.
  EXPECT_EQ(scoring::deleteTable(DeleteKind::Aesthetic).all.size(), 48u);
  EXPECT_EQ(scoring::deleteTable(DeleteKind::Aerobics).all.size(), 16u);
  EXPECT_EQ(scoring::deleteTable(DeleteKind::Kata).all.size(), 22u);
  EXPECT_EQ(scoring::deleteTable(DeleteKind::ArtisticMen).all.size(), 36u);
  // The women's last row starts at cell 60 and holds six, so it ends at 65.
  EXPECT_EQ(scoring::deleteTable(DeleteKind::ArtisticWomen).all.back().name(), "Text28(65)");
  // No row level: the artistic panel still computes, the others do nothing.
  const auto& men = scoring::deleteTable(DeleteKind::ArtisticMen);
  EXPECT_EQ(
      scoring::levelRow(men, [](const QString& n) { return n.startsWith("Picture") ? 1 : 2; }), -1);
  EXPECT_TRUE(men.computeWithoutRow);
  EXPECT_FALSE(scoring::deleteTable(DeleteKind::Aerobics).computeWithoutRow);
}
