#include "documents/frame/writersetup.h"

#include <array>

namespace documents {

namespace {

// The rows of the ladder, in the order of the table below.
enum Row { Busy, Err5, Cancel, BadPath, WordOpen, ExcelOpen, NoPdf, NoApp, Gone, kRows };

Row rowOf(int n) {
  switch (n) {
    case 521:
    case 1004: return Busy;
    case 5: return Err5;
    case 32755: return Cancel;
    case 20477: return BadPath;
    case 5356: return WordOpen;
    case 50290: return ExcelOpen;
    case 438: return NoPdf;
    case 429: return NoApp;
    case 462:
    case -2147418111: return Gone;
    default: return kRows;
  }
}

using A = LadderAction;
using Column = std::array<A, kRows>;

const Column& column(Ladder l) {
  static const Column spreadsheet{A::Retry,       A::General,        A::CleanUpSilent,
                                  A::PathMessage, A::General,        A::AlreadyOpen,
                                  A::PdfExcel,    A::VersionMessage, A::RestartMessage};
  static const Column artStart{A::General,     A::Silent,         A::CleanUpSilent,
                               A::PathMessage, A::General,        A::AlreadyOpen,
                               A::PdfExcel,    A::VersionMessage, A::RestartMessage};
  static const Column eventInfo{A::Retry,       A::General,        A::CleanUpSilent,
                                A::PathMessage, A::AlreadyOpen,    A::General,
                                A::PdfWord,     A::VersionMessage, A::RestartMessage};
  static const Column judgesTeam{A::Retry,       A::General,        A::Silent,
                                 A::PathMessage, A::AlreadyOpen,    A::General,
                                 A::PdfWord,     A::VersionMessage, A::RestartMessage};
  static const Column groupPredst{A::Retry,   A::General,     A::General,
                                  A::General, A::AlreadyOpen, A::General,
                                  A::General, A::General,     A::RestartMessage};
  static const Column judgesList{A::Retry,   A::General,  A::CleanUpSilent,  A::General, A::General,
                                 A::General, A::PdfExcel, A::VersionMessage, A::General};
  static const Column eventProg{A::Retry,       A::General,        A::Silent,
                                A::PathMessage, A::General,        A::AlreadyOpen,
                                A::PdfExcel,    A::VersionMessage, A::RestartMessage};
  static const Column artJudges{A::General,     A::Silent,         A::CleanUpSilent,
                                A::PathMessage, A::General,        A::AlreadyOpen,
                                A::PdfExcel,    A::VersionMessage, A::RestartMessage};
  // Failure 5 is reported too, so that no failure leaves the progress window up.
  static const Column artProg{A::Retry,       A::General,        A::CleanUpSilent,
                              A::PathMessage, A::General,        A::AlreadyOpen,
                              A::PdfExcel,    A::VersionMessage, A::RestartMessage};
  switch (l) {
    case Ladder::Spreadsheet: return spreadsheet;
    case Ladder::ART_StartProt: return artStart;
    case Ladder::EventInfo: return eventInfo;
    case Ladder::JudgesTeam: return judgesTeam;
    case Ladder::GroupPredst: return groupPredst;
    case Ladder::JudgesTeam_: return judgesList;
    case Ladder::EventProg: return eventProg;
    case Ladder::ART_JudgesProt: return artJudges;
    case Ladder::ART_EventProg: return artProg;
  }
  return spreadsheet;
}

}  // namespace

LadderAction ladderAction(int number, Ladder l) {
  const Row r = rowOf(number);
  return r == kRows ? A::General : column(l)[r];
}

const WriterSetup& writerSetup(Writer w) {
  using S = Step;
  static const std::vector<WriterSetup> setups = {
      {Writer::EventInfo,
       QStringLiteral("EventInfo"),
       DocKind::Document,
       QStringLiteral("Word"),
       QStringLiteral("Общая информация "),
       NameSuffix::Dates,
       QStringLiteral("Общая информация"),
       6,
       true,
       true,
       true,
       {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Progress, S::Application,
        S::Logo, S::Body, S::Finish},
       true,
       true,
       Ladder::EventInfo},
      {Writer::JudgesTeam,
       QStringLiteral("JudgesTeam"),
       DocKind::Document,
       QStringLiteral("Word"),
       QStringLiteral("Судейская бригада "),
       NameSuffix::Range,
       QStringLiteral("Судейская бригада"),
       0,
       true,
       true,
       false,
       {S::Guard, S::LookUp, S::Options, S::EventRow, S::SaveDialog, S::Progress, S::Application,
        S::Logo, S::Body, S::Finish},
       false,
       false,
       Ladder::JudgesTeam},
      {Writer::JudgesTeam_,
       QStringLiteral("JudgesTeam_"),
       DocKind::Workbook,
       QStringLiteral("Excel"),
       QStringLiteral("Судейская бригада"),
       NameSuffix::None,
       QStringLiteral("Судейская бригада"),
       0,
       true,
       true,
       true,
       {S::Guard, S::Options, S::SaveDialog, S::LookUp, S::EventRow, S::Progress, S::Application,
        S::Logo, S::Body, S::Finish},
       false,
       false,
       Ladder::JudgesTeam_},
      {Writer::EventProg,
       QStringLiteral("EventProg"),
       DocKind::Workbook,
       QStringLiteral("Excel"),
       QStringLiteral("Программа соревнований "),
       NameSuffix::Dates,
       QStringLiteral("Программа соревнований"),
       0,
       true,
       true,
       true,
       {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Application, S::Logo,
        S::Progress, S::Body, S::Finish},
       false,
       false,
       Ladder::EventProg},
      {Writer::GroupPredst,
       QStringLiteral("GroupPredst"),
       DocKind::Document,
       QString(),
       QStringLiteral("Представление команды"),
       NameSuffix::None,
       QStringLiteral("Представление команды"),
       10,
       false,
       false,
       false,
       {S::Progress, S::Application, S::Body, S::Finish},
       false,
       false,
       Ladder::GroupPredst},
      {Writer::ART_JudgesProt,
       QStringLiteral("ART_JudgesProt"),
       DocKind::Workbook,
       QString(),
       QString(),
       NameSuffix::None,
       QStringLiteral("Протоколы для судей"),
       0,
       false,
       true,
       false,
       {S::Application, S::Progress, S::Body, S::Finish},
       false,
       false,
       Ladder::ART_JudgesProt},
      {Writer::ART_EventProg,
       QStringLiteral("ART_EventProg"),
       DocKind::Workbook,
       QString(),
       QString(),
       NameSuffix::None,
       QStringLiteral("Программа + Расписание"),
       0,
       false,
       true,
       false,
       {S::Application, S::Progress, S::Body, S::Finish},
       false,
       false,
       Ladder::ART_EventProg},
      {Writer::ListOfGirls,
       QStringLiteral("ListOfGirls"),
       DocKind::Workbook,
       QStringLiteral("Excel"),
       QStringLiteral("Список спортсменов "),
       NameSuffix::Dates,
       QStringLiteral("Список спортсменов"),
       0,
       true,
       true,
       true,
       {S::Guard, S::Options, S::LookUp, S::EventRow, S::SaveDialog, S::Progress, S::Application,
        S::Logo, S::Body, S::Finish},
       false,
       false,
       Ladder::Spreadsheet},
  };
  return setups[size_t(w)];
}

}  // namespace documents
