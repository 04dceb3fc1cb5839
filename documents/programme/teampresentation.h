#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
}

// The presentation of a team: its name, city, club, programme, members,
// the author of its composition and its coach, one team a page, in a text
// document left open unsaved for the user.
namespace documents {

struct PresentationTexts {
  QString title;  // followed directly by the team's name
  // 1 city, 2 sports organisation, 3 programme, 4 members, 5 author of
  // the composition, 6 coach.
  std::array<QString, 6> labels;
};
// 0 Russian, 1 Ukrainian, 2 English; another number reads as Russian.
const PresentationTexts& presentationTexts(int language);

// A member's line: fifteen blanks, "p. ", the name, the birth as stored,
// " г.р. " and the grade.
QString memberLine(int slot, const QString& name, const QString& birth, const QString& grade);

// The presentations of the entries `girlKeys` (GIRL_KEY, in list order) of
// the group `groupKey`, a page break between two. `memberSlots` member slots are
// read (15 for an aesthetic group, else 9). A missing entry or group fails
// with error 3021; an entry without a member list presents no members.
void writePresentations(data::Database& db, office::Document& doc, const QStringList& girlKeys,
                        const QString& groupKey, int memberSlots, int language, Progress& progress);

struct PresentationJob {
  QStringList girlKeys;
  // The list's selected entry as listed, named by the question about one
  // team; `several` asks about all teams of the group instead.
  QString selectedText;
  bool several = false;
  QString groupKey;
  bool aesthetic = false;
  std::optional<int> language;  // none: the program's document language
  QWidget* owner = nullptr;
};

// The question, then the document. Cancelled when the user says No.
RunResult GroupPredst(const PresentationJob& job);

}  // namespace documents
