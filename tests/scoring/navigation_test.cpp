#include <gtest/gtest.h>

#include "scoring/clipboard.h"
#include "scoring/navigation.h"

using scoring::Sibling;

namespace {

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
  const auto groups = level({"1F", "2F"});
  EXPECT_EQ(scoring::walkSiblings(groups, 0, false), std::nullopt);  // first group, previous
  EXPECT_EQ(scoring::walkSiblings(groups, 1, true), std::nullopt);   // last group, next
  EXPECT_EQ(scoring::walkSiblings(groups, 0, true), 1);
  EXPECT_EQ(scoring::walkSiblings(level({"1D", "2D"}), 0, true), std::nullopt);  // a day
}

TEST(Navigation, ParticipantStepHasNoWrapAround) {
  EXPECT_EQ(scoring::stepRow(0, 3, false), std::nullopt);
  EXPECT_EQ(scoring::stepRow(2, 3, true), std::nullopt);
  EXPECT_EQ(scoring::stepRow(1, 3, true), 2);
  EXPECT_EQ(scoring::stepRow(1, 3, false), 0);
}

namespace {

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
  const scoring::MarksOrigin rg;
  auto s = marked();
  EXPECT_FALSE(c.rowPasteEnabled());
  c.cutRow(s, 3, rg);
  EXPECT_TRUE(c.rowPasteEnabled());
  EXPECT_EQ(s.rows[3].D[0], "");
  EXPECT_EQ(s.rows[3].result, "");
  EXPECT_EQ(s.rows[3].penalty, "");
  // Row 0 uses only two D columns: D3 and D4 are dropped.
  QString why;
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
