/*
 * Builds a workbook with a programme and a schedule for one artistic day. artProgDay first reads
 * the day into plain structures, so the sheet writers need no database. artShifts then cuts the
 * rows into blocks of indexes, and itemsOf and flowsOf pick a block's schedule items and flows as
 * pointers into the day, which must stay unchanged while they are used. Both writers walk down the
 * sheet with a base row and an offset from it, and colour a block by its position, so a shift has
 * the same colour on both sheets.
 */
#include "documents/programme/artistic.h"

#include <algorithm>

#include "core/app.h"
#include "core/discipline.h"
#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/frame/timeorder.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/artagetexts.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

namespace {

const double kTitleTint = 0.799981688894314;
const double kFlowTint = 0.399975585192419;

int accentOf(bool men) { return men ? office::ThemeAccent1 : office::ThemeAccent2; }

// The text goes into the first cell because a merged range shows its top left cell. Row 2 is the
// title row, which is why both writers start their blocks at row 3.
void title(office::Sheet& sh, const QString& eventTitle, const QString& word, int lastCol) {
  // One line feed breaks the cell's text; the spreadsheet shows it as a new line.
  sh.setText(2, 1, eventTitle + u'\n' + word);
  sh.range(2, 1, 2, lastCol)
      .merge()
      .setFontSize(18)
      .setBold()
      .setFillTheme(office::ThemeAccent4, kTitleTint)
      .setOutline(office::thinLine())
      .setAlign(office::HAlign::Center, office::VAlign::Center)
      .setWrap();
  sh.setRowHeight(2, 50);
}

// The sign is tested first because -1 cast to size_t would index far outside the rows.
QString headerText(const ArtProgDay& day, const ArtShift& s) {
  return s.header < 0 ? day.dayDate : day.rows[size_t(s.header)].brakeName;
}

void header(office::Sheet& sh, int row, int lastCol, const QString& text, office::Rgb color) {
  sh.setText(row, 1, text);
  sh.range(row, 1, row, lastCol)
      .merge()
      .setFill(color)
      .setBold()
      .setOutline(office::thinLine())
      .setAlign(office::HAlign::Center, office::VAlign::Center);
}

// An empty coloured bar under a list, as wide as the sheet's table.
void closing(office::Sheet& sh, int row, int lastCol, office::Rgb color) {
  sh.range(row, 1, row, lastCol).merge().setFill(color).setOutline(office::thinLine());
}

// Cell A of a numbered line: the number on the block's colour.
void numberCell(office::Sheet& sh, int row, int n, office::Rgb color) {
  sh.setNumber(row, 1, n);
  sh.cell(row, 1)
      .setAlign(office::HAlign::Center, office::VAlign::Center)
      .setFill(color)
      .setBold()
      .setOutline(office::thinLine());
}

// A bold text cell centred both ways in a thin outline.
void centredText(office::Sheet& sh, int row, int col, const QString& text) {
  sh.setText(row, col, text);
  sh.cell(row, col)
      .setAlign(office::HAlign::Center, office::VAlign::Center)
      .setBold()
      .setOutline(office::thinLine());
}

// The shift's named schedule items, in day order.
std::vector<const ArtProgRow*> itemsOf(const ArtProgDay& day, const ArtShift& s) {
  std::vector<const ArtProgRow*> items;
  // A shift item in the day's last row has first one past last, so the loop does not run and the
  // block has no items.
  for (int r = s.first; r <= s.last; ++r) {
    const ArtProgRow& row = day.rows[size_t(r)];
    // Rows without a name, as groups are, drop out here and reach the sheets through flowsOf
    // instead.
    if (!row.shift && !row.brakeName.isEmpty()) items.push_back(&row);
  }
  return items;
}

// Flattens the flows of the block's rows into one list in day order. Rows without flows add
// nothing. The pointers aim into the row vectors, so adding rows or flows to the day would
// invalidate them.
std::vector<const ArtProgFlow*> flowsOf(const ArtProgDay& day, const ArtShift& s) {
  std::vector<const ArtProgFlow*> flows;
  for (int r = s.first; r <= s.last; ++r)
    for (const ArtProgFlow& f : day.rows[size_t(r)].flows) flows.push_back(&f);
  return flows;
}

}  // namespace

// The parts are compared as texts, not as numbers: "9" and "09" differ, so 9.00 to 09.00 gives
// "9.00-09.00".
QString artRowTimes(const QString& hourFrom, const QString& minFrom, const QString& hourTo,
                    const QString& minTo) {
  QString t = hourFrom + u'.' + minFrom;
  if (hourFrom != hourTo || minFrom != minTo) t += u'-' + hourTo + u'.' + minTo;
  return t;
}

QString artGroupText(const QString& gradeName, const QString& ageName, int ageNumber,
                     const QString& ageFrom, const QString& ageTo, const QString& fullName) {
  // A mixed group is titled from its full name alone, and its grade, age class and years are
  // ignored.
  if (core::isMixedArtGroup(ageNumber)) return core::groupTitle(fullName);
  return gradeName + QStringLiteral(" (") + cutAgeName(ageName) + u' ' +
         ageYearsText(ageFrom, ageTo) + u')';
}

office::Rgb artShiftColor(int k) {
  static const office::Rgb colors[] = {office::rgb(255, 255, 0), office::rgb(0, 176, 240),
                                       office::rgb(146, 208, 80), office::rgb(255, 192, 0),
                                       office::rgb(255, 0, 0)};
  // Block 6 gives (6 - 1) % 5 = 0, the first colour again. A k below 1 is raised to 1, which keeps
  // the index from going negative.
  return colors[(std::max(k, 1) - 1) % 5];
}

ArtProgDay artProgDay(data::Database& db, const QString& dayKey) {
  ArtProgDay day;
  // An empty key yields an empty day without a query, which ART_EventProg then reports as
  // Cancelled.
  if (dayKey.isEmpty()) return day;
  const data::Recordset days =
      db.select(data::Table::DATES, data::Where::eq(fld::DATE_KEY, dayKey));
  for (const data::Row& d : days) {
    day.dayDate = d.text(fld::DATE_VALUE);
    day.eventKey = d.text(fld::DATE_PARENT);
  }
  if (!day.eventKey.isEmpty()) {
    const data::Recordset events =
        db.select(data::Table::EVENTS, data::Where::eq(fld::EVENT_KEY, day.eventKey));
    for (const data::Row& e : events) day.eventTitle = e.text(fld::EVENT_NAME);
  }
  // By FLOW_PARENT: a pattern on the full key would also take another day's
  // rows whose day key ends in the same characters.
  const data::Recordset read =
      db.select(data::Table::FLOWS, data::Where::eq(fld::FLOW_PARENT, dayKey),
                QString::fromLatin1(fld::FLOW_FULLNAME));
  // The rows are copied into a vector so that sortByStart can reorder them by start time. The
  // order matters beyond looks: a shift is a run of consecutive rows, so a row's place decides
  // which block it joins.
  std::vector<data::Row> rows(read.begin(), read.end());
  sortByStart(rows, fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM, fld::FLOW_FULLNAME);
  for (const data::Row& g : rows) {
    ArtProgRow row;
    row.brakeName = g.text(fld::BRAKE_NAME);
    row.times = artRowTimes(g.text(fld::FLOW_HOUR_FROM), g.text(fld::FLOW_MIN_FROM),
                            g.text(fld::FLOW_HOUR_TO), g.text(fld::FLOW_MIN_TO));
    // The null test comes first, so a row without a type is an ordinary row and not a shift.
    row.shift = !g.isNull(fld::BRAKE_TYPE) && g.integer(fld::BRAKE_TYPE) == 11;
    // Only groups, whose keys end in F, have flows to read. Other rows keep an empty list.
    if (g.text(fld::FLOW_KEY).endsWith(u'F')) {
      // The text is built once per group and copied into each of its flows, so the sheet writers
      // need not look back at the group. A null age number is passed as -1.
      const QString groupText = artGroupText(
          g.text(fld::FLOW_ART_GRADE_NAME), g.text(fld::FLOW_ART_AGE_NAME),
          g.isNull(fld::FLOW_ART_AGE_NUMBER) ? -1 : int(g.integer(fld::FLOW_ART_AGE_NUMBER)),
          g.text(fld::FLOW_AGE_FROM), g.text(fld::FLOW_AGE_TO), g.text(fld::FLOW_FULLNAME));
      const bool men = g.yes(fld::FLOW_ART_MAN);
      data::Cursor f = db.cursor(data::Table::SUBFLOWS,
                                 data::Where::eq(fld::SUBFLOW_PARENT, g.text(fld::FLOW_KEY)) &&
                                     data::Where::kindIs(fld::SUBFLOW_KEY, u'S'),
                                 QString::fromLatin1(fld::SUBFLOW_FULLNAME),
                                 {fld::SUBFLOW_KEY, fld::SUBFLOW_NAME});
      while (f.next()) {
        ArtProgFlow flow;
        flow.name = f.text(fld::SUBFLOW_NAME);
        flow.title = groupText;
        flow.men = men;
        // Entries are asked for by start number, then by GIRL_ID. The start number itself is not
        // kept: the schedule numbers gymnasts by their position in this list.
        data::Cursor e = db.cursor(
            data::Table::GIRLS, data::Where::eq(fld::GIRL_PARENT, f.text(fld::SUBFLOW_KEY)),
            QStringLiteral("GIRL_START_N, GIRL_ID"),
            {fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_CATEGORY, fld::GIRL_ART_VK, fld::GIRL_COACH});
        while (e.next())
          flow.entries.push_back({e.text(fld::GIRL_NAME), e.text(fld::GIRL_DOB),
                                  e.text(fld::GIRL_CATEGORY), e.text(fld::GIRL_COACH),
                                  e.yes(fld::GIRL_ART_VK)});
        row.flows.push_back(std::move(flow));
      }
    }
    day.rows.push_back(std::move(row));
  }
  return day;
}

// With shift items in rows 0 and 3 of five rows, the blocks are header 0 with rows 1 to 2, and
// header 3 with row 4.
std::vector<ArtShift> artShifts(const ArtProgDay& day) {
  const int n = int(day.rows.size());
  std::vector<ArtShift> shifts;
  for (int r = 0; r < n; ++r)
    if (day.rows[size_t(r)].shift) {
      // A new shift ends the previous one at the row before it. Until then a block is assumed to
      // run to the end of the day.
      if (!shifts.empty()) shifts.back().last = r - 1;
      shifts.push_back({r, r + 1, n - 1});
    }
  // Without shift items the day is one block; rows before the first shift
  // item belong to no block.
  if (shifts.empty()) shifts.push_back({-1, 0, n - 1});
  return shifts;
}

// Each block has a header, numbered items, a bar, numbered flows and another bar. With two items
// and three flows from row 3, the header is in row 3, items in 4 and 5, the bar in 6, flows in 7
// to 9, the bar in 10, and the next block starts in row 11.
void writeArtProgramme(office::Sheet& sh, const ArtProgDay& day, Progress& progress) {
  using office::HAlign;
  using office::VAlign;
  sh.setColumnWidth(1, 5);
  sh.setColumnWidth(2, 30);
  sh.setColumnWidth(3, 50);
  title(sh, day.eventTitle, QStringLiteral("Программа"), 3);
  int base = 3;
  int k = 0;
  for (const ArtShift& s : artShifts(day)) {
    const office::Rgb color = artShiftColor(++k);
    header(sh, base, 3, headerText(day, s), color);
    const auto items = itemsOf(day, s);
    progress.setRange(int(items.size()));
    // The same counter is the row offset and the printed number. After the loop it is the offset
    // of the closing bar.
    int line = 1;
    for (const ArtProgRow* item : items) {
      const int row = base + line;
      numberCell(sh, row, line, color);
      // The @ format marks the cell as text, so a time such as 09.00 is not turned into a number
      // when someone edits the cell.
      sh.cell(row, 2).setNumberFormat(QStringLiteral("@"));
      centredText(sh, row, 2, item->times);
      sh.setText(row, 3, item->brakeName);
      sh.cell(row, 3).setBold().setVAlign(VAlign::Center).setOutline(office::thinLine());
      progress.setStep(line);
      ++line;
    }
    closing(sh, base + line, 3, color);
    progress.setStep(0);
    // The base moves onto the bar, so the flows number from 1 again directly below it.
    base += line;
    const auto flows = flowsOf(day, s);
    progress.setRange(int(flows.size()));
    for (int p = 1; p <= int(flows.size()); ++p) {
      const ArtProgFlow& f = *flows[size_t(p - 1)];
      const int row = base + p;
      numberCell(sh, row, p, color);
      centredText(sh, row, 2, f.name);
      sh.setText(row, 3, f.title);
      sh.cell(row, 3).setBold().setVAlign(VAlign::Center).setOutline(office::thinLine());
      // Only columns 2 and 3 take the men's or women's colour. Column 1 keeps the block colour set
      // by numberCell.
      sh.range(row, 2, row, 3).setFillTheme(accentOf(f.men), kFlowTint);
      progress.setStep(p);
    }
    progress.setStep(0);
    closing(sh, base + int(flows.size()) + 1, 3, color);
    base += int(flows.size()) + 2;
  }
}

// Blocks and flows are set apart by a blank row. From row 3, with one item and one flow of two
// gymnasts: header 3, item 4, bar 5, blank 6, flow heading 7, column names 8, gymnasts 9 and 10,
// blank 11, next block 12.
office::PrintLayout writeArtSchedule(office::Sheet& sh, const ArtProgDay& day, Progress& progress) {
  using office::HAlign;
  using office::VAlign;
  office::PrintLayout layout;
  const double widths[] = {7, 30, 12, 16, 30};
  for (int c = 1; c <= 5; ++c) sh.setColumnWidth(c, widths[c - 1]);
  title(sh, day.eventTitle, QStringLiteral("Расписание"), 5);
  int base = 3;
  int k = 0;
  for (const ArtShift& s : artShifts(day)) {
    const office::Rgb color = artShiftColor(++k);
    header(sh, base, 5, headerText(day, s), color);
    const auto items = itemsOf(day, s);
    progress.setRange(int(items.size()));
    int line = 1;
    for (const ArtProgRow* item : items) {
      const int row = base + line;
      numberCell(sh, row, line, color);
      centredText(sh, row, 2, item->times);
      sh.setText(row, 3, item->brakeName);
      sh.cell(row, 3).setBold().setVAlign(VAlign::Center);
      sh.range(row, 3, row, 5).merge().setOutline(office::thinLine());
      progress.setStep(line);
      ++line;
    }
    closing(sh, base + line, 5, color);
    progress.setStep(0);
    // The extra 1 puts the base on a blank row below the bar, and the first flow's heading goes
    // one row further down.
    base += line + 1;
    line = 1;
    for (const ArtProgFlow* f : flowsOf(day, s)) {
      const int head = base + line;
      sh.setText(head, 1, f->name + QStringLiteral("  ") + f->title);
      sh.range(head, 1, head, 5)
          .merge()
          .setBold()
          .setWrap()
          .setAlign(HAlign::Center, VAlign::Center)
          .setOutline(office::thinLine())
          .setFillTheme(accentOf(f->men), kFlowTint);
      progress.setRange(int(f->entries.size()));
      ++line;
      const QString names[] = {QStringLiteral("№п/п"), QStringLiteral("ФИО участника"),
                               QStringLiteral("Дата рождения"), QStringLiteral("Спортивный разряд"),
                               QStringLiteral("ФИО тренера")};
      for (int c = 1; c <= 5; ++c) sh.setText(base + line, c, names[c - 1]);
      // Every flow's column heading is the same: the first one heads every
      // page, and each flow's name stays with its heading and first row.
      if (layout.headingFirst == 0) layout.headingFirst = layout.headingLast = base + line;
      // The kept rows are the flow heading, the column names and the first gymnast, 7 to 9 in the
      // example above. Without gymnasts the range stops at the column names.
      layout.keepTogether.emplace_back(head, base + line + (f->entries.empty() ? 0 : 1));
      sh.range(base + line, 1, base + line, 5)
          .setBold()
          .setWrap()
          .setAlign(HAlign::Center, VAlign::Center)
          .setGrid(office::thinLine());
      // The base is now the row of column names, so the counter restarts at 1 for the first
      // gymnast.
      base += line;
      line = 1;
      for (const ArtProgEntry& e : f->entries) {
        const int row = base + line;
        sh.setNumber(row, 1, line);
        sh.setText(row, 2, e.name);
        if (!e.dob.isEmpty()) sh.setText(row, 3, e.dob);
        const QString grade = e.outOfCompetition ? e.grade + QStringLiteral(" ВК") : e.grade;
        if (!grade.isEmpty()) sh.setText(row, 4, grade);
        if (!e.coach.isEmpty()) sh.setText(row, 5, e.coach);
        progress.setStep(line);
        ++line;
      }
      // Without gymnasts this equals base, so the formatting below touches just the row of column
      // names.
      const int last = base + line - 1;
      // Formatted after the loop so that cells left without a text get their borders too.
      sh.range(base, 1, last, 5).setGrid(office::thinLine()).setWrap().setVAlign(VAlign::Center);
      sh.range(base, 1, last, 1).setHAlign(HAlign::Center).setFill(color);
      sh.range(base, 3, last, 4).setHAlign(HAlign::Center);
      progress.setStep(0);
      // The base lands on the blank row below the last gymnast, ready for the next flow's heading.
      base += line;
      line = 1;
    }
    base += line;
  }
  // Without flows the heading rows stay 0 and nothing is listed to keep together.
  return layout;
}

void writeArtEventProg(office::Workbook& wb, const ArtProgDay& day, Progress& progress) {
  wb.selectSheet(1);
  office::Sheet& prog = wb.sheet(1);
  writeArtProgramme(prog, day, progress);
  prog.setName(QStringLiteral("Программа"));
  office::layOutPage(prog);
  prog.select(1, 1);
  // The new sheet goes second, whatever sheets the new workbook had.
  office::Sheet& sched = wb.addSheet();
  wb.selectSheet(2);
  sched.setName(QStringLiteral("Расписание"));
  // The schedule is written while the arguments are evaluated, so the sheet is already filled when
  // layOutPage starts.
  office::layOutPage(sched, writeArtSchedule(sched, day, progress));
  sched.select(1, 1);
  wb.selectSheet(1);
}

RunResult ART_EventProg(const ArtDayJob& job) {
  const WriterSetup& setup = writerSetup(Writer::ART_EventProg);
  ArtProgDay day;
  if (!runWriter([&] { day = artProgDay(core::db(), job.dayKey); }, job.docFileName, setup.ladder))
    return RunResult::Failed;
  // The event is reported before the check for rows, so the caller learns it even when the day
  // turns out to be empty.
  if (!day.eventKey.isEmpty() && job.eventFound) job.eventFound(day.eventKey);
  if (day.rows.empty()) return RunResult::Cancelled;
  // The day was read in full above. The callback refers to it and to this function's locals, so it
  // must not outlive the runDocument call.
  return runDocument({.docFileName = job.docFileName,
                      .progressTitle = setup.progressCaption,
                      .fill = [&](office::Workbook& wb,
                                  Progress& progress) { writeArtEventProg(wb, day, progress); },
                      .ladder = setup.ladder,
                      .owner = job.owner});
}

}  // namespace documents
