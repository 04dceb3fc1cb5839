/*
 * Builds the protocol of one kata category: the database rows become a KataProtocol, which is then
 * written to a landscape sheet. kataSummary drives it, reading first, then asking for options,
 * then choosing between a two-round layout of 19 columns and a final layout of 26. That choice is
 * passed on as finalLayout and decides the columns as well as which place is printed and used for
 * the winners. Marks, results and places are taken as stored; what is worked out here is which
 * marks to strike and who stands on the first three places.
 */
#include "documents/protocols/kata.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/clearname.h"
#include "documents/texts/eventtexts.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

// Marks per round. The index runs from 0 to 4 and is also the suffix of the mark fields; index 0
// is the column headed "Рефери".
constexpr int kMarks = 5;
// The round arrays here run in parallel: index 0 is the first round, 1 the second, 2 the final.
// The same index is used for marks, results and struck in a line.
const char* const kMarkPrefix[3] = {"GIRL_KAT_1_RES_", "GIRL_KAT_2_RES_", "GIRL_KAT_F_RES_"};
const char* const kResult[3] = {fld::GIRL_KAT_1_RES, fld::GIRL_KAT_2_RES, fld::GIRL_KAT_F_RES};
const char* const kMinN[3] = {fld::GIRL_KAT_1_MIN_N, fld::GIRL_KAT_2_MIN_N, fld::GIRL_KAT_F_MIN_N};
const char* const kMaxN[3] = {fld::GIRL_KAT_1_MAX_N, fld::GIRL_KAT_2_MAX_N, fld::GIRL_KAT_F_MAX_N};
// The first mark column of each round: E, L, T.
constexpr int kFirstMarkCol[3] = {5, 12, 20};

// Halves go away from zero: 7.25 becomes 72.5, rounds to 73 and prints as 7.3.
double oneDecimal(double v) { return std::round(v * 10.0) / 10.0; }

}  // namespace

// Keeps the first five characters of the start, which is day and month when the text reads
// dd.mm.yyyy, so the year appears once, from the end date. Equal texts give the single date
// without the closing word.
QString kataDateText(const QString& start, const QString& end) {
  if (end == start) return start;
  return start.left(5) + S(" - ") + end + S(" года");
}

// An absent place leaves the city alone, without the comma. The reader passes nullopt for a Null
// place.
QString kataVenueText(const QString& city, const std::optional<QString>& place) {
  return place ? city + S(", ") + *place : city;
}

// For a group the comma list becomes lines of one cell: "A, B, C, D" gives A, B and C on three
// lines, and the fourth name is left out. A single competitor's name is returned untouched, commas
// included.
QString kataNameCell(const QString& stored, bool group) {
  if (!group) return stored;
  const QStringList parts = stored.split(u',');
  QString out;
  for (int i = 0; i < parts.size() && i < 3; ++i) {
    if (i > 0) out += QStringLiteral("\r\n");
    out += parts[i].trimmed();
  }
  return out;
}

QString kataFileName(const QString& category) {
  // The file's word as the protocol has always been named.
  return ClearName(S("Протокол проведеня ") + category);
}

// The language choice is switched off because the writer's captions are fixed in Russian. The
// category is shown as a label, which is why kataSummary must read the group before it opens the
// dialog.
DocFormatLayout kataOptionsLayout(const QString& category) {
  DocFormatLayout layout = DocFormatLayout::blanks();
  layout.language = false;
  layout.protocol = true;
  layout.protocolCaption = S("Категория");
  layout.protocolSwitches = false;
  layout.protocolLabel = true;
  layout.protocolLabelText = category;
  return layout;
}

KataProtocol readKataProtocol(data::Database& db, const QString& groupKey,
                              const QString& eventKey) {
  KataProtocol p;
  const auto flow = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!flow) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  p.category = flow->text(fld::FLOW_KAT_NAME);
  p.kataNames = {flow->text(fld::FLOW_KAT_KATA_NAME1), flow->text(fld::FLOW_KAT_KATA_NAME2),
                 flow->text(fld::FLOW_KAT_KATA_NAME3)};
  // A group without a stored round count is taken as having two rounds, which leads to the layout
  // without a final.
  p.rounds = int(data::optInt(*flow, fld::FLOW_KAT_EX).value_or(2));
  p.group = data::optInt(*flow, fld::FLOW_KAT_TYPE).value_or(0) == 1;

  const data::Row ev = eventRow(db, eventKey);
  p.eventName = ev.text(fld::EVENT_NAME);
  p.dates = kataDateText(ev.text(fld::EVENT_START), ev.text(fld::EVENT_END));
  p.venue = kataVenueText(ev.text(fld::EVENT_CITY), ev.isNull(fld::EVENT_PLACE)
                                                        ? std::nullopt
                                                        : std::optional(ev.text(fld::EVENT_PLACE)));
  p.printLogo = data::optInt(ev, fld::EVENT_LOGO_PRINT).value_or(0) == 1;
  p.logo = ev.value(fld::EVENT_LOGO).toByteArray();

  // Lines come in the order of start numbers, equal numbers by key, and not by place. The running
  // number on the sheet and the order of tied winners both follow from this.
  const data::Recordset rows =
      db.select(data::Table::GIRLS,
                data::Where::keyPrefix(fld::GIRL_FULLKEY, flow->text(fld::FLOW_FULLKEY) + u'.'),
                F(fld::GIRL_START_N) + QStringLiteral(", ") + F(fld::GIRL_ID));
  for (const data::Row& r : rows) {
    KataProtocol::Line l;
    l.total = resultValue(r.value(fld::GIRL_KAT_1_2_RES));
    // Drops competitors without a positive total of the first two rounds, so an empty p.lines
    // means that nobody has been scored yet. Even a final result does not bring such a competitor
    // in.
    if (!(l.total > 0)) continue;
    l.name = r.text(fld::GIRL_NAME);
    l.city = r.text(fld::GIRL_CITY);
    for (int round = 0; round < 3; ++round) {
      int given = 0;
      for (int k = 0; k < kMarks; ++k) {
        const double m = resultValue(r.value(F(kMarkPrefix[round]) + QString::number(k)));
        l.marks[size_t(round)][size_t(k)] = m;
        // Only marks above zero count as given, so a zero in a field keeps the round below five
        // and nothing in it is struck.
        if (m > 0) ++given;
      }
      l.results[size_t(round)] = resultValue(r.value(kResult[round]));
      // The panel drops marks only from a round of five; an index outside
      // the round or left from an earlier computation strikes nothing.
      if (given == kMarks) {
        for (const char* f : {kMinN[round], kMaxN[round]}) {
          // The stored indexes count from 0: a minimum at 1 and a maximum at 4 strike the second
          // and the fifth mark. If both name the same mark, one is struck.
          const auto j = data::optInt(r, f);
          if (j && *j >= 0 && *j < kMarks) l.struck[size_t(round)][size_t(*j)] = true;
        }
      }
    }
    // One positive final result among the listed lines is enough to turn on the final layout for
    // the whole category.
    if (l.results[2] > 0) p.hasFinal = true;
    l.place12 = data::optInt(r, fld::GIRL_KAT_1_2_POS);
    l.placeF = data::optInt(r, fld::GIRL_KAT_F_POS);
    p.lines.push_back(std::move(l));
  }

  // Judges are picked by event and not by group, so protocols of different categories of one event
  // carry the same signatures.
  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(data::Table::JUDGES, w, F(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_GRADE});
  while (c.next()) {
    const data::Row& j = c.row();
    p.judges.push_back({j.text(fld::JUDGE_CATEGORY),
                        judgeLine(j.text(fld::JUDGE_NAME), j.text(fld::JUDGE_GRADE), {}, {})});
  }
  return p;
}

// Slot 0 holds first place. Competitors sharing a place are joined in line order, so two thirds
// give "A; B"; a place nobody holds stays empty, and a missing place or one outside 1 to 3 is
// skipped.
std::array<QString, 3> kataWinners(const KataProtocol& p, bool finalLayout) {
  std::array<QString, 3> w;
  for (const KataProtocol::Line& l : p.lines) {
    const auto& place = finalLayout ? l.placeF : l.place12;
    if (!place || *place < 1 || *place > 3) continue;
    QString& s = w[size_t(*place - 1)];
    if (!s.isEmpty()) s += QStringLiteral("; ");
    s += l.name;
  }
  return w;
}

namespace {

using office::HAlign;
using office::VAlign;

void vertical(office::Sheet& sh, int row, int col, const QString& text) {
  sh.setText(row, col, text);
  sh.cell(row, col).setRotation(90);
}

}  // namespace

// Both layouts agree up to column 18: number, name, region, then kata, five marks and result for
// each of two rounds, and the total. Column 19 is the place in the short layout but the final's
// kata in the long one, where the final's marks fill 20 to 24, its result 25 and the place 26.
void writeKataProtocol(office::Sheet& sh, const KataProtocol& p, bool finalLayout,
                       Progress* progress) {
  const int last = finalLayout ? 26 : 19;
  // These two columns split row 3 into three merged parts for category, dates and venue: 1-7, 8-12
  // and 13-26 with a final, 1-3, 4-9 and 10-19 without.
  const int dateCol = finalLayout ? 8 : 4;
  const int venueCol = finalLayout ? 13 : 10;
  const int n = int(p.lines.size());
  sh.pageSetup().orientation = office::Orientation::Landscape;

  // Title rows.
  sh.cell(1, 1).setFontSize(14).setBold(true).setText(p.eventName);
  sh.range(1, 1, 1, last).merge().setAlign(HAlign::Center, VAlign::Center).setWrap(true);
  sh.setRowHeight(1, 32.4);
  sh.cell(2, 1).setFontSize(14).setBold(true).setText(S("Протокол проведения"));
  sh.range(2, 1, 2, last).merge().setAlign(HAlign::Center, VAlign::Center);
  sh.range(3, 1, 3, last).setFontSize(12).setVAlign(VAlign::Center);
  sh.setText(3, 1, S("Категория: ") + p.category.toLower());
  office::FontPatch bold;
  bold.bold = true;
  // Ten characters are the length of "Категория:", so a change of that caption needs a new count
  // here.
  sh.formatCharacters(3, 1, 1, 10, bold);
  sh.setText(3, dateCol, p.dates);
  sh.setText(3, venueCol, p.venue);
  sh.range(3, 1, 3, dateCol - 1).merge().setHAlign(HAlign::Left);
  sh.range(3, dateCol, 3, venueCol - 1).merge().setHAlign(HAlign::Center);
  sh.range(3, venueCol, 3, last).merge().setHAlign(HAlign::Right);

  // Widths and captions.
  sh.setColumnWidth(1, 3.5);
  sh.setColumnWidth(2, 24);
  sh.setColumnWidth(3, 30);
  for (int c = 4; c <= last; ++c) sh.setColumnWidth(c, 5);
  // The body has at least one row, so the ranges and vertical merges below stay valid without
  // lines: eight competitors end in row 14, none in row 7.
  const int h = 5, h2 = 6, first = 7, lastRow = first + std::max(n, 1) - 1;
  sh.setText(h, 1, S("№"));
  sh.setText(h, 2, S("ФАМИЛИЯ, ИМЯ"));
  sh.setText(h, 3, S("РЕГИОН"));
  vertical(sh, h, 4, S("КАТА"));
  sh.setText(h, 5, S("1 КРУГ"));
  vertical(sh, h, 10, S("РЕЗУЛЬТАТ"));
  vertical(sh, h, 11, S("КАТА"));
  sh.setText(h, 12, S("2 КРУГ"));
  vertical(sh, h, 17, S("РЕЗУЛЬТАТ"));
  vertical(sh, h, 18, S("ОБЩИЙ РЕЗУЛЬТАТ"));
  // Follows the layout and not p.rounds: a three-round category printed without its final has two
  // rounds here.
  const int rounds = finalLayout ? 3 : 2;
  for (int r = 0; r < rounds; ++r) {
    vertical(sh, h2, kFirstMarkCol[r], S("Рефери"));
    for (int k = 1; k < kMarks; ++k) sh.setNumber(h2, kFirstMarkCol[r] + k, k);
  }
  if (finalLayout) {
    vertical(sh, h, 19, S("КАТА"));
    sh.setText(h, 20, S("ФИНАЛ"));
    vertical(sh, h, 25, S("РЕЗУЛЬТАТ"));
    vertical(sh, h, 26, S("МЕСТО"));
    sh.range(h, 20, h, 24).merge();
    for (int c : {19, 25, 26}) sh.range(h, c, h2, c).merge();
  } else {
    vertical(sh, h, 19, S("МЕСТО"));
    sh.range(h, 19, h2, 19).merge();
  }
  // These captions span both header rows. The mark columns are left out because their second row
  // holds the referee caption and the judge numbers.
  for (int c : {1, 2, 3, 4, 10, 11, 17, 18}) sh.range(h, c, h2, c).merge();
  sh.range(h, 5, h, 9).merge();
  sh.range(h, 12, h, 16).merge();
  sh.setRowHeight(h2, 90.6);
  sh.range(h, 1, h2, last).setGrid(office::thinLine()).setAlign(HAlign::Center, VAlign::Center);

  // The body's frame; the kata names stand in merged vertical cells.
  office::Range body = sh.range(first, 1, lastRow, last);
  body.setGrid(office::thinLine());
  sh.range(first, 4, lastRow, last).setAlign(HAlign::Center, VAlign::Center);
  sh.range(first, 5, lastRow, 10).setNumberFormat(office::resultFormat(1));
  sh.range(first, 12, lastRow, 18).setNumberFormat(office::resultFormat(1));
  if (finalLayout) sh.range(first, 20, lastRow, 25).setNumberFormat(office::resultFormat(1));
  const int kataCols[3] = {4, 11, 19};
  for (int r = 0; r < rounds; ++r) {
    // The kata name is written once and its cell merged down the whole body, so the row loop must
    // leave these columns alone. Column 19 is reached only with three rounds; in the short layout
    // it belongs to the place.
    sh.setText(first, kataCols[r], p.kataNames[size_t(r)]);
    sh.range(first, kataCols[r], lastRow, kataCols[r]).merge().setRotation(90).setWrap(true);
  }
  sh.range(first, 2, lastRow, 3).setWrap(true).setVAlign(VAlign::Center);
  sh.range(first, 1, lastRow, 1).setAlign(HAlign::Center, VAlign::Center);
  std::vector<int> filled = {10, 17, 18};
  if (finalLayout) filled.push_back(25);
  // Shades the result and total columns from the header down, to set them apart from the single
  // marks.
  for (int c : filled)
    sh.range(h, c, lastRow, c).setFillTheme(office::ThemeAccent1, 0.599993896298105);

  // The rows.
  if (progress) progress->setRange(n);
  int row = first;
  int number = 1;
  // Zero or less leaves the cell blank, so a round not yet judged shows no zeros. The row is
  // captured by reference and moves on with the loop below.
  auto mark = [&](int col, double v) {
    if (v > 0) sh.setNumber(row, col, oneDecimal(v));
  };
  for (const KataProtocol::Line& l : p.lines) {
    sh.setNumber(row, 1, number);
    sh.setText(row, 2, kataNameCell(l.name, p.group));
    sh.setText(row, 3, l.city);
    for (int r = 0; r < rounds; ++r) {
      for (int k = 0; k < kMarks; ++k) {
        mark(kFirstMarkCol[r] + k, l.marks[size_t(r)][size_t(k)]);
        // A mark is struck just in a round with five positive marks, so the struck cell has a
        // number in it.
        if (l.struck[size_t(r)][size_t(k)]) sh.cell(row, kFirstMarkCol[r] + k).setStrike(true);
      }
    }
    mark(10, l.results[0]);
    mark(17, l.results[1]);
    mark(18, l.total);
    if (finalLayout) {
      mark(25, l.results[2]);
      if (l.placeF) sh.setNumber(row, 26, double(*l.placeF));
    } else if (l.place12) {
      sh.setNumber(row, 19, double(*l.place12));
    }
    if (progress) progress->setStep(number);
    ++row;
    ++number;
  }

  // Places lines and signatures.
  const auto winners = kataWinners(p, finalLayout);
  // One empty row separates the table from the places: with lastRow 14 they stand in rows 16 to
  // 18.
  row = lastRow + 2;
  for (int i = 0; i < 3; ++i, ++row) {
    sh.setText(row, 2, QString::number(i + 1) + S("-е место:"));
    sh.setText(row, 3, winners[size_t(i)]);
  }
  // The loop has stepped one row past the third place. Going back makes the first signature land
  // two rows under it, in row 20 when third place is in row 18.
  --row;
  for (const SigningJudge& j : p.judges) {
    row += 2;
    sh.cell(row, 2).setFontSize(12).setText(j.role);
    sh.range(row, 3, row, 5).setBorder(office::Edge::Bottom, office::thinLine());
    sh.cell(row, 7).setFontSize(12).setText(j.line);
    office::keepInsideWidth(sh, row, 7, last);
  }
  // Both layout steps wait until the signatures are written, because the rows to keep together are
  // taken from sh.lastRow().
  office::fitWords(sh, {h, 1, h2, last});
  // The places and signatures stay with the table's last rows.
  office::layOutPage(sh, {.headingFirst = h,
                          .headingLast = h2,
                          .keepTogether = office::keepWithLastRows(first, lastRow, sh.lastRow())});
  sh.select(6, 1);
}

RunResult kataSummary(const SummaryJob& job) {
  data::Database& db = core::db();
  KataProtocol p;
  // Reading comes before the dialog, which shows the category name. An unsuccessful read ends the
  // run before the user is asked for options.
  if (!runWriter([&] { p = readKataProtocol(db, job.groupKey, job.eventKey); }))
    return RunResult::Failed;
  bool toPDF = false;
  if (job.options) {
    toPDF = job.options->toPDF;
  } else {
    docOptions().docFormat = QStringLiteral("Excel");
    if (!askDocFormat(QStringLiteral("Excel"), kataOptionsLayout(p.category), job.owner))
      return RunResult::Cancelled;
    toPDF = docOptions().toPDF;
  }
  // Checked after the options, so someone who cancels the dialog does not see this message.
  if (p.lines.empty()) {
    platform::msgBox(S(kKataNoMarksMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  bool finalLayout = false;
  // Three rounds with a final result give the final layout. Three rounds without one ask the user:
  // Yes prints the two-round layout, another answer cancels. For other round counts, stored final
  // results do not change the layout.
  if (p.rounds == 3) {
    finalLayout = p.hasFinal;
    if (!finalLayout && platform::msgBox(S(kKataNoFinalQuestion), platform::Buttons::YesNo,
                                         platform::Icon::Exclamation, QString(),
                                         job.owner) != platform::Answer::Yes)
      return RunResult::Cancelled;
  }
  // The fill function refers to the local protocol and layout choice, so it must run before this
  // function returns.
  return runDocument({.fileName = kataFileName(p.category),
                      .docFileName = job.docFileName,
                      .toPDF = toPDF,
                      .progressTitle = S("Протокол проведения"),
                      .fill =
                          [&](office::Workbook& wb, Progress& progress) {
                            writeKataProtocol(wb.sheet(1), p, finalLayout, &progress);
                          },
                      .printLogo = p.printLogo,
                      .logo = p.logo,
                      .owner = job.owner});
}

}  // namespace documents
