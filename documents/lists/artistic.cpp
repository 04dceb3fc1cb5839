/*
 * Builds the start protocol workbook of one gymnastics day. ART_StartProt reads all groups, flows
 * and gymnasts into plain structs first, then writes a sheet per group, stacking one block per
 * flow downwards. Each block has a main table with empty score columns and, to its right, a
 * five-column table per apparatus whose score cells refer back to the main table. The column
 * arithmetic rests on the number of apparatus and is repeated in the block writer and the sheet
 * writer, so both must change together.
 */
#include "documents/lists/artistic.h"

#include "core/app.h"
#include "core/discipline.h"
#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/artagetexts.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

namespace {

using office::HAlign;
using office::VAlign;

// Fills of the apparatus columns, by layout, in apparatus order.
const std::vector<qint64>& apparatusFills(bool men, int count) {
  // Colours are matched to apparatus by index, so a group must not have more apparatus than its
  // list has entries: four for women, six or three for men. The short men's list takes the first,
  // fourth and sixth colours of the full one.
  static const std::vector<qint64> full = {10085887, 11065270, 16040612, 12429013, 12811406, 65535};
  static const std::vector<qint64> shortMen = {10085887, 12429013, 65535};
  static const std::vector<qint64> women = {10085887, 11065270, 16040612, 12429013};
  if (!men) return women;
  return count == 6 ? full : shortMen;
}

constexpr qint64 kSpacerFill = 12040119;
constexpr qint64 kPlaceFont = -16776961;
// Three decimals are always shown: 12.5 appears as 12.500.
const QString kScore = QStringLiteral("0.000");

}  // namespace

// The position at the end keeps apart the sheets of two groups with the same grade and age names.
QString artStartSheetName(const QString& ageName, int ageNumber, const QString& gradeName,
                          int position) {
  if (core::isMixedArtGroup(ageNumber)) return ageName + u' ' + QString::number(position);
  return gradeName + u' ' + cutAgeName(ageName) + QString::number(position);
}

// Reads three nested levels: groups of the day, flows of each group, gymnasts of each flow. Groups
// without flows and flows without gymnasts are kept, so the writers must cope with empty lists.
std::vector<ArtStartGroup> artStartDay(data::Database& db, const QString& dayKey) {
  std::vector<ArtStartGroup> groups;
  if (dayKey.isEmpty()) return groups;
  data::Recordset rs = db.select(data::Table::FLOWS,
                                 data::Where::eq(fld::FLOW_PARENT, dayKey) &&
                                     data::Where::kindIs(fld::FLOW_KEY, u'F') &&
                                     data::Where::kindIs(fld::FLOW_PARENT, u'D'),
                                 QString::fromLatin1(fld::FLOW_FULLNAME));
  // Counts every group read, so the number in a sheet's name equals the sheet's place in the
  // workbook.
  int position = 0;
  for (const data::Row& g : rs) {
    ++position;
    ArtStartGroup group;
    const QString ageName = g.text(fld::FLOW_ART_AGE_NAME);
    const QString gradeName = g.text(fld::FLOW_ART_GRADE_NAME);
    const int ageNumber = int(g.integer(fld::FLOW_ART_AGE_NUMBER));
    const bool team = core::isMixedArtGroup(ageNumber);
    group.sheetName = artStartSheetName(ageName, ageNumber, gradeName, position);
    // Null leaves `men` unset rather than false; the writer drops colours and captions for an
    // unset value, while the apparatus list below treats it as women.
    const QVariant man = g.value(fld::FLOW_ART_MAN);
    if (!man.isNull()) group.men = man.toBool();
    group.apparatus = artApparatus(group.men.value_or(false), g.value(fld::FLOW_ART_GRADE_NUMBER));
    // The part of the heading shared by all flows of the group: the group title for a mixed group,
    // otherwise the grade with the age name and years in brackets.
    const QString groupTail =
        team ? u' ' + core::groupTitle(g.text(fld::FLOW_FULLNAME))
             : QStringLiteral("    ") + gradeName + QStringLiteral(" (") + cutAgeName(ageName) +
                   u' ' + ageYearsText(g.text(fld::FLOW_AGE_FROM), g.text(fld::FLOW_AGE_TO)) + u')';
    data::Cursor f = db.cursor(data::Table::SUBFLOWS,
                               data::Where::eq(fld::SUBFLOW_PARENT, g.text(fld::FLOW_KEY)) &&
                                   data::Where::kindIs(fld::SUBFLOW_KEY, u'S'),
                               QString::fromLatin1(fld::SUBFLOW_FULLNAME),
                               {fld::SUBFLOW_KEY, fld::SUBFLOW_NAME});
    while (f.next()) {
      ArtStartFlow flow;
      flow.heading = replaceWord(f.text(fld::SUBFLOW_NAME), u"Поток", u"Команда №") + groupTail;
      // GIRL_ID settles the order of gymnasts with equal start numbers. Those out of competition
      // are read too and only marked by the flag.
      data::Cursor e =
          db.cursor(data::Table::GIRLS, data::Where::eq(fld::GIRL_PARENT, f.text(fld::SUBFLOW_KEY)),
                    QStringLiteral("GIRL_START_N, GIRL_ID"),
                    {fld::GIRL_TEAM, fld::GIRL_CITY, fld::GIRL_NAME, fld::GIRL_DOB,
                     fld::GIRL_CATEGORY, fld::GIRL_ART_VK, fld::GIRL_COACH});
      while (e.next())
        flow.gymnasts.push_back({e.text(fld::GIRL_TEAM), e.text(fld::GIRL_CITY),
                                 e.text(fld::GIRL_NAME), e.text(fld::GIRL_DOB),
                                 e.text(fld::GIRL_CATEGORY), e.text(fld::GIRL_COACH),
                                 e.yes(fld::GIRL_ART_VK)});
      group.flows.push_back(std::move(flow));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// Needs `h` of at least 2, because the heading goes into the row above it. Later formatting calls
// overlap earlier ones on purpose of the layout: a wide range gets the general style, then
// narrower ranges replace it, so their order counts.
int writeArtStartBlock(office::Sheet& sh, int h, const ArtStartGroup& group,
                       const ArtStartFlow& flow, Progress& progress) {
  const int A = int(group.apparatus.size());
  // The place column of the main table: seven columns of personal data, then A scores, the sum in
  // L - 1 and the place in L. Apparatus blocks follow, five columns each: spacer, city, name,
  // score, place. Six apparatus give L = 15, blocks from column 16 and a last column of 45.
  const int L = A + 9;
  const int n = int(flow.gymnasts.size());
  const int last = h + n;
  const bool men = group.men.value_or(false);

  // Heading row, merged A:F.
  sh.setText(h - 1, 1, flow.heading);
  sh.range(h - 1, 1, h - 1, 6)
      .merge()
      .setBold()
      .setOutline(office::thinLine())
      .setFillTheme(men ? office::ThemeAccent1 : office::ThemeAccent2,
                    men ? 0.599993896298105 : 0.399975585192419);

  // Column header row of the main table.
  const QStringList head = {QStringLiteral("№"),
                            QStringLiteral("Организация"),
                            QStringLiteral("Город"),
                            QStringLiteral("Ф.И.О."),
                            QStringLiteral("Дата рождения"),
                            QStringLiteral("Спортивный разряд (выступает)"),
                            QStringLiteral("Ф.И.О. Тренера")};
  for (int c = 1; c <= 7; ++c) sh.setText(h, c, head[c - 1]);
  for (int p = 1; p <= A; ++p) sh.setText(h, 7 + p, group.apparatus[p - 1]);
  sh.setText(h, L - 1, QStringLiteral("Сумма многоборья"));
  sh.setText(h, L, QStringLiteral("Место"));

  // Gymnast rows with the sum and the blocks' mirror formulas.
  const QString sum = QStringLiteral("=SUM(RC[-%1]:RC[-1])").arg(A);
  if (n > 0) progress.setRange(n);
  for (int k = 1; k <= n; ++k) {
    const ArtStartGymnast& g = flow.gymnasts[size_t(k - 1)];
    const int r = h + k;
    // The number is counted within the flow; the stored start number only decides the order.
    sh.setNumber(r, 1, k);
    sh.setText(r, 2, g.team);
    sh.setText(r, 3, g.city);
    sh.setText(r, 4, g.name);
    sh.setText(r, 5, g.dob);
    sh.setText(r, 6, g.outOfCompetition ? g.grade + QStringLiteral(" ВК") : g.grade);
    sh.setText(r, 7, g.coach);
    // The relative range covers the A cells directly left of the sum, columns 8 to A + 7, so the
    // same text serves every row.
    sh.setFormulaR1C1(r, L - 1, sum);
    // Links the score cell of block p, column L - 1 + 5p, to the main table's column 7 + p; the
    // distance is A + 1 + 4p. With six apparatus and p = 2, column 24 looks back 15 columns to
    // column 9.
    for (int p = 1; p <= A; ++p)
      sh.setFormulaR1C1(r, L - 1 + 5 * p, QStringLiteral("=RC[-%1]").arg(A + 1 + 4 * p));
    progress.setStep(k);
  }
  // Returns the bar to its start, since each apparatus block below runs through the same gymnasts
  // again.
  progress.setStep(0);
  if (n > 0) sh.range(h + 1, L - 1, last, L - 1).setNumberFormat(kScore).setBold();

  // Main table: widths, borders, alignments.
  const double widths[] = {4, 12, 12, 12, 9, 11, 12};
  for (int c = 1; c <= 7; ++c) sh.setColumnWidth(c, widths[c - 1]);
  // Sets the general alignment for the whole table; the centring below must follow it.
  // Organisation, city, name and coach keep the general one in the gymnast rows.
  sh.range(h, 1, last, L)
      .setGrid(office::thinLine())
      .setAlign(HAlign::General, VAlign::Center)
      .setWrap();
  sh.range(h, 1, h, L).setAlign(HAlign::Center, VAlign::Center);
  if (n > 0) {
    sh.range(h + 1, 1, last, 1).setAlign(HAlign::Center, VAlign::Center);
    sh.range(h + 1, 5, last, 6).setAlign(HAlign::Center, VAlign::Center);
    sh.range(h + 1, 8, last, L).setAlign(HAlign::Center, VAlign::Center);
  }

  // Apparatus fills: the main column and the block's apparatus column.
  auto block = [L](int p) { return L + 5 * (p - 1) + 1; };
  // Without a known sex, neither the colours nor the three-decimal format of the score columns are
  // set.
  if (group.men) {
    const std::vector<qint64>& fills = apparatusFills(men, A);
    for (int p = 1; p <= A; ++p)
      for (int c : {7 + p, block(p) + 3})
        sh.range(h, c, last, c)
            .setFill(office::fromColorLong(fills[size_t(p - 1)]))
            .setNumberFormat(kScore);
  }
  for (int p = 1; p <= A; ++p)
    sh.range(h, block(p), last, block(p)).setFill(office::fromColorLong(kSpacerFill));
  // Starts at the main table's place column and steps by five, which hits the last column of every
  // apparatus block.
  for (int c = L; c <= L + 5 * A; c += 5)
    sh.range(h, c, last, c).setFontColor(office::fromColorLong(kPlaceFont)).setBold();

  // Apparatus blocks.
  for (int p = 1; p <= A; ++p) {
    const int s = block(p);
    // Only the captions depend on the sex being known; names, cities and the mirrored scores are
    // written in any case.
    if (group.men) {
      sh.setText(h, s + 1, QStringLiteral("Город"));
      sh.setText(h, s + 2, QStringLiteral("Ф.И.О."));
      sh.setText(h, s + 3, group.apparatus[p - 1]);
      sh.setText(h, s + 4, QStringLiteral("Место"));
    }
    if (n > 0) progress.setRange(n);
    for (int k = 1; k <= n; ++k) {
      const ArtStartGymnast& g = flow.gymnasts[size_t(k - 1)];
      if (!g.city.isEmpty()) sh.setText(h + k, s + 1, g.city);
      if (!g.name.isEmpty()) sh.setText(h + k, s + 2, g.name);
      progress.setStep(k);
    }
    progress.setStep(0);
    sh.setColumnWidth(s, 2);
    sh.setColumnWidth(s + 1, 12);
    sh.setColumnWidth(s + 2, 12);
    sh.range(h, s + 1, h, s + 2).setAlign(HAlign::Center, VAlign::Center).setWrap(false);
    sh.range(h, s + 1, last, s + 4).setWrap().setGrid(office::thinLine());
    // Covers all four columns of the block, so the centring of score and place has to come after
    // it.
    if (n > 0) sh.range(h + 1, s + 1, last, s + 4).setAlign(HAlign::General, VAlign::Center);
    sh.range(h, s + 3, last, s + 4).setAlign(HAlign::Center, VAlign::Center);
  }
  sh.range(h, 1, h, L + 5 * A).setFontSize(9).setBold();
  // Leaves one blank row between blocks: with h = 2 and five gymnasts the rows end at 7, row 8 is
  // blank, the next heading is in row 9 and its column header in row 10.
  return h + n + 3;
}

// Sheet names and groups run in parallel, so the index `k` handed to the callback also picks the
// group.
void writeArtStartProt(office::Workbook& wb, const std::vector<ArtStartGroup>& groups,
                       Progress& progress) {
  QStringList names;
  for (const ArtStartGroup& g : groups) names << g.sheetName;
  writeArtDaySheets(wb, names, [&](office::Sheet& sh, int k) {
    const ArtStartGroup& g = groups[size_t(k)];
    const int A = int(g.apparatus.size());
    const int L = A + 9;
    // Row 1 is taken by the first flow's heading, so its column header is in row 2.
    int h = 2;
    std::vector<int> headers;
    std::vector<std::pair<int, int>> keep;
    for (const ArtStartFlow& flow : g.flows) {
      // Remembered because `h` moves on with each block, while the words are fitted only after all
      // blocks are written.
      headers.push_back(h);
      // A flow's heading stays with its column header and first rows.
      keep.emplace_back(h - 1, h + std::min(2, int(flow.gymnasts.size())));
      h = writeArtStartBlock(sh, h, g, flow, progress);
    }
    // Everything written on the sheet, the apparatus blocks included.
    const int lastRow = std::max(1, h - 3);
    // Undoing the step of the last block, h - 3 is its last gymnast row; a group without flows
    // would give -1 and is held at row 1. The last column, 9 + 6A, equals L + 5A.
    sh.range(1, 1, lastRow, 9 + 6 * A).setFontName(QStringLiteral("Times New Roman"));
    // Must follow the font change, since the width of a word depends on font and size.
    for (int header : headers) office::fitWords(sh, {header, 1, header, L + 5 * A});
    // Who each row is (number, club, city, name) on every page, the
    // apparatus blocks paged between them; the flows of a group share
    // their column header.
    std::vector<int> blocks;
    // The spacer column of each block; six apparatus give 16, 21, 26, 31, 36 and 41.
    for (int p = 1; p <= A; ++p) blocks.push_back(L + 5 * (p - 1) + 1);
    office::layOutPage(sh, {.headingFirst = 2,
                            .headingLast = 2,
                            .keepTogether = keep,
                            .blockStarts = blocks,
                            .repeatFirst = 1,
                            .repeatLast = 4});
    sh.select(1, 1);
  });
}

// The day is read completely before runDocument is called, so a day without groups, or an empty
// day key, ends without a workbook. `groups` is captured by reference and stays alive until
// runDocument returns.
RunResult ART_StartProt(const ArtDayJob& job) {
  std::vector<ArtStartGroup> groups;
  if (!runWriter([&] { groups = artStartDay(core::db(), job.dayKey); }, job.docFileName,
                 Ladder::ART_StartProt))
    return RunResult::Failed;
  if (groups.empty()) return RunResult::Cancelled;
  return runDocument({.docFileName = job.docFileName,
                      .progressTitle = QStringLiteral("Стартовый протокол"),
                      .fill = [&](office::Workbook& wb,
                                  Progress& progress) { writeArtStartProt(wb, groups, progress); },
                      .ladder = Ladder::ART_StartProt,
                      .owner = job.owner});
}

}  // namespace documents
