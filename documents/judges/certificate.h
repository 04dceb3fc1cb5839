#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
}

// The certificate on the event's main panel of judges: the event's name,
// dates and city, a title, one block per panel role (a heading and a table
// of the judges holding it) and the signature lines of the judges who sign
// protocols.
namespace documents {

struct PanelJudge {
  QString name, role, grade, region, city;  // a Null field is empty
  int pos = 0;
  bool sign = false;
};

// Gives the event's judges without an order number (Null or 0) the numbers
// after the event's highest, in entry order, in one transaction, so no two
// judges come to share a number. Returns how many were numbered.
int repairJudgePositions(data::Database& db, const QString& eventKey);

// The event's judges by order number, then entry order.
std::vector<PanelJudge> panelJudges(data::Database& db, const QString& eventKey);

// The distinct roles by the lowest order number among their judges; two
// roles are the same only when equal character for character.
QStringList panelRoles(const std::vector<PanelJudge>& judges);

// The title by document language; empty outside 0..2.
QString panelTitle(int language);

// The document body after the logo.
void writeJudgesTeam(office::Document& doc, const EventTexts& texts, int language,
                     const std::vector<PanelJudge>& judges, Progress& progress);

inline constexpr const char* kNoJudgesMessage = "Заполните список судей в настройках соревнования!";

// The certificate for the job's event: refused with a message when the event
// has no judges; numbers the unnumbered judges before listing them.
RunResult JudgesTeam(const WriterJob& job);

}  // namespace documents
