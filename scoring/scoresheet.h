#pragma once

#include "core/discipline.h"
#include "documents/scoresheets/aerobics.h"
#include "documents/scoresheets/aesthetic.h"
#include "documents/scoresheets/artistic.h"
#include "documents/scoresheets/fitness.h"
#include "documents/scoresheets/kata.h"
#include "documents/scoresheets/rhythmic.h"

// The score panel's "Оценки в Excel": the rhythmic sheet from the panel's
// cells and labels, the other disciplines' writers by their names.
namespace core {
class Commands;
}

namespace scoring {

class ScorePanel;

// The panel's fields as the sheet takes them; `d` chooses the pictures.
documents::scoresheets::RhythmicSnapshot panelSnapshot(const ScorePanel& panel,
                                                       const core::Discipline& d);
// The fitness-test and aesthetic group sheets' texts as the panel shows them.
documents::scoresheets::FitnessSnapshot fitnessSnapshot(const ScorePanel& panel,
                                                        const core::Discipline& d);
documents::scoresheets::AestheticPanelSnapshot aestheticSnapshot(const ScorePanel& panel);
// The artistic grid of the panel: `d` says men or women and the model.
documents::scoresheets::ArtisticPanelSnapshot artisticSnapshot(const ScorePanel& panel,
                                                               const core::Discipline& d);
documents::scoresheets::AerobicsPanelSnapshot aerobicsSnapshot(const ScorePanel& panel);
documents::scoresheets::KataPanelSnapshot kataSnapshot(const ScorePanel& panel);
void OFP_ToExcelTable(const ScorePanel& panel, const core::Discipline& d);
void ART_ToExcelTable(const ScorePanel& panel, const core::Discipline& d);
void EST_ToExcelTable(const ScorePanel& panel);
void AER_ToExcelTable(const ScorePanel& panel);
void KAT_ToExcelTable(const ScorePanel& panel);
// The panel's writers of the other disciplines, by their names.
void registerScoreSheetCommands(core::Commands& commands);
// The rhythmic writer of the panel.
void ToExcelTable(const ScorePanel& panel, const core::Discipline& d);
// Command1(6): the writer of the discipline.
void scoreSheetButton(const ScorePanel& panel, const core::Discipline& d);
// Command1(6) is enabled while the discipline's writer is there.
void enableScoreSheetButton(const ScorePanel& panel, const core::Discipline& d);

}  // namespace scoring
