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
  if (*v > 1000) return outText();
  return tree::regionalFixed(*v, 0);
}

// A stage place shown as it is stored.
QString plain(const data::Row& r, const char* f) {
  const auto v = data::optReal(r, f);
  if (!v || *v == 0) return QString();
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
      a[size_t(k)] = at > date ? at - 1 : at;
    }
    return a;
  }();
  return p;
}

QString sortField(int column) {
  if (column >= 0 && column < kFoundColumns) return shownField(listColumn(column));
  return F(fld::GIRL_NAME);
}

bool isNumericColumn(int column) { return isNumberColumn(listColumn(column)); }

bool foundLess(int column, const QString& a, const QString& b) {
  return cellLess(listColumn(column), a, b);
}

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

int foundIcon(const data::Row& g, const data::Row* group) {
  struct Set {
    int plain, first, second, third, none;
  };
  auto pick = [&](const Set& s) {
    const auto pos = data::optInt(g, fld::GIRL_POS);
    if (!pos) return s.none;
    if (*pos == 1) return s.first;
    if (*pos == 2) return s.second;
    if (*pos == 3) return s.third;
    return s.plain;
  };
  auto groupInt = [&](const char* f) -> qint64 {
    return group ? data::optInt(*group, f).value_or(-1) : -1;
  };
  const Set rhythmic{1, 3, 4, 5, 10}, men{42, 43, 44, 45, 46};
  if (flag(g, fld::GIRL_OFP)) return pick({15, 12, 13, 14, 16});
  if (flag(g, fld::GIRL_EST)) return pick({17, 18, 19, 20, 21});
  if (flag(g, fld::GIRL_AER)) {
    const qint64 cat = groupInt(fld::FLOW_AER_CAT), sex = groupInt(fld::FLOW_AER_SEX);
    if (cat == 0 && sex == 0) return pick({22, 23, 24, 25, 26});
    if (cat == 0 && sex == 1) return pick({27, 28, 29, 30, 31});
    if (cat == 1) return pick({32, 33, 34, 35, 36});
    if (cat >= 2 && cat <= 5) return pick({37, 38, 39, 40, 41});
    return 0;
  }
  if (flag(g, fld::GIRL_MAN)) {
    const qint64 cat = groupInt(fld::FLOW_MAN_CAT);
    if (cat == 0) return pick(men);
    if (cat == 1) return pick({47, 48, 49, 50, 51});
    if (cat == 2) return pick({52, 53, 54, 55, 56});
    return 0;
  }
  if (flag(g, fld::GIRL_KAT)) {
    const bool has = data::optReal(g, fld::GIRL_KAT_1_RES).value_or(0) > 0 ||
                     data::optReal(g, fld::GIRL_KAT_2_RES).value_or(0) > 0 ||
                     data::optReal(g, fld::GIRL_KAT_F_RES).value_or(0) > 0;
    const qint64 type = groupInt(fld::FLOW_KAT_TYPE), sex = groupInt(fld::FLOW_KAT_SEX);
    if (type == 0 && sex == 0) return has ? 42 : 46;
    if (type == 0 && sex == 1) return has ? 1 : 10;
    if (type == 1) return has ? 47 : 51;
    return 0;
  }
  if (flag(g, fld::GIRL_ART)) return pick(flag(g, fld::GIRL_ART_BOY) ? men : rhythmic);
  return pick(data::optInt(g, fld::GIRL_IS_GROUP).value_or(0) == 0 ? rhythmic
                                                                   : Set{2, 7, 8, 9, 11});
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
  if (const auto n = data::optInt(g, fld::GIRL_START_N)) c[fcStartN] = QString::number(*n);
  c[fcResult] = score(g, F(fld::GIRL_RESULT), 3);
  c[fcPos] = place(g, F(fld::GIRL_POS));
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
  const bool needsGroup =
      !flag(g, fld::GIRL_OFP) && !flag(g, fld::GIRL_EST) &&
      (flag(g, fld::GIRL_AER) || flag(g, fld::GIRL_MAN) || flag(g, fld::GIRL_KAT));
  if (needsGroup) {
    const auto it = groups.find(keyPart(g.text(fld::GIRL_FULLKEY), 2));
    if (it == groups.end())
      throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
    group = &it->second;
  }
  r.icon = foundIcon(g, group);
  return r;
}

void carryIdentity(const data::Row& g, Identity& cur) {
  static const char* const fields[6] = {fld::GIRL_NAME, fld::GIRL_DOB,  fld::GIRL_CATEGORY,
                                        fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH};
  for (int i = 0; i < 6; ++i)
    if (!g.isNull(fields[i])) cur[size_t(i)] = g.text(fields[i]);
  if (flag(g, fld::GIRL_ART_VK)) cur[2] += S(" ВК");
}

}  // namespace results::search
