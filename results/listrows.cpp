/*
 * Turns stored GIRLS records into the rows of the results list: cell texts, a picture number, and
 * the column layout and captions around them. individualRows queries the entries of a scope, loads
 * the event's dates and groups once through rowContext, and passes each record with that context
 * to individualRow, which formats the cells and asks rowIcon for the picture. The table kDefs
 * feeds captions, widths, positions, field names and the choice of comparison, so a column number
 * means the same in each. Formatting and sorting are coupled: numberCellLess has to parse the
 * padded, empty or textual cells that individualRow writes.
 */
#include "results/listrows.h"

#include <QLocale>
#include <iterator>
#include "data/fields.h"

#include "data/records.h"
#include "data/text.h"
#include "data/values.h"
#include "platform/strings.h"
#include "tree/values.h"

namespace results {

namespace {

using platform::S;
// For field names, which are plain ASCII. Cyrillic text must go through S instead, since
// fromLatin1 would turn each byte into a character of its own.
QString F(const char* f) { return QString::fromLatin1(f); }

// Shown in place of a number for places above kOutOfCompetition; numberCellLess ranks it after the
// numbers and before empty cells.
const QString& outText() {
  static const QString t = S("ВК");
  return t;
}

}  // namespace

namespace {

// The results list's columns in index order: caption, width in twips,
// display position, the GIRLS field shown, whether the cells hold numbers.
// The found list of the extended search takes the same columns but the date.
struct ColumnDef {
  // A column number indexes kDefs directly, so the order of its rows must match the col constants
  // used to fill the cells.
  const char* caption;
  // Positions count from 1 and use each number up to 33 once. They differ from the index: the
  // start number has index 6 but position 1, and each apparatus score stands just before its place
  // (11 and 12 for the first).
  int width, position;
  // Null for the date, which is not read from the entry but looked up in the RowContext.
  const char* field;
  // Makes cellLess compare by value instead of as text.
  bool number;
};
// clang-format off
constexpr ColumnDef kDefs[kColumns] = {
    {"Спортсмен/Команда", 2000,  3, fld::GIRL_NAME,                  false},
    {"Год",               600,   4, fld::GIRL_DOB,                   false},
    {"Разряд",            800,   5, fld::GIRL_CATEGORY,              false},
    {"Город",             1500,  6, fld::GIRL_CITY,                  false},
    {"Клуб",              1300,  7, fld::GIRL_TEAM,                  false},
    {"Тренер",            1300,  8, fld::GIRL_COACH,                 false},
    {"ст.№",              600,   1, fld::GIRL_START_N,               true},
    {"Сумма",             800,   9, fld::GIRL_RESULT,                true},
    {"Место",             700,  10, fld::GIRL_POS,                   true},
    {"Б/П(м)",            1000, 12, fld::GIRL_POS_V1,                true},
    {"Ск(м)",             1000, 14, fld::GIRL_POS_V2,                true},
    {"Обр(м)",            1000, 16, fld::GIRL_POS_V3,                true},
    {"Мяч(м)",            1000, 18, fld::GIRL_POS_V4,                true},
    {"Бул(м)",            1000, 20, fld::GIRL_POS_V5,                true},
    {"Лен(м)",            1000, 22, fld::GIRL_POS_V6,                true},
    {"3+2(м)",            1000, 24, fld::GIRL_POS_V7,                true},
    {"Б/П(б)",            1000, 11, fld::GIRL_RESULT_V1,             true},
    {"Ск(б)",             1000, 13, fld::GIRL_RESULT_V2,             true},
    {"Обр(б)",            1000, 15, fld::GIRL_RESULT_V3,             true},
    {"Мяч(б)",            1000, 17, fld::GIRL_RESULT_V4,             true},
    {"Бул(б)",            1000, 19, fld::GIRL_RESULT_V5,             true},
    {"Лен(б)",            1000, 21, fld::GIRL_RESULT_V6,             true},
    {"3+2(б)",            1000, 23, fld::GIRL_RESULT_V7,             true},
    {fld::ID,             0,    25, fld::GIRL_KEY,                   false},
    {"Дата",              0,     2, nullptr,                         false},
    {"Эст.Пред(б)",       1400, 26, fld::GIRL_RESULT_EST_PRED,       true},
    {"Эст.Пред(м)",       1400, 27, fld::GIRL_RESULT_EST_PRED_POS,   true},
    {"Эст.Финал(б)",      1400, 28, fld::GIRL_RESULT_EST_FINAL,      true},
    {"Эст.Финал(м)",      1400, 29, fld::GIRL_RESULT_EST_FINAL_POS,  true},
    {"Ката (1+2)(б)",     1400, 30, fld::GIRL_KAT_1_2_RES,           true},
    {"Ката (1+2)(м)",     1400, 31, fld::GIRL_KAT_1_2_POS,           true},
    {"Ката Финал(б)",     1400, 32, fld::GIRL_KAT_F_RES,             true},
    {"Ката Финал(м)",     1400, 33, fld::GIRL_KAT_F_POS,             true},
};
// clang-format on

bool inRange(int column) { return column >= 0 && column < kColumns; }

}  // namespace

// Built from kDefs on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::array<QString, kColumns>& captions() {
  static const std::array<QString, kColumns> c = [] {
    std::array<QString, kColumns> a;
    for (int i = 0; i < kColumns; ++i) a[size_t(i)] = S(kDefs[i].caption);
    return a;
  }();
  return c;
}

const std::array<int, kColumns>& widths() {
  static const std::array<int, kColumns> w = [] {
    std::array<int, kColumns> a{};
    for (int i = 0; i < kColumns; ++i) a[size_t(i)] = kDefs[i].width;
    return a;
  }();
  return w;
}

const std::array<int, kColumns>& positions() {
  static const std::array<int, kColumns> p = [] {
    std::array<int, kColumns> a{};
    for (int i = 0; i < kColumns; ++i) a[size_t(i)] = kDefs[i].position;
    return a;
  }();
  return p;
}

// Empty both for a column out of range and for one without a field, so callers need no range check
// of their own.
QString shownField(int column) {
  return inRange(column) && kDefs[column].field ? F(kDefs[column].field) : QString();
}

// An empty result makes individualRows fall back to ordering by GIRL_ID alone.
QString columnField(int column) {
  // The query orders by the identity, total, place and apparatus columns
  // only; the list orders the others itself.
  return column <= colResultV1 + 6 ? shownField(column) : QString();
}

// The item index lines up with the slot argument of individualRows: 0 stands for all, 1 to 7 for
// one apparatus.
const QStringList& apparatusItems() {
  static const QStringList items = {S("--ВСЕ--"),
                                    S("Б.П.******ХГ(м) Б.П.*****СГ(м) Вольн)**СГ(ж) Опорн"),
                                    S("Скак*****ХГ(м) Скак****СГ(м) Конь)****СГ(ж) Брусья"),
                                    S("Обруч***ХГ(м) Кольца*СГ(м) Кольца)*СГ(ж) Бревно"),
                                    S("Мяч******ХГ(м) Палка**СГ(м) Опорн)**СГ(ж) Вольн"),
                                    S("Булавы*ХГ(м) Булавы*СГ(м) Брусья"),
                                    S("Лента***ХГ(м) 1+1 ОБ*СГ(м) Перекл"),
                                    S("3+2******ХГ(м) 1+1 ПР")};
  return items;
}

// Fills the integer part up to three characters: with one digit, "7" gets two blanks in front.
// Longer numbers are returned unchanged, never cut.
QString padded(const QString& text, int integerDigits) {
  const int blanks = 3 - integerDigits;
  return blanks > 0 ? QString(blanks, QLatin1Char(' ')) + text : text;
}

// Counts the digits in the finished text, not in `v`: 9.9996 with three decimals becomes 10.000,
// so it gets one blank, not two. A minus sign is skipped without being counted, and the decimal
// mark ends the count.
QString paddedNumber(double v, int decimals) {
  const QString t = tree::regionalFixed(v, decimals);
  // The integer part as it is shown (rounding may carry into it).
  int digits = 0;
  for (QChar c : t) {
    if (c.isDigit())
      ++digits;
    else if (c != QLatin1Char('-'))
      break;
  }
  return padded(t, digits);
}

// Here a minus sign does count towards the width, as the whole text length is used.
QString paddedWhole(qint64 v) {
  const QString t = QString::number(v);
  return padded(t, int(t.size()));
}

bool isNumberColumn(int column) { return inRange(column) && kDefs[column].number; }

namespace {
// 0 a number, 1 other text ("ВК"), 2 empty.
int cellClass(const QString& t, double& value) {
  // The blanks added by padded must go first, or the test of the first character would take a
  // padded number for text.
  const QString s = t.trimmed();
  if (s.isEmpty()) return 2;
  if (!s[0].isDigit() && s[0] != QLatin1Char('-')) return 1;
  // `value` is set for class 0 only; the other classes leave the caller's initial value.
  value = tree::cellNumber(s);
  return 0;
}
}  // namespace

bool cellLess(int column, const QString& a, const QString& b) {
  return isNumberColumn(column) ? numberCellLess(a, b) : data::textLess(a, b);
}

// Ascending order is numbers, then other text, then empty cells. Numbers compare by value, so
// "9.500" comes before "10.000", which a text comparison would reverse.
bool numberCellLess(const QString& a, const QString& b) {
  double va = 0, vb = 0;
  const int ca = cellClass(a, va), cb = cellClass(b, vb);
  // Cells of different classes are settled here, so below this line both cells are of the same
  // class.
  if (ca != cb) return ca < cb;
  if (ca == 0) return va < vb;
  return a < b;
}

// Reads the dates and groups of the whole event up front, so that building a row needs no further
// query. Both maps are keyed by the single key part that individualRow cuts out of an entry's full
// key.
RowContext rowContext(data::Database& db, const QString& eventKey) {
  RowContext ctx;
  auto days = db.cursor(data::Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey), QString(),
                        {F(fld::DATE_KEY), F(fld::DATE_VALUE)});
  while (days.next()) ctx.dateValues[days.text(fld::DATE_KEY)] = days.text(fld::DATE_VALUE);
  // The closing dot ends the event's part of the key; without it the prefix "12" would also match
  // groups of event "123".
  auto groups = db.cursor(data::Table::FLOWS,
                          data::Where::keyPrefix(fld::FLOW_FULLKEY, eventKey + QLatin1Char('.')));
  while (groups.next()) ctx.groups[groups.text(fld::FLOW_KEY)] = groups.row();
  return ctx;
}

QString keyPart(const QString& fullKey, int index) {
  const QStringList parts = fullKey.split(QLatin1Char('.'));
  return index < parts.size() ? parts[index] : QString();
}

// The fields individualRows asks the query for. A field newly read by individualRow or rowIcon has
// to be added here too.
QStringList rowFields() {
  QStringList f;
  for (const char* n : {fld::GIRL_KEY,
                        fld::GIRL_FULLKEY,
                        fld::GIRL_NAME,
                        fld::GIRL_DOB,
                        fld::GIRL_CATEGORY,
                        fld::GIRL_CITY,
                        fld::GIRL_TEAM,
                        fld::GIRL_COACH,
                        fld::GIRL_START_N,
                        fld::GIRL_RESULT,
                        fld::GIRL_POS,
                        fld::GIRL_ART_VK,
                        fld::GIRL_ART_BOY,
                        fld::GIRL_IS_GROUP,
                        fld::GIRL_IS_GROUP_TYPE,
                        fld::GIRL_OFP,
                        fld::GIRL_EST,
                        fld::GIRL_AER,
                        fld::GIRL_MAN,
                        fld::GIRL_KAT,
                        fld::GIRL_ART,
                        fld::GIRL_RESULT_EST_PRED,
                        fld::GIRL_RESULT_EST_PRED_POS,
                        fld::GIRL_RESULT_EST_FINAL,
                        fld::GIRL_RESULT_EST_FINAL_POS,
                        fld::GIRL_KAT_1_2_RES,
                        fld::GIRL_KAT_1_2_POS,
                        fld::GIRL_KAT_F_RES,
                        fld::GIRL_KAT_F_POS,
                        fld::GIRL_KAT_1_RES,
                        fld::GIRL_KAT_2_RES})
    f << F(n);
  // Adds score and place for each of the seven apparatus slots.
  for (int i = 0; i < 7; ++i) f << F(fld::GIRL_RESULT_V_N[i]) << F(fld::GIRL_POS_V_N[i]);
  return f;
}

namespace {

// A missing value counts as not set.
bool flag(const data::Row& r, const char* f) { return data::optYes(r, f).value_or(false); }

// The stored value as plain text (places of the aesthetic and kata stages).
QString plain(const data::Row& r, const char* f) {
  // Missing and zero both give an empty cell. The format drops trailing zeros, so 3.0 shows as "3"
  // while a shared place such as 2.5 keeps its fraction.
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
  return QLocale().toString(*v, 'g', 15);
}

// A stored zero is shown like a missing score. `pad` selects the blank-filled form used for the
// total and apparatus columns.
QString scoreOrEmpty(const data::Row& r, const QString& f, int decimals, bool pad) {
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
  return pad ? paddedNumber(*v, decimals) : tree::regionalFixed(*v, decimals);
}

}  // namespace

// The first discipline flag found set decides the set of pictures, so the order of the tests
// matters when a record carries several. `group` may be null; it is consulted only for aerobics,
// men's and kata entries, which then get 0.
int rowIcon(const data::Row& g, const data::Row* group) {
  // A set of five: the medal places, any other place, no place.
  struct Set {
    int first, second, third, plain, none;
  };
  // Only a missing place gives `none`; any stored place other than 1, 2 or 3 gives `plain`,
  // including the values shown as out of competition.
  auto pick = [&](const Set& s) {
    const auto pos = data::optInt(g, fld::GIRL_POS);
    if (!pos) return s.none;
    if (*pos == 1) return s.first;
    if (*pos == 2) return s.second;
    if (*pos == 3) return s.third;
    return s.plain;
  };
  const Set rhythmic{3, 4, 5, 1, 10}, rhythmicTeam{7, 8, 9, 2, 11};
  const Set men{43, 44, 45, 42, 46}, menPair{48, 49, 50, 47, 51}, menGroup{53, 54, 55, 52, 56};
  // -1 stands for a missing group or value and matches none of the category tests below.
  auto groupInt = [&](const char* f) {
    return group ? data::optInt(*group, f).value_or(-1) : qint64(-1);
  };
  // A group value outside the tables gives no picture (0).
  if (flag(g, fld::GIRL_OFP)) return pick({12, 13, 14, 15, 16});
  if (flag(g, fld::GIRL_EST)) return pick({18, 19, 20, 17, 21});
  if (flag(g, fld::GIRL_AER)) {
    // Sex matters only in category 0. For example, category 0 with sex 1 and place 2 gives picture
    // 29, while category 1 ignores sex.
    const qint64 cat = groupInt(fld::FLOW_AER_CAT), sex = groupInt(fld::FLOW_AER_SEX);
    if (cat == 0 && sex == 0) return pick({23, 24, 25, 22, 26});
    if (cat == 0 && sex == 1) return pick({28, 29, 30, 27, 31});
    if (cat == 1) return pick({33, 34, 35, 32, 36});
    if (cat >= 2 && cat <= 5) return pick({38, 39, 40, 37, 41});
    return 0;
  }
  if (flag(g, fld::GIRL_MAN)) {
    const qint64 cat = groupInt(fld::FLOW_MAN_CAT);
    if (cat == 0) return pick(men);
    if (cat == 1) return pick(menPair);
    if (cat == 2) return pick(menGroup);
    return 0;
  }
  if (flag(g, fld::GIRL_KAT)) {
    // Kata pictures tell whether the entry has a result, not its place.
    const bool has = data::optReal(g, fld::GIRL_KAT_1_RES).value_or(0) > 0 ||
                     data::optReal(g, fld::GIRL_KAT_2_RES).value_or(0) > 0 ||
                     data::optReal(g, fld::GIRL_KAT_F_RES).value_or(0) > 0;
    // Borrows the `plain` and `none` pictures of the men, rhythmic and menPair sets.
    const qint64 type = groupInt(fld::FLOW_KAT_TYPE), sex = groupInt(fld::FLOW_KAT_SEX);
    if (type == 0 && sex == 0) return has ? 42 : 46;
    if (type == 0 && sex == 1) return has ? 1 : 10;
    if (type == 1) return has ? 47 : 51;
    return 0;
  }
  if (flag(g, fld::GIRL_ART)) return pick(flag(g, fld::GIRL_ART_BOY) ? men : rhythmic);
  // Entries with no discipline flag end here; a missing GIRL_IS_GROUP counts as an individual.
  return pick(data::optInt(g, fld::GIRL_IS_GROUP).value_or(0) == 0 ? rhythmic : rhythmicTeam);
}

ListRow individualRow(const data::Row& g, const RowContext& ctx) {
  ListRow r;
  auto& c = r.cells;
  c[colName] = g.text(fld::GIRL_NAME);
  c[colDob] = g.text(fld::GIRL_DOB);
  c[colCategory] = g.text(fld::GIRL_CATEGORY);
  if (flag(g, fld::GIRL_ART_VK)) c[colCategory] += S(" ВК");
  c[colCity] = g.text(fld::GIRL_CITY);
  c[colTeam] = g.text(fld::GIRL_TEAM);
  c[colCoach] = g.text(fld::GIRL_COACH);
  if (const auto n = data::optInt(g, fld::GIRL_START_N)) c[colStartN] = paddedWhole(*n);
  c[colResult] = scoreOrEmpty(g, F(fld::GIRL_RESULT), 3, true);
  const auto pos = data::optInt(g, fld::GIRL_POS);
  // A missing or zero place leaves the cell empty.
  if (pos && *pos != 0) c[colPos] = *pos > kOutOfCompetition ? outText() : paddedWhole(*pos);
  for (int i = 1; i <= 7; ++i) {
    const auto sp = data::optInt(g, fld::GIRL_POS_V_N[i - 1]);
    QString& cell = c[size_t(colPosV1 + i - 1)];
    // An overall place of 0 blanks the apparatus places too, but a missing one does not: they are
    // then shown as stored. The scores below are filled in either case.
    if (!sp || *sp == 0 || (pos && *pos == 0)) {
      // empty
    } else if (pos && *pos > kOutOfCompetition) {
      cell = outText();
    } else {
      cell = paddedWhole(*sp);
    }
    c[size_t(colResultV1 + i - 1)] = scoreOrEmpty(g, F(fld::GIRL_RESULT_V_N[i - 1]), 3, true);
  }
  c[colKey] = g.text(fld::GIRL_KEY);
  const QString full = g.text(fld::GIRL_FULLKEY);
  // A date key not found in the context leaves the cell empty.
  if (auto d = ctx.dateValues.find(keyPart(full, 1)); d != ctx.dateValues.end())
    c[colDate] = d->second;
  c[colEstPred] = scoreOrEmpty(g, F(fld::GIRL_RESULT_EST_PRED), 3, false);
  c[colEstPredPos] = plain(g, fld::GIRL_RESULT_EST_PRED_POS);
  c[colEstFinal] = scoreOrEmpty(g, F(fld::GIRL_RESULT_EST_FINAL), 3, false);
  c[colEstFinalPos] = plain(g, fld::GIRL_RESULT_EST_FINAL_POS);
  c[colKat12Res] = scoreOrEmpty(g, F(fld::GIRL_KAT_1_2_RES), 1, false);
  c[colKat12Pos] = plain(g, fld::GIRL_KAT_1_2_POS);
  c[colKatFRes] = scoreOrEmpty(g, F(fld::GIRL_KAT_F_RES), 1, false);
  c[colKatFPos] = plain(g, fld::GIRL_KAT_F_POS);
  // An entry whose group is not found still gets its row; rowIcon then receives null.
  const auto grp = ctx.groups.find(keyPart(full, 2));
  r.icon = rowIcon(g, grp == ctx.groups.end() ? nullptr : &grp->second);
  return r;
}

// `scopeKey` may be the event or a longer key below it, such as a day or a group, but must belong
// to `eventKey`, whose dates and groups are used for the lookups. `slot` 0 keeps all entries; 1 to
// 7 keeps those with a nonzero score on that apparatus. `orderField` is placed in the query's
// order as given, so it must be a field name, as columnField returns.
std::vector<ListRow> individualRows(data::Database& db, const QString& eventKey,
                                    const QString& scopeKey, int slot, const QString& orderField,
                                    bool* anyEntry) {
  const RowContext ctx = rowContext(db, eventKey);
  std::vector<ListRow> rows;
  // GIRL_ID as the last order key keeps entries with equal values in a fixed order.
  auto cur = db.cursor(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, scopeKey + QLatin1Char('.')),
      orderField.isEmpty() ? F(fld::GIRL_ID) : orderField + QStringLiteral(", ") + F(fld::GIRL_ID),
      rowFields());
  // Slots count from 1 and the array from 0; the size test prevents reading past its end.
  const QString slotField = slot > 0 && slot <= int(std::size(fld::GIRL_RESULT_V_N))
                                ? F(fld::GIRL_RESULT_V_N[slot - 1])
                                : QString();
  if (anyEntry) *anyEntry = false;
  while (cur.next()) {
    // Set before the slot filter, so a caller can tell a scope without entries from one where the
    // filter dropped them all.
    if (anyEntry) *anyEntry = true;
    if (slot > 0 && data::optReal(cur.row(), slotField).value_or(0) == 0) continue;
    rows.push_back(individualRow(cur.row(), ctx));
  }
  return rows;
}

// Later rules override earlier ones: the men's flag replaces four names, the artistic flag all
// seven, and group type 1 or 2 all seven again. An empty name marks a slot without a caption.
SlotCaptions slotCaptions(const data::Row& g) {
  std::array<QString, 7> n = {S("Б/П"), S("Ск"), S("Обр"), S("Мяч"), S("Бул"), S("Лен"), S("3+2")};
  if (flag(g, fld::GIRL_MAN)) {
    n[2] = S("Кол");
    n[3] = S("Пал");
    n[5] = S("1+1об");
    n[6] = S("1+1пр");
  }
  if (flag(g, fld::GIRL_ART)) {
    if (flag(g, fld::GIRL_ART_BOY))
      n = {S("Вольные"), S("Конь"), S("Кольца"), S("Опорный"), S("Брусья"), S("Перекл"), QString()};
    else
      n = {S("Опорный"), S("Брусья"), S("Бревно"), S("Вольные"), QString(), QString(), QString()};
  }
  const qint64 kind = data::optInt(g, fld::GIRL_IS_GROUP_TYPE).value_or(0);
  if (kind == 1 || kind == 2)
    n = {S("Б.П."), S("1 тип"), S("2 типа"), QString(), QString(), QString(), QString()};
  SlotCaptions c;
  for (int i = 0; i < 7; ++i) {
    // The suffix is added only to a used slot, so an unused one stays truly empty. "Кол" becomes
    // "Кол(м)" for the place and "Кол(б)" for the score.
    c.place[size_t(i)] = n[size_t(i)].isEmpty() ? QString() : n[size_t(i)] + S("(м)");
    c.score[size_t(i)] = n[size_t(i)].isEmpty() ? QString() : n[size_t(i)] + S("(б)");
  }
  return c;
}

}  // namespace results
