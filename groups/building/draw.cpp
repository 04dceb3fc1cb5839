/*
 * Draws the start order of the builder's entries, fills the apparatus slots of the rows and picks
 * their icon. MakeRanges() takes a permutation from drawOrder() and moves the entry fields by it,
 * leaving flow and vid where they are, so FillOrder() can work by position from the flow numbers.
 * The caller owns the generator, and successive draws continue its one sequence.
 */
#include "groups/building/draw.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace groups::building {

std::mt19937_64 drawGenerator() {
  std::random_device rd;
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // seed_seq works on 32-bit values, so the clock count goes in as a low and a high half.
  std::seed_seq seq{rd(), rd(), rd(), unsigned(now), unsigned(quint64(now) >> 32)};
  return std::mt19937_64(seq);
}

std::vector<int> drawOrder(int n, std::mt19937_64& g) {
  std::vector<int> order(size_t(std::max(n, 0)));
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Fisher-Yates from the top: every permutation equally likely.
  for (size_t i = order.size(); i > 1; --i) {
    // The range includes i - 1 itself, so an element may stay in place; without that, permutations
    // with fixed points could not come up.
    std::uniform_int_distribution<size_t> pick(0, i - 1);
    std::swap(order[i - 1], order[pick(g)]);
  }
  return order;
}

namespace {
struct Entry {
  QString name, birth, city, club, coach, grade, members;
};
}  // namespace

bool MakeRanges(std::vector<BuilderRow>& rows, std::mt19937_64& g) {
  if (rows.empty()) return false;
  std::vector<Entry> entries;
  entries.reserve(rows.size());
  // The fields are all moved out before the first is written back. Moving straight from row to row
  // would overwrite entries not yet placed.
  for (BuilderRow& r : rows)
    entries.push_back({std::move(r.name), std::move(r.birth), std::move(r.city), std::move(r.club),
                       std::move(r.coach), std::move(r.grade), std::move(r.members)});
  const std::vector<int> order = drawOrder(int(rows.size()), g);
  for (size_t k = 0; k < rows.size(); ++k) {
    Entry& e = entries[size_t(order[k])];
    BuilderRow& r = rows[k];
    r.name = std::move(e.name);
    r.birth = std::move(e.birth);
    r.city = std::move(e.city);
    r.club = std::move(e.club);
    r.coach = std::move(e.coach);
    r.grade = std::move(e.grade);
    r.members = std::move(e.members);
  }
  return true;
}

void FillOrder(std::vector<BuilderRow>& rows, const OrderSettings& s) {
  if (s.ofp) {
    for (BuilderRow& r : rows) {
      r.vid.fill(QString());
      r.vid[0] = QStringLiteral("ОФП");
    }
    return;
  }
  // vid 4 with bp gives 5 slots; vid 6 with bp stays at 6, the number of combos.
  const int a = std::min(std::clamp(s.vid, 0, 6) + (s.bp ? 1 : 0), 6);
  int k = 0;  // row within its flow
  for (size_t i = 0; i < rows.size(); ++i) {
    BuilderRow& r = rows[i];
    k = i > 0 && r.flow == rows[i - 1].flow ? k + 1 : 0;
    r.vid.fill(QString());
    // With a = 4, the third row of a flow has k = 2 and gets choices 2, 3, 0, 1. The test of a
    // keeps the modulo from dividing by zero.
    const int first = s.rotate && a > 0 ? k % a : 0;
    for (int j = 0; j < a; ++j) r.vid[size_t(j)] = s.combos[size_t((first + j) % a)];
  }
}

int rowIcon(const IconSettings& s) {
  // These three flags outrank the discipline, in this order.
  if (s.ofp) return 15;
  if (s.group) return 6;
  if (s.est) return 17;
  switch (s.discipline) {
    case 5:
      switch (s.aerKind) {
        case 0: return s.aerSex == 0 ? 22 : s.aerSex == 1 ? 27 : 0;
        case 1: return 32;
        case 2:
        case 3:
        case 4:
        case 5: return 37;
        default: return 0;
      }
    case 6:
      switch (s.manType) {
        case 0: return 42;
        case 1: return 47;
        case 2: return 52;
        default: return 0;
      }
    case 7:
      if (s.kataType == 0) return s.kataSex == 0 ? 42 : s.kataSex == 1 ? 1 : 0;
      return s.kataType == 1 ? 47 : 0;
    case 8: return s.artSex == 0 ? 42 : s.artSex == 1 ? 1 : 0;
    default: return 1;
  }
}

}  // namespace groups::building
