#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "documents/frame/docrunner.h"
#include "documents/protocols/summary.h"

namespace data {
class Database;
}

namespace office {
class Sheet;
}

// The aesthetic group summary protocol: the teams with a positive total,
// best first, with their members and coach, the preliminary and final
// marks, total and place, then the signing judges. Its texts are Russian
// in every language; the language changes the month words alone.
namespace documents {

struct AestheticProtocol {
  QString eventName, dates, groupName;
  bool shortProgramme = false;
  bool printLogo = false;
  QByteArray logo;
  struct Line {
    QString entry;                  // name part, members, coach, joined by line feeds
    int namePart = 0;               // characters of the bold name part
    std::array<QVariant, 8> marks;  // C to J, as stored
    QVariant total, place;
  };
  std::vector<Line> lines;
  struct Judge {
    QString role, line;
  };
  std::vector<Judge> judges;
};

// The entry cell: "name, city", the active members numbered without gaps,
// and the coach, each after a line feed.
AestheticProtocol::Line aestheticEntry(const QVariant& name, const QVariant& city,
                                       const QVariant& coach, const QStringList& activeMembers);

AestheticProtocol readAestheticProtocol(data::Database& db, const QString& groupKey,
                                        const QString& eventKey, int language);
void writeAestheticProtocol(office::Sheet& sheet, const AestheticProtocol& p,
                            Progress* progress = nullptr);

RunResult aestheticSummary(const SummaryJob& job);

}  // namespace documents
