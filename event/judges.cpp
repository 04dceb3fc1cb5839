/*
 * Stores and orders an event's judges in the JUDGES table, turns spreadsheet rows into new judges
 * and lays a panel out on an export sheet. The order lives in JUDGE_POS, which panelOf sorts by
 * and storeOrder rewrites. An import runs from a stored text through parseColumnMap to a
 * ColumnMap, then through readImportRows to rows of plain text, which importJudges inserts.
 * checkColumnMap has to accept the map before the rows are read, since the reader does not repeat
 * its checks.
 */
#include "event/judges.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "office/sheetreader.h"
#include "office/workbook.h"

namespace event {

using data::Table;
using data::Where;

// A Judge carries neither its event nor its position, so functions that need these take them as
// separate arguments or rely on the order of a list.
Judge judgeOf(const data::Row& r) {
  Judge j;
  j.id = r.id();
  j.name = r.text(fld::JUDGE_NAME);
  j.city = r.text(fld::JUDGE_CITY);
  j.region = r.text(fld::JUDGE_REGION);
  j.grade = r.text(fld::JUDGE_GRADE);
  j.role = r.text(fld::JUDGE_CATEGORY);
  j.rank = r.text(fld::JUDGE_RANK);
  j.sign = r.yes(fld::JUDGE_SIGN);
  return j;
}

int repairPositions(data::Database& db, const QString& eventKey) {
  auto c = db.cursor(Table::JUDGES,
                     Where::eq(fld::JUDGE_EVENT, eventKey) &&
                         (Where::isNull(fld::JUDGE_POS) || Where::eq(fld::JUDGE_POS, 0)),
                     QLatin1StringView(fld::JUDGE_ID), {fld::JUDGE_ID});
  // The ids are collected before anything is updated, because each update takes its row out of the
  // very condition the cursor selects by.
  std::vector<qint64> ids;
  while (c.next()) ids.push_back(c.id());
  if (ids.empty()) return 0;
  data::Transaction tx(db);
  // n is both the position given and the number of rows repaired. It starts from 1 whatever
  // positions exist, so a repaired judge may share a number with another; panelOf then orders the
  // two by JUDGE_ID.
  int n = 0;
  for (qint64 id : ids) db.update(Table::JUDGES, id, {{fld::JUDGE_POS, ++n}});
  tx.commit();
  return n;
}

std::vector<Judge> panelOf(data::Database& db, const QString& eventKey) {
  std::vector<Judge> out;
  auto c = db.cursor(Table::JUDGES, Where::eq(fld::JUDGE_EVENT, eventKey),
                     QStringLiteral("JUDGE_POS, JUDGE_ID"));
  while (c.next()) out.push_back(judgeOf(c.row()));
  return out;
}

// The place in the vector becomes the position: ids 7, 3, 9 get 1, 2, 3. Judges not in the vector
// keep their old positions, so pass the whole panel.
void storeOrder(data::Database& db, const std::vector<qint64>& ids) {
  data::Transaction tx(db);
  int pos = 0;
  for (qint64 id : ids) db.update(Table::JUDGES, id, {{fld::JUDGE_POS, ++pos}});
  tx.commit();
}

namespace {
// Shared by insert and update. Event and position are left out so that saving a card cannot move a
// judge; addJudge appends them itself.
data::FieldValues cardFields(const Judge& j) {
  return {{fld::JUDGE_NAME, j.name},   {fld::JUDGE_CITY, j.city},     {fld::JUDGE_REGION, j.region},
          {fld::JUDGE_GRADE, j.grade}, {fld::JUDGE_CATEGORY, j.role}, {fld::JUDGE_RANK, j.rank},
          {fld::JUDGE_SIGN, j.sign}};
}
}  // namespace

qint64 addJudge(data::Database& db, const QString& eventKey, const Judge& j, int pos) {
  data::FieldValues v = cardFields(j);
  v.emplace_back(fld::JUDGE_EVENT, eventKey);
  v.emplace_back(fld::JUDGE_POS, pos);
  return db.insert(Table::JUDGES, v);
}

// No updated row means the id is no longer in the table; that is thrown as a DbError so that the
// caller does not take the save as done.
void updateJudge(data::Database& db, const Judge& j) {
  if (db.update(Table::JUDGES, j.id, cardFields(j)) == 0)
    throw data::DbError(data::kErrNotFound, QStringLiteral("Судья не найден в базе данных."));
}

void setJudgeSign(data::Database& db, qint64 id, bool sign) {
  db.update(Table::JUDGES, id, {{fld::JUDGE_SIGN, sign}});
}

// The removal and the renumbering share the outer transaction, with storeOrder opening its own
// inside it. `rest` must list all remaining judges in panel order, without the deleted id.
void deleteJudge(data::Database& db, qint64 id, const std::vector<qint64>& rest) {
  data::Transaction tx(db);
  db.remove(Table::JUDGES, id);
  storeOrder(db, rest);
  tx.commit();
}

std::optional<data::Row> lastJudgeNamed(data::Database& db, const QString& name) {
  // Exact match: the name is a value, pattern characters mean themselves,
  // and letter case counts as the list shows it.
  auto c =
      db.cursor(Table::JUDGES, Where::eq(fld::JUDGE_NAME, name), QStringLiteral("JUDGE_ID DESC"));
  // The highest id comes first, so the first row that passes is the latest. A row the database
  // matched but whose name differs in case is skipped, and older rows are tried.
  while (c.next())
    if (c.text(fld::JUDGE_NAME) == name) return c.row();
  return std::nullopt;
}

QStringList fixedGrades() {
  return {
      QStringLiteral("СС 1 кат."), QStringLiteral("СС 2 кат."), QStringLiteral("СС 3 кат."),
      QStringLiteral("ССВК"),      QStringLiteral("ССМК"),      QStringLiteral("Юный СС"),
      QStringLiteral("НК"),        QStringLiteral("ВНК"),       QStringLiteral("Судья по спорту")};
}

QStringList fixedRoles() {
  return {QStringLiteral("Главный судья"),
          QStringLiteral("Главный секретарь"),
          QStringLiteral("Заместители главного судьи"),
          QStringLiteral("Заместители главного секретаря"),
          QStringLiteral("Ответственный судья"),
          QStringLiteral("Судьи в поле"),
          QStringLiteral("Судья информатор"),
          QStringLiteral("Судьи-ассистенты"),
          QStringLiteral("Судья-координатор"),
          QStringLiteral("Судья-хронометрист"),
          QStringLiteral("Судьи на линии"),
          QStringLiteral("Судьи при участниках"),
          QStringLiteral("Технические секретари"),
          QStringLiteral("Судья по музыке"),
          QStringLiteral("Судья DA1DA2"),
          QStringLiteral("Судья DB1DB2"),
          QStringLiteral("Судья E"),
          QStringLiteral("Судья A")};
}

QStringList fixedRanks() {
  return {QStringLiteral("МСМК"),       QStringLiteral("МС"),         QStringLiteral("КМС"),
          QStringLiteral("1-й разряд"), QStringLiteral("2-й разряд"), QStringLiteral("3-й разряд")};
}

// Each value is checked against the growing list, so repeats within `more` are dropped too: A, B
// with B, C, C gives A, B, C.
QStringList mergeDistinct(QStringList list, const QStringList& more) {
  for (const QString& s : more)
    if (!list.contains(s, Qt::CaseSensitive)) list << s;
  return list;
}

// ---- column map

ColumnMap parseColumnMap(const QString& text) {
  auto parse = [](const QString& t, ColumnMap& m) {
    // 27 is the shortest possible map: 14 one-digit numbers and 13 dots.
    if (t.size() < 27) return false;
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() != 14) return false;
    std::array<int, 14> n{};
    for (int i = 0; i < 14; ++i) {
      bool ok = false;
      n[size_t(i)] = parts[i].toInt(&ok);
      if (!ok) return false;
    }
    // Places 0 to 5 are the columns and 6 to 11 the flags of the same parameters. Name and city
    // get flag 2 whatever was stored; a 2 on another parameter is lowered to 1.
    for (int i = 0; i < kImportParams; ++i) {
      const int col = n[size_t(i)];
      const int flag = n[size_t(i + 6)];
      if (col < -1 || col >= kImportMaxColumn || flag < 0 || flag > 2) return false;
      m.column[size_t(i)] = col;
      m.flag[size_t(i)] = i < 2 ? 2 : (flag == 2 ? 1 : flag);
    }
    // The limits differ because place 12 is the first row minus 1, at most 999, while place 13 is
    // the last row itself, up to 1000, with 0 for no limit.
    if (n[12] < 0 || n[12] >= kImportMaxRow || n[13] < 0 || n[13] > kImportMaxRow) return false;
    m.firstIndex = n[12];
    m.lastIndex = n[13];
    return true;
  };
  ColumnMap m;
  if (parse(text, m)) return m;
  // A failed parse may have filled part of m already; parsing the default sets every field again,
  // so nothing of the refused text remains.
  parse(QString::fromLatin1(kDefaultJudgesMap), m);
  return m;
}

// Must write the same order that parseColumnMap reads: columns, flags, first index, last index.
QString formatColumnMap(const ColumnMap& m) {
  QStringList p;
  for (int c : m.column) p << QString::number(c);
  for (int f : m.flag) p << QString::number(f);
  p << QString::number(m.firstIndex) << QString::number(m.lastIndex);
  return p.join(QLatin1Char('.'));
}

// Takes a 1-based column, so 3 gives "3 (C)"; beyond 26 the character would no longer be a letter.
QString columnEntry(int column) {
  return QString::number(column) + QStringLiteral(" (") + QChar(u'A' + column - 1) +
         QLatin1Char(')');
}

QString importParamName(int i) {
  static const char* const names[kImportParams] = {"ФИО",       "Город",         "Область",
                                                   "Категория", "Роль\\Бригада", "Звание"};
  return i >= 0 && i < kImportParams ? QString::fromUtf8(names[i]) : QString();
}

QString checkColumnMap(const ColumnMap& m) {
  // Both limits become 1-based rows before they are compared: indexes 4 and 3 mean rows 5 to 3 and
  // are refused, while 4 and 0 mean rows 5 to 1000.
  const int first = m.firstIndex + 1;
  const int last = m.lastIndex != 0 ? m.lastIndex : kImportMaxRow;
  if (last < first) return QStringLiteral("Номер строки ''с'' не может превышать ''по''!");
  // Only loaded parameters count, so one that is switched off may have no column or share one with
  // another.
  for (int i = 0; i < kImportParams; ++i) {
    if (m.flag[size_t(i)] != 0 && m.column[size_t(i)] < 0)
      return QStringLiteral("Не указан номер колонки для ") + importParamName(i) +
             QStringLiteral(" !");
    for (int j = 0; j < kImportParams; ++j)
      if (j != i && m.flag[size_t(i)] != 0 && m.flag[size_t(j)] != 0 &&
          m.column[size_t(i)] == m.column[size_t(j)])
        return QStringLiteral("Номера колонок повторяются!");
  }
  return QString();
}

std::vector<ImportRow> readImportRows(const office::SheetReader& book, int sheet,
                                      const ColumnMap& m,
                                      const std::function<bool(qint64, qint64)>& progress) {
  std::vector<ImportRow> out;
  const int first = m.firstIndex + 1;
  const int last = std::min(m.lastIndex != 0 ? m.lastIndex : kImportMaxRow, kImportMaxRow);
  // The reader's columns are 1-based, the map's 0-based. The name column must be set, since -1
  // would ask for column 0.
  const int nameCol = m.column[0] + 1;
  for (int row = first; row <= last; ++row) {
    // For rows 5 to 14 the calls run from (0, 10) to (9, 10), each before its row is read. An
    // empty name cell below ends the reading even when later rows are filled.
    if (progress && !progress(row - first, qint64(last) - first + 1)) break;
    if (book.isEmpty(sheet, row, nameCol)) break;
    ImportRow r;
    for (int k = 0; k < kImportParams; ++k)
      if (m.flag[size_t(k)] != 0 && m.column[size_t(k)] >= 0)
        r.cells[size_t(k)] = book.text(sheet, row, m.column[size_t(k)] + 1);
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<Judge> importJudges(data::Database& db, const QString& eventKey,
                                const std::vector<ImportRow>& rows, const std::vector<bool>& signs,
                                bool replace, const std::vector<qint64>& oldIds, int firstPos) {
  std::vector<Judge> out;
  data::Transaction tx(db);
  // The old judges are deleted inside the same transaction as the inserts, so a failed insert does
  // not cost the event its panel.
  if (replace) {
    for (qint64 id : oldIds) db.remove(Table::JUDGES, id);
    firstPos = 1;
  }
  int pos = firstPos;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& c = rows[i].cells;
    Judge j;
    j.name = c[0];
    j.city = c[1];
    j.region = c[2];
    j.grade = c[3];
    j.role = c[4];
    j.rank = c[5];
    // A row without a matching entry in `signs` counts as not ticked.
    j.sign = i < signs.size() && signs[i];
    // The new id is set before the copy goes into the result, so the caller can tie its list
    // entries to the stored rows.
    j.id = addJudge(db, eventKey, j, pos++);
    out.push_back(j);
  }
  tx.commit();
  return out;
}

// ---- export

void buildJudgesSheet(office::Sheet& sh, const QString& eventName, const std::vector<Judge>& judges,
                      const std::function<void(int)>& progress) {
  static const char* const captions[6] = {"Ф.И.О.",    "Город", "Область",
                                          "Категория", "Роль",  "Звание"};
  const office::Rgb fill = office::themeColor(office::ThemeDark1, -0.149998474074526);
  for (int c = 0; c < 6; ++c) {
    sh.setText(2, c + 1, QString::fromUtf8(captions[c]));
    sh.cell(2, c + 1).setFill(fill);
  }
  int row = 3;
  for (const Judge& j : judges) {
    const QString cells[6] = {j.name, j.city, j.region, j.grade, j.role, j.rank};
    for (int c = 0; c < 6; ++c)
      if (!cells[c].isEmpty()) sh.setText(row, c + 1, cells[c]);
    // Judges start on row 3, so the number reported is the judge's place in the panel: 1 for the
    // first.
    if (progress) progress(row - 2);
    ++row;
  }
  // Widths before the title, so a long title runs over instead of widening A.
  for (int c = 1; c <= 6; ++c) sh.autofitColumn(c);
  sh.setText(1, 1, QStringLiteral("Судейская бригада. ") + eventName);
  // Two heading rows come before the judges, so 12 judges end on row 14. With none, last is 2 and
  // the borders and filter cover just the captions.
  const int last = int(judges.size()) + 2;
  auto table = sh.range(2, 1, last, 6);
  table.setBorders({office::Edge::DiagonalDown, office::Edge::DiagonalUp}, office::noLine());
  table.setBorders(
      {office::Edge::Left, office::Edge::Top, office::Edge::Bottom, office::Edge::Right,
       office::Edge::InsideVertical, office::Edge::InsideHorizontal},
      office::thinLine());
  sh.setAutoFilter({2, 1, last, 6});
}

}  // namespace event
