/*
 * Turns one group's fitness results into a printable sheet and holds the run that group summary
 * writers can share. groupSummary settles the options, refuses an empty group key, calls the
 * caller's read function and hands the resulting write function to runDocument. For fitness,
 * readFitnessProtocol fills a FitnessProtocol from the group, event, entry and judge records, and
 * writeFitnessProtocol lays it out without touching the database. The number of tests fixes the
 * sheet's width: the total and the place stand right after the last test column.
 */
#include "documents/protocols/fitness.h"

#include <memory>

#include "core/app.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "documents/protocols/rhythmic.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

using office::Edge;
using office::HAlign;
using office::VAlign;

// Upper bound for FLOW_OFP_N. The numbered field names of tests and results are built from that
// count, so a higher bound needs matching fields in both tables.
constexpr int kMaxTests = 15;

}  // namespace

// Works on the fourth piece of the full name: "a:b:c: групповые, 2 вида" gives "групповые, 2
// вида", then "групповые" once the count text is gone, and "групові" for language 1. Languages
// other than 1 and 2 keep the words as stored.
QString fitnessDescription(const QString& fullName, int language) {
  const QStringList parts = fullName.split(u':');
  if (parts.size() < 4) throw WriterError(kErrSubscript, S(kErrSubscriptText));
  // Pieces after the fourth are dropped, so a colon inside the description itself would cut it
  // short.
  QString d = parts[3].trimmed();
  // The longer texts beginning with ", Б.П." stand before the bare one.
  static const QStringList counts = {S(", 1 вид"),       S(", 2 вида"),     S(", 3 вида"),
                                     S(", 4 вида"),      S(", Б.П.+1 вид"), S(", Б.П.+2 вида"),
                                     S(", Б.П.+3 вида"), S(", Б.П.")};
  // The first match ends the search, so one of these count texts is removed at most; that is why
  // their order in the list matters.
  for (const QString& t : counts) {
    if (containsWord(d, t)) {
      d = replaceWord(d, t, u"");
      break;
    }
  }
  static constexpr WordRule uk[] = {{u"групповые", u"групові"}, {u"г.р.", u"р.н."}};
  static constexpr WordRule en[] = {{u"групповые", u"group"}, {u"г.р.", u" y."}};
  if (language == 1) return replaceWords(d, uk);
  if (language == 2) return replaceWords(d, en);
  return d;
}

const std::array<QString, 6>& fitnessHeaderWords(int language) {
  static const std::array<std::array<QString, 6>, 4> words = {{
      {S("№ п/п"), S("Имя"), S("г.р."), S("Город"), S("Итог"), S("Место")},
      {S("№ п/п"), S("Прізвище, ім'я"), S("рік нар."), S("Місто"), S("Итог"), S("Мiсце")},
      {S("№"), S("Name"), S("Year"), S("City"), S("Total"), S("Rank")},
      {},
  }};
  // The words are static, so the returned reference stays valid after the call. Index 3 is the
  // empty set that catches a language outside 0 to 2.
  return words[size_t(language >= 0 && language <= 2 ? language : 3)];
}

FitnessProtocol readFitnessProtocol(data::Database& db, const QString& groupKey,
                                    const QString& eventKey, int language) {
  FitnessProtocol p;
  p.language = language;
  const auto flow = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!flow) throw data::DbError(data::kErrNoCurrentRow, S("Нет текущей записи"));
  const qint64 n = flow->integer(fld::FLOW_OFP_N);
  // The count is checked before it is used to build field names. Zero passes and gives a sheet
  // without test columns.
  if (flow->isNull(fld::FLOW_OFP_N) || n < 0 || n > kMaxTests)
    throw WriterError(kErrSubscript, S(kErrSubscriptText));
  for (int k = 1; k <= n; ++k) p.tests << flow->text(QStringLiteral("FLOW_OFP_EX%1").arg(k));
  p.description = fitnessDescription(flow->text(fld::FLOW_FULLNAME), language);

  const EventTexts ev = eventTexts(eventRow(db, eventKey), true, language);
  p.eventName = ev.name;
  p.dates = ev.range;
  p.printLogo = ev.logo;
  p.logo = ev.picture;

  // Built once, ahead of the row loop, and in the same order as p.tests, so that results[k] of a
  // line belongs to tests[k].
  QStringList testFields;
  for (int k = 1; k <= n; ++k) testFields << QStringLiteral("GIRL_RESULT_OFP%1").arg(k);
  auto c = db.cursor(data::Table::GIRLS, rankedEntries(flow->text(fld::FLOW_FULLKEY)),
                     QString::fromLatin1(kRankedOrder));
  while (c.next()) {
    const data::Row& r = c.row();
    FitnessProtocol::Line l;
    l.name = r.text(fld::GIRL_NAME);
    l.dob = r.text(fld::GIRL_DOB);
    l.cityClub = r.text(fld::GIRL_CITY);
    // A Null team adds nothing, not even the blank: city "A" with team "B" gives "A B", without a
    // team just "A".
    if (!r.isNull(fld::GIRL_TEAM)) l.cityClub += u' ' + r.text(fld::GIRL_TEAM);
    for (const QString& f : testFields) l.results.push_back(r.value(f));
    l.total = r.value(fld::GIRL_RESULT);
    l.place = r.value(fld::GIRL_POS);
    p.lines.push_back(std::move(l));
  }
  p.judges = signingJudges(db, eventKey);
  return p;
}

void putStored(office::Sheet& sh, int row, int col, const QVariant& v) {
  if (v.isNull()) return;
  const auto t = v.typeId();
  if (t == QMetaType::QString || t == QMetaType::QByteArray)
    sh.setText(row, col, v.toString());
  else
    sh.setNumber(row, col, v.toDouble());
}

// The added dot closes the last part of the key: the prefix "1.2." takes "1.2.5" but not "1.20.5".
// A Null result fails the comparison too, so unscored entries drop out.
data::Where rankedEntries(const QString& flowFullKey) {
  return data::Where::keyPrefix(fld::GIRL_FULLKEY, flowFullKey + u'.') &&
         data::Where(QStringLiteral("GIRL_RESULT > 0"));
}

// Columns 1 to 4 are fixed, the tests start at 5, then come total and place. With three tests
// these are columns 5 to 7, 8 and 9, and last is 9.
void writeFitnessProtocol(office::Sheet& sh, const FitnessProtocol& p, Progress* progress) {
  const int n = int(p.tests.size());
  const int last = n + 6;
  // Entries start in row 5, so ten of them end in row 14. Without entries this is 4, the header
  // row, which is what the later lastRow >= 5 tests catch.
  const int lastRow = int(p.lines.size()) + 4;

  sh.cell(1, 1).setFontSize(16).setBold(true).setText(p.eventName);
  sh.cell(2, 1).setFontSize(16).setBold(true).setText(p.dates);
  const QString title = rhythmicTitleWord(p.language);
  sh.cell(3, 1).setFontSize(12).setBold(true);
  // Without a title word the whole row stays empty, the description included.
  if (!title.isEmpty()) sh.setText(3, 1, title + p.description);
  for (int r = 1; r <= 3; ++r)
    sh.range(r, 1, r, last).setAlign(HAlign::Center, VAlign::Bottom).setWrap(false).merge();

  const auto& words = fitnessHeaderWords(p.language);
  for (int i = 0; i < 4; ++i) sh.setText(4, i + 1, words[size_t(i)]);
  for (int k = 0; k < n; ++k) sh.setText(4, 5 + k, p.tests[k]);
  sh.setText(4, n + 5, words[4]);
  sh.setText(4, last, words[5]);

  if (progress) progress->setRange(int(p.lines.size()));
  int row = 5;
  for (const FitnessProtocol::Line& l : p.lines) {
    sh.setNumber(row, 1, double(row - 4));
    if (!l.name.isEmpty()) sh.setText(row, 2, l.name);
    if (!l.dob.isEmpty()) sh.setText(row, 3, l.dob);
    sh.setText(row, 4, l.cityClub);
    // Total and place are written as stored; this function does not sort or rank, so the lines
    // must arrive in their printed order.
    putStored(sh, row, last - 1, l.total);
    // Fitness scoring stores 1000 + n for an entry out of competition.
    if (!l.place.isNull() && l.place.toLongLong() > kOutOfCompetition)
      sh.setText(row, last, placeText(l.place));
    else
      putStored(sh, row, last, l.place);
    // A zero result leaves its cell blank. resultValue serves just for the test, the stored value
    // is what gets written. Each line must hold at least n results, as readFitnessProtocol
    // provides.
    for (int k = 0; k < n; ++k)
      if (resultValue(l.results[size_t(k)]) != 0.0) putStored(sh, row, 5 + k, l.results[size_t(k)]);
    ++row;
    // The row has already moved on, so row - 5 is the number of finished lines: 1 after the first,
    // when row is 6.
    if (progress) progress->setStep(row - 5);
  }

  // Formats, once per range.
  sh.range(4, 1, lastRow, last).setGrid(office::thinLine());
  sh.range(4, 1, 4, last)
      .setAlign(HAlign::Center, VAlign::Center)
      .setWrap(true)
      .setNumberFormat(QStringLiteral("@"))
      .setBold(true);
  // With no entries the range would run from row 5 back to row 4.
  if (lastRow >= 5) {
    sh.range(5, 5, lastRow, last - 1)
        .setNumberFormat(office::resultFormat(1))
        .setAlign(HAlign::Center, VAlign::Center)
        .setWrap(false);
  }
  office::fitColumnsCapped(sh, 2, 4, 40, 5);
  if (lastRow >= 5) {
    sh.range(5, last, lastRow, last).setAlign(HAlign::Center, VAlign::Center).setWrap(false);
    sh.range(5, last - 1, lastRow, last).setBold(true);
  }
  // Replaces the vertical alignment and the wrapping given to the title rows before their merge;
  // long titles now wrap within the fixed row heights below.
  sh.range(1, 1, 3, last)
      .setNumberFormat(QStringLiteral("@"))
      .setAlign(HAlign::Center, VAlign::Center)
      .setWrap(true);
  sh.setColumnWidth(1, 4);
  sh.setRowHeight(1, 50.0);
  sh.setRowHeight(2, 30.0);
  sh.setRowHeight(3, 30.0);

  // Signature lines: every signing judge, two rows apart.
  row = lastRow;
  for (const SigningJudge& j : p.judges) {
    // Counting starts at the table's last row: with lastRow 14 the signatures stand in rows 16, 18
    // and so on.
    row += 2;
    sh.cell(row, 1).setFontSize(12).setText(j.role);
    sh.range(row, 4, row, 6).setBorder(Edge::Bottom, office::thinLine());
    sh.cell(row, 7).setFontSize(12).setText(j.line);
    office::keepInsideWidth(sh, row, 7, last);
  }
  // The page layout that follows reads sh.lastRow(), so it has to come after the signature rows
  // are written.
  office::fitWords(sh, {4, 1, 4, last});
  // The signatures stay with the table's last rows.
  office::layOutPage(sh, {.headingFirst = 4,
                          .headingLast = 4,
                          .keepTogether = office::keepWithLastRows(5, lastRow, sh.lastRow())});
  sh.select(4, 1);
}

// Options given by the job skip the dialog, and the job's language then wins over the
// application's. Otherwise the result is read back from the shared docOptions() after the dialog
// closes. On cancel both output arguments keep their values.
bool summaryOptions(const SummaryJob& job, bool& toPDF, int& language) {
  if (job.options) {
    toPDF = job.options->toPDF;
    language = job.language.value_or(core::app().DocLanguage);
    return true;
  }
  docOptions().docFormat = QStringLiteral("Excel");
  if (!askDocFormat(QStringLiteral("Excel"), {}, job.owner)) return false;
  toPDF = docOptions().toPDF;
  language = core::app().DocLanguage;
  return true;
}

// The options come first because read needs the language. Both refusals return Cancelled after
// their message; an unsuccessful read returns Failed.
RunResult groupSummary(const SummaryJob& job, const QString& progressTitle,
                       const std::function<GroupSummaryRead(int language)>& read) {
  bool toPDF = false;
  int language = 0;
  if (!summaryOptions(job, toPDF, language)) return RunResult::Cancelled;
  if (job.groupKey.isEmpty()) {
    platform::msgBox(S(kChooseGroupShort), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  GroupSummaryRead r;
  if (!runWriter([&] { r = read(language); })) return RunResult::Failed;
  if (r.entries == 0) {
    platform::msgBox(S(kNoMarksMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  // The fill function refers to r and does not copy it, so it must run before this function
  // returns.
  return runDocument(
      {.fileName = r.fileName,
       .docFileName = job.docFileName,
       .toPDF = toPDF,
       .progressTitle = progressTitle,
       .fill = [&](office::Workbook& wb, Progress& progress) { r.write(wb.sheet(1), &progress); },
       .printLogo = r.printLogo,
       .logo = r.logo,
       .owner = job.owner});
}

// The protocol is shared because it is filled in the read step but used later, by the write
// function; the copy of the pointer held there keeps it alive in between.
RunResult fitnessSummary(const SummaryJob& job) {
  auto p = std::make_shared<FitnessProtocol>();
  return groupSummary(job, S("Итоговый протокол ОФП"), [&](int language) {
    *p = readFitnessProtocol(core::db(), job.groupKey, job.eventKey, language);
    // The line count goes out as entries, so a group without a positive total is refused in
    // groupSummary before a document is started.
    return GroupSummaryRead{
        p->lines.size(), rhythmicFileName(p->description), p->printLogo, p->logo,
        [p](office::Sheet& sh, Progress* progress) { writeFitnessProtocol(sh, *p, progress); }};
  });
}

}  // namespace documents
