#pragma once

#include <QByteArray>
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

// The sport aerobics summary protocol: the group's entries with a result
// in place order, every judge's marks, the totals, deductions, score and
// place, and the event's signing judges.
namespace documents {

// Title words of an aerobics group: category word and register code by
// category (0..5), the sex and age word (individual performances only).
QString aerCategoryWord(int cat);
QString aerRegisterCode(int cat);
QString aerSexAgeWord(int sex, int age);
QString aerTitleLine(int cat, int sex, int age, const QString& years);
// The event's city and dates (month words of `language`), upper-cased.
QString aerPlaceAndDates(const QString& city, const QString& start, const QString& end,
                         int language);
// The city and club cell: the city, then ", " and the club when the club
// is not Null.
QString aerCityClub(const QVariant& city, const QVariant& club);

inline constexpr const char* kAerNoResultsMessage =
    "В указанной группе участники с выставленными оценками отсутствуют !";
inline constexpr const char* kAerChooseGroupMessage = "Необходимо выбрать группу!";

struct AerobicsProtocol {
  QString eventName, placeDates, step, title;
  bool printLogo = false;
  QByteArray logo;
  int judgeCount = 4;  // E judges and A judges printed: 4 or 6
  bool printCity = true, printCoach = true;
  struct Line {
    QString name, cityClub, coach;
    std::array<double, 6> e{}, a{};
    // E, A, D totals, D1-D2, DD, CJP, L, deduction total, score; 0 empty.
    double eTotal = 0, aTotal = 0, dTotal = 0, d1d2 = 0, dd = 0, cjp = 0, l = 0, penalty = 0,
           score = 0;
    double place = 0;
  };
  std::vector<Line> lines;
  struct Judge {
    QString role, line;
  };
  std::vector<Judge> judges;
};

// Reads the protocol of group `groupKey` of event `eventKey`. Throws on a
// failed read (DbError, WriterError).
AerobicsProtocol readAerobicsProtocol(data::Database& db, const QString& groupKey,
                                      const QString& eventKey, const DocOptions& options,
                                      int language);

// The sheet: title rows, header, participant rows, trimming, signatures.
void writeAerobicsProtocol(office::Sheet& sheet, const AerobicsProtocol& p,
                           Progress* progress = nullptr);

// The whole run for a job: options (unless given), refusal without
// participants, save dialog, progress, the sheet, output.
RunResult aerobicsSummary(const SummaryJob& job);

// The command of the main window on the tree's selected node.
// The options of the job, or of the dialog: false when cancelled.
bool aerobicsOptions(const SummaryJob& job, DocOptions& o, int& language);

}  // namespace documents
