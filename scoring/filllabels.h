#pragma once

namespace core {
class Commands;
}

// Loading a participant into the score panel and the rhythmic cells'
// scoring: the commands FillLabels, FillPicVid, DefCells, CalcResults,
// CalcPosition and the option dialog of D without apparatus.
namespace scoring {

void registerLoadCommands(core::Commands& commands);

}  // namespace scoring
