#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "documents/frame/docrunner.h"

class QWidget;

namespace data {
class Database;
}
namespace office {
class Sheet;
}

// The artistic gymnastics judges' protocols of one competition day: a sheet
// per group, on it one blank protocol per flow and apparatus listing the
// flow's entries in start order, with empty columns for the D, E and final
// marks and lines for the judges' signatures. Russian only.
namespace documents {

struct ArtEntry {
  QString grade;
  bool outOfCompetition = false;  // GIRL_ART_VK
  QString name;
};
struct ArtFlow {
  QString name;  // SUBFLOW_NAME
  std::vector<ArtEntry> entries;
};
struct ArtGroup {
  QString sheetName;
  bool fig = false;  // the group's scoring model has the mark "E4"
  QStringList apparatus;
  std::vector<ArtFlow> flows;
};

// The age word of a sheet name: the age name up to the blank before its
// first "(" ("Юниоры (14-15 лет)" gives "Юниоры"); a name beginning with
// "(" gives the empty text.
QString artAgeWord(const QString& ageName);
// The sheet name of the day's group at 1-based `position`: the mixed
// group's age (core::isMixedArtGroup) gives the age name and the position, any other the grade
// name and the age word.
QString artSheetName(const QString& ageName, int ageNumber, const QString& gradeName, int position);
// The apparatus in block order, by the group's sex and grade number
// (Null reads as negative).
QStringList artApparatus(bool men, const QVariant& gradeNumber);

// The day's groups in tree order with their flows and entries.
std::vector<ArtGroup> artJudgesDay(data::Database& db, const QString& dayKey);

// Rows one block takes for `entries` entries, the gap to the next included.
inline int artBlockRows(int entries) { return entries + 15; }

// Writes block at top row `r`.
void writeArtJudgesBlock(office::Sheet& sh, int r, const ArtFlow& flow, const QString& apparatus,
                         bool fig, Progress& progress);
// The sheets of a day's groups: sheets 1 to n named by `names` in turn
// (sheets added after the first as needed), each selected while
// `write(sheet, k)` fills it (k from 0), sheet 1 selected at the end.
void writeArtDaySheets(office::Workbook& wb, const QStringList& names,
                       const std::function<void(office::Sheet& sheet, int k)>& write);

// A sheet per group, from sheet 1 on; sheet 1 selected at the end.
void writeArtJudgesProt(office::Workbook& wb, const std::vector<ArtGroup>& groups,
                        Progress& progress);

// The workbook of the job's day, saved and opened. A day without groups
// makes nothing (Cancelled).
RunResult ART_JudgesProt(const ArtDayJob& job);

}  // namespace documents
