/*
 * Turns stored result rows into finished cell texts, with one table builder per discipline. The
 * rhythmic builder starts from the texts of the selected list row, adds the marks of the RES row,
 * and then reads its own finished cells back to total them, so its steps depend on their order.
 * The other builders take their values straight from GIRLS fields, and fitness also needs the
 * group's row for its exercise names. Nothing here writes to the database.
 */
#include "results/marks.h"

#include <QLocale>
#include <iterator>

#include "data/fields.h"
#include "data/values.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "tree/listexport.h"
#include "tree/values.h"

namespace results {

namespace {

using platform::S;

// RES_V<slot><letter><judge>, RES_TV<slot><letter>, RES_PV<slot>K
QString judgeMark(int slot, char letter, int judge) {
  // The first five characters of the sample field name are the common stem, so slot 3, letter E
  // and judge 2 give RES_V3E2.
  return QLatin1StringView(fld::RES_V1D1).left(5) + QString::number(slot) + QLatin1Char(letter) +
         QString::number(judge);
}
QString computed(int slot, char letter) {
  // The stem is six characters here: slot 2 and letter A give RES_TV2A.
  return QLatin1StringView(fld::RES_TV1D).left(6) + QString::number(slot) + QLatin1Char(letter);
}
QString penalty(int slot) {
  return QLatin1StringView(fld::RES_PV1K).left(6) + QString::number(slot) + QLatin1Char('K');
}

// Reads a cell back from its shown text; a regional decimal comma has to become a point before
// parsing.
double shownNumber(const QString& t) { return tree::exportNumber(platform::commaToDot(t)); }

const QString& outText() {
  static const QString t = S("ВК");
  return t;
}

}  // namespace

QString regional(double v, int decimals) { return tree::regionalFixed(v, decimals); }
QString withPoint(double v, int decimals) { return platform::formatFixed(v, decimals); }
// Uses the fewest digits that read back as the same double, so 9.350 loses its last zero and place
// 3 shows no decimals.
QString asStored(double v) { return QLocale().toString(v, 'g', QLocale::FloatingPointShortest); }

QString athleteLine(const SourceRow& r) {
  QString s = r.name;
  if (!r.dob.isEmpty()) s += QStringLiteral(", ") + r.dob + S(" г.р.");
  return s + QStringLiteral(", ") + r.city;
}

RhythmicTable rhythmicTable(const SourceRow& src, const std::optional<data::Row>& res) {
  RhythmicTable t;
  for (int a = 0; a < 7; ++a) {
    t.score[size_t(a)] = src.slotScore[size_t(a)].trimmed();
    t.place[size_t(a)] = src.slotPlace[size_t(a)].trimmed();
  }
  t.total = src.total.trimmed();
  t.totalPlace = src.place.trimmed();
  // An empty total becomes a zero with three decimals, while an empty place stays empty.
  if (t.total.isEmpty()) t.total = regional(0, 3);
  if (res) {
    auto put = [&](QString& cell, const QString& field, int decimals) {
      // A null, zero or negative value leaves the cell empty, so a mark on screen is a positive
      // stored one.
      const double v = data::optReal(*res, field).value_or(0);
      if (v > 0) cell = regional(v, decimals);
    };
    for (int n = 1; n <= 7; ++n) {
      const int a = n - 1;
      for (int j = 1; j <= 4; ++j) {
        // Each slot has five cells but four judges: slot 2, judge 3 goes to 5 * 1 + 3 - 1 = 7, and
        // cell 9 stays empty.
        put(t.D[size_t(5 * a + j - 1)], judgeMark(n, 'D', j), 2);
        put(t.E[size_t(5 * a + j - 1)], judgeMark(n, 'E', j), 2);
        put(t.A[size_t(5 * a + j - 1)], judgeMark(n, 'A', j), 2);
      }
      put(t.penalty[size_t(a)], penalty(n), 2);
      put(t.compD[size_t(a)], computed(n, 'D'), 3);
      put(t.compE[size_t(a)], computed(n, 'E'), 3);
      put(t.compA[size_t(a)], computed(n, 'A'), 3);
    }
  }
  // The sums add the rounded cell texts, in single precision, so the cells must be filled before
  // this point. Two computed values of 0.0004 each show as zero and add nothing, where the stored
  // ones would give 0.001.
  float sum = 0, pen = 0;
  for (int a = 0; a < 7; ++a) {
    for (const QString* c : {&t.compD[size_t(a)], &t.compE[size_t(a)], &t.compA[size_t(a)]})
      sum = float(sum + float(shownNumber(*c)));
    pen = float(pen + float(shownNumber(t.penalty[size_t(a)])));
  }
  // A negative sum is shown as zero. Penalties have their own total and are not taken off this
  // one.
  t.scoreSum = regional(sum > 0 ? double(sum) : 0.0, 3);
  t.penaltySum = regional(pen > 0 ? double(pen) : 0.0, 2);
  return t;
}

ArtTable artTable(const data::Row& g) {
  ArtTable t;
  // A missing flag counts as women, which leaves cells 4 and 5 empty; the total sits at index 6
  // either way.
  t.men = data::optYes(g, fld::GIRL_ART_BOY).value_or(false);
  t.count = t.men ? 6 : 4;
  if (t.men)
    t.names = {S("Вольные упражнения"),  S("Конь"),       S("Кольца"), S("Опорный прыжок"),
               S("Параллельные брусья"), S("Перекладина")};
  else
    t.names = {S("Опорный прыжок"), S("Разновысокие брусья"),
               S("Бревно"),         S("Вольные упражнения"),
               QString(),           QString()};
  // Null and 0 mean no place yet. The limit is strict: 1000 is still printed as a number, 1001 as
  // out of competition.
  auto placeText = [](std::optional<qint64> p) {
    if (!p || *p == 0) return QString();
    if (*p > 1000) return outText();
    return asStored(double(*p));
  };
  for (int n = 1; n <= t.count && n <= int(std::size(fld::GIRL_RESULT_V_N)); ++n) {
    const double v = data::optReal(g, fld::GIRL_RESULT_V_N[n - 1]).value_or(0);
    // A zero apparatus score leaves its cell empty, whereas the total below is shown whenever it
    // is stored, even as zero.
    if (v != 0) t.score[size_t(n - 1)] = regional(v, 2);
    t.place[size_t(n - 1)] = placeText(data::optInt(g, fld::GIRL_POS_V_N[n - 1]));
  }
  if (const auto r = data::optReal(g, fld::GIRL_RESULT)) t.score[6] = regional(*r, 2);
  t.place[6] = placeText(data::optInt(g, fld::GIRL_POS));
  return t;
}

namespace {

// Null gives an empty text rather than a zero; the callers blank zeros themselves by comparing the
// finished text.
QString pointOrEmpty(const data::Row& g, const char* f, int decimals) {
  const auto v = data::optReal(g, f);
  return v ? withPoint(*v, decimals) : QString();
}
QString storedOrEmpty(const data::Row& g, const char* f) {
  const auto v = data::optReal(g, f);
  return v ? asStored(*v) : QString();
}

}  // namespace

std::array<QString, 6> kataCells(const data::Row& g) {
  std::array<QString, 6> c = {
      pointOrEmpty(g, fld::GIRL_KAT_1_RES, 1), pointOrEmpty(g, fld::GIRL_KAT_2_RES, 1),
      pointOrEmpty(g, fld::GIRL_KAT_F_RES, 1), pointOrEmpty(g, fld::GIRL_KAT_1_2_RES, 1),
      storedOrEmpty(g, fld::GIRL_KAT_1_2_POS), storedOrEmpty(g, fld::GIRL_KAT_F_POS)};
  // The comparison is made after rounding, so a result of 0.04 becomes 0.0 and is blanked too.
  for (QString& s : c)
    if (s == QLatin1String("0") || s == QLatin1String("0.0")) s.clear();
  return c;
}

std::array<QString, 6> aerobicsCells(const data::Row& g) {
  std::array<QString, 6> c = {
      pointOrEmpty(g, fld::GIRL_RESULT_AER_E, 3), pointOrEmpty(g, fld::GIRL_RESULT_AER_A, 3),
      pointOrEmpty(g, fld::GIRL_RESULT_AER_D, 3), pointOrEmpty(g, fld::GIRL_PENALTY_AER, 2),
      pointOrEmpty(g, fld::GIRL_RESULT_AER, 3),   storedOrEmpty(g, fld::GIRL_POS)};
  // The three-decimal form is that of the scores, the two-decimal one that of the penalty.
  for (QString& s : c)
    if (s == QLatin1String("0.000") || s == QLatin1String("0.00")) s.clear();
  return c;
}

std::array<QString, 12> aestheticCells(const data::Row& g) {
  // The order here is the order of the returned cells: preliminary, final and overall results
  // first, then the three places.
  const char* f[12] = {
      fld::GIRL_RESULT_EST_TV,       fld::GIRL_RESULT_EST_AV,        fld::GIRL_RESULT_EST_EX,
      fld::GIRL_RESULT_EST_PRED,     fld::GIRL_RESULT_EST_TV_F,      fld::GIRL_RESULT_EST_AV_F,
      fld::GIRL_RESULT_EST_EX_F,     fld::GIRL_RESULT_EST_FINAL,     fld::GIRL_RESULT,
      fld::GIRL_RESULT_EST_PRED_POS, fld::GIRL_RESULT_EST_FINAL_POS, fld::GIRL_POS};
  std::array<QString, 12> c;
  for (int i = 0; i < 12; ++i) {
    c[size_t(i)] = storedOrEmpty(g, f[i]);
    if (c[size_t(i)] == QLatin1String("0")) c[size_t(i)].clear();
  }
  return c;
}

FitnessTable fitnessTable(const data::Row& g, const data::Row* group) {
  FitnessTable t;
  // Without a group row there are no exercise lines, but sum and place are still filled. The loop
  // also stops at the end of the field table if the stored count is larger.
  const int count = group ? int(data::optInt(*group, fld::FLOW_OFP_N).value_or(0)) : 0;
  for (int n = 1; n <= count && n <= int(std::size(fld::FLOW_OFP_EX_N)); ++n) {
    const QString name = group->text(fld::FLOW_OFP_EX_N[n - 1]);
    const double v = data::optReal(g, fld::GIRL_RESULT_OFP_N[n - 1]).value_or(0);
    // An exercise without a positive mark keeps its line with an empty mark, so the list shows the
    // group's whole programme.
    t.rows.emplace_back(name, v > 0 ? regional(v, 1) : QString());
  }
  t.sum = storedOrEmpty(g, fld::GIRL_RESULT);
  t.place = storedOrEmpty(g, fld::GIRL_POS);
  return t;
}

}  // namespace results
