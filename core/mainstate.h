#pragma once

#include <QString>

#include "core/discipline.h"

// The main window's public state: what the selection is, the discipline of
// the selected group, and the modes with which an editor window is opened.
// Other windows read and write it through core::state().
namespace core {

struct MainState {
  // ---- selection and keys
  QString CurKey;      // key of the selected tree node, whatever its kind
  QString tmpKey;      // full key of the group or flow the list was filled for
  QString FlowKey;     // key of the flow of the selected list row
  int FlowGroup = 0;   // GIRL_IS_GROUP of the last list row filled
  int MaxField = 0;    // highest column index of the participant list
  int GirlCopied = 0;  // 0 nothing copied, 1 copy, 2 cut (move)

  // ---- discipline of the selected group (set by the node click)
  Discipline discipline;
  // Sets `discipline` and the flags and values below, which are derived
  // from it for the code that reads them by their names; set them only
  // through here.
  void setDiscipline(const Discipline& d);
  bool OFP = false;
  bool EST = false;
  bool AER = false;
  bool MAN = false;
  bool KAT = false;
  bool ART = false;
  bool group = false;  // group exercise (entries are teams)
  bool DUET = false;
  bool TRIO = false;
  int AER_CAT = 0;
  int AER_SEX = 0;
  int MAN_CAT = 0;
  int KAT_TYPE = 0;
  int KAT_SEX = 0;
  bool ART_MAN = false;
  bool ART_FIG = false;
  // Further settings of the selected group's discipline.
  int OFP_ExN = 0;
  float AER_cfD = 0.0f;
  int AER_AGE = 0;
  QString AER_YEAR;
  bool AER_FINAL = false;
  int KAT_EX = 0;
  bool ART_YG = false;
  // Ranking options of the selected competition.
  bool SkipPos = false;
  bool CheckEAD = false;

  // ---- modes for the window about to open
  int CallFrom = 0;
  bool ChangeFlow = false;
  bool AddEvent = false;
  bool AddFlow = false;
  bool NewSubFlow = false;  // flow card: true new flow in CurKey, false edit CurKey
  bool NewDate = false;     // day card: true add a day, false edit EditKey
  bool AddDate = false;     // group date card: true copy, false move
  bool AddGirl = false;     // participant card: true new entry
  QString EditKey;          // node the day card works on
  QString chFlowCode;       // group the group builder re-builds
  // Node key the participant list was last filled for; only the list fill
  // sets it, so scratch use of tmpKey never hides a needed refill.
  QString ListKey;

  // ---- appearance and run state
  int iml = 1;    // tree pictures: 0 large, 1 small, 2 none
  int lin = 1;    // 1 tree lines and expand buttons, 0 none
  int lvPic = 1;  // 1 list background picture
  qint32 tvForeColor = 0;
  int Prog = 1;
  bool TimeCheck = true;   // schedule recomputation after edits
  bool UnloadAll = false;  // the program is closing
  bool FormLoading = false;
  bool NodeClickLock = false;
  // Marker of the main window's load step now running; its error box shows it.
  QString LoadStep;
  // The start-up check carried an older data file into the template.
  bool DBUpgraded = false;
  // The score panel is shown (judging mode).
  bool PanelShown = false;
};

// Values of CallFrom: who opens the extended search.
inline constexpr int kCallFromMain = 1;     // "frmMain"
inline constexpr int kCallFromResults = 2;  // "frmResults"
// The event card's judges button runs the judges' documents.
inline constexpr int kCallFromJudges = 3;  // "Judges"

MainState& state();

}  // namespace core
