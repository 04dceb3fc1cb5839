#pragma once

#include <QString>
#include <vector>

#include "documents/frame/docrunner.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

class QWidget;

namespace data {
class Database;
}

// The programme and schedule workbook of one artistic gymnastics day: a
// sheet "Программа" listing the day shift by shift (schedule items with
// their times, then the shift's flows with their group texts) and a sheet
// "Расписание" listing the gymnasts of every flow. Russian only.
namespace documents {

struct ArtProgEntry {
  QString name, dob, grade, coach;
  bool outOfCompetition = false;  // GIRL_ART_VK
};
struct ArtProgFlow {
  QString name;   // SUBFLOW_NAME
  QString title;  // the group text
  bool men = false;
  std::vector<ArtProgEntry> entries;
};
// One day row (a group or a day-level schedule item), in FLOW_FULLNAME order.
struct ArtProgRow {
  QString brakeName;   // empty for groups
  QString times;       // "09.00-09.45", or "09.00" alone
  bool shift = false;  // BRAKE_TYPE 11
  std::vector<ArtProgFlow> flows;
};
struct ArtProgDay {
  QString eventKey;
  QString eventTitle;
  QString dayDate;
  std::vector<ArtProgRow> rows;
};

// "09.00-09.45"; the start alone when start and end are the same minute.
QString artRowTimes(const QString& hourFrom, const QString& minFrom, const QString& hourTo,
                    const QString& minTo);
// The group text of a flow's group: grade name and age class with the
// birth years in brackets, or a team category's own group name.
QString artGroupText(const QString& gradeName, const QString& ageName, int ageNumber,
                     const QString& ageFrom, const QString& ageTo, const QString& fullName);
// The fill of block k (from 1): five colours that repeat.
office::Rgb artShiftColor(int k);

// Everything both sheets need, read once; the day's own rows only.
ArtProgDay artProgDay(data::Database& db, const QString& dayKey);

// One shift: the header row's index into rows (-1: the day's date heads a
// block of every row) and the rows it covers.
struct ArtShift {
  int header = -1;
  int first = 0;  // first covered row
  int last = -1;  // last covered row, the next shift item included
};
std::vector<ArtShift> artShifts(const ArtProgDay& day);

void writeArtProgramme(office::Sheet& sh, const ArtProgDay& day, Progress& progress);
// The schedule sheet, and how it is laid out on paper: its column heading
// on every page, each flow's name kept with its first rows.
office::PrintLayout writeArtSchedule(office::Sheet& sh, const ArtProgDay& day, Progress& progress);
// Both sheets, the first selected at the end.
void writeArtEventProg(office::Workbook& wb, const ArtProgDay& day, Progress& progress);

// The workbook of the job's day, saved and opened. A day without rows
// makes nothing (Cancelled).
RunResult ART_EventProg(const ArtDayJob& job);

}  // namespace documents
