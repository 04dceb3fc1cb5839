#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "documents/frame/docrunner.h"
#include "documents/protocols/summary.h"

namespace data {
class Database;
}

namespace office {
class Sheet;
}

// The kata competition protocol of one group: the marks of both rounds
// and, when a final was held, of the final, the places, the winners and
// the signing judges.
namespace documents {

// "15.03 - 17.03.2024 года" for differing dates; equal dates as stored.
QString kataDateText(const QString& start, const QString& end);
// The city, then ", " and the place whenever the place is stored.
QString kataVenueText(const QString& city, const std::optional<QString>& place);
// The name cell: an individual as stored; a kata group's first three
// members, trimmed, one per line.
QString kataNameCell(const QString& stored, bool group);

struct KataProtocol {
  QString eventName, dates, venue, category;
  std::array<QString, 3> kataNames;  // round 1, round 2, the final
  int rounds = 2;                    // FLOW_KAT_EX: 3 with a final
  bool group = false;                // a kata group: members by ","
  bool printLogo = false;
  QByteArray logo;
  struct Line {
    QString name, city;
    // Marks of the referee and judges 1 to 4, per round; 0: no mark.
    std::array<std::array<double, 5>, 3> marks{};
    std::array<std::array<bool, 5>, 3> struck{};
    std::array<double, 3> results{};
    double total = 0;
    std::optional<qint64> place12, placeF;
  };
  std::vector<Line> lines;           // entries with a total above 0, by start number
  bool hasFinal = false;             // an entry has a final result above 0
  std::vector<SigningJudge> judges;  // line: the name and the grade
};

// Reads the protocol of group `groupKey` of event `eventKey`. Throws on a
// failed read.
KataProtocol readKataProtocol(data::Database& db, const QString& groupKey, const QString& eventKey);

// The names on the places lines 1 to 3: every holder in start-number
// order, joined by "; ". The final's places in the final layout, else
// those after two rounds.
std::array<QString, 3> kataWinners(const KataProtocol& p, bool finalLayout);

// Writes the sheet in the two-round or the final layout.
void writeKataProtocol(office::Sheet& sheet, const KataProtocol& p, bool finalLayout,
                       Progress* progress = nullptr);

QString kataFileName(const QString& category);

// The options dialog of the protocol: the format and the category.
struct DocFormatLayout;
DocFormatLayout kataOptionsLayout(const QString& category);

inline constexpr const char* kKataNoMarksMessage =
    "В указанной группе участники с выставленными оценками отсутствуют!";
inline constexpr const char* kKataNoFinalQuestion =
    "В указанной группе участники с выставленными оценками за Финал отсутствуют! "
    "Сформировать протокол за 2 круга?";

// The writer for the job's group: options, the refusals, the layout,
// save dialog, progress, the sheet, output.
RunResult kataSummary(const SummaryJob& job);

}  // namespace documents
