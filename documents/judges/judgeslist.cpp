/*
 * Fills a workbook sheet with an event's judges as one numbered table under the event name, dates
 * and a title. JudgesTeam_ passes runEventWriter a callback that finds the event, reads the judges
 * and writes the sheet. Text goes in first, then merging, column fitting and page layout, which
 * work on the filled cells. The numbers shown are counted here and are not the stored order
 * numbers.
 */
#include "documents/judges/judgeslist.h"

#include "core/app.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/dialogs/frmwait.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

// Matches the event key as a prefix and sorts by JUDGE_ID, so the stored position has no effect on
// this list.
std::vector<ListedJudge> listedJudges(data::Database& db, const QString& eventKey) {
  std::vector<ListedJudge> out;
  data::Cursor c =
      db.cursor(data::Table::JUDGES, data::Where::keyPrefix(fld::JUDGE_EVENT, eventKey),
                QString::fromLatin1(fld::JUDGE_ID));
  while (c.next())
    out.push_back({c.text(fld::JUDGE_NAME), c.text(fld::JUDGE_CITY), c.text(fld::JUDGE_GRADE),
                   c.text(fld::JUDGE_CATEGORY)});
  return out;
}

JudgesListTexts judgesListTexts(int language) {
  switch (language) {
    case 0:
      return {QStringLiteral("Судейская бригада"),
              {QStringLiteral("№"), QStringLiteral("Судья"), QStringLiteral("Город"),
               QStringLiteral("Категория"), QStringLiteral("Должность")}};
    case 1:
      return {QStringLiteral("Суддівська бригада"),
              {QStringLiteral("№"), QStringLiteral("Суддя"), QStringLiteral("Місто"),
               QStringLiteral("Категорія"), QStringLiteral("Посада")}};
    case 2:
      return {QStringLiteral("Judges Assignment"),
              {QStringLiteral("№"), QStringLiteral("Judge"), QStringLiteral("City"),
               QStringLiteral("Category"), QStringLiteral("Function")}};
    // Empty texts make the writer skip the title and header cells, while the header row still gets
    // its grid.
    default: return {};
  }
}

void writeJudgesList(office::Workbook& wb, const EventTexts& t, int language,
                     const std::vector<ListedJudge>& judges, Progress& progress) {
  office::Sheet& sh = wb.sheet(1);
  const JudgesListTexts words = judgesListTexts(language);
  const office::Border line{office::LineStyle::Continuous, office::Weight::Thin, {}};

  sh.setText(1, 2, t.name);
  sh.cell(1, 2).setFontSize(16).setBold();
  sh.setText(2, 2, t.range);
  sh.cell(2, 2).setFontSize(14).setBold();
  sh.cell(3, 2).setFontSize(12).setBold();
  if (!words.title.isEmpty()) sh.setText(3, 2, words.title);

  const int n = int(judges.size());
  // With no judges the progress range is left untouched and the sheet ends at its header row.
  if (n > 0) progress.setRange(n);
  sh.range(5, 2, 5, 6).setFontSize(12).setHAlign(office::HAlign::Center).setGrid(line);
  for (int c = 0; c < 5; ++c)
    if (!words.header[size_t(c)].isEmpty()) sh.setText(5, 2 + c, words.header[size_t(c)]);

  int row = 6;
  for (int i = 0; i < n; ++i, ++row) {
    const ListedJudge& j = judges[size_t(i)];
    sh.setNumber(row, 2, i + 1);
    const QString cells[4] = {j.name, j.city, j.grade, j.role};
    for (int c = 0; c < 4; ++c)
      if (!cells[c].isEmpty()) sh.setText(row, 3 + c, cells[c]);
    progress.setStep(i + 1);
  }
  // After the loop `row` is one past the last judge: three judges fill rows 6 to 8 and leave it at
  // 9. With no judges the range would run backwards from 6 to 5, hence the check.
  if (n > 0) sh.range(6, 2, row - 1, 6).setFontSize(12).setGrid(line);

  // The three heading texts stand in column 2 and are merged across the table's width, columns 2
  // to 6.
  for (int r = 1; r <= 3; ++r)
    sh.range(r, 2, r, 6).merge().setAlign(office::HAlign::Center, office::VAlign::Center).setWrap();
  sh.setRowHeight(1, 70);
  sh.setRowHeight(2, 20);
  sh.setRowHeight(3, 20);
  office::fitColumnsCapped(sh, 2, 6, 40, 5);
  sh.select(3, 1);
  office::layOutPage(sh, {.headingFirst = 5, .headingLast = 5});
}

RunResult JudgesTeam_(const WriterJob& job, bool quiet) {
  WriterSetup setup = writerSetup(Writer::JudgesTeam_);
  // Only this call's copy of the setup loses the step; other runs keep their progress window.
  if (quiet) std::erase(setup.steps, Step::Progress);
  QString eventKey;
  EventBody body;
  // The event is looked up inside the callback, so the lookup and the reading of judges happen
  // within the run of runEventWriter.
  body.workbook = [&](office::Workbook& wb, const EventTexts& t, int language, Progress& p) {
    eventKey = eventKeyOf(core::db(), job.nodeKey);
    writeJudgesList(wb, t, language, listedJudges(core::db(), eventKey), p);
  };
  const RunResult r = runEventWriter(setup, job, body);
  // Without the window's own step its ticks loaded it unseen.
  if (quiet) frmWait::unload();
  return r;
}

}  // namespace documents
