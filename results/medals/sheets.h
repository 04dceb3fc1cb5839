#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "results/medals/counting.h"

namespace office {
class Sheet;
}

// The standings sheets of the medal table and of the regional statistics.
namespace results::medals {

struct MedalSheet {
  EventTexts event;
  QString keyCaption;  // "Город", "Клуб" or "Тренер"
  std::vector<MedalRow> rows;
  // With the counted winners beside each row: winners[i] for rows[i].
  bool withWinners = false;
  std::vector<std::vector<Winner>> winners;
  std::vector<Signer> signers;
};
// Title rows, header in row 4, one row (or block) per row with medals, the
// signature lines two rows below the table. Returns the last table row.
int buildMedalSheet(office::Sheet& sh, const MedalSheet& m,
                    const std::function<void(int)>& progress = {});

struct RegionSheet {
  EventTexts event;
  std::vector<RegionRow> rows;
  RegionTotals totals;
  bool withAthletes = false;
  std::vector<AthleteList> athletes;  // athletes[i] for rows[i]
  std::vector<Signer> signers;
};
// Returns the totals row.
int buildRegionSheet(office::Sheet& sh, const RegionSheet& r,
                     const std::function<void(int)>& progress = {});

}  // namespace results::medals
