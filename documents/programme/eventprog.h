#pragma once

#include <QString>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
}
namespace office {
class Sheet;
}

// The competition programme: one sheet listing, day by day, every group
// and day-level schedule item of an event by start time, with a short
// description of each group and its number of entries.
namespace documents {

struct ProgrammeTexts {
  QString title;       // row 3
  QString entries;     // heading of column C in a day's header
  QString yearSuffix;  // after the birth years of a rhythmic group
  QString withoutApparatus;
  QString withoutApparatusPlus;  // followed by the apparatus count
};
// 0 Russian, 1 Ukrainian, 2 English; another number reads as Russian.
const ProgrammeTexts& programmeTexts(int language);

// What the description of a group is made of; optional Null fields as empty
// texts (FLOW_WA as "0") and missing numbers as 0.
struct ProgrammeGroup {
  bool discipline = false;  // any discipline flag but rhythmic gymnastics
  QString fullName;         // FLOW_FULLNAME: "hh:mm-hh:mm Группа: " and the title
  QString ageFrom, ageTo;
  QString category, letter;
  QString vid;  // the apparatus count text, e.g. "3 вида"
  QString wa = QStringLiteral("0");
  qint64 group = 0, groupType = 0;
};
// The lead text's fields are required: a Null FLOW_FULLNAME of a discipline
// group, or a Null FLOW_AGE_FROM or FLOW_AGE_TO of a rhythmic one, throws
// WriterError 94.
ProgrammeGroup programmeGroup(const data::Row& flow);

// The apparatus count in the document language: "3 вида" stays in Russian,
// becomes "3 види" in Ukrainian and "3 app." in English.
QString apparatusCountText(const QString& vid, int language);

// "2011-2012г.р., КМС, А, упражнение Б.П.+2 вида, групповое" and the like.
QString groupDescription(const ProgrammeGroup& g, int language);

// The sheet of `eventKey`'s programme, written into the first sheet. A Null
// field a row needs (a day's date, a row's key or start, an item's name, the
// group's lead text) throws WriterError 94 naming the field and the record.
void writeEventProg(data::Database& db, const QString& eventKey, office::Sheet& sheet,
                    const EventTexts& texts, int language, Progress& progress);

// The workbook for the job's event.
RunResult EventProg(const WriterJob& job);

}  // namespace documents
