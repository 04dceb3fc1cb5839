#pragma once

#include <QString>
#include <array>
#include <vector>

namespace groups {

// The apparatus rotation of a group over its entries.
struct Rotation {
  int step = 0;   // FLOW_VERT: 0 off, 1 each next performer one apparatus on
  int count = 0;  // FLOW_EX clamped to 0..6 (empty: 0)
  std::array<int, 6> order{-1, -1, -1, -1, -1, -1};  // FLOW_V1..6, empty -1
};
// The apparatus of each entry, in start-number order, given the flow key of
// each: every flow starts from the group's order; each next performer
// starts `step` positions later, cyclically. Slots past `count` hold -1.
std::vector<std::array<int, 6>> rotationLayout(const std::vector<QString>& flowKeys,
                                               const Rotation& r);

}  // namespace groups
