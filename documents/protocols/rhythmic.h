#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"
#include "documents/protocols/summary.h"

namespace data {
class Database;
class Row;
}  // namespace data

namespace office {
class Sheet;
}

// The rhythmic gymnastics summary protocol: the group's ranked entries in
// the order of the chosen place, their apparatus results, total and place,
// the members of team entries and the signing judges.
namespace documents {

// The group description of a rhythmic protocol from FLOW_FULLNAME
// ("hh:mm-hh:mm Группа: name"): the name up to a further ":", trimmed,
// without its apparatus-count text, with the group words of `language`.
// Throws WriterError 9 when the full name has no fourth ":"-piece.
QString rhythmicDescription(const QString& fullName, int language);
// The twelve apparatus-count texts, in the order they are looked for.
const QStringList& apparatusCountTexts();
// The description of an artistic group, for its file name: age class,
// grade class, birth years and the kind of protocol (0, 1, 2).
QString artDescription(const data::Row& flow, int svodType);

// The nine header words (running number ... place) of a language; empty
// for a language other than 0, 1, 2.
const std::array<QString, 9>& rhythmicHeaderWords(int language);
QString rhythmicTitleWord(int language);

// Everything the rhythmic sheet shows, read from the database.
struct RhythmicProtocol {
  QString eventName, dates, description;
  int language = 0;
  bool printLogo = false;
  QByteArray logo;
  int pictureBase = 7;         // 7, 14 men, 21 duets, 28 trios
  std::vector<int> apparatus;  // apparatus numbers 0..6 of the columns
  ColumnSwitches ColN = kDefaultColN;
  bool bold = false;    // teams, men's pairs and groups
  bool fill = false;    // teams: light grey lines
  int memberSlots = 0;  // member lines at most per entry
  struct Member {
    QString name, dob, category;
  };
  struct Line {
    QString startN, name, dob, category, city, coach;
    std::vector<double> results;  // one per apparatus column
    double total = 0;
    QString place;
    std::vector<Member> members;
  };
  std::vector<Line> lines;
  int entryCount = 0;  // rows walked, ranked or not
  std::vector<SigningJudge> judges;
};

// Reads the protocol of group `groupKey` of event `eventKey` with the
// options' apparatus and place field. Throws on a failed read (DbError)
// and WriterError 9 for a full name without a group name.
RhythmicProtocol readRhythmicProtocol(data::Database& db, const QString& groupKey,
                                      const QString& eventKey, const DocOptions& options,
                                      int language);

// Writes the sheet: the title block, header row with the apparatus
// pictures, the lines, the judges and the ending (merged titles, widths,
// page set-up, hidden columns). `picture` gives Picture7(index).
void writeRhythmicProtocol(office::Sheet& sheet, const RhythmicProtocol& p,
                           const std::function<QByteArray(int)>& picture,
                           Progress* progress = nullptr);

// The proposed file, in the documents folder.
QString rhythmicFileName(const QString& description);

// The rhythmic writer for the job's group: options, then the document run.
RunResult rhythmicSummary(const SummaryJob& job);

inline constexpr const char* kArtMixedMessage =
    "Для смешанных групп формирование Итоговых протоколов не предусмотрено!\r"
    "Распределите группы по категориям (из контекстного меню даты) и в разделе 'Итоги' "
    " сформируйте Итоговые протоколы";

}  // namespace documents
