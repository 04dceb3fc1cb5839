/*
 * Holds the two fixed tables that tell the shared frame how the writers differ. ladderAction finds
 * the rung of an error number and answers with the column's exception, or else with the rung's
 * usual action. writerSetup returns the settings of one writer, among them its step order and the
 * ladder column to pass on when it fails. Both tables are local statics, built on the first call
 * and constant afterwards, so a reference returned by writerSetup stays valid while the program
 * runs.
 */
#include "documents/frame/writersetup.h"

#include <algorithm>
#include <utility>

namespace documents {

namespace {

using enum LadderAction;
using L = Ladder;

// A rung of the ladder: the failure numbers it answers, what the columns do
// with them and the columns that do otherwise.
struct Rung {
  std::vector<int> numbers;
  // Applies to the columns that `otherwise` does not name.
  LadderAction action;
  // Holds just the departures from `action`, so a new Ladder column takes the usual action of a
  // rung until it is named here.
  std::vector<std::pair<Ladder, LadderAction>> otherwise;
};

const std::vector<Rung>& ladder() {
  // Card gets General on every rung: it is listed as an exception wherever the usual action is
  // something else, and left out for 5 and 5356, where that is General already. A new rung with
  // another usual action needs a Card entry to keep this.
  static const std::vector<Rung> rungs = {
      // the application or the clipboard was busy
      {{521, 1004},
       Retry,
       {{L::ART_StartProt, General}, {L::ART_JudgesProt, General}, {L::Card, General}}},
      // an invalid call or argument (ART_EventProg reports it too, so that no failure leaves the
      // progress window up)
      {{5}, General, {{L::ART_StartProt, Silent}, {L::ART_JudgesProt, Silent}}},
      // the user cancelled
      {{32755},
       CleanUpSilent,
       {{L::JudgesTeam, Silent},
        {L::GroupPredst, General},
        {L::EventProg, Silent},
        {L::Card, General}}},
      // the save dialog refused the path
      {{20477},
       PathMessage,
       {{L::GroupPredst, General}, {L::JudgesTeam_, General}, {L::Card, General}}},
      // a text document of that name is open
      {{5356},
       General,
       {{L::EventInfo, AlreadyOpen}, {L::JudgesTeam, AlreadyOpen}, {L::GroupPredst, AlreadyOpen}}},
      // a workbook of that name is open
      {{50290},
       AlreadyOpen,
       {{L::EventInfo, General},
        {L::JudgesTeam, General},
        {L::GroupPredst, General},
        {L::JudgesTeam_, General},
        {L::Card, General}}},
      // no PDF export
      {{438},
       PdfExcel,
       {{L::EventInfo, PdfWord},
        {L::JudgesTeam, PdfWord},
        {L::GroupPredst, General},
        {L::Card, General}}},
      // the application cannot be started
      {{429}, VersionMessage, {{L::GroupPredst, General}, {L::Card, General}}},
      // the application went away or refused the call
      {{462, -2147418111}, RestartMessage, {{L::JudgesTeam_, General}, {L::Card, General}}},
  };
  return rungs;
}

}  // namespace

LadderAction ladderAction(int number, Ladder l) {
  for (const Rung& r : ladder()) {
    // The first rung that holds the number decides, and the search ends there. A number repeated
    // on a later rung would have no effect, so each belongs on one rung.
    if (std::find(r.numbers.begin(), r.numbers.end(), number) == r.numbers.end()) continue;
    // The exceptions come before the usual action: 1004 gives General for Card, which is listed on
    // its rung, and Retry for EventInfo, which is not.
    for (const auto& [column, action] : r.otherwise)
      if (column == l) return action;
    return r.action;
  }
  return General;  // a number on no rung is reported as it is
}

const WriterSetup& writerSetup(Writer w) {
  using S = Step;
  // Fields left out keep the defaults of WriterSetup, so JudgesTeam takes its dates as stored and
  // the ART_ writers propose no file name. Fields that are given must follow the order of the
  // struct, as designated initializers require. The order inside `steps` differs between writers
  // and carries meaning: JudgesTeam_ asks for the file before it looks up the event, and EventProg
  // makes its workbook and logo before the progress window.
  static const std::vector<WriterSetup> setups = {
      {.writer = Writer::EventInfo,
       .name = QStringLiteral("EventInfo"),
       .kind = DocKind::Document,
       .docFormat = QStringLiteral("Word"),
       .preset = QStringLiteral("Общая информация "),
       .suffix = NameSuffix::Dates,
       .progressCaption = QStringLiteral("Общая информация"),
       .ticks = 6,
       .pdf = true,
       .lngDates = true,
       .steps = {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Progress,
                 S::Application, S::Logo, S::Body, S::Finish},
       .tickAfterApplication = true,
       .tickAtFinish = true,
       .ladder = Ladder::EventInfo},
      {.writer = Writer::JudgesTeam,
       .name = QStringLiteral("JudgesTeam"),
       .kind = DocKind::Document,
       .docFormat = QStringLiteral("Word"),
       .preset = QStringLiteral("Судейская бригада "),
       .suffix = NameSuffix::Range,
       .progressCaption = QStringLiteral("Судейская бригада"),
       .pdf = true,
       .steps = {S::Guard, S::LookUp, S::Options, S::EventRow, S::SaveDialog, S::Progress,
                 S::Application, S::Logo, S::Body, S::Finish},
       .ladder = Ladder::JudgesTeam},
      {.writer = Writer::JudgesTeam_,
       .name = QStringLiteral("JudgesTeam_"),
       .kind = DocKind::Workbook,
       .docFormat = QStringLiteral("Excel"),
       .preset = QStringLiteral("Судейская бригада"),
       .progressCaption = QStringLiteral("Судейская бригада"),
       .pdf = true,
       .lngDates = true,
       .steps = {S::Guard, S::Options, S::SaveDialog, S::LookUp, S::EventRow, S::Progress,
                 S::Application, S::Logo, S::Body, S::Finish},
       .ladder = Ladder::JudgesTeam_},
      {.writer = Writer::EventProg,
       .name = QStringLiteral("EventProg"),
       .kind = DocKind::Workbook,
       .docFormat = QStringLiteral("Excel"),
       .preset = QStringLiteral("Программа соревнований "),
       .suffix = NameSuffix::Dates,
       .progressCaption = QStringLiteral("Программа соревнований"),
       .pdf = true,
       .lngDates = true,
       .steps = {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Application,
                 S::Logo, S::Progress, S::Body, S::Finish},
       .ladder = Ladder::EventProg},
      {.writer = Writer::GroupPredst,
       .name = QStringLiteral("GroupPredst"),
       .kind = DocKind::Document,
       .preset = QStringLiteral("Представление команды"),
       .progressCaption = QStringLiteral("Представление команды"),
       .ticks = 10,
       .saved = false,
       .steps = {S::Progress, S::Application, S::Body, S::Finish},
       .ladder = Ladder::GroupPredst},
      {.writer = Writer::ART_JudgesProt,
       .name = QStringLiteral("ART_JudgesProt"),
       .kind = DocKind::Workbook,
       .progressCaption = QStringLiteral("Протоколы для судей"),
       .steps = {S::Application, S::Progress, S::Body, S::Finish},
       .ladder = Ladder::ART_JudgesProt},
      {.writer = Writer::ART_EventProg,
       .name = QStringLiteral("ART_EventProg"),
       .kind = DocKind::Workbook,
       .progressCaption = QStringLiteral("Программа + Расписание"),
       .steps = {S::Application, S::Progress, S::Body, S::Finish},
       .ladder = Ladder::ART_EventProg},
      {.writer = Writer::ListOfGirls,
       .name = QStringLiteral("ListOfGirls"),
       .kind = DocKind::Workbook,
       .docFormat = QStringLiteral("Excel"),
       .preset = QStringLiteral("Список спортсменов "),
       .suffix = NameSuffix::Dates,
       .progressCaption = QStringLiteral("Список спортсменов"),
       .pdf = true,
       .lngDates = true,
       .steps = {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Progress,
                 S::Application, S::Logo, S::Body, S::Finish},
       .ladder = Ladder::Spreadsheet},
  };
  // The enum value is the index, so the entries must stand in the order of Writer: EventProg is 3
  // and gets the fourth entry. The `writer` field is not compared here, and the access has no
  // bounds check, so a new Writer needs its entry at the matching place.
  return setups[size_t(w)];
}

}  // namespace documents
