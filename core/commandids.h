#pragma once

#include <QString>
#include <QStringList>

// The names of every procedure and window run through the command registry
// (core/commands.h), those of subsystems not built yet included: a menu
// item may name a procedure that is not registered (it shows disabled), but
// never one that is not declared here. A misspelt constant fails to compile;
// a name spelt as text that is not declared is an error in tests.
//
// X(id): the name is the identifier itself ("BuildTree").
// W(window, proc): a procedure of a window other than the registry's
// owner, named "window.proc" and spelt window_proc here
// ("frmMain.mnuDelEvent_Click" is cmd::frmMain_mnuDelEvent_Click).
// clang-format off
#define TARVEX_COMMANDS(X, W)                                                                  \
  /* the main window's load and shutdown */                                                    \
  X(BuildTree) X(BuildList) X(FillTable) X(CalcGirls) X(CalcGirlsFromTags) X(FillFindCombo)    \
  X(SetGirlToolTip) X(CalcNumbersFlowChange) X(HookMouseWheel) X(CheckUPD) X(ReleaseToolTip)   \
  /* the tree and the participant list */                                                      \
  X(SortTree) X(SetTvForeColor) X(SetTreePictures) X(tvTreeView_NodeClick)                     \
  X(tvTreeView_LostFocus) X(lvListView_ItemClick) X(Command2_Click) X(Command4_Click)          \
  X(G_Move) X(PrepareListPopup) X(DelEvent) X(EditEvent) X(sfNumeration) X(toExcel)            \
  X(frmSetColumns)                                                                             \
  /* the score panel */                                                                        \
  X(Check1_Click) X(Marker) X(OFP_Format) X(EST_Format) X(AER_Format) X(KAT_Format)            \
  X(ART_Format) X(FormatTable) X(ChandeVID) X(FillLabels) X(FillPicVid) X(StartEvent)          \
  X(Command5_Click) X(Command3_Click) X(DefCells) X(CalcResults) X(CalcPosition)               \
  X(EST_CalcResults) X(AER_CalcResults) X(KAT_SaveResults) X(OFP_LoadMarks) X(EST_LoadMarks)   \
  X(AER_LoadMarks) X(KAT_LoadMarks) X(ART_FormLoad) X(OFP_CalcResults) X(KAT_CalcResults)      \
  /* boards, network window, camera */                                                         \
  X(frmMonitorOFP) X(frmMonitorEST) X(frmMonitorAER) X(frmMonitorKAT) X(frmMonitor)            \
  X(frmMonitorNEW) X(UnloadMonitors) X(frmWinsock) X(frmWEBCamera) X(frmPlayer)                \
  /* participants and their numbers */                                                         \
  X(LoadGirls) X(NewGirl) X(EditGirl) X(CopyGirl) X(PasteGirl) X(DelGirl) X(CalcNumbers)       \
  X(frmChangeClub) X(frmChangeCity) X(frmChangeCoach) X(frmChangeCategory)                     \
  /* schedule */                                                                               \
  X(TimeControll) X(frmDate) X(frmBrake) X(frmSubFlow) X(frmChangeFlDate) X(frmCalendar)       \
  /* cards and windows */                                                                      \
  X(frmEvent) X(frmFlow) X(frmList) X(frmResults) X(frmFind) X(frmMedals) X(frmRegions)        \
  X(frmResTable) X(frmMakeFinal) X(frmEventUnload) X(frmEventLoad) X(frmCheckUpdates)          \
  X(mnuCalcResults_Click) X(DelResults)                                                        \
  /* documents */                                                                              \
  X(frmAllDoc) X(EventInfo) X(EventProg) X(ListOfGirls) X(StartProt) X(JudgesTeam)             \
  X(SvodProt) X(JudgesTeam_) X(frmDblank) X(ART_StartProt) X(ART_JudgesProt) X(ART_EventProg)  \
  X(OFP_SvodProt) X(EST_SvodProt) X(AER_SvodProt) X(KAT_SvodProt) X(ART_SvodProt)              \
  X(ShowAllDocs) X(mnuBankSec_Click) X(mnuBlancE_IND_Click) X(mnuBlancE_GR_Click)              \
  /* the frame's own windows */                                                                \
  X(frmLogin) X(frmAdvice) X(frmAbout) X(frmHelpRes) X(frmScreen) X(mnuPassword_Click)         \
  X(mnuHelpFilePDF_Click) X(mnuNetManual_Click) X(mnuHelpFilePDF_FIN_Click)                    \
  X(mnuWebCam_Click)                                                                           \
  /* the main window's procedures, run from the popup host */                                  \
  W(frmMain, mnuEditEvent_Click) W(frmMain, mnuNewEvent_Click) W(frmMain, mnuDelEvent_Click)   \
  W(frmMain, mnuAddDate1_Click) W(frmMain, mnuInfo1_Click) W(frmMain, mnuProg1_Click)          \
  W(frmMain, mnuListOfGirls1_Click) W(frmMain, mnuJudges1_Click)                               \
  W(frmMain, mnuEnsureVisible_Click) W(frmMain, mnuCollaps_Click)                              \
  W(frmMain, mnuMakeFinal_Click) W(frmMain, mnuEditFlow_Click) W(frmMain, mnuNewFlow_Click)    \
  W(frmMain, mnuChangeGroup_Click) W(frmMain, mnuChangeFlDate_Click)                           \
  W(frmMain, mnuAddFlDate_Click) W(frmMain, mnuDelFlow_Click) W(frmMain, mnuAddBreakF_Click)   \
  W(frmMain, mnuAddSubflowDate_Click) W(frmMain, mnuSvod2_Click)                               \
  W(frmMain, mnuEditTime_Click) W(frmMain, mnuAddDate_Click) W(frmMain, mnuDelDate_Click)      \
  W(frmMain, mnuNewFlow3_Click) W(frmMain, mnuAddBreak_Click) W(frmMain, mnuStartProt3_Click)  \
  W(frmMain, mnuEnsureVisibleDate_Click) W(frmMain, mnuCollapsDate_Click)                      \
  W(frmMain, mnuCalcResults_Click) W(frmMain, mnuEditBrake_Click)                              \
  W(frmMain, mnuAddBrake_Click) W(frmMain, mnuDelBrake_Click) W(frmMain, mnuEditGirl_Click)    \
  W(frmMain, mnuAddGirl5_Click) W(frmMain, mnuCutGirl_Click) W(frmMain, mnuCopyGirl_Click)     \
  W(frmMain, mnuPasteGirl_Click) W(frmMain, mnuDelGirl_Click) W(frmMain, mnuDelClub_Click)     \
  W(frmMain, mnuDelCity_Click) W(frmMain, mnuDelCoach_Click) W(frmMain, mnuPredst1_Click)      \
  W(frmMain, mnuSetCol_Click) W(frmMain, mnuMusicPath_Click) W(frmMain, mnuDelMusic_Click)     \
  W(frmMain, mnuChangeClub_Click) W(frmMain, mnuChangeCity_Click)                              \
  W(frmMain, mnuChangeCoach_Click) W(frmMain, mnuChangeCategory_Click)                         \
  W(frmMain, mnuEditSubflow_Click) W(frmMain, mnuAddSubflow_Click)                             \
  W(frmMain, mnuDelSubflow_Click) W(frmMain, mnuAddBrake6_Click) W(frmMain, mnuAddGirl_Click)  \
  W(frmMain, mnuCopyApp_Click) W(frmMain, mnuMusicPath1_Click) W(frmMain, mnuDelMusic1_Click)  \
  W(frmMain, mnuBeep_Click) W(frmMain, mnuCopyBalls_Click) W(frmMain, mnuMoveBalls_Click)      \
  W(frmMain, mnuPasteBalls_Click) W(frmMain, mnuDelBalls_Click) W(frmMain, mnuCopyCell_Click)  \
  W(frmMain, mnuCutCell_Click) W(frmMain, mnuPasteCell_Click) W(frmMain, mnuDelCell_Click)     \
  W(frmMain, mnuDelRes_Click) W(frmMain, CopyAllMarks) W(frmMain, CutAllMarks)                 \
  W(frmMain, PasteAllMarks) W(frmMain, DelAllMarks) W(frmMain, CalcD_WA)                       \
  /* procedures of the other windows */                                                        \
  W(frmEvent, mnuAddJ_Click) W(frmEvent, mnuEditJ_Click) W(frmEvent, mnuDelJ_Click)            \
  W(frmEvent, mnuLoad_Click) W(frmEvent, mnuPaste_Click) W(frmEvent, mnuCopy_Click)            \
  W(frmEvent, mnuClear_Click) W(frmFlow, mnuOFP_Click) W(frmList, mnuOFP_Click)                \
  W(frmResults, mnuDetalies_Click) W(frmResults, mnuShow_Click) W(frmResults, mnuFind_Click)   \
  W(frmFind, mnuDetalies_Click) W(frmFind, mnuShow_Click) W(frmFind, mnuClearAll_Click)        \
  W(frmMedals, mnuChangeName_Click) W(frmRegions, mnuChangeName_Click) W(frmWinsock, Load)     \
  W(frmWinsock, mnuSend_Click)                                                                 \
  /* score sheets of the disciplines judged in tables */                                       \
  X(OFP_ToExcelTable) X(EST_ToExcelTable) X(AER_ToExcelTable) X(KAT_ToExcelTable)              \
  X(ART_ToExcelTable) W(frmResDetalies, OFP_ToExcelTable) W(frmResDetalies, EST_ToExcelTable)  \
  W(frmResDetalies, AER_ToExcelTable) W(frmResDetalies, KAT_ToExcelTable)                      \
  W(frmResDetalies, ART_ToExcelTable)                                                          \
  /* the scoring procedures the network transfer runs */                                       \
  X(SaveResults) X(ART_CalcResults) X(ART_SaveResults) X(EST_SaveResults) X(AER_SaveResults)   \
  X(OFP_SaveResults) W(frmResTable, mnuDelMark_Click)
// clang-format on

namespace core::cmd {

#define TARVEX_CMD_X(id) inline constexpr char id[] = #id;
#define TARVEX_CMD_W(window, proc) inline constexpr char window##_##proc[] = #window "." #proc;
TARVEX_COMMANDS(TARVEX_CMD_X, TARVEX_CMD_W)
#undef TARVEX_CMD_X
#undef TARVEX_CMD_W

// Every declared name, in the order above.
const QStringList& all();
bool isDeclared(const QString& name);

}  // namespace core::cmd
