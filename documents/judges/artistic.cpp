/*
 * Builds the workbook of blank judges' protocols for one day. ART_JudgesProt first reads the day
 * through artJudgesDay into plain structures, and starts a document when there is at least one
 * group. writeArtJudgesProt then makes one sheet per group and stacks on it a block for each
 * pairing of flow and apparatus. All rows of a block are counted from its first row `r`, so
 * writeArtJudgesBlock, the page layout and the step to the next block have to agree on the same
 * offsets.
 */
#include "documents/judges/artistic.h"

#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

namespace {

const QString kFont = QStringLiteral("Times New Roman");

// Switches italic, strike and underline off explicitly, so the title's look does not rest on what
// the cell had before.
office::FontPatch titleFont(double size, bool bold) {
  office::FontPatch f;
  f.name = kFont;
  f.size = size;
  f.bold = bold;
  f.italic = false;
  f.strike = false;
  f.underline = office::Underline::None;
  return f;
}

}  // namespace

// "Юниоры (13-14)" has its bracket at index 7, so left(6) gives "Юниоры". The clamp serves a name
// that starts with the bracket: it gives an empty string, where left(-1) would return the whole
// name.
QString artAgeWord(const QString& ageName) {
  const qsizetype p = ageName.indexOf(u'(');
  if (p < 0) return ageName;
  // Drops the bracket, what follows it and the one character before it.
  return ageName.left(std::max<qsizetype>(0, p - 1));
}

QString artSheetName(const QString& ageName, int ageNumber, const QString& gradeName,
                     int position) {
  // The position counts all groups of the day, mixed or not, and keeps mixed groups of the same
  // age name apart: the third group of the day gets "... 3".
  if (core::isMixedArtGroup(ageNumber)) return ageName + u' ' + QString::number(position);
  return gradeName + u' ' + artAgeWord(ageName);
}

// The order of the list is the order of the blocks on the sheet. For men a null or negative grade
// number gives the short list of three, and 0 or more the full six; for women the grade is not
// looked at.
QStringList artApparatus(bool men, const QVariant& gradeNumber) {
  if (!men)
    return {QStringLiteral("Опорный прыжок"), QStringLiteral("Разновысокие брусья"),
            QStringLiteral("Бревно"), QStringLiteral("Вольные упражнения")};
  if (!gradeNumber.isNull() && gradeNumber.toInt() >= 0)
    return {QStringLiteral("Вольные упражнения"),
            QStringLiteral("Конь"),
            QStringLiteral("Кольца"),
            QStringLiteral("Опорный прыжок"),
            QStringLiteral("Параллельные брусья"),
            QStringLiteral("Перекладина")};
  return {QStringLiteral("Вольные упражнения"), QStringLiteral("Опорный прыжок"),
          QStringLiteral("Перекладина")};
}

std::vector<ArtGroup> artJudgesDay(data::Database& db, const QString& dayKey) {
  std::vector<ArtGroup> groups;
  // An empty key gives no groups, which ART_JudgesProt treats like a day without any.
  if (dayKey.isEmpty()) return groups;
  // The sort order matters beyond the sheet order, since `position` below goes into the names of
  // mixed groups.
  data::Recordset rs = db.select(
      data::Table::FLOWS,
      data::Where::eq(fld::FLOW_PARENT, dayKey) && data::Where::kindIs(fld::FLOW_KEY, u'F'),
      QString::fromLatin1(fld::FLOW_FULLNAME));
  int position = 0;
  for (const data::Row& g : rs) {
    ++position;
    ArtGroup group;
    group.sheetName =
        artSheetName(g.text(fld::FLOW_ART_AGE_NAME), int(g.integer(fld::FLOW_ART_AGE_NUMBER)),
                     g.text(fld::FLOW_ART_GRADE_NAME), position);
    group.fig = g.yes(fld::FLOW_ART_FIG);
    // The grade number is passed as a QVariant, because artApparatus tells null from 0.
    group.apparatus = artApparatus(g.yes(fld::FLOW_ART_MAN), g.value(fld::FLOW_ART_GRADE_NUMBER));
    data::Cursor f = db.cursor(data::Table::SUBFLOWS,
                               data::Where::eq(fld::SUBFLOW_PARENT, g.text(fld::FLOW_KEY)) &&
                                   data::Where::kindIs(fld::SUBFLOW_KEY, u'S'),
                               QString::fromLatin1(fld::SUBFLOW_FULLNAME),
                               {fld::SUBFLOW_KEY, fld::SUBFLOW_NAME});
    while (f.next()) {
      ArtFlow flow;
      flow.name = f.text(fld::SUBFLOW_NAME);
      // Entries follow the start number, with the id settling equal ones, so the numbering in the
      // protocol is the same on each run.
      data::Cursor e =
          db.cursor(data::Table::GIRLS, data::Where::eq(fld::GIRL_PARENT, f.text(fld::SUBFLOW_KEY)),
                    QStringLiteral("GIRL_START_N, GIRL_ID"),
                    {fld::GIRL_CATEGORY, fld::GIRL_ART_VK, fld::GIRL_NAME});
      while (e.next())
        flow.entries.push_back(
            {e.text(fld::GIRL_CATEGORY), e.yes(fld::GIRL_ART_VK), e.text(fld::GIRL_NAME)});
      group.flows.push_back(std::move(flow));
    }
    // A group without flows is kept as well and gets a sheet with no blocks.
    groups.push_back(std::move(group));
  }
  return groups;
}

// With r = 1 and five entries the header is in row 8, the entries in 9 to 13, the signature
// caption in 15 and the signature lines in 16 to 18. An empty flow still gets titles, header and
// signatures.
void writeArtJudgesBlock(office::Sheet& sh, int r, const ArtFlow& flow, const QString& apparatus,
                         bool fig, Progress& progress) {
  using office::HAlign;
  using office::VAlign;
  // Must equal the length of `header` below: seven fixed captions and the final one make 8, and E4
  // makes 9 when `fig` is set.
  const int h = fig ? 9 : 8;
  const int n = int(flow.entries.size());

  sh.setText(r, 1, QStringLiteral("П Р О Т О К О Л"));
  sh.setText(r + 1, 1, QStringLiteral("С О Р Е В Н О В А Н И Й"));
  sh.setText(r + 3, 3, replaceWord(flow.name, u"Поток", u"Команда №"));
  sh.setText(r + 3, 6, apparatus);
  QStringList header = {QStringLiteral("№"),           QStringLiteral("Разряд выступает"),
                        QStringLiteral("Фамилия Имя"), QStringLiteral("D"),
                        QStringLiteral("E1"),          QStringLiteral("E2"),
                        QStringLiteral("E3")};
  if (fig) header << QStringLiteral("E4");
  header << QStringLiteral("Окончательная");
  for (int c = 1; c <= h; ++c) sh.setText(r + 7, c, header[c - 1]);

  // The range is set anew for each block; an empty flow leaves the previous one in place.
  if (n > 0) progress.setRange(n);
  for (int j = 1; j <= n; ++j) {
    const ArtEntry& e = flow.entries[size_t(j - 1)];
    const int row = r + 7 + j;
    sh.setNumber(row, 1, j);
    sh.setText(row, 2, e.outOfCompetition ? e.grade + QStringLiteral(" ВК") : e.grade);
    sh.setText(row, 3, e.name);
    progress.setStep(j);
  }
  progress.setStep(0);
  sh.setText(r + n + 9, 3, QStringLiteral("Подпись судей:"));
  for (int k = 10; k <= 12; ++k) sh.setText(r + n + k, 3, QStringLiteral("______________________"));

  // Widths hold for the whole sheet. Repeating them per block changes nothing, as `fig`, and with
  // it `h`, is the same throughout a group.
  sh.setColumnWidth(1, 3.67);
  sh.setColumnWidth(2, 13);
  sh.setColumnWidth(3, 24.4);
  sh.setColumnWidth(h, 15);

  for (int k = 0; k <= 1; ++k)
    sh.range(r + k, 1, r + k, h)
        .setFont(titleFont(16, true))
        .setAlign(HAlign::Center, VAlign::Center)
        .merge();
  sh.cell(r + 3, 3)
      .setAlign(HAlign::Center, VAlign::Center)
      .setFont(titleFont(14, false))
      .setOutline(office::thinLine());
  sh.range(r + 3, 6, r + 3, h).setFont(titleFont(16, true)).merge().setHAlign(HAlign::Right);
  sh.range(r + 7, 1, r + 7, h).setAlign(HAlign::Center, VAlign::Center).setWrap();
  // Without entries these ranges would end in row r + 7, above their own start.
  if (n > 0) {
    sh.range(r + 8, 1, r + 7 + n, 2).setAlign(HAlign::Center, VAlign::Center).setWrap();
    sh.range(r + 8, 3, r + 7 + n, 3).setWrap().setVAlign(VAlign::Center);
    // The score cells are left empty; the format shows three decimals once a number is entered.
    sh.range(r + 8, 4, r + 7 + n, h)
        .setAlign(HAlign::Center, VAlign::Center)
        .setNumberFormat(QStringLiteral("0.000"));
    for (int j = 1; j <= n; ++j) sh.setRowHeight(r + 7 + j, 31.2);
  }
  // Takes in the header row, so it is a valid range with no entries too.
  sh.range(r + 7, 1, r + 7 + n, h).setGrid(office::thinLine()).setFontSize(12);
  sh.cell(r + n + 9, 3).setFont(titleFont(14, false));
  sh.range(r + 5, 1, r + 5, h - 1).merge().setAlign(HAlign::General, VAlign::Center);
  for (int k : {2, 4, 6}) sh.setRowHeight(r + k, 9);
  for (int k = 10; k <= 12; ++k) sh.setRowHeight(r + n + k, 25);
}

void writeArtDaySheets(office::Workbook& wb, const QStringList& names,
                       const std::function<void(office::Sheet& sheet, int k)>& write) {
  // Names all sheets before any is written; the first name goes to the sheet the workbook already
  // has.
  for (qsizetype k = 0; k < names.size(); ++k) {
    office::Sheet& sh = k == 0 ? wb.sheet(1) : wb.addSheet();
    sh.setName(names[k]);
  }
  for (int k = 0; k < int(names.size()); ++k) {
    office::Sheet& sh = wb.sheet(k + 1);
    wb.selectSheet(k + 1);
    write(sh, k);
  }
  // Leaves the first sheet selected instead of the last one written.
  wb.selectSheet(1);
}

void writeArtJudgesProt(office::Workbook& wb, const std::vector<ArtGroup>& groups,
                        Progress& progress) {
  QStringList names;
  for (const ArtGroup& g : groups) names << g.sheetName;
  writeArtDaySheets(wb, names, [&](office::Sheet& sh, int k) {
    const ArtGroup& g = groups[size_t(k)];
    int r = 1;
    std::vector<int> blocks;  // each apparatus protocol on a page of its own
    // A protocol taller than its page heads each of its pages and keeps
    // the judges' signatures with its last rows.
    std::vector<std::pair<int, int>> keep, headed;
    for (const ArtFlow& flow : g.flows)
      for (const QString& apparatus : g.apparatus) {
        // The first block starts the sheet and needs no page break before it.
        if (r > 1) blocks.push_back(r);
        writeArtJudgesBlock(sh, r, flow, apparatus, g.fig, progress);
        const int n = int(flow.entries.size());
        for (const auto& span : office::keepWithLastRows(r + 8, r + 7 + n, r + n + 12))
          keep.push_back(span);
        headed.emplace_back(r + 7, r + 7 + n);
        // The `r - 3` below relies on artBlockRows(n) being n + 15: with five entries the first
        // block ends in row 18 and the next starts in row 21.
        r += artBlockRows(n);
      }
    // Every block is in the one font; the last signature line ends three
    // rows above the next block's place.
    if (r > 1) sh.range(1, 1, r - 3, g.fig ? 9 : 8).setFontName(kFont);
    office::layOutPage(sh, {.pageStarts = blocks, .keepTogether = keep, .headedTables = headed});
    sh.select(8, 1);
  });
}

RunResult ART_JudgesProt(const ArtDayJob& job) {
  const WriterSetup& setup = writerSetup(Writer::ART_JudgesProt);
  std::vector<ArtGroup> groups;
  // The reading happens before runDocument, so it needs its own runWriter to have a database error
  // reported in this writer's column.
  if (!runWriter([&] { groups = artJudgesDay(core::db(), job.dayKey); }, job.docFileName,
                 setup.ladder))
    return RunResult::Failed;
  if (groups.empty()) return RunResult::Cancelled;
  return runDocument({.docFileName = job.docFileName,
                      .progressTitle = setup.progressCaption,
                      .fill = [&](office::Workbook& wb,
                                  Progress& progress) { writeArtJudgesProt(wb, groups, progress); },
                      .ladder = setup.ladder,
                      .owner = job.owner});
}

}  // namespace documents
