#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/discipline.h"
#include "network/markstable.h"

// Copying the received marks into the score panel: which panel cells take
// which table rows for the selected discipline and apparatus, stage or
// round, and in which mode.
namespace network {

// A score-panel cell: the cell array and the index in it ("Text1", 10).
struct Cell {
  const char* array;
  int index;
  bool operator==(const Cell& o) const;
};

// One target cell and the table row it takes.
struct Target {
  int row;
  Cell cell;
};

// What the panel marks at the moment of the transfer.
struct TransferPoint {
  core::Discipline discipline;
  int markIndex = 0;           // rhythmic apparatus row 0..6
  bool estPreliminary = true;  // aesthetic stage
  int artBlock = -1;           // first cell of the marked artistic block, -1 none
  int katStage = 0;            // kata round 1..3, 0 none
};

// The target cells of the discipline, in row order. `enabled(row)` is the
// table row's enabled state. Empty when nothing is marked to take them.
std::vector<Target> targetCells(const TransferPoint& p, const std::function<bool(int)>& enabled);

enum class Mode {
  Fill,       // no target holds text: every target takes its row
  Replace,    // targets take the rows that hold a mark (fitness tests: every row)
  FillEmpty,  // only empty targets take their rows
};

struct CellWrite {
  Cell cell;
  QString text;
};
// What the copy writes, given the table and the panel cells' texts now.
std::vector<CellWrite> plan(const std::vector<Target>& targets, const core::Discipline& d,
                            Mode mode, const std::function<QString(int row)>& rowText,
                            const std::function<QString(const Cell&)>& cellText);

// The computation and save of the discipline, as command names in order.
std::vector<std::pair<const char*, int>> computeAndSave(const core::Discipline& d);

}  // namespace network
