#pragma once

#include <QString>
#include <array>
#include <vector>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
}

// The judges' list of an event as a workbook: the event's name, its dates
// and a title over a table of every judge in entry order (number, judge,
// city, category, function).
namespace documents {

struct ListedJudge {
  QString name, city, grade, role;  // a Null field is empty
};

// Every judge of the event (JUDGE_EVENT beginning with its key), in entry
// order.
std::vector<ListedJudge> listedJudges(data::Database& db, const QString& eventKey);

// Title (B3) and the five header texts by document language; all empty
// outside 0..2.
struct JudgesListTexts {
  QString title;
  std::array<QString, 5> header;
};
JudgesListTexts judgesListTexts(int language);

// The first sheet of `wb`, the logo (if any) already on it.
void writeJudgesList(office::Workbook& wb, const EventTexts& texts, int language,
                     const std::vector<ListedJudge>& judges, Progress& progress);

// The workbook for the job's event. `quiet`: run from the event card's
// judges button, which shows no progress window.
RunResult JudgesTeam_(const WriterJob& job, bool quiet = false);

}  // namespace documents
