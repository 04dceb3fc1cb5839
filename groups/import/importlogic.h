#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "groups/builderlist.h"

namespace office {
class SheetReader;
}
namespace core {
struct Discipline;
}

// The participant and team member imports over plain values: the saved
// column choice, the cleaning of name texts, the modes per discipline, the
// preview of a sheet, the rows handed to the builder's list and the member
// limit of a team.
namespace groups {

// ---- text of cells and boxes
// Spaces only, as the spreadsheet application trims.
QString trimSpaces(const QString& text);
// The value of the leading number of a text (blanks skipped, "," not a
// point), 0 when there is none.
double leadingNumber(const QString& text);

// ---- column map: k columns, k flags, first row, last row joined by "."
struct ColumnMap {
  std::vector<int> column;  // list position: 0 = A .. 25 = Z; -1 none
  std::vector<int> flag;    // 0 not read, 1 read, 2 read and fixed
  int firstIndex = 0;       // sheet row - 1
  int lastIndex = 0;        // 0 = open end, else the sheet row
};
inline constexpr const char* kDefaultListMap = "0.1.2.3.4.5.6.2.1.1.1.1.1.0.0.0";
inline constexpr const char* kDefaultMemberMap = "0.1.2.2.2.1.0.0";
inline constexpr int kListParams = 7;
inline constexpr int kMemberParams = 3;
inline constexpr int kMaxColumn = 26;
// A text that does not hold 2k + 2 numbers in range (the name read, first
// row below `rowCount`, last row up to `rowCount`) gives `def`.
ColumnMap parseColumnMap(const QString& text, int k, const char* def, int rowCount);
QString formatColumnMap(const ColumnMap& m);
// "1 (A)" .. "26 (Z)"
QString columnEntry(int column);

// ---- modes of the participant list import
// The builder's settings an import reads.
struct ImportSettings {
  TeamSettings team;
  int aerAge = 0;              // Combo11
  int aerFrom = 0, aerTo = 0;  // Label12(0), Label12(1): older, younger year
  int kataAge = 0;             // Combo13
  int kataFrom = 0, kataTo = 0;
};
struct ImportMode {
  QString nameCaption;       // parameter 0 and preview column 2
  bool teamMembers = false;  // the name cell lists the members, ","-separated
  int expected = 0;          // members per team in that mode
  int yearFlag = 2;          // the birth year's load flag at opening
  bool yearLocked = true;    // the birth year's flag cannot be changed
  bool onlyYear = true;      // "Только указанный год" at opening
  bool aesthetic = false;    // the age category frame
  bool aerobics = false;     // the instruction frame
  QString caption;           // the window's
};
ImportMode importMode(const TeamSettings& s);
// "команд: " for every team kind, else "спортсменов: ".
QString loadCountWord(const TeamSettings& s, bool groupFlag);

// ---- preview
// Cells of parameters 0..6: name, birth, city, club, coach, grade, subgroup.
struct PreviewRow {
  std::array<QString, kListParams> cells;
};
struct PreviewRequest {
  ColumnMap map;
  int sheet = 1;
  int yearFrom = 0, yearTo = 0;  // ordered
  bool onlyYear = true;          // "Только указанный год"
  QString subgroup;              // the subgroup box, compared exactly
  bool groupFlag = false;        // "Групповое выступление"
  TeamSettings team;
  bool teamMembers = false;
};
// A subgroup cell trimmed and upper-cased; one Cyrillic А, В, С or Е
// becomes the Latin letter.
QString normaliseSubgroup(const QString& cell);
// The year of a birth cell: the value of its last four characters.
int birthYearOf(const QString& cell);
// Rows first..last (the open end stops at the first empty name cell),
// filtered by subgroup and birth year, every cell cleaned. `progress` is
// told the rows looked at of those there are and asked before every row;
// once it says stop, the rows so far are given back.
std::vector<PreviewRow> readPreview(const office::SheetReader& book, const PreviewRequest& r,
                                    const std::function<bool(qint64, qint64)>& progress = {});

// ---- loading into the builder's list
// Members of a team cell: split at every ","; an empty cell has none.
QStringList splitMembers(const QString& cell);
// The member string of an imported team: at most `maxItems` items (0: every
// part) of the part trimmed, "*", `year`, "*", each closed by "|", and no
// author.
QString importedMembers(const QStringList& parts, const QString& year, int maxItems);
// The birth year every member of the loaded teams gets; empty when the
// settings hold none.
QString memberBirthYear(const ImportSettings& s, const QString& importYearFrom);
// The builder row of a preview row (texts trimmed; members only in
// team-members mode).
BuilderRow builderRowOf(const PreviewRow& p, bool teamMembers, const QString& year, int maxItems);

// ---- team member import
// The most members the builder's card may take.
int memberLimit(const TeamSettings& s);
// The most members the participant card may take, by the selected group.
int memberLimit(const core::Discipline& d);
// The last row the open end of the member import reads.
inline constexpr int kMemberLastRow = 1000;
// Rows first..last of the member sheet: name, birth, grade (unread ones
// empty), ending at the first empty name cell; last 0 is the open end, row
// kMemberLastRow. `progress` is told the rows looked at of those there are
// and asked before every row; once it says stop, the rows so far are given
// back.
std::vector<Member> readMemberRows(const office::SheetReader& book, int sheet, const ColumnMap& m,
                                   const std::function<bool(qint64, qint64)>& progress = {});

}  // namespace groups
