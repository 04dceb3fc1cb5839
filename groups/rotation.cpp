#include "groups/rotation.h"

#include <algorithm>

namespace groups {

std::vector<std::array<int, 6>> rotationLayout(const std::vector<QString>& flowKeys,
                                               const Rotation& r) {
  const int c = std::clamp(r.count, 0, 6);
  std::vector<std::array<int, 6>> out;
  out.reserve(flowKeys.size());
  int k = 0;
  const QString* previous = nullptr;
  for (const QString& flow : flowKeys) {
    // Each next performer starts `step` apparatus later; every flow starts
    // afresh with the first apparatus of the order.
    k = c > 0 ? (k + std::max(r.step, 0)) % c : 0;
    if (!previous || *previous != flow) k = 0;
    std::array<int, 6> given;
    given.fill(-1);
    for (int j = 0; j < c; ++j) given[size_t(j)] = r.order[size_t((k + j) % c)];
    previous = &flow;
    out.push_back(given);
  }
  return out;
}

}  // namespace groups
