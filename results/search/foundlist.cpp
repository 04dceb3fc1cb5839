/*
 * Derives the found list from the results list instead of describing it twice: captions, widths,
 * positions, sort fields and cell comparison are all looked up through listColumn, which steps
 * over the date column. foundRow turns one stored entry into display texts and a picture number,
 * using the map that groupRows loaded beforehand. carryIdentity maintains the texts by which
 * findRows recognises repeated entries.
 */
#include "results/search/foundlist.h"

#include <QLocale>

#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "data/values.h"
#include "platform/strings.h"
#include "results/listrows.h"
#include "tree/values.h"

namespace results::search {

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

const QString& outText() {
  static const QString t = S("ВК");
  return t;
}

// Null counts as not set.
bool flag(const data::Row& r, const char* f) { return data::optYes(r, f).value_or(false); }

// A score: 0 and Null empty, otherwise `decimals` in the regional format.
QString score(const data::Row& r, const QString& f, int decimals) {
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
  return tree::regionalFixed(*v, decimals);
}

// A place: 0 and Null empty, out of competition "ВК".
QString place(const data::Row& r, const QString& f) {
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
  // Stored places above 1000 mark entries out of competition: 1001 shows "ВК", while 1000 would
  // still print as a number.
  if (*v > 1000) return outText();
  return tree::regionalFixed(*v, 0);
}

// A stage place shown as it is stored.
QString plain(const data::Row& r, const char* f) {
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
  // Up to 15 significant digits without padding: 2.0 shows as 2, and 2.5 keeps its fraction.
  // Unlike place(), there is no "ВК" threshold.
  return QLocale().toString(*v, 'g', 15);
}

}  // namespace

const std::array<QString, kFoundColumns>& foundCaptions() {
  static const std::array<QString, kFoundColumns> c = [] {
    std::array<QString, kFoundColumns> a;
    for (int k = 0; k < kFoundColumns; ++k) a[size_t(k)] = captions()[size_t(listColumn(k))];
    a[fcResult] = S("Итог");  // "Сумма" in the results list
    return a;
  }();
  return c;
}

const std::array<int, kFoundColumns>& foundWidths() {
  static const std::array<int, kFoundColumns> w = [] {
    std::array<int, kFoundColumns> a{};
    for (int k = 0; k < kFoundColumns; ++k) a[size_t(k)] = widths()[size_t(listColumn(k))];
    a[fcResult] = 700;  // 800 in the results list
    return a;
  }();
  return w;
}

const std::array<int, kFoundColumns>& foundPositions() {
  // The results list's order, closed up where its date stands.
  static const std::array<int, kFoundColumns> p = [] {
    const int date = positions()[colDate];
    std::array<int, kFoundColumns> a{};
    for (int k = 0; k < kFoundColumns; ++k) {
      const int at = positions()[size_t(listColumn(k))];
      // With the date at position 4, position 3 stays and 5 becomes 4. The results stay unbroken,
      // which the window's column ordering and the export rely on.
      a[size_t(k)] = at > date ? at - 1 : at;
    }
    return a;
  }();
  return p;
}

// An index outside the list falls back to the name, so a query has a valid sort field in every
// case.
QString sortField(int column) {
  if (column >= 0 && column < kFoundColumns) return shownField(listColumn(column));
  return F(fld::GIRL_NAME);
}

bool isNumericColumn(int column) { return isNumberColumn(listColumn(column)); }

bool foundLess(int column, const QString& a, const QString& b) {
  return cellLess(listColumn(column), a, b);
}

// Rows of all kinds in the event are kept, not just the groups offered in the criterion list. If a
// FLOW_KEY repeats, the row read last wins.
GroupRows groupRows(data::Database& db, const QString& eventKey) {
  GroupRows rows;
  auto cur =
      db.cursor(data::Table::FLOWS,
                data::Where::keyPrefix(fld::FLOW_FULLKEY, eventKey + QLatin1Char('.')), QString(),
                {F(fld::FLOW_KEY), F(fld::FLOW_AER_CAT), F(fld::FLOW_AER_SEX), F(fld::FLOW_MAN_CAT),
                 F(fld::FLOW_KAT_TYPE), F(fld::FLOW_KAT_SEX)});
  while (cur.next()) rows[cur.text(fld::FLOW_KEY)] = cur.row();
  return rows;
}

FoundRow foundRow(const data::Row& g, const GroupRows& groups) {
  FoundRow r;
  auto& c = r.cells;
  c[fcName] = g.text(fld::GIRL_NAME);
  c[fcDob] = g.text(fld::GIRL_DOB);
  c[fcCategory] = g.text(fld::GIRL_CATEGORY);
  if (flag(g, fld::GIRL_ART_VK)) c[fcCategory] += S(" ВК");
  c[fcCity] = g.text(fld::GIRL_CITY);
  c[fcTeam] = g.text(fld::GIRL_TEAM);
  c[fcCoach] = g.text(fld::GIRL_COACH);
  // Null alone leaves the cell empty; a stored start number 0 is shown as "0", unlike scores and
  // places.
  if (const auto n = data::optInt(g, fld::GIRL_START_N)) c[fcStartN] = QString::number(*n);
  c[fcResult] = score(g, F(fld::GIRL_RESULT), 3);
  c[fcPos] = place(g, F(fld::GIRL_POS));
  // Slot 1 fills columns 9 and 16, slot 7 columns 15 and 22; the field arrays count from 0.
  for (int i = 1; i <= 7; ++i) {
    c[size_t(fcPosV1 + i - 1)] = place(g, F(fld::GIRL_POS_V_N[i - 1]));
    c[size_t(fcResultV1 + i - 1)] = score(g, F(fld::GIRL_RESULT_V_N[i - 1]), 3);
  }
  c[fcKey] = g.text(fld::GIRL_KEY);
  c[fcEstPred] = score(g, F(fld::GIRL_RESULT_EST_PRED), 3);
  c[fcEstPredPos] = plain(g, fld::GIRL_RESULT_EST_PRED_POS);
  c[fcEstFinal] = score(g, F(fld::GIRL_RESULT_EST_FINAL), 3);
  c[fcEstFinalPos] = plain(g, fld::GIRL_RESULT_EST_FINAL_POS);
  c[fcKat12Res] = score(g, F(fld::GIRL_KAT_1_2_RES), 1);
  c[fcKat12Pos] = plain(g, fld::GIRL_KAT_1_2_POS);
  c[fcKatFRes] = score(g, F(fld::GIRL_KAT_F_RES), 1);
  c[fcKatFPos] = plain(g, fld::GIRL_KAT_F_POS);
  const data::Row* group = nullptr;
  // The OFP and EST flags take precedence: with either set no group row is looked up, even if a
  // later flag is set too.
  const bool needsGroup =
      !flag(g, fld::GIRL_OFP) && !flag(g, fld::GIRL_EST) &&
      (flag(g, fld::GIRL_AER) || flag(g, fld::GIRL_MAN) || flag(g, fld::GIRL_KAT));
  if (needsGroup) {
    // Part 2 of the entry's full key has to equal a FLOW_KEY in the map.
    const auto it = groups.find(keyPart(g.text(fld::GIRL_FULLKEY), 2));
    if (it == groups.end())
      throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
    group = &it->second;
  }
  r.icon = rowIcon(g, group);
  return r;
}

void carryIdentity(const data::Row& g, Identity& cur) {
  static const char* const fields[6] = {fld::GIRL_NAME, fld::GIRL_DOB,  fld::GIRL_CATEGORY,
                                        fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH};
  // A Null field leaves the previous entry's text in place, so the entries must be passed in
  // reading order with the same array.
  for (int i = 0; i < 6; ++i)
    if (!g.isNull(fields[i])) cur[size_t(i)] = g.text(fields[i]);
  // The mark belongs to the identity, so otherwise equal entries in and out of competition are
  // listed as two rows.
  if (flag(g, fld::GIRL_ART_VK)) cur[2] += S(" ВК");
}

}  // namespace results::search
