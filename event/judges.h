#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace data {
class Database;
class Row;
}  // namespace data
namespace office {
class SheetReader;
class Sheet;
}  // namespace office

// The panel of judges of one event: JUDGES rows, their order, the column
// map and rows of the spreadsheet import, and the export sheet.
namespace event {

// One judge as the card and the list hold it. Field names run against the
// labels: JUDGE_GRADE is the category, JUDGE_CATEGORY the role.
struct Judge {
  qint64 id = 0;
  QString name, city, region;
  QString grade;  // "Категория"
  QString role;   // "Роль\Бригада"
  QString rank;   // "Звание"
  bool sign = false;
  bool operator==(const Judge&) const = default;
};
Judge judgeOf(const data::Row& r);

// ---- stored panel
// Gives every judge of the event without a position (Null or 0) the next
// number of a counter from 1, in entry order; positions already there stay.
// Returns how many rows were repaired. One transaction.
int repairPositions(data::Database& db, const QString& eventKey);
// The event's judges in panel order (positions, then entry order).
std::vector<Judge> panelOf(data::Database& db, const QString& eventKey);
// Stores positions 1..n for the judge ids in this order. One transaction.
void storeOrder(data::Database& db, const std::vector<qint64>& ids);
// Adds a judge at `pos`; returns its JUDGE_ID.
qint64 addJudge(data::Database& db, const QString& eventKey, const Judge& j, int pos);
// Rewrites the card's fields of a judge (not its event or position).
void updateJudge(data::Database& db, const Judge& j);
void setJudgeSign(data::Database& db, qint64 id, bool sign);
// Deletes a judge and stores positions 1..n for the rest, in their order.
void deleteJudge(data::Database& db, qint64 id, const std::vector<qint64>& rest);
// The most recent stored row of a name (any event), by value; nullopt when none.
std::optional<data::Row> lastJudgeNamed(data::Database& db, const QString& name);

// ---- the judge card's lists
QStringList fixedGrades();
QStringList fixedRoles();
QStringList fixedRanks();
// `fixed`, then each value not already in the list (exact comparison).
QStringList mergeDistinct(QStringList list, const QStringList& more);

// ---- the import's column map: 14 numbers joined by "."
inline constexpr const char* kDefaultJudgesMap = "0.1.2.3.4.5.2.2.1.1.1.1.0.0";
inline constexpr int kImportParams = 6;
inline constexpr int kImportMaxRow = 1000;
inline constexpr int kImportMaxColumn = 26;
struct ColumnMap {
  std::array<int, kImportParams> column{};  // 0 = A .. 25 = Z; -1 none
  std::array<int, kImportParams> flag{};    // 0 not loaded, 1 loaded, 2 always
  int firstIndex = 0;                       // first row - 1
  int lastIndex = 0;                        // 0 to the end, else the last row
};
// A stored text shorter than 27 characters, or one that does not hold 14
// numbers in range (name and city always loaded), gives the default.
ColumnMap parseColumnMap(const QString& text);
QString formatColumnMap(const ColumnMap& m);
// "1 (A)" .. "26 (Z)"
QString columnEntry(int column);
QString importParamName(int i);

// The preview's refusal, or an empty text when the choices can be read.
QString checkColumnMap(const ColumnMap& m);
struct ImportRow {
  // name, city, region, category, role, title
  std::array<QString, kImportParams> cells;
};
// Rows first..last of a sheet (1-based), stopping at the first empty name
// cell; unloaded parameters stay empty. At most 1000 rows. `progress` is
// told the rows looked at of those there may be and asked before every
// row; once it says stop, the rows so far are given back.
std::vector<ImportRow> readImportRows(const office::SheetReader& book, int sheet,
                                      const ColumnMap& m,
                                      const std::function<bool(qint64, qint64)>& progress = {});
// Writes the rows as judges of the event, all or nothing: with `replace`
// the judges with ids `oldIds` are deleted first and positions start at 1,
// else they follow `firstPos`. `signs` holds each row's tick. Returns the
// new judges in order.
std::vector<Judge> importJudges(data::Database& db, const QString& eventKey,
                                const std::vector<ImportRow>& rows, const std::vector<bool>& signs,
                                bool replace, const std::vector<qint64>& oldIds, int firstPos);

// ---- export
// Title A1, captions A2:F2 with a grey fill, a row per judge, borders,
// filter buttons on row 2. `progress` gets each row number.
void buildJudgesSheet(office::Sheet& sh, const QString& eventName, const std::vector<Judge>& judges,
                      const std::function<void(int)>& progress = {});

}  // namespace event
