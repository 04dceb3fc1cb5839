/*
 * Makes the final protocol of an aerobics group in two separate phases. aerobicsSummary settles
 * the options, has readAerobicsProtocol gather the data into one AerobicsProtocol, and passes that
 * to writeAerobicsProtocol through runDocument. The writer does not touch the database, so a
 * failed read or a group without results ends the run before a workbook is started. The sheet is
 * laid out for six judges first and then cut down when four are enough, so column numbers in the
 * writer mean different columns before and after that cut.
 */
#include "documents/protocols/aerobics.h"

#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/clearname.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/lngdate.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {
using platform::S;
}  // namespace

// The category number also indexes the codes in aerRegisterCode, so both lists must keep the same
// order. A number outside 0 to 5 gives an empty text.
QString aerCategoryWord(int cat) {
  static const char* const words[] = {
      "ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ", "СМЕШАННЫЕ ПАРЫ",          "ТРИО", "ГРУППА-5",
      "ТАНЦЕВАЛЬНАЯ ГИМНАСТИКА",    "ГИМНАСТИЧЕСКАЯ ПЛАТФОРМА"};
  return cat >= 0 && cat <= 5 ? S(words[cat]) : QString();
}

QString aerRegisterCode(int cat) {
  // Dance gymnastics and the platform are not in the order of the codes.
  static const char* const codes[] = {" 0820011811Я ", " 0820021811Я ", " 0820031811Я ",
                                      " 0820041811Я ", " 0820061811Л ", " 0820051811Л "};
  return cat >= 0 && cat <= 5 ? S(codes[cat]) : QString();
}

// Both indexes are checked before the lookup, and a bad one gives an empty text, so the title
// simply lacks the word.
QString aerSexAgeWord(int sex, int age) {
  static const char* const words[2][4] = {{" (МАЛЬЧИКИ)", " (ЮНОШИ)", " (ЮНИОРЫ)", " (МУЖЧИНЫ)"},
                                          {" (ДЕВОЧКИ)", " (ДЕВУШКИ)", " (ЮНИОРКИ)", " (ЖЕНЩИНЫ)"}};
  if (sex < 0 || sex > 1 || age < 0 || age > 3) return QString();
  return S(words[sex][age]);
}

// Sex and age matter for category 0 alone. Category 0, sex 1 and age 2 give "ИНДИВИДУАЛЬНЫЕ
// ВЫСТУПЛЕНИЯ (ЮНИОРКИ) 0820011811Я " and the years. The code's own blanks separate it from its
// neighbours, so none are added here.
QString aerTitleLine(int cat, int sex, int age, const QString& years) {
  QString t = aerCategoryWord(cat);
  if (cat == 0) t += aerSexAgeWord(sex, age);
  return t + aerRegisterCode(cat) + years;
}

QString aerPlaceAndDates(const QString& city, const QString& start, const QString& end,
                         int language) {
  // Upper case is applied last, so that month names in the dates are raised together with the
  // city.
  return (city + u' ' + dateRange(lngDate(start, language), lngDate(end, language))).toUpper();
}

// Null and empty differ here: a Null club leaves out the comma, a club stored as an empty text
// keeps it.
QString aerCityClub(const QVariant& city, const QVariant& club) {
  QString c = city.isNull() ? QString() : city.toString();
  if (!club.isNull()) c += QStringLiteral(", ") + club.toString();
  return c;
}

namespace {

data::Row flowRow(data::Database& db, const QString& groupKey) {
  const auto row = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  // A missing group is raised as a database error, so it is reported in the same way as a failed
  // query.
  if (!row) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  return *row;
}

// Turns zero, negative and non-numeric marks (NaN fails the comparison) into 0, which the writer
// takes as "leave the cell blank".
double positive(const data::Row& r, const char* field) {
  const double v = resultValue(r.value(field));
  return v > 0 ? v : 0.0;
}

}  // namespace

// Entries are found by the group's full key with a dot added: "1.2." matches "1.2.7" but neither
// "1.25" nor the group itself. They come sorted by place and then by id, and the writer keeps that
// order.
AerobicsProtocol readAerobicsProtocol(data::Database& db, const QString& groupKey,
                                      const QString& eventKey, const DocOptions& options,
                                      int language) {
  AerobicsProtocol p;
  p.printCity = options.AER_PRINT_CITY != 0;
  p.printCoach = options.AER_PRINT_COACH != 0;
  const data::Row flow = flowRow(db, groupKey);
  const core::Discipline d = core::Discipline::fromFlow(flow);
  p.title = aerTitleLine(d.AER_CAT, d.AER_SEX, d.AER_AGE, d.AER_YEAR);
  p.step = d.AER_FINAL ? S("ФИНАЛ") : S("КВАЛИФИКАЦИЯ");

  // Every entry anywhere below the group, in its flows.
  const data::Recordset rows =
      db.select(data::Table::GIRLS,
                data::Where::keyPrefix(fld::GIRL_FULLKEY, flow.text(fld::FLOW_FULLKEY) + u'.'),
                QString::fromLatin1(fld::GIRL_POS) + QStringLiteral(", ") +
                    QString::fromLatin1(fld::GIRL_ID));
  // One positive mark from the sixth execution judge in any entry switches the whole table to six
  // judges. Entries without a result are looked at too, although they get no line.
  p.judgeCount = 4;
  for (const data::Row& r : rows)
    if (resultValue(r.value(fld::GIRL_RESULT_AER_E6)) > 0) p.judgeCount = 6;
  for (const data::Row& r : rows) {
    // The comparison is negated so that a NaN is skipped as well. The test uses GIRL_RESULT, while
    // the printed score comes from GIRL_RESULT_AER.
    if (!(resultValue(r.value(fld::GIRL_RESULT)) > 0)) continue;
    AerobicsProtocol::Line l;
    l.name = r.text(fld::GIRL_NAME);
    l.cityClub = aerCityClub(r.value(fld::GIRL_CITY), r.value(fld::GIRL_TEAM));
    l.coach = r.text(fld::GIRL_COACH);
    // With four judges the last two elements are not filled from the record; the writer deletes
    // their columns.
    for (int i = 0; i < p.judgeCount; ++i) {
      l.e[size_t(i)] = positive(r, fld::GIRL_RESULT_AER_E_N[i]);
      l.a[size_t(i)] = positive(r, fld::GIRL_RESULT_AER_A_N[i]);
    }
    l.eTotal = positive(r, fld::GIRL_RESULT_AER_E);
    l.aTotal = positive(r, fld::GIRL_RESULT_AER_A);
    l.dTotal = positive(r, fld::GIRL_RESULT_AER_D);
    l.d1d2 = positive(r, fld::GIRL_RESULT_AER_D1D2);
    l.dd = positive(r, fld::GIRL_PENALTY_AER_DD);
    l.cjp = positive(r, fld::GIRL_PENALTY_AER_CJP);
    l.l = positive(r, fld::GIRL_PENALTY_AER_L);
    l.penalty = positive(r, fld::GIRL_PENALTY_AER);
    l.score = positive(r, fld::GIRL_RESULT_AER);
    l.place = positive(r, fld::GIRL_POS);
    p.lines.push_back(std::move(l));
  }
  // The caller checks for empty lines and shows a message, so the event and its judges need not be
  // read. Their fields stay unset in that case.
  if (p.lines.empty()) return p;

  const data::Row event = eventRow(db, eventKey);
  p.eventName = event.text(fld::EVENT_NAME);
  p.placeDates = aerPlaceAndDates(event.text(fld::EVENT_CITY), event.text(fld::EVENT_START),
                                  event.text(fld::EVENT_END), language);
  // Null is tested before the number is read and counts as "do not print". The logo's bytes are
  // fetched either way, and the flag decides about their use.
  p.printLogo = !event.isNull(fld::EVENT_LOGO_PRINT) && event.integer(fld::EVENT_LOGO_PRINT) == 1;
  p.logo = event.bytes(fld::EVENT_LOGO);

  // Every signing judge gets a row, however many there are.
  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_GRADE});
  while (c.next()) {
    const data::Row& r = c.row();
    // The grade follows the name after a blank, and an empty grade adds no blank. The judge's
    // category becomes the role printed to the left of the signature line.
    QString line = r.text(fld::JUDGE_NAME);
    if (const QString g = r.text(fld::JUDGE_GRADE); !g.isEmpty()) line += u' ' + g;
    p.judges.push_back({r.text(fld::JUDGE_CATEGORY), line});
  }
  return p;
}

namespace {

using office::HAlign;
using office::VAlign;

// Rows 1 to 4 hold the titles, row 5 stays empty and rows 6 and 7 are the table header.
constexpr int kFirstRow = 8;
constexpr double kBandTint = -0.0999786370433668;

void number(office::Sheet& sh, int row, int col, double v) {
  if (v > 0) sh.setNumber(row, col, v);
}
// An empty text leaves the cell empty.
void text(office::Sheet& sh, int row, int col, const QString& t) {
  if (!t.isEmpty()) sh.setText(row, col, t);
}

}  // namespace

// The order of steps matters: contents and number formats are written in the six-judge layout,
// then columns are deleted, and after that come the merges across columns, whose bounds depend on
// the final layout.
void writeAerobicsProtocol(office::Sheet& sh, const AerobicsProtocol& p, Progress* progress) {
  sh.pageSetup().orientation = office::Orientation::Landscape;
  // Title rows; merged over the table once its width is known.
  sh.cell(1, 1).setFontSize(16).setBold(true);
  text(sh, 1, 1, p.eventName.toUpper());
  const QString titles[] = {p.placeDates, p.step, p.title};
  // Row 2 takes the place and dates, row 3 the stage and row 4 the category title.
  for (int r = 2; r <= 4; ++r) {
    sh.cell(r, 1).setFontSize(14).setBold(true);
    text(sh, r, 1, titles[r - 2]);
  }

  // Column widths A..Z.
  static const int widths[26] = {3, 21, 30, 20, 4, 4, 4, 4, 4, 4, 6, 4, 4,
                                 4, 4,  4,  4,  6, 6, 6, 4, 4, 4, 6, 7, 7};
  // Widths are set before any column is deleted, so the columns that remain keep their own width.
  for (int c = 1; c <= 26; ++c) sh.setColumnWidth(c, widths[c - 1]);

  // Header rows 6 and 7, always in the six-judge layout.
  for (int c : {1, 2, 3, 4, 25, 26}) sh.range(6, c, 7, c).merge();
  // A caption goes into the first cell of its group. The groups at 5, 12, 19 and 21 are merged
  // further down, once the judge columns are settled.
  const std::pair<int, const char*> captions[] = {
      {1, "№"},          {2, "Участник"},       {3, "Субъект, город, клуб"}, {4, "Тренер"},
      {5, "Исполнение"}, {12, "Артистичность"}, {19, "Сложность"},           {21, "Сбавки"},
      {25, "Оценка"},    {26, "Место"}};
  for (const auto& [c, t] : captions) sh.setText(6, c, S(t));
  // Execution marks take columns 5 to 10 and artistry marks 12 to 17, with the totals in 11 and
  // 18.
  for (int j = 1; j <= 6; ++j) {
    sh.setText(7, 4 + j, u'E' + QString::number(j));
    sh.setText(7, 11 + j, u'A' + QString::number(j));
  }
  for (int c : {11, 18, 20, 24}) sh.setText(7, c, S("Итого"));
  sh.setText(7, 19, S("D1-D2"));
  sh.setText(7, 21, S("DD"));
  sh.setText(7, 22, S("CJP"));
  sh.setText(7, 23, S("L"));
  sh.range(6, 1, 7, 26).setGrid(office::thinLine()).setAlign(HAlign::Center, VAlign::Center);

  // Participant rows.
  const int n = int(p.lines.size());
  if (progress) progress->setRange(n);
  int row = kFirstRow;
  for (int k = 0; k < n; ++k, ++row) {
    const AerobicsProtocol::Line& l = p.lines[size_t(k)];
    // This is a running number; the place comes from the record and goes to column 26, so tied
    // entries still get different numbers here.
    sh.setNumber(row, 1, double(k + 1));
    text(sh, row, 2, l.name);
    text(sh, row, 3, l.cityClub);
    text(sh, row, 4, l.coach);
    for (int i = 0; i < 6; ++i) {
      number(sh, row, 5 + i, l.e[size_t(i)]);
      number(sh, row, 12 + i, l.a[size_t(i)]);
    }
    number(sh, row, 11, l.eTotal);
    number(sh, row, 18, l.aTotal);
    number(sh, row, 20, l.dTotal);
    number(sh, row, 19, l.d1d2);
    number(sh, row, 21, l.dd);
    number(sh, row, 22, l.cjp);
    number(sh, row, 23, l.l);
    number(sh, row, 24, l.penalty);
    number(sh, row, 25, l.score);
    number(sh, row, 26, l.place);
    if (progress) progress->setStep(k + 1);
  }
  // Without lines this is 7, the second header row, so the signatures still follow the header.
  const int last = kFirstRow + n - 1;
  // With no lines the range would run from row 8 back to row 7 and format the header.
  if (n > 0) {
    sh.range(kFirstRow, 1, last, 26)
        .setGrid(office::thinLine())
        .setAlign(HAlign::Center, VAlign::Center)
        .setWrap(true);
    const QString one = office::resultFormat(1), three = QStringLiteral("0.000");
    sh.range(kFirstRow, 5, last, 10).setNumberFormat(one);
    sh.range(kFirstRow, 12, last, 17).setNumberFormat(one);
    sh.range(kFirstRow, 19, last, 19).setNumberFormat(one);
    sh.range(kFirstRow, 21, last, 23).setNumberFormat(one);
    // Starting at row 7 gives the caption "Итого" the same fill as the totals below it.
    for (int c : {11, 18, 20})
      sh.range(7, c, last, c).setNumberFormat(three).setFillTheme(3, kBandTint);
    sh.range(7, 24, last, 24).setNumberFormat(one).setFillTheme(3, kBandTint);
    sh.range(7, 25, last, 25).setNumberFormat(three);
  }

  // Four judges: the columns of judges 5 and 6 go, A's first.
  const bool four = p.judgeCount != 6;
  if (four) {
    // Columns 16 and 17 must go before 9 and 10. The other way round the artistry marks of judges
    // 5 and 6 would already have moved to 14 and 15, and the wrong columns would be deleted.
    sh.deleteColumns(16, 2);
    sh.deleteColumns(9, 2);
  }
  // Hidden columns still count, so the column numbers used below hold whatever the options say.
  if (!p.printCoach) sh.setColumnHidden(4, true);
  if (!p.printCity) sh.setColumnHidden(3, true);
  // Four of the 26 columns are gone in the four-judge layout.
  const int width = four ? 22 : 26;
  for (int r = 1; r <= 4; ++r) {
    sh.range(r, 1, r, width).setAlign(HAlign::Center, VAlign::Center).setWrap(true).merge();
    sh.setRowHeight(r, 25.0);
  }
  if (four) {
    // After the cut, execution is 5 to 8 with its total in 9, artistry 10 to 13 with its total in
    // 14, difficulty 15 and 16, penalties 17 to 20.
    sh.range(6, 5, 6, 9).merge();
    sh.range(6, 10, 6, 14).merge();
    sh.range(6, 15, 6, 16).merge();
    sh.range(6, 17, 6, 20).merge();
  } else {
    sh.range(6, 5, 6, 11).merge();
    sh.range(6, 12, 6, 18).merge();
    sh.range(6, 19, 6, 20).merge();
    sh.range(6, 21, 6, 24).merge();
  }
  // Has to follow the centring of the whole table, which would otherwise override it for the name,
  // city and coach.
  if (n > 0) sh.range(kFirstRow, 2, last, 4).setHAlign(HAlign::Left);

  // Signatures, one empty row apart.
  row = last;
  for (const AerobicsProtocol::Judge& j : p.judges) {
    // With the last line in row 12 the signatures go to rows 14, 16 and so on. The role is on the
    // left, the line to sign on under columns 3 to 5, the judge's name from column 7.
    row += 2;
    sh.cell(row, 2).setFontSize(12).setBold(true);
    text(sh, row, 2, j.role);
    sh.range(row, 3, row, 5).setBorder(office::Edge::Bottom, office::thinLine());
    sh.cell(row, 7).setFontSize(12).setBold(true);
    text(sh, row, 7, j.line);
  }
  // Runs after the columns are deleted and the header merged, since it works on the final header
  // range.
  office::fitWords(sh, {6, 1, 7, width});
  // The signatures stay with the table's last rows.
  office::layOutPage(sh, {.headingFirst = 6,
                          .headingLast = 7,
                          .keepTogether = office::keepWithLastRows(kFirstRow, last, sh.lastRow())});
  sh.select(6, 1);
}

// Options that come with the job skip the dialog, and the job's language then wins over the
// program's. Otherwise the user is asked, and the language is the program's. On false, the two
// output arguments are left as they were.
bool aerobicsOptions(const SummaryJob& job, DocOptions& o, int& language) {
  if (job.options) {
    o = *job.options;
    language = job.language.value_or(core::app().DocLanguage);
    return true;
  }
  DocFormatLayout layout;
  layout.language = false;
  layout.protocol = true;
  layout.protocolSwitches = true;
  // The format is stored in the shared options before the dialog opens and stays there even if the
  // user cancels.
  docOptions().docFormat = QStringLiteral("Excel");
  if (!askDocFormat(QStringLiteral("Excel"), layout, job.owner)) return false;
  // The dialog's result is picked up from the shared options, so the copy must be taken after it
  // has closed.
  o = docOptions();
  language = core::app().DocLanguage;
  return true;
}

RunResult aerobicsSummary(const SummaryJob& job) {
  DocOptions o;
  int language = 0;
  if (!aerobicsOptions(job, o, language)) return RunResult::Cancelled;
  AerobicsProtocol p;
  // The read runs inside runWriter, and a false result ends the summary as Failed with no document
  // made.
  if (!runWriter(
          [&] { p = readAerobicsProtocol(core::db(), job.groupKey, job.eventKey, o, language); }))
    return RunResult::Failed;
  // Having no results is not an error: the user is told, and the run counts as cancelled.
  if (p.lines.empty()) {
    platform::msgBox(S(kAerNoResultsMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  // The fill callback refers to the local protocol, so it may be used only while runDocument is
  // running. The title passes through ClearName because it becomes part of the file name.
  return runDocument(
      {.fileName = S("Итоговый протокол ") + ClearName(p.title),
       .docFileName = job.docFileName,
       .toPDF = o.toPDF,
       .progressTitle = S("Итоговый протокол"),
       .fill = [&](office::Workbook& wb,
                   Progress& progress) { writeAerobicsProtocol(wb.sheet(1), p, &progress); },
       .printLogo = p.printLogo,
       .logo = p.logo,
       .owner = job.owner});
}

}  // namespace documents
