#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "documents/frame/docrunner.h"
#include "documents/protocols/summary.h"

class QWidget;

namespace data {
class Database;
class Row;
}  // namespace data

namespace office {
class Sheet;
class Workbook;
}  // namespace office

// The artistic gymnastics summary protocol: a workbook with the all-around
// sheet ("Многоборье"), the apparatus sheet ("Отдельные виды") or both, of
// one group's ranked gymnasts, and the event's signing judges under each
// sheet. It prints the stored totals and places; it computes none.
namespace documents {

// Kinds of the protocol, as the kind dialog gives them.
enum ArtSvodKind { kArtAllAround = 0, kArtApparatus = 1, kArtBoth = 2 };

inline constexpr const char* kArtNoGroupMessage = "Необходимо выбрать группу!";
inline constexpr const char* kArtNoScoresMessage = "По данной группе нет выставленных оценок!";
inline constexpr const char* kArtProgressTitle = "Итоговый протокол";

// Names of the apparatus slots (core::artApparatus) in the order given.
QStringList artApparatusNames(bool men, const std::vector<int>& apparatus);
// The last column of a sheet: all-around the apparatus columns + 9 (15
// for six, 13 for four); apparatus sheet 14 (men), 9 (women).
int artLastColumn(bool apparatusSheet, bool men, int apparatusCount);

// Texts of the title block.
QString artDateText(const QString& start, const QString& end, int language);
QString artTitleText(bool apparatusSheet, bool qualification);
// "(2010 г.)" for one year, " (2009-2010 г.)" for a range.
QString artAgeText(const QString& from, const QString& to);
// The line of row 5: the age word, ", ", the grade, a blank, the years.
QString artAgeLine(const QString& ageName, const QString& gradeName, const QString& from,
                   const QString& to);

// A score as printed: rounded half to even to three decimals, a negative
// one too (the total counts it); 0 for an empty score.
double artScore(const QVariant& stored);
// What an all-around score cell shows for an empty or zero score.
inline constexpr const char* kArtNoScore = "0,000";

struct ArtJudge {
  QString role, name, city;
};
// "Name (City)", the brackets also around an empty city.
QString artJudgeName(const ArtJudge& j);

// Everything the protocol prints, read from the database.
struct ArtSummary {
  QString eventName, eventCity, dateText;
  bool qualification = false;  // FLOW_ART_TYPE
  bool men = false;
  // The slots the score panel judges and adds up (core::artApparatus),
  // one all-around column and one apparatus block each.
  std::vector<int> apparatus;
  QString ageName, gradeName, ageFrom, ageTo;
  int ageNumber = 0;
  struct Line {
    QString team, city, name, category, coach;
    QVariant dob;                    // as stored
    bool outOfCompetition = false;   // GIRL_ART_VK
    std::array<QVariant, 6> scores;  // GIRL_RESULT_V1..V6
    QVariant total;                  // GIRL_RESULT
    QVariant place;                  // GIRL_POS
  };
  std::vector<Line> lines;  // ranked gymnasts by GIRL_POS, equal places by key
  // Per apparatus number 1..6 (index n - 1): the gymnasts placed on it,
  // by that place, equal places by key.
  struct Placed {
    QString city, name;  // empty when Null
    QVariant score, place;
  };
  std::array<std::vector<Placed>, 6> placed;
  std::vector<ArtJudge> judges;
};

// The apparatus sheet's blocks: block position k in columns 5k+1 to 5k+4
// (city, name, score, place) of its row of blocks.
struct ArtBlock {
  int position = 0;
  int apparatus = 0;  // 1..6
  QString name;
  int count = 0;  // gymnasts placed on the apparatus
  int firstColumn() const { return 5 * position + 1; }
};
struct ArtBlockRow {
  int start = 6;  // the header row
  std::vector<ArtBlock> blocks;
  // The longest block, never below 1.
  int height() const;
};
// The rows of blocks of the apparatus, in their order three to a row for
// men and two for women, with the start rows of each: a row starts three
// rows under the tallest block of the one before.
std::vector<ArtBlockRow> artApparatusRows(bool men, const std::vector<int>& apparatus,
                                          const std::array<int, 6>& counts);
// The last row of the font area and the judges' base row of a sheet whose
// last row of blocks is `last`.
inline int artApparatusFontEnd(const ArtBlockRow& last) { return last.start + last.height() + 5; }
inline int artApparatusBaseRow(const ArtBlockRow& last) { return last.start + last.height() + 1; }

// Writes one row of blocks: header cells and each block's gymnasts, with
// progress per block.
void ART_SvodBlockRow(office::Sheet& sh, const ArtBlockRow& row, const ArtSummary& s,
                      Progress* progress);
// Formats it: the men's recipe, or the women's; `widths` on the first row.
void ART_SvodBlockRowFormat(office::Sheet& sh, const ArtBlockRow& row, bool men, bool widths,
                            int lastCol);

// Reads the protocol of the group. Throws DbError on a failed read.
ArtSummary readArtSummary(data::Database& db, const QString& groupKey, const QString& eventKey,
                          int language);

// Sheet writers, on the sheet they are given.
void writeArtTitleBlock(office::Sheet& sh, const ArtSummary& s, bool apparatusSheet, int lastCol);
// The header, the gymnast rows and their formatting; returns the base row
// of the judges' block (the row under the last gymnast).
int writeArtAllAround(office::Sheet& sh, const ArtSummary& s, Progress* progress = nullptr);
// The signing judges from `baseRow`: judge k in row baseRow + 2k.
void writeArtJudgesBlock(office::Sheet& sh, const std::vector<ArtJudge>& judges, int baseRow);
// The apparatus sheet below its title block, by sex and programme; returns
// the judges' base row.
int ART_SvodApparatusSheet(office::Sheet& sh, const ArtSummary& s, Progress* progress = nullptr);

// The workbook of a kind (0, 1, 2): sheet 1 active, A1 selected on each
// written sheet.
void writeArtSummary(office::Workbook& wb, const ArtSummary& s, int kind,
                     Progress* progress = nullptr);

struct ArtSummaryJob {
  QString groupKey{}, eventKey{};
  int kind = kArtBoth;
  QString docFileName{};  // saved as a workbook
  int language = 0;
  QWidget* owner = nullptr;
};

// The plain run: refusals (no ranked gymnast, mixed group), progress, the
// workbook, saved under the job's file and opened. Failures go to the
// writer's error report.
RunResult artSummary(const ArtSummaryJob& job);

// The summary protocol of an artistic group as both programs start it: the
// mixed-group refusal, the kind of protocol (unless the job's options give
// it), the save dialog (unless the job gives the file), then artSummary.
RunResult artisticSummary(const SummaryJob& job);

}  // namespace documents
