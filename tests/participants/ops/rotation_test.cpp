/*
 * Checks how a group's apparatus order is spread over the six slots of each performer, first as a
 * plain calculation and then on stored entries. rotationLayout takes one flow key per performer
 * and a Rotation and returns one array of six per performer, so it is tested without a database.
 * MakeVert works on the fixture's database from the group's key, and the test reads the slots back
 * per entry. In both, -1 marks a slot without an apparatus.
 */
#include "fixture.h"

using data::Table;
using participants::Rotation;
using A = std::array<int, 6>;

namespace {

// Four performers of one flow, then the first of the next flow; the group's
// order is 3 1 4 0 5 2 (apparatus codes). Expected layouts worked by hand.
struct RotationCase {
  // The layouts are indexed by performer, and slots from count onwards are -1.
  int count, step;
  std::array<A, 5> expected;
};

// Slot s of the performer at place i of a flow, both counted from 0, holds order[(s + i * step) %
// count]. With count 5 and step 2 the third performer begins at index 4, giving 5 3 1 4 0, and the
// fourth at 6 % 5 = 1, giving 1 4 0 5 3.
TEST(Rotation, LayoutForEverySlotCountAndStep) {
  const A none{-1, -1, -1, -1, -1, -1};
  const RotationCase cases[] = {
      {0, 1, {none, none, none, none, none}},
      {1,
       1,
       {A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1},
        A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1}}},
      {2,
       1,
       {A{3, 1, -1, -1, -1, -1}, A{1, 3, -1, -1, -1, -1}, A{3, 1, -1, -1, -1, -1},
        A{1, 3, -1, -1, -1, -1}, A{3, 1, -1, -1, -1, -1}}},
      {3,
       1,
       {A{3, 1, 4, -1, -1, -1}, A{1, 4, 3, -1, -1, -1}, A{4, 3, 1, -1, -1, -1},
        A{3, 1, 4, -1, -1, -1}, A{3, 1, 4, -1, -1, -1}}},
      {4,
       1,
       {A{3, 1, 4, 0, -1, -1}, A{1, 4, 0, 3, -1, -1}, A{4, 0, 3, 1, -1, -1}, A{0, 3, 1, 4, -1, -1},
        A{3, 1, 4, 0, -1, -1}}},
      {5,
       1,
       {A{3, 1, 4, 0, 5, -1}, A{1, 4, 0, 5, 3, -1}, A{4, 0, 5, 3, 1, -1}, A{0, 5, 3, 1, 4, -1},
        A{3, 1, 4, 0, 5, -1}}},
      {6,
       1,
       {A{3, 1, 4, 0, 5, 2}, A{1, 4, 0, 5, 2, 3}, A{4, 0, 5, 2, 3, 1}, A{0, 5, 2, 3, 1, 4},
        A{3, 1, 4, 0, 5, 2}}},
      {1,
       2,
       {A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1},
        A{3, -1, -1, -1, -1, -1}, A{3, -1, -1, -1, -1, -1}}},
      {2,
       2,
       {A{3, 1, -1, -1, -1, -1}, A{3, 1, -1, -1, -1, -1}, A{3, 1, -1, -1, -1, -1},
        A{3, 1, -1, -1, -1, -1}, A{3, 1, -1, -1, -1, -1}}},
      {3,
       2,
       {A{3, 1, 4, -1, -1, -1}, A{4, 3, 1, -1, -1, -1}, A{1, 4, 3, -1, -1, -1},
        A{3, 1, 4, -1, -1, -1}, A{3, 1, 4, -1, -1, -1}}},
      {4,
       2,
       {A{3, 1, 4, 0, -1, -1}, A{4, 0, 3, 1, -1, -1}, A{3, 1, 4, 0, -1, -1}, A{4, 0, 3, 1, -1, -1},
        A{3, 1, 4, 0, -1, -1}}},
      {5,
       2,
       {A{3, 1, 4, 0, 5, -1}, A{4, 0, 5, 3, 1, -1}, A{5, 3, 1, 4, 0, -1}, A{1, 4, 0, 5, 3, -1},
        A{3, 1, 4, 0, 5, -1}}},
      {6,
       2,
       {A{3, 1, 4, 0, 5, 2}, A{4, 0, 5, 2, 3, 1}, A{5, 2, 3, 1, 4, 0}, A{3, 1, 4, 0, 5, 2},
        A{3, 1, 4, 0, 5, 2}}},
  };
  // The last key differs, so that performer's place counts from 0 again and the order comes out
  // unshifted.
  const std::vector<QString> flows{"1S", "1S", "1S", "1S", "2S"};
  for (const RotationCase& k : cases) {
    Rotation r;
    r.count = k.count;
    r.step = k.step;
    r.order = {3, 1, 4, 0, 5, 2};
    const auto got = participants::rotationLayout(flows, r);
    // A wrong size has to end the test here, because the loop below indexes five layouts. Even a
    // count of 0 must yield one layout per performer.
    ASSERT_EQ(got.size(), 5u);
    for (size_t p = 0; p < 5; ++p)
      EXPECT_EQ(got[p], k.expected[p])
          << "count " << k.count << " step " << k.step << " performer " << p;
  }
}

TEST(Rotation, AnEmptySlotOfTheOrderTravelsLikeAnApparatus) {
  Rotation r;
  r.count = 3;
  r.step = 1;
  // The 6s lie past count and must not surface: a shift that wrapped at six instead of three would
  // give the second performer -1 4 6.
  r.order = {2, -1, 4, 6, 6, 6};
  const auto got = participants::rotationLayout({"1S", "1S"}, r);
  EXPECT_EQ(got[1], (A{-1, 4, 2, -1, -1, -1}));
}

TEST_F(OpsTest, MakeVertFollowsStartNumbersAndClearsUnusedSlots) {
  auto ev = b.event(S("Кубок"));
  // FLOW_EX cuts the order to its first four values, so the 5 in FLOW_V5 must not reach an entry.
  auto g = ev.day(S("1-й день"))
               .group(S("Юниорки"), support::Sport::Rhythmic,
                      {{"FLOW_VERT", 1},
                       {"FLOW_EX", 4},
                       {"FLOW_V1", 0},
                       {"FLOW_V2", 1},
                       {"FLOW_V3", 2},
                       {"FLOW_V4", 3},
                       {"FLOW_V5", 5}});
  auto f1 = g.flow(S("Поток 1"));
  auto f2 = g.flow(S("Поток 2"));
  // Added out of start order, each with stale apparatus in every slot.
  data::FieldValues stale{{"GIRL_V1", 7}, {"GIRL_V2", 7}, {"GIRL_V3", 7},
                          {"GIRL_V4", 7}, {"GIRL_V5", 7}, {"GIRL_V6", 7}};
  auto third = f1.girl(S("Вера"), 3, stale);
  auto first = f1.girl(S("Анна"), 1, stale);
  auto second = f1.girl(S("Бета"), 2, stale);
  auto next = f2.girl(S("Галя"), 4, stale);
  participants::MakeVert(db, g.key);
  EXPECT_EQ(apparatusOf(first.key), (A{0, 1, 2, 3, -1, -1}));
  EXPECT_EQ(apparatusOf(second.key), (A{1, 2, 3, 0, -1, -1}));
  // Start number 3 means a shift of two, although this row was added first.
  EXPECT_EQ(apparatusOf(third.key), (A{2, 3, 0, 1, -1, -1}));
  EXPECT_EQ(apparatusOf(next.key), (A{0, 1, 2, 3, -1, -1})) << "a new flow starts afresh";
}

}  // namespace
