#pragma once

#include <QString>
#include <vector>

// What tells the document writers apart: the steps each runs and in which
// order, the values it gives them, and how it answers a failure.
namespace documents {

// What a writer's body writes into.
enum class DocKind { Workbook, Document };

// The columns of the error ladder. Spreadsheet is every spreadsheet
// writer of the start lists and exports (the entry list, the start list
// and the other saved workbooks); ART_StartProt the artistic start
// protocol; the rest are the writers of the same name.
enum class Ladder {
  Spreadsheet,
  ART_StartProt,
  EventInfo,
  JudgesTeam,
  GroupPredst,
  JudgesTeam_,
  EventProg,
  ART_JudgesProt,
  ART_EventProg,
  Card,  // the participant cards: every failure as "Ошибка " N "." D
};

// What a column does with an error number.
enum class LadderAction {
  Retry,           // the application or the clipboard was busy
  Silent,          // no message
  CleanUpSilent,   // no message, the document dropped
  General,         // "Ошибка " N "." D
  PathMessage,     // the save dialog refused the path
  AlreadyOpen,     // a file of that name is open
  PdfWord,         // no PDF export ("... в MS Word")
  PdfExcel,        // no PDF export ("... в MS Excel")
  VersionMessage,  // the application cannot be started
  RestartMessage,  // the application went away or refused the call
};
LadderAction ladderAction(int number, Ladder column);

// The steps of a writer, named as the frame names them.
enum class Step {
  Guard,        // an empty tree: nothing happens
  Options,      // the options dialog; cancelling ends silently
  LookUp,       // the event above the selected node
  EventRow,     // the event's texts
  SaveDialog,   // the target file; cancelling ends silently
  Progress,     // the progress window
  Application,  // a new workbook or text document
  Logo,         // the event logo at the top, when the event prints it
  Body,         // the writer's own content
  Finish,       // PDF, saved and opened, or left open unsaved
};

// The file name proposed after the preset.
enum class NameSuffix {
  None,
  Dates,  // the stored start date, and "-" and the end date when they differ
  Range,  // the date range text
};

enum class Writer {
  EventInfo,
  JudgesTeam,
  JudgesTeam_,
  EventProg,
  GroupPredst,
  ART_JudgesProt,
  ART_EventProg,
  ListOfGirls,
};

struct WriterSetup {
  Writer writer{};
  QString name{};  // the command's name
  DocKind kind = DocKind::Workbook;
  // Given to the options dialog ("Word", "Excel"); empty: the writer
  // shows none.
  QString docFormat{};
  // The file proposed in the documents folder, before the suffix.
  QString preset{};
  NameSuffix suffix = NameSuffix::None;
  QString progressCaption{};
  int ticks = 0;      // the progress window's maximum; 0: the body sets it
  bool pdf = false;   // the options may ask for a PDF file
  bool saved = true;  // false: left open unsaved in a temporary folder
  // The event's dates through lngDate, or as stored.
  bool lngDates = false;
  std::vector<Step> steps{};
  // Ticks the frame makes itself: 1 after the document is made, the last
  // one after the finish.
  bool tickAfterApplication = false;
  bool tickAtFinish = false;
  Ladder ladder = Ladder::Spreadsheet;
};

const WriterSetup& writerSetup(Writer w);

}  // namespace documents
