#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "results/search/foundlist.h"

namespace office {
class Sheet;
}

namespace results::search {

// The found list as shown: captions, display positions and rows.
struct FoundCopy {
  QString summary;
  std::array<QString, kFoundColumns> captions;
  std::array<int, kFoundColumns> positions{};  // 1..32
  std::vector<std::array<QString, kFoundColumns>> rows;
};
// The summary in A1, captions in row 2, one row per list row from row 3 at
// the columns' positions; totals and scores as numbers with three
// decimals; a framed, filtered table frozen at C3.
void buildFoundCopy(office::Sheet& sh, const FoundCopy& copy,
                    const std::function<void(int)>& progress = {});

}  // namespace results::search
