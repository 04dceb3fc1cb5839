#pragma once

#include <QString>
#include <array>
#include <random>
#include <vector>

#include "groups/builderlist.h"

// The start-order draw and the apparatus order of the builder's rows.
namespace groups::building {

// A generator seeded from the system's entropy and the clock, so two draws
// in the same second still differ.
std::mt19937_64 drawGenerator();

// A uniform random permutation of 0..n-1 (Fisher-Yates): entry k is the row
// whose entry goes to position k.
std::vector<int> drawOrder(int n, std::mt19937_64& g);

// MakeRanges: the entries (name … grade, members) take the order of a
// draw; start numbers, flows, times and apparatus stay with the positions.
// False, and nothing changed, for an empty list.
bool MakeRanges(std::vector<BuilderRow>& rows, std::mt19937_64& g);

struct OrderSettings {
  std::array<QString, 6> combos;  // the texts of the six order choices
  int vid = 0;                    // number of apparatus, 0..6
  bool bp = false;
  bool rotate = false;  // "Вертушка"
  bool ofp = false;     // fitness tests
};
// FillOrder with CheckSplit: slot j of every row gets its apparatus; with
// the rotation, the k-th row of each flow starts k - 1 apparatus further on.
// The flows are runs of equal flow numbers, so the flows must be written
// first.
void FillOrder(std::vector<BuilderRow>& rows, const OrderSettings& s);

// The small icon of every row by the discipline settings.
struct IconSettings {
  int discipline = 1;
  bool ofp = false, group = false, est = false;
  int aerKind = -1, aerSex = -1;  // sex: the chosen composition option
  int manType = -1;
  int kataType = -1, kataSex = -1;
  int artSex = -1;  // 0 men, 1 women
};
int rowIcon(const IconSettings& s);

}  // namespace groups::building
