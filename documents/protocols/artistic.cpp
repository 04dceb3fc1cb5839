/*
 * Produces the artistic gymnastics summary workbook: an all-around table, a sheet of per-apparatus
 * result blocks, or both. artisticSummary settles the kind and the file path, artSummary reads the
 * group into an ArtSummary and refuses groups it can't print, and writeArtSummary draws each sheet
 * from that one structure. On each sheet the title block comes first, then the table, whose
 * function returns the base row from which the judges' signatures are placed, and the page layout
 * last, because it needs the final row numbers. Apparatus are handled by number from 1, so arrays
 * are indexed with the number minus 1.
 */
#include "documents/protocols/artistic.h"

#include <algorithm>

#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmdocformatart.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writerframe.h"
#include "documents/protocols/rhythmic.h"
#include "documents/protocols/summary.h"
#include "documents/texts/artagetexts.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/lngdate.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

using office::Edge;
using office::HAlign;
using office::VAlign;

// Indexed by apparatus number minus 1, in the same order as the score and place slots; reordering
// the names would put results under the wrong apparatus.
const char* const kMenApparatus[6] = {
    "Вольные упражнения", "Конь", "Кольца", "Опорный прыжок", "Параллельные брусья", "Перекладина"};
const char* const kWomenApparatus[4] = {"Опорный прыжок", "Разновысокие брусья", "Бревно",
                                        "Вольные упражнения"};

}  // namespace

// The numbers are not range-checked: they must be 1 to 6 for men and 1 to 4 for women.
QStringList artApparatusNames(bool men, const std::vector<int>& apparatus) {
  QStringList out;
  for (int n : apparatus) out << S(men ? kMenApparatus[n - 1] : kWomenApparatus[n - 1]);
  return out;
}

// An apparatus block takes 4 columns plus a gap, so three men's blocks end at 3 * 5 - 1 = 14 and
// two women's at 2 * 5 - 1 = 9. The all-around table has 7 fixed columns, one per apparatus, then
// total and place: six apparatus give 15.
int artLastColumn(bool apparatusSheet, bool men, int apparatusCount) {
  if (apparatusSheet) return men ? 14 : 9;
  return apparatusCount + 9;
}

// The formatted texts are compared, not the stored values, so an event whose two dates read the
// same prints one date.
QString artDateText(const QString& start, const QString& end, int language) {
  const QString a = lngDate(start, language);
  const QString b = lngDate(end, language);
  return a == b ? a : a + u'-' + b;
}

QString artTitleText(bool apparatusSheet, bool qualification) {
  if (apparatusSheet)
    return qualification ? S("Квалификация в отдельных видах многоборья")
                         : S("Финалы в отдельных видах многоборья");
  return qualification ? S("Квалификационные соревнования") : S("Финальные соревнования");
}

QString artAgeText(const QString& from, const QString& to) {
  if (from == to) return u'(' + from + S(" г.)");
  return S(" (") + from + u'-' + to + S(" г.)");
}

QString artAgeLine(const QString& ageName, const QString& gradeName, const QString& from,
                   const QString& to) {
  return cutAgeName(ageName) + S(", ") + gradeName + u' ' + artAgeText(from, to);
}

// Callers compare the rounded result with 0.0 to tell whether there is a score to print, so a
// value that rounds to zero counts as no score.
double artScore(const QVariant& stored) { return platform::roundHalfEven(resultValue(stored), 3); }

QString artJudgeName(const ArtJudge& j) { return j.name + S(" (") + j.city + u')'; }

// One pass over the group's gymnasts fills two independent results: the all-around lines and, per
// apparatus, the list of placed gymnasts. Throws DbError when the group has no row.
ArtSummary readArtSummary(data::Database& db, const QString& groupKey, const QString& eventKey,
                          int language) {
  ArtSummary s;
  const auto flow = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!flow) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  const core::Discipline disc = core::Discipline::fromFlow(*flow);
  s.men = disc.ART_MAN;
  // The panel's apparatus, not a line by grade: every slot it adds up to
  // the total is printed, and no slot it never shows.
  s.apparatus = core::artApparatus(disc);
  s.qualification = flow->yes(fld::FLOW_ART_TYPE);
  s.ageName = flow->text(fld::FLOW_ART_AGE_NAME);
  s.gradeName = flow->text(fld::FLOW_ART_GRADE_NAME);
  s.ageFrom = flow->text(fld::FLOW_AGE_FROM);
  s.ageTo = flow->text(fld::FLOW_AGE_TO);
  s.ageNumber = int(flow->integer(fld::FLOW_ART_AGE_NUMBER));

  const data::Row ev = eventRow(db, eventKey);
  s.eventName = ev.text(fld::EVENT_NAME);
  s.eventCity = ev.text(fld::EVENT_CITY);
  s.dateText = artDateText(ev.text(fld::EVENT_START), ev.text(fld::EVENT_END), language);

  // The dot after the group's key keeps a group whose key ends in 1 from also taking in the
  // gymnasts of one ending in 10. The order by place and then id is the order in which the
  // all-around lines are printed.
  const data::Recordset rows =
      db.select(data::Table::GIRLS,
                data::Where::keyPrefix(fld::GIRL_FULLKEY, flow->text(fld::FLOW_FULLKEY) + u'.'),
                QString::fromLatin1(fld::GIRL_POS) + QStringLiteral(", ") +
                    QString::fromLatin1(fld::GIRL_ID));
  // Each entry carries its sort key, the apparatus place and the gymnast's id, because the rows
  // arrive in all-around order.
  std::array<std::vector<std::pair<std::pair<qint64, qint64>, ArtSummary::Placed>>, 6> placed;
  for (const data::Row& r : rows) {
    for (int n = 0; n < 6; ++n) {
      const char* posField = fld::GIRL_POS_V_N[n];
      // A Null, zero or negative place keeps the gymnast out of this apparatus only.
      if (r.isNull(posField) || r.integer(posField) <= 0) continue;
      placed[size_t(n)].push_back({{r.integer(posField), r.integer(fld::GIRL_ID)},
                                   {r.text(fld::GIRL_CITY), r.text(fld::GIRL_NAME),
                                    r.value(fld::GIRL_RESULT_V_N[n]), r.value(posField)}});
    }
    // This test has to follow the apparatus loop: a gymnast without an all-around place may still
    // be placed on an apparatus.
    if (r.isNull(fld::GIRL_POS) || r.integer(fld::GIRL_POS) <= 0) continue;
    ArtSummary::Line l;
    l.team = r.text(fld::GIRL_TEAM);
    l.city = r.text(fld::GIRL_CITY);
    l.name = r.text(fld::GIRL_NAME);
    l.dob = r.value(fld::GIRL_DOB);
    l.category = r.text(fld::GIRL_CATEGORY);
    l.outOfCompetition = r.yes(fld::GIRL_ART_VK);
    l.coach = r.text(fld::GIRL_COACH);
    // All six slots are copied whatever the group competes on; the writer picks the ones listed in
    // s.apparatus.
    for (int k = 0; k < 6; ++k) l.scores[size_t(k)] = r.value(fld::GIRL_RESULT_V_N[k]);
    l.total = r.value(fld::GIRL_RESULT);
    l.place = r.value(fld::GIRL_POS);
    s.lines.push_back(std::move(l));
  }
  for (size_t n = 0; n < 6; ++n) {
    auto& v = placed[n];
    // Only the key is compared, and equal places fall back to the id: keys (1, 7), (2, 5), (1, 3)
    // come out as ids 3, 7, 5.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& e : v) s.placed[n].push_back(std::move(e.second));
  }

  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_CITY});
  while (c.next()) {
    const data::Row& r = c.row();
    s.judges.push_back(
        {r.text(fld::JUDGE_CATEGORY), r.text(fld::JUDGE_NAME), r.text(fld::JUDGE_CITY)});
  }
  return s;
}

// The date starts two columns before the table's right edge, at column 12 for a table of 14
// columns, so lastCol has to be the width of the table drawn below.
void writeArtTitleBlock(office::Sheet& sh, const ArtSummary& s, bool apparatusSheet, int lastCol) {
  sh.setText(1, 1, s.eventName);
  sh.setText(2, 2, s.eventCity);
  sh.cell(2, 2).setBold(true);
  sh.setText(2, lastCol - 2, s.dateText);
  sh.cell(2, lastCol - 2).setBold(true);
  sh.setText(3, 1, artTitleText(apparatusSheet, s.qualification));
  sh.setText(5, 1, artAgeLine(s.ageName, s.gradeName, s.ageFrom, s.ageTo));
  // Row 2 is left unmerged because it holds two texts, the city and the date.
  for (int row : {1, 3, 5}) {
    office::Range r = sh.range(row, 1, row, lastCol);
    r.merge().setHAlign(row == 5 ? HAlign::Left : HAlign::Center).setBold(true);
  }
  sh.select(office::Rect{5, 1, 5, lastCol});
}

namespace {

// Numeric types are written as numbers and the rest, dates included, as text. A Null leaves the
// cell untouched.
void setValue(office::Sheet& sh, int row, int col, const QVariant& v) {
  if (v.isNull()) return;
  const int t = v.typeId();
  if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
      t == QMetaType::Float)
    sh.setNumber(row, col, v.toDouble());
  else
    sh.setText(row, col, v.toString());
}

// A place as stored, "ВК" out of competition.
void placeCell(office::Sheet& sh, int row, int col, const QVariant& v) {
  const QString place = placeText(v);
  if (place == QStringLiteral("ВК"))
    sh.setText(row, col, place);
  else
    setValue(sh, row, col, v);
}

// `v` is already rounded to its three decimals.
void scoreCell(office::Sheet& sh, int row, int col, double v) {
  sh.setNumber(row, col, v);
  sh.cell(row, col).setNumberFormat(QStringLiteral("0.000"));
}

}  // namespace

// Draws the header in row 6 and gymnast i, counted from 0, in row i + 7. Returns the row just
// below the table, the base row for the signatures.
int writeArtAllAround(office::Sheet& sh, const ArtSummary& s, Progress* progress) {
  const std::vector<int>& app = s.apparatus;
  const int count = int(app.size());
  const int last = artLastColumn(false, s.men, count);
  const QStringList fixed = {S("№"),
                             S("Организация"),
                             S("Город"),
                             S("Ф.И.О."),
                             S("Дата рождения"),
                             S("Спортивный разряд (выступает)"),
                             S("Ф.И.О. Тренера")};
  for (int c = 0; c < fixed.size(); ++c) sh.setText(6, c + 1, fixed[c]);
  const QStringList heads = artApparatusNames(s.men, app);
  for (int k = 0; k < count; ++k) sh.setText(6, 8 + k, heads[k]);
  sh.setText(6, count + 8, S("Сумма многоборья"));
  sh.setText(6, last, S("Место"));

  const int n = int(s.lines.size());
  if (progress) progress->setRange(n);
  for (int i = 0; i < n; ++i) {
    const ArtSummary::Line& l = s.lines[size_t(i)];
    const int r = i + 7;
    sh.setNumber(r, 1, double(i + 1));
    if (!l.team.isEmpty()) sh.setText(r, 2, l.team);
    if (!l.city.isEmpty()) sh.setText(r, 3, l.city);
    if (!l.name.isEmpty()) sh.setText(r, 4, l.name);
    setValue(sh, r, 5, l.dob);
    QString grade = l.category;
    if (l.outOfCompetition) grade += S(" ВК");
    if (!grade.isEmpty()) sh.setText(r, 6, grade);
    if (!l.coach.isEmpty()) sh.setText(r, 7, l.coach);
    // The column follows the position in the apparatus list, the score follows the apparatus
    // number: with the list 1, 3 the second column, 9, shows scores[2].
    for (int k = 0; k < count; ++k) {
      // A negative score prints as it is: the row adds up to its total.
      if (const double v = artScore(l.scores[size_t(app[size_t(k)] - 1)]); v != 0.0)
        scoreCell(sh, r, 8 + k, v);
      else
        sh.setText(r, 8 + k, S(kArtNoScore));
    }
    // A gymnast with a place but no stored total keeps the cell empty.
    if (!l.total.isNull())
      scoreCell(sh, r, count + 8, platform::roundHalfEven(resultValue(l.total), 3));
    placeCell(sh, r, last, l.place);
    if (progress) progress->setStep(i + 1);
  }

  // Formatting: N + 6 is the last gymnast row.
  const int end = n + 6;
  const double widths[7] = {4, 12, 12, 12, 9, 11, 12};
  for (int c = 0; c < 7; ++c) sh.setColumnWidth(c + 1, widths[c]);
  // The whole table is formatted first and the header and centred columns after it; in the reverse
  // order this general alignment would undo theirs.
  sh.range(6, 1, end, last)
      .setGrid(office::thinLine())
      .setAlign(HAlign::General, VAlign::Center)
      .setWrap(true);
  sh.range(6, 1, 6, last).setAlign(HAlign::Center, VAlign::Center).setBold(true).setFontSize(9);
  // Without gymnasts the last row is 6, and ranges from 7 to 6 would run backwards into the
  // header.
  if (n > 0) {
    sh.range(7, 1, end, 1).setAlign(HAlign::Center, VAlign::Center);
    sh.range(7, 5, end, 6).setAlign(HAlign::Center, VAlign::Center);
    sh.range(7, 8, end, last).setAlign(HAlign::Center, VAlign::Center);
  }
  sh.range(1, 1, end + 5, last).setFontName(S("Times New Roman"));
  sh.select(6, 1);
  // The header height is fitted last because font, size, wrapping and column widths all affect it.
  sh.row(6).autofitRows();
  return end + 1;
}

// Judge k, counted from 1, signs in row baseRow + 2k, so a base of 20 gives rows 22, 24 and so on.
// writeArtSummary works out the same rows to wrap the names; a change of step has to be made in
// both places.
void writeArtJudgesBlock(office::Sheet& sh, const std::vector<ArtJudge>& judges, int baseRow) {
  int r = baseRow;
  for (const ArtJudge& j : judges) {
    r += 2;
    if (!j.role.isEmpty()) sh.setText(r, 1, j.role);
    sh.setText(r, 5, artJudgeName(j));
    sh.range(r, 3, r, 4).setBorder(Edge::Bottom, office::thinLine());
  }
}

// The tallest block decides, and the minimum of 1 keeps one row under the heading even when all
// blocks are empty.
int ArtBlockRow::height() const {
  int h = 1;
  for (const ArtBlock& b : blocks) h = std::max(h, b.count);
  return h;
}

// Splits the apparatus into rows of three blocks for men or two for women and gives each row its
// first sheet row. With counts 5, 8 and 2 the first row has its heading in 6 and gymnasts in 7 to
// 14; the next starts at 6 + 8 + 3 = 17, which leaves rows 15 and 16 empty.
std::vector<ArtBlockRow> artApparatusRows(bool men, const std::vector<int>& apparatus,
                                          const std::array<int, 6>& counts) {
  const size_t perRow = men ? 3 : 2;
  std::vector<std::vector<int>> rows;
  // The last row takes what is left, so it may hold fewer blocks than the others.
  for (size_t i = 0; i < apparatus.size(); i += perRow)
    rows.emplace_back(apparatus.begin() + long(i),
                      apparatus.begin() + long(std::min(apparatus.size(), i + perRow)));
  std::vector<ArtBlockRow> out;
  int start = 6;
  // The loop variable hides the parameter of the same name: inside, apparatus is the slice for one
  // row of blocks.
  for (const auto& apparatus : rows) {
    ArtBlockRow row;
    row.start = start;
    for (size_t k = 0; k < apparatus.size(); ++k) {
      const int n = apparatus[k];
      row.blocks.push_back({int(k), n, S(men ? kMenApparatus[n - 1] : kWomenApparatus[n - 1]),
                            counts[size_t(n - 1)]});
    }
    start = row.start + row.height() + 3;
    out.push_back(std::move(row));
  }
  return out;
}

void ART_SvodBlockRow(office::Sheet& sh, const ArtBlockRow& row, const ArtSummary& s,
                      Progress* progress) {
  const int r = row.start;
  for (const ArtBlock& b : row.blocks) {
    const int c = b.firstColumn();
    sh.setText(r, c, S("Город"));
    sh.setText(r, c + 1, S("Ф.И.О."));
    sh.setText(r, c + 2, b.name);
    sh.setText(r, c + 3, S("Место"));
  }
  for (const ArtBlock& b : row.blocks) {
    const int c = b.firstColumn();
    const auto& placed = s.placed[size_t(b.apparatus - 1)];
    // The progress range starts anew for each block, since each has its own number of gymnasts.
    if (progress) progress->setRange(int(placed.size()));
    for (size_t i = 0; i < placed.size(); ++i) {
      const ArtSummary::Placed& p = placed[i];
      const int rr = r + int(i) + 1;
      if (!p.city.isEmpty()) sh.setText(rr, c, p.city);
      if (!p.name.isEmpty()) sh.setText(rr, c + 1, p.name);
      // A zero score leaves the cell empty here, while the all-around table prints kArtNoScore in
      // its place.
      if (const double v = artScore(p.score); v != 0.0) scoreCell(sh, rr, c + 2, v);
      placeCell(sh, rr, c + 3, p.place);
      if (progress) progress->setStep(int(i) + 1);
    }
  }
}

void ART_SvodBlockRowFormat(office::Sheet& sh, const ArtBlockRow& row, bool men, bool widths,
                            int lastCol) {
  const int r = row.start;
  const int h = row.height();
  // Widths belong to whole sheet columns, so setting them with the first row of blocks serves the
  // rows below as well. The wide columns hold city and name; 5 and 10 are the gaps between the
  // men's blocks.
  if (widths) {
    for (int c : {1, 2, 6, 7}) sh.setColumnWidth(c, 12);
    if (men) {
      for (int c : {11, 12}) sh.setColumnWidth(c, 12);
      for (int c : {5, 10}) sh.setColumnWidth(c, 3);
    }
  }
  office::Range header = sh.range(r, 1, r, lastCol);
  if (men) {
    // The header lies inside this range, so its own centring has to be set afterwards to last.
    sh.range(r, 1, r + h, lastCol).setAlign(HAlign::General, VAlign::Center).setWrap(true);
    header.setAlign(HAlign::Center, VAlign::Center).setWrap(true).setBold(true).setFontSize(9);
  } else {
    header.setAlign(HAlign::Center, VAlign::Bottom).setWrap(false).setBold(true);
    header.setFontName(S("Calibri")).setFontSize(9);
    sh.range(r, 1, r + h, lastCol).setVAlign(VAlign::Center).setWrap(true);
  }
  // The grid ends at the block's own last gymnast, not at the height of the row, so a short block
  // beside a taller one has no empty ruled rows.
  auto borders = [&](const ArtBlock& b) {
    const int c = b.firstColumn();
    sh.range(r, c, r + b.count, std::min(c + 3, lastCol)).setGrid(office::thinLine());
  };
  auto centred = [&](const ArtBlock& b) {
    const int c = b.firstColumn();
    // An empty block still centres the two rows r and r + 1.
    sh.range(std::min(r + 1, r + b.count), c + 2, std::max(r + 1, r + b.count), c + 3)
        .setAlign(HAlign::Center, VAlign::Center)
        .setWrap(true);
  };
  if (men) {
    for (const ArtBlock& b : row.blocks) borders(b);
    for (const ArtBlock& b : row.blocks) centred(b);
  } else {
    for (const ArtBlock& b : row.blocks) {
      borders(b);
      centred(b);
    }
  }
}

// Returns the base row for the signatures, taken from the last row of blocks. The apparatus list
// must not be empty, because rows.back() needs at least one row.
int ART_SvodApparatusSheet(office::Sheet& sh, const ArtSummary& s, Progress* progress) {
  const int last = artLastColumn(true, s.men, int(s.apparatus.size()));
  std::array<int, 6> counts{};
  for (size_t n = 0; n < 6; ++n) counts[n] = int(s.placed[n].size());
  const std::vector<ArtBlockRow> rows = artApparatusRows(s.men, s.apparatus, counts);
  for (size_t i = 0; i < rows.size(); ++i) {
    ART_SvodBlockRow(sh, rows[i], s, progress);
    ART_SvodBlockRowFormat(sh, rows[i], s.men, i == 0, last);
  }
  sh.range(1, 1, artApparatusFontEnd(rows.back()), last).setFontName(S("Times New Roman"));
  sh.select(6, 1);
  return artApparatusBaseRow(rows.back());
}

// Writes one sheet or two, depending on kind. The pass lambda does all the work for a sheet, so
// both kinds get the same order of title, table, signatures and page layout.
void writeArtSummary(office::Workbook& wb, const ArtSummary& s, int kind, Progress* progress) {
  wb.selectSheet(1);
  auto pass = [&](office::Sheet& sh, bool apparatusSheet) {
    writeArtTitleBlock(sh, s, apparatusSheet,
                       artLastColumn(apparatusSheet, s.men, int(s.apparatus.size())));
    const int base = apparatusSheet ? ART_SvodApparatusSheet(sh, s, progress)
                                    : writeArtAllAround(sh, s, progress);
    writeArtJudgesBlock(sh, s.judges, base);
    const int last = artLastColumn(apparatusSheet, s.men, int(s.apparatus.size()));
    // Long names wrap inside the table's width rather than widen the page.
    for (size_t k = 1; k <= s.judges.size(); ++k)
      office::keepInsideWidth(sh, base + 2 * int(k), 5, last);
    office::fitWords(sh, {6, 1, sh.lastRow(), last}, true);
    // The signatures stay with the table's last rows, a row of apparatus
    // blocks with its first rows.
    std::vector<std::pair<int, int>> keep = office::keepWithLastRows(7, base - 1, sh.lastRow());
    std::vector<int> blocks;
    std::vector<std::pair<int, int>> headed, parts;
    if (apparatusSheet) {
      std::array<int, 6> counts{};
      // Counts and rows are worked out just as in ART_SvodApparatusSheet, so the page breaks match
      // the blocks already drawn. A change in how one computes them has to reach the other.
      for (size_t n = 0; n < 6; ++n) counts[n] = int(s.placed[n].size());
      // A row of blocks prints whole under its heading where a page holds
      // it (the last one with the signatures), else its heading with its
      // first rows.
      const std::vector<ArtBlockRow> rows = artApparatusRows(s.men, s.apparatus, counts);
      // The titles never print alone: they keep the first row's heading
      // and its first rows.
      const ArtBlockRow& first = rows.front();
      // With the first heading in row 6 and at least two rows of gymnasts, rows 1 to 8 are kept
      // together; min stops at the end of a shorter row of blocks.
      keep.emplace_back(1, first.start + std::min(2, first.height()));
      // A row taller than a page heads each of its pages.
      for (const ArtBlockRow& row : rows) {
        keep.emplace_back(row.start, row.start + std::min(2, row.height()));
        keep.emplace_back(row.start, row.start + row.height());
        headed.emplace_back(row.start, row.start + row.height());
      }
      keep.emplace_back(rows.back().start, sh.lastRow());
      // Blocks side by side may go on pages of their own; a heading copied
      // at a break heads only the blocks that go on below it.
      for (int c = 6; c < last; c += 5) blocks.push_back(c);
      // A men's sheet, 14 columns wide, gives the parts 1 to 4, 6 to 9 and 11 to 14, with new
      // blocks starting at 6 and 11. A women's sheet of 9 columns gives 1 to 4 and 6 to 9.
      for (int c = 1; c < last; c += 5) parts.emplace_back(c, std::min(c + 3, last));
    }
    // The all-around table has a single heading, row 6. The apparatus sheet has one per row of
    // blocks, so it passes 0 here and describes its headings through headedTables and headedParts.
    office::layOutPage(sh, {.headingFirst = apparatusSheet ? 0 : 6,
                            .headingLast = 6,
                            .keepTogether = keep,
                            .blockStarts = blocks,
                            .headedTables = headed,
                            .headedParts = parts});
    sh.select(1, 1);
  };
  if (kind == kArtBoth) {
    office::Sheet& first = wb.sheet(1);
    pass(first, false);
    first.setName(S("Многоборье"));
    office::Sheet& second = wb.addSheet(S("Отдельные виды"));
    pass(second, true);
  } else {
    // Any kind other than kArtBoth and kArtApparatus gives the all-around sheet.
    pass(wb.sheet(1), kind == kArtApparatus);
  }
  wb.selectSheet(1);
}

// Reads and checks the data before any document is started, so a refused group ends in a message
// and Cancelled. A failed read returns Failed and leaves s empty.
RunResult artSummary(const ArtSummaryJob& job) {
  data::Database& db = core::db();
  std::optional<ArtSummary> s;
  if (!runWriter([&] { s = readArtSummary(db, job.groupKey, job.eventKey, job.language); },
                 job.docFileName))
    return RunResult::Failed;
  // Only all-around places count here: a group with places on single apparatus alone is refused
  // too, even for the apparatus sheet.
  if (s->lines.empty()) {
    platform::msgBox(S(kArtNoScoresMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  // artisticSummary has made this check already; it is repeated for callers that come here
  // directly with a finished job.
  if (core::isMixedArtGroup(s->ageNumber)) {
    platform::msgBox(S(kArtMixedMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  // Always a workbook.
  return runDocument(
      {.docFileName = job.docFileName,
       .progressTitle = S(kArtProgressTitle),
       .fill = [&](office::Workbook& wb,
                   Progress& progress) { writeArtSummary(wb, *s, job.kind, &progress); },
       .owner = job.owner});
}

// The mixed group is refused before any dialog, so the user is not asked for options and a file
// name in vain. Both dialogs can be skipped: the first when the job brings options, the second
// when it brings a file name.
RunResult artisticSummary(const SummaryJob& job) {
  std::optional<data::Row> flow;
  if (!runWriter([&] { flow = groupRow(core::db(), job.groupKey); })) return RunResult::Failed;
  if (core::isMixedArtGroup(flow->integer(fld::FLOW_ART_AGE_NUMBER))) {
    platform::msgBox(S(kArtMixedMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  int kind = 0;
  if (job.options) {
    kind = job.options->ART_SVOD_TYPE;
  } else {
    if (!askArtSummary(job.owner)) return RunResult::Cancelled;
    // Read only after the dialog is accepted, so that the choice made there is the one used.
    kind = docOptions().ART_SVOD_TYPE;
  }
  QString path = job.docFileName;
  if (path.isEmpty()) {
    // The artistic protocol is a workbook only.
    path = askDocFileName(rhythmicFileName(artDescription(*flow, kind)), false, job.owner);
    if (path.isEmpty()) return RunResult::Cancelled;
  }
  // A job without a language of its own takes the application's document language.
  return artSummary({.groupKey = job.groupKey,
                     .eventKey = job.eventKey,
                     .kind = kind,
                     .docFileName = path,
                     .language = job.language.value_or(core::app().DocLanguage),
                     .owner = job.owner});
}

}  // namespace documents
