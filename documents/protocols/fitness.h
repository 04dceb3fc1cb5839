#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "documents/frame/docrunner.h"
#include "documents/protocols/summary.h"

namespace data {
class Database;
class Where;
}  // namespace data

namespace office {
class Sheet;
}

// The fitness-test summary protocol: one column per test of the group,
// the total and the place of every entry with a positive total, best
// first, and the signing judges.
namespace documents {

// The group description from FLOW_FULLNAME without its apparatus-count
// text, with the group words of `language`. Throws WriterError 9 when the
// full name has no fourth ":"-piece.
QString fitnessDescription(const QString& fullName, int language);
// The six header words (running number, name, birth, city, total, place);
// empty for a language other than 0, 1, 2.
const std::array<QString, 6>& fitnessHeaderWords(int language);

struct FitnessProtocol {
  QString eventName, dates, description;
  int language = 0;
  bool printLogo = false;
  QByteArray logo;
  QStringList tests;  // the group's test names, 0 to 15
  struct Line {
    QString name, dob, cityClub;
    std::vector<QVariant> results;  // one per test, as stored
    QVariant total, place;          // as stored
  };
  std::vector<Line> lines;
  std::vector<SigningJudge> judges;
};

// Reads the protocol; throws on a failed read and WriterError for a full
// name without a group name or a test count that is missing or above 15.
FitnessProtocol readFitnessProtocol(data::Database& db, const QString& groupKey,
                                    const QString& eventKey, int language);
void writeFitnessProtocol(office::Sheet& sheet, const FitnessProtocol& p,
                          Progress* progress = nullptr);

// The writer for the job's group: options, the refusals, save dialog,
// progress, the sheet, output. An empty group key is the tree's refusal.
RunResult fitnessSummary(const SummaryJob& job);

inline constexpr const char* kChooseGroupShort = "Необходимо выбрать группу!";
inline constexpr const char* kNoMarksMessage =
    "В указанной группе участники с выставленными оценками отсутствуют !";

// The options of the job, or of the dialog: false when cancelled.
bool summaryOptions(const SummaryJob& job, bool& toPDF, int& language);

// What a group writer has read: the entries it lists, its proposed file,
// the logo, and how it writes the sheet.
struct GroupSummaryRead {
  size_t entries = 0;
  QString fileName;
  bool printLogo = false;
  QByteArray logo;
  std::function<void(office::Sheet&, Progress*)> write;
};
// The run both group writers share: options, the two refusals (no group,
// no entry with a total), then the document run.
RunResult groupSummary(const SummaryJob& job, const QString& progressTitle,
                       const std::function<GroupSummaryRead(int language)>& read);

// The entries of a group with a positive total, best first.
data::Where rankedEntries(const QString& flowFullKey);
// Best total first; equal totals in the order of the places the panel's
// tie-break gave them, so that the rows read in the order of their places.
inline constexpr const char* kRankedOrder = "GIRL_RESULT DESC, GIRL_POS IS NULL, GIRL_POS, GIRL_ID";
// A stored value into a cell: numbers stay numbers, texts stay texts, a
// Null leaves the cell empty.
void putStored(office::Sheet& sheet, int row, int col, const QVariant& v);

}  // namespace documents
