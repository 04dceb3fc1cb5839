/*
 * Turns sheet cells into rows for two kinds of list, using plain values and no window code. A
 * saved text becomes a ColumnMap in parseColumnMap, readPreview walks the sheet by that map and
 * gives PreviewRow values, and builderRowOf makes a BuilderRow from one of them, splitting the
 * name cell into members where asked. readMemberRows is the shorter path that yields Member values
 * directly. Both readers add 1 to the map's 0-based columns and first row before asking the book.
 * The functions keep no state between calls.
 */
#include "groups/import/importlogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/discipline.h"
#include "data/records.h"
#include "office/sheetreader.h"
#include "platform/strings.h"

namespace groups {

namespace {

using platform::S;

// The open end reads to the first empty name, however long the list: no
// fixed row limit cuts a competition's list short.
constexpr int kOpenEndRow = std::numeric_limits<int>::max();

}  // namespace

// ---------------------------------------------------------------- cleaning

QString trimSpaces(const QString& text) {
  // Tabs and non-breaking spaces stay, which QString::trimmed would remove too. In a text of
  // spaces alone `a` reaches `b`, so the second loop does not run and the result is empty.
  qsizetype a = 0, b = text.size();
  while (a < b && text[a] == QLatin1Char(' ')) ++a;
  while (b > a && text[b - 1] == QLatin1Char(' ')) --b;
  return text.mid(a, b - a);
}

double leadingNumber(const QString& text) {
  qsizetype i = 0;
  auto blanks = [&] {
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  };
  blanks();
  bool neg = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
    neg = text[i++] == QLatin1Char('-');
  // `scale` is 0 until the point is met, then shrinks tenfold per digit: "12.5" gives 1, 12, then
  // 12 + 0.1 * 5. A second point, a comma or a letter ends the number, so "7,5" gives 7, while "1
  // 250" gives 1250.
  double v = 0, scale = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char(' ')) continue;  // blanks inside a number are skipped
    if (c == QLatin1Char('.') && scale == 0) {
      scale = 1;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    if (scale > 0) {
      scale /= 10;
      v += scale * (c.unicode() - '0');
    } else {
      v = v * 10 + (c.unicode() - '0');
    }
  }
  return neg ? -v : v;
}

// ---------------------------------------------------------------- column map

ColumnMap parseColumnMap(const QString& text, int k, const char* def, int rowCount) {
  auto read = [k, rowCount](const QString& t, ColumnMap& m) {
    const QStringList f = t.split(QLatin1Char('.'));
    // k columns, k flags and two rows: 8 fields for k = 3, 16 for k = 7.
    if (f.size() != 2 * k + 2) return false;
    std::vector<int> v;
    for (const QString& s : f) {
      const QString digits = trimSpaces(s);
      // leadingNumber gives 0 for an empty text, which would pass as column A, so an empty field
      // refuses the whole map.
      if (digits.isEmpty()) return false;
      v.push_back(int(std::lround(leadingNumber(digits))));
    }
    m.column.assign(v.begin(), v.begin() + k);
    m.flag.assign(v.begin() + k, v.begin() + 2 * k);
    m.firstIndex = v[size_t(2 * k)];
    m.lastIndex = v[size_t(2 * k + 1)];
    for (int c : m.column)
      if (c < -1 || c >= kMaxColumn) return false;
    for (int g : m.flag)
      if (g < 0 || g > 2) return false;
    return m.flag[0] != 0 && m.firstIndex >= 0 && m.firstIndex < rowCount && m.lastIndex >= 0 &&
           m.lastIndex <= rowCount;
  };
  // `read` fills its target before the range checks, so a refused text leaves its values in `m`;
  // the default therefore goes into a fresh map. Its own result is ignored: the default's values
  // are returned even when `rowCount` is too small for them.
  ColumnMap m;
  if (read(text, m)) return m;
  ColumnMap d;
  read(QString::fromLatin1(def), d);
  return d;
}

// Writes the fields in the order parseColumnMap reads them: columns 0, 1, 2 with flags 2, 2, 1 and
// rows 0, 0 give "0.1.2.2.2.1.0.0".
QString formatColumnMap(const ColumnMap& m) {
  QStringList f;
  for (int c : m.column) f << QString::number(c);
  for (int g : m.flag) f << QString::number(g);
  f << QString::number(m.firstIndex) << QString::number(m.lastIndex);
  return f.join(QLatin1Char('.'));
}

QString columnEntry(int column) {
  return QString::number(column) + QStringLiteral(" (") + QChar(u'A' + column - 1) +
         QLatin1Char(')');
}

// ---------------------------------------------------------------- modes

ImportMode importMode(const TeamSettings& s) {
  ImportMode m;
  m.nameCaption = S("Имя спортсмена");
  const bool teams = s.group || s.aesthetic || (s.discipline == 5 && s.aerKind != 0) ||
                     (s.discipline == 6 && s.manType != 0);
  m.caption = teams ? S("Загрузить список команд") : S("Загрузить список спортсменов");
  // The group settings come first and the chain below may override them: a group with discipline 5
  // and aerKind 2 ends with the year locked again and the members caption, but keeps onlyYear
  // false.
  if (s.group) {
    m.nameCaption = S("Название команды");
    m.yearFlag = 0;
    m.yearLocked = false;
    m.onlyYear = false;
  }
  // The first match wins, so the aesthetic setting goes before any discipline.
  if (s.aesthetic) {
    m.nameCaption = S("Название команды");
    m.yearFlag = 0;
    m.aesthetic = true;
  } else if (s.discipline == 5 && s.aerKind > 0) {
    static constexpr int kAer[6] = {0, 2, 3, 5, 8, 8};
    m.nameCaption = S("Состав команды");
    m.teamMembers = true;
    m.expected = kAer[std::clamp(s.aerKind, 0, 5)];
    m.yearFlag = 0;
    m.yearLocked = true;
    m.aerobics = true;
  } else if (s.discipline == 6 && s.manType == 2) {
    m.nameCaption = S("Название команды");
    m.yearFlag = 0;
    m.yearLocked = true;
  } else if (s.discipline == 6 && s.manType == 1) {
    m.nameCaption = S("Состав команды");
    m.teamMembers = true;
    m.expected = 2;
    m.yearFlag = 0;
    m.yearLocked = true;
  } else if (s.discipline == 7 && s.kataType == 1) {
    m.nameCaption = S("Состав команды");
    m.teamMembers = true;
    m.expected = 3;
    m.yearFlag = 0;
    m.yearLocked = true;
  }
  return m;
}

QString loadCountWord(const TeamSettings& s, bool groupFlag) {
  const bool teams = groupFlag || s.aesthetic || (s.discipline == 5 && s.aerKind != 0) ||
                     (s.discipline == 6 && s.manType != 0);
  return teams ? S("команд: ") : S("спортсменов: ");
}

// ---------------------------------------------------------------- preview

QString normaliseSubgroup(const QString& cell) {
  QString t = trimSpaces(cell).toUpper();
  if (t.size() == 1) {
    // The pairs match by shape, not sound: Cyrillic В becomes Latin B and С becomes C. A cell " в
    // " thus equals a subgroup typed as Latin "B". Longer texts are only trimmed and upper-cased.
    static constexpr char16_t cyr[4] = {u'А', u'В', u'С', u'Е'};
    static constexpr char lat[4] = {'A', 'B', 'C', 'E'};
    for (int i = 0; i < 4; ++i)
      if (t[0] == QChar(cyr[i])) t = QString(QLatin1Char(lat[i]));
  }
  return t;
}

// Works for a full date as for a bare year, as long as the year stands last: "12.03.2008" and
// "2008" both give 2008. An empty cell gives 0.
int birthYearOf(const QString& cell) { return int(leadingNumber(cell.right(4))); }

std::vector<PreviewRow> readPreview(const office::SheetReader& book, const PreviewRequest& r,
                                    const std::function<bool(qint64, qint64)>& progress) {
  std::vector<PreviewRow> out;
  const ColumnMap& m = r.map;
  const int first = m.firstIndex + 1;
  const int last = m.lastIndex == 0 ? kOpenEndRow : m.lastIndex;
  const bool openEnd = m.lastIndex == 0;
  auto col = [&m](int p) { return m.column[size_t(p)] + 1; };
  // A column of -1 becomes 0 here and reads as empty text without asking the book.
  auto cell = [&](int row, int p) {
    return col(p) > 0 ? book.text(r.sheet, row, col(p)) : QString();
  };
  const int d = r.team.discipline;
  const bool needYear =
      !r.teamMembers && d == 6 && r.team.manType != 2 && !r.team.aesthetic && !r.groupFlag;
  const bool rangeSkips = d == 1 || d == 3 || d == 8 || (d == 6 && r.team.manType != 2) ||
                          (d == 7 && r.team.kataType != 1);
  // Below the sheet's last filled row there is nothing to read.
  const int end = std::min(last, book.lastRow(r.sheet));
  for (int row = first; row <= end; ++row) {
    if (progress && !progress(row - first, qint64(end) - first + 1)) break;
    QString sub;
    // Only flag 1 filters by subgroup; flag 2 shows the cell but keeps every subgroup. The filter
    // runs before the name test, so a row of another subgroup does not end an open-ended list even
    // when its name is empty.
    if (m.flag[6] == 1) {
      sub = normaliseSubgroup(cell(row, 6));
      if (sub != r.subgroup) continue;
    }
    const QString name = cell(row, 0);
    // With a fixed last row an empty name does not stop the reading, and the row may still be
    // listed.
    if (openEnd && name.isEmpty()) break;
    if (!r.teamMembers) {
      // The year filters go by the column alone, so they work even when the year's flag is 0 and
      // its cell is left out of the preview.
      const QString year = cell(row, 1);
      if (needYear && leadingNumber(year) == 0) continue;
      const int y = birthYearOf(year);
      // Both bounds are inclusive: with 2008 to 2010, a year of 2010 stays and 2011 is skipped. An
      // empty year counts as 0 and falls out of such a range.
      if ((y < r.yearFrom || y > r.yearTo) && r.onlyYear && rangeSkips) continue;
    }
    PreviewRow p;
    for (int k = 0; k < kListParams; ++k) {
      // A parameter that is not read keeps its empty cell, so the positions in `cells` stay fixed
      // for builderRowOf and the preview table.
      if (col(k) <= 0 || m.flag[size_t(k)] <= 0) continue;
      p.cells[size_t(k)] = k == 6 ? (m.flag[6] == 1 ? sub : normaliseSubgroup(cell(row, 6)))
                                  : data::cleanName(cell(row, k), true);
    }
    out.push_back(std::move(p));
  }
  return out;
}

// ---------------------------------------------------------------- loading

QStringList splitMembers(const QString& cell) {
  // Splitting an empty string gives one empty part, which would count as a member without a name.
  if (cell.isEmpty()) return {};
  return cell.split(QLatin1Char(','));
}

QString importedMembers(const QStringList& parts, const QString& year, int maxItems) {
  Members m;
  // Empty parts count too: "A,B," has three, and with `maxItems` 2 the first two are kept. The
  // same `n` goes to formatMembers as the number of items.
  const qsizetype n = maxItems > 0 ? std::min<qsizetype>(parts.size(), maxItems) : parts.size();
  for (qsizetype i = 0; i < n; ++i) m.items.push_back({trimSpaces(parts[i]), year, QString()});
  return formatMembers(m, int(n));
}

QString memberBirthYear(const ImportSettings& s, const QString& importYearFrom) {
  auto year = [](int y) { return y > 0 ? QString::number(y) : QString(); };
  switch (s.team.discipline) {
    case 5:
      // The middle year of the range, rounded down by the integer division: 2008 and 2011 give
      // 2009.
      if (s.aerAge <= 2) return year((s.aerFrom + s.aerTo) / 2);
      return year(s.aerAge == 3 ? s.aerTo : s.aerFrom);
    case 6: return year(int(leadingNumber(importYearFrom)));
    case 7: return year(s.kataAge == 5 ? s.kataTo : s.kataFrom);
    default: return QString();
  }
}

BuilderRow builderRowOf(const PreviewRow& p, bool teamMembers, const QString& year, int maxItems) {
  BuilderRow r;
  // In team-members mode the name still holds the whole cell, commas included; the members are cut
  // from the same cell separately. The subgroup, cell 6, is not passed on.
  r.name = trimSpaces(p.cells[0]);
  r.birth = trimSpaces(p.cells[1]);
  r.city = trimSpaces(p.cells[2]);
  r.club = trimSpaces(p.cells[3]);
  r.coach = trimSpaces(p.cells[4]);
  r.grade = trimSpaces(p.cells[5]);
  if (teamMembers) r.members = importedMembers(splitMembers(p.cells[0]), year, maxItems);
  return r;
}

// ---------------------------------------------------------------- members

int memberLimit(const TeamSettings& s) { return groups::memberSlots(s); }

int memberLimit(const core::Discipline& d) {
  using core::Sport;
  switch (d.sport) {
    case Sport::EST: return 15;
    case Sport::AER: {
      static constexpr int kAer[6] = {1, 2, 3, 5, 8, 8};
      // The range test keeps the index inside the table; a category outside 0..5 allows one
      // member.
      return d.AER_CAT >= 0 && d.AER_CAT <= 5 ? kAer[d.AER_CAT] : 1;
    }
    case Sport::MAN: return d.MAN_CAT == 1 ? 2 : d.MAN_CAT == 2 ? 6 : 1;
    case Sport::KAT: return 3;
    // DUET is asked before TRIO, so it decides when both are set.
    default: return d.DUET ? 2 : d.TRIO ? 3 : 9;
  }
}

std::vector<Member> readMemberRows(const office::SheetReader& book, int sheet, const ColumnMap& m,
                                   const std::function<bool(qint64, qint64)>& progress) {
  std::vector<Member> out;
  const int first = m.firstIndex + 1;
  const int last = m.lastIndex == 0 ? kMemberLastRow : m.lastIndex;
  auto cell = [&](int row, int p) {
    const int c = m.column[size_t(p)] + 1;
    return c > 0 ? book.text(sheet, row, c) : QString();
  };
  const int end = std::min(last, book.lastRow(sheet));
  for (int row = first; row <= end; ++row) {
    if (progress && !progress(row - first, qint64(end) - first + 1)) break;
    const QString name = cell(row, 0);
    // Unlike in readPreview, an empty name ends the list even when the map gives a fixed last row.
    // The texts are kept as the book gives them, without cleaning.
    if (name.isEmpty()) break;
    Member x;
    x.name = name;
    if (m.flag[1] != 0) x.birth = cell(row, 1);
    if (m.flag[2] != 0) x.grade = cell(row, 2);
    out.push_back(x);
  }
  return out;
}

}  // namespace groups
