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
  static const Column card{A::General, A::General, A::General, A::General, A::General,
                           A::General, A::General, A::General, A::General};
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
    case Ladder::Card: return card;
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
  return setups[size_t(w)];
}

}  // namespace documents
