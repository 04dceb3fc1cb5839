#pragma once

#include <QString>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
}

// The start list command of a competition day: the day from the tree's
// selection, confirmed or changed in the options dialog (or the artistic
// choice dialog), the file, then the standard start list or one of the
// artistic documents of that day.
namespace documents {

// The event and the day of a tree node: a flow or group-level item two
// levels up, a group or day-level item one, a day or results section
// itself, an event its first day in tree order. Empty keys when a row on
// the way is missing.
struct StartDayOfNode {
  QString eventKey;
  QString dayKey;
};
StartDayOfNode startDayOfNode(data::Database& db, const QString& nodeKey);

// The first words of the document title, by the document language, the
// path and the artistic kind (0 start protocols, 1 judges' protocols, 2 the
// standard list, 3 programme and schedule).
QString startTitlePrefix(int language, bool artistic, int kind);
// Whether the save dialog offers PDF: only the standard list can be one.
bool startOffersPdf(bool toPDF, bool artistic, int kind);

// The day and file the last start list command chose, for the artistic
// writers it runs by name (ART_StartProt, ART_JudgesProt, ART_EventProg).
struct StartChoice {
  QString eventKey;
  QString dayKey;
  QString docFileName;
};
const StartChoice& startChoice();

// The command on the job's node. `artGroup`: the last node clicked belongs
// to an artistic group, which takes the artistic path. The dialog is always
// shown (it chooses the day); a given docFileName stands for the save
// dialog.
RunResult StartProt(const WriterJob& job, bool artGroup);

}  // namespace documents
