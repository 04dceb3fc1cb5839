/*
 * Turns the date, flow and entry records of one event into a single programme sheet. EventProg
 * gives runEventWriter two callbacks: the first keeps the event's key, and the second needs that
 * key to call writeEventProg. The walk there goes from the event to its days and from each day to
 * its flows, sorted by start time. A flow that is not a plain schedule item passes through
 * programmeGroup, which gathers and checks its fields, and then groupDescription, which makes them
 * into text. A Null in a required field throws in the middle of this walk, when part of the sheet
 * may already be written.
 */
#include "documents/programme/eventprog.h"

#include <array>

#include "core/app.h"
#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/timeorder.h"
#include "documents/frame/writererror.h"
#include "documents/texts/lngdate.h"
#include "documents/texts/words.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

namespace {

// The text of a field the programme cannot do without. A Null one ends the
// run through the general error message, which names the field and the
// record (by its name, else by its key); an empty text is a value.
QString required(const data::Row& r, const char* field, const char* nameField,
                 const char* keyField) {
  if (!r.isNull(field)) return r.text(field);
  // The record's name comes first because the user can find it on screen; the key stands in when
  // the name is empty, so the message still points at a record.
  QString record = r.text(nameField);
  if (record.isEmpty()) record = r.text(keyField);
  throw WriterError(kErrNull, QString::fromUtf8(kErrNullText) + QStringLiteral(" (") +
                                  QString::fromLatin1(field) + QStringLiteral(": ") + record +
                                  u')');
}

QString requiredOfFlow(const data::Row& f, const char* field) {
  return required(f, field, fld::FLOW_FULLNAME, fld::FLOW_KEY);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The birth year suffix is added with no blank between: "2011г.р." in Russian, while
// the English " y." brings its own blank and gives "2011 y.".
const ProgrammeTexts& programmeTexts(int language) {
  static const std::array<ProgrammeTexts, 3> texts{{
      {QStringLiteral("Программа соревнований"), QStringLiteral("Участников"),
       QStringLiteral("г.р."), QStringLiteral(", упражнение Б.П."),
       QStringLiteral(", упражнение Б.П.+")},
      {QStringLiteral("Програма змагань"), QStringLiteral("Учасниць"), QStringLiteral("р.н."),
       QStringLiteral(", вправа Б.П."), QStringLiteral(", вправа Б.П.+")},
      {QStringLiteral("Competition Schedule"), QStringLiteral("Entries"), QStringLiteral(" y."),
       QStringLiteral(", exersice W/A"), QStringLiteral(", exersice W/A +")},
  }};
  // The range is tested before the cast, because -1 as size_t would index far outside the array.
  return texts[language >= 0 && language <= 2 ? size_t(language) : 0];
}

ProgrammeGroup programmeGroup(const data::Row& f) {
  ProgrammeGroup g;
  // One set flag out of the six is enough. A flow with none of them counts as rhythmic and is
  // described by its birth years.
  for (const char* flag :
       {fld::FLOW_EST, fld::FLOW_AER, fld::FLOW_MAN, fld::FLOW_KAT, fld::FLOW_ART, fld::FLOW_OFP})
    if (f.yes(flag)) g.discipline = true;
  // The lead text: a discipline group's own name, a rhythmic group's birth
  // years; without them the row would say nothing of the group.
  if (g.discipline) {
    g.fullName = requiredOfFlow(f, fld::FLOW_FULLNAME);
    g.ageFrom = f.text(fld::FLOW_AGE_FROM);
    g.ageTo = f.text(fld::FLOW_AGE_TO);
  } else {
    g.fullName = f.text(fld::FLOW_FULLNAME);
    g.ageFrom = requiredOfFlow(f, fld::FLOW_AGE_FROM);
    g.ageTo = requiredOfFlow(f, fld::FLOW_AGE_TO);
  }
  // These three may be missing: groupDescription leaves out an empty category or letter together
  // with its comma.
  g.category = f.text(fld::FLOW_CATEGORY);
  g.letter = f.text(fld::FLOW_LETTER);
  g.vid = f.text(fld::FLOW_VID);
  // A group saved before the exercise without apparatus was known has no
  // value: it has no such exercise.
  if (!f.isNull(fld::FLOW_WA)) g.wa = f.text(fld::FLOW_WA);
  // A Null number becomes 0, which groupDescription reads as "not a group exercise".
  g.group = f.isNull(fld::FLOW_GROUP) ? 0 : f.integer(fld::FLOW_GROUP);
  g.groupType = f.isNull(fld::FLOW_GROUP_TYPE) ? 0 : f.integer(fld::FLOW_GROUP_TYPE);
  return g;
}

QString apparatusCountText(const QString& vid, int language) {
  // "вида" where it stands, else the plural of five or six ("5 видов"); in
  // English "вид" ("1 вид") too.
  static constexpr WordRule uk[] = {{u"вида", u"види"}, {u"видов", u"видів", true}};
  static constexpr WordRule en[] = {
      {u"вида", u"app."}, {u"вид", u"app.", true}, {u"видов", u"app.", true}};
  // Any number but 1 and 2 leaves the Russian text as stored, in line with the fallback of
  // programmeTexts.
  if (language == 1) return replaceWords(vid, uk);
  if (language == 2) return replaceWords(vid, en);
  return vid;
}

// Joins the parts in a fixed order: lead text, category, letter, apparatus, group exercise. Each
// optional part brings its own leading comma, so a missing one leaves no gap.
QString groupDescription(const ProgrammeGroup& g, int language) {
  const ProgrammeTexts& words = programmeTexts(language);
  QString d;
  if (g.discipline) {
    d = core::groupTitle(g.fullName);
  } else {
    d = g.ageFrom;
    // The years are compared as texts. "2011" and "2012" give "2011-2012", while two equal years
    // are printed once.
    if (g.ageFrom != g.ageTo) d += u'-' + g.ageTo;
    d += words.yearSuffix;
  }
  if (!g.category.isEmpty()) d += QStringLiteral(", ") + g.category;
  if (!g.letter.isEmpty()) d += QStringLiteral(", ") + g.letter;
  const QString count = apparatusCountText(g.vid, language);
  // With wa "1" and the count "2 вида" this adds ", упражнение Б.П.+2 вида"; with an empty count
  // it adds ", упражнение Б.П.". With wa "0" the count stands alone after a comma. Another value
  // of wa adds nothing, not even the count.
  if (g.wa == u"1")
    d += count.isEmpty() ? words.withoutApparatus : words.withoutApparatusPlus + count;
  else if (g.wa == u"0" && !count.isEmpty())
    d += QStringLiteral(", ") + count;
  // The kind of group (duets, trios) is told apart in the Russian branch, which also serves
  // unknown language numbers. A groupType outside 0 to 2 adds no word there.
  if (g.group == 1) {
    if (language == 1) {
      d += QStringLiteral(", групове");
    } else if (language == 2) {
      d += QStringLiteral(", group");
    } else {
      switch (g.groupType) {
        case 0: d += QStringLiteral(", групповое"); break;
        case 1: d += QStringLiteral(", дуэты"); break;
        case 2: d += QStringLiteral(", трио"); break;
        default: break;
      }
    }
  }
  return d;
}

void writeEventProg(data::Database& db, const QString& eventKey, office::Sheet& sh,
                    const EventTexts& t, int language, Progress& progress) {
  using data::Table;
  using data::Where;
  const ProgrammeTexts& words = programmeTexts(language);

  // Counts the event's flows whose parent is of kind D, to size the progress bar before the walk
  // starts. With none the bar keeps the range it had.
  const qint64 max = db.count(Table::FLOWS, data::branchOf(Table::FLOWS, eventKey) &&
                                                Where::kindIs(fld::FLOW_PARENT, QLatin1Char('D')));
  if (max > 0) progress.setRange(int(max));
  int ticks = 0;

  // The name goes where the merged first row keeps it: beside the logo,
  // else into the range's first cell.
  const int nameCol = t.logo ? 2 : 1;
  sh.setText(1, nameCol, t.name);
  sh.cell(1, nameCol).setFontSize(16).setBold();
  sh.setText(2, 1, t.range);
  sh.cell(2, 1).setFontSize(14).setBold();
  sh.setText(3, 1, words.title);
  sh.cell(3, 1).setFontSize(12).setBold();
  // The row counter stands on the last used or skipped row here, and the first day's header goes
  // to row 5.
  int row = 4;

  const office::Border line = office::thinLine();
  const data::Recordset days = db.select(
      Table::DATES,
      data::branchOf(Table::DATES, eventKey) && data::ofKind(Table::DATES, QLatin1Char('D')),
      QStringLiteral("DATE_NAME, DATE_ID"));
  for (const data::Row& day : days) {
    // Skips one row before each day. A day with its header in row 5 and two flows in rows 6 and 7
    // leaves the counter at 8, so row 8 stays empty and the next header is in row 9.
    ++row;
    const QString date = required(day, fld::DATE_VALUE, fld::DATE_NAME, fld::DATE_KEY);
    const QString dayKey = required(day, fld::DATE_FULLKEY, fld::DATE_NAME, fld::DATE_KEY);
    // The text format has to be set before the date is written, or the spreadsheet could turn the
    // text into a date value of its own and show it differently.
    sh.cell(row, 1).setNumberFormat(QStringLiteral("@"));
    sh.setText(row, 1, lngDate(date, language));
    sh.cell(row, 1).setFontSize(12).setBold();
    sh.setText(row, 3, words.entries);
    sh.cell(row, 3).setHAlign(office::HAlign::Center);
    sh.range(row, 1, row, 3).setBorder(office::Edge::Bottom, line);
    ++row;

    const data::Recordset read =
        db.select(Table::FLOWS, data::branchOf(Table::FLOWS, dayKey),
                  QStringLiteral("FLOW_HOUR_FROM, FLOW_MIN_FROM, FLOW_ID"));
    // By the time's value: a stored "9" comes before "10".
    std::vector<data::Row> flows(read.begin(), read.end());
    sortByStart(flows, fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM, fld::FLOW_FULLNAME);
    for (const data::Row& f : flows) {
      // Kind B in the key marks a schedule item, which has its own name field and no entries to
      // count.
      const bool item = data::kindOf(requiredOfFlow(f, fld::FLOW_KEY)) == QLatin1Char('B');
      // The start is read for artistic groups too, although it is not printed for them, so a Null
      // hour or minute ends the run there as well. The two texts are joined as stored, with no
      // padding.
      const QString start =
          requiredOfFlow(f, fld::FLOW_HOUR_FROM) + u':' + requiredOfFlow(f, fld::FLOW_MIN_FROM);
      QString description;
      qint64 entries = 0;
      if (item) {
        description = requiredOfFlow(f, fld::BRAKE_NAME);
      } else {
        description = groupDescription(programmeGroup(f), language);
        entries = db.count(Table::GIRLS,
                           data::branchOf(Table::GIRLS, requiredOfFlow(f, fld::FLOW_FULLKEY)));
      }
      // An artistic group's start follows from its shifts, not its own time.
      if (!f.yes(fld::FLOW_ART)) sh.setText(row, 1, start);
      sh.setText(row, 2, description);
      // A long description wraps in its column rather than run under the next.
      sh.cell(row, 2).setWrap();
      // A count of 0 leaves the cell blank, which covers both schedule items and groups without
      // entries.
      if (entries > 0) sh.setNumber(row, 3, double(entries));
      office::Range cells = sh.range(row, 1, row, 3);
      cells.setFontSize(12).setBold(item);
      sh.cell(row, 3).setHAlign(office::HAlign::Center);
      ++row;
      // The tick count runs on across the days, because the range was set for the whole event.
      progress.setStep(++ticks);
    }
  }

  sh.setColumnWidth(1, 10);
  sh.setColumnWidth(2, 50);
  sh.autofitColumn(3);
  // The first row is merged from the name's column on, so a logo's column A stays outside. Merging
  // keeps the first cell's text, which is where the titles were put.
  for (office::Range r : {sh.range(1, nameCol, 1, 3), sh.range(2, 1, 2, 3), sh.range(3, 1, 3, 3)})
    r.merge().setAlign(office::HAlign::Center, office::VAlign::Center).setWrap();
  // Spreadsheets do not grow a row to fit wrapped text in merged cells, so the heights are fixed.
  sh.setRowHeight(1, 70);
  sh.setRowHeight(2, 20);
  sh.setRowHeight(3, 20);
  sh.select(3, 1);
  office::layOutPage(sh);
}

RunResult EventProg(const WriterJob& job) {
  QString eventKey;
  EventBody body;
  // Both callbacks hold eventKey by reference: this one must run before the workbook callback, and
  // neither may be called after EventProg has returned.
  body.fillTexts = [&](const data::Row& ev, EventTexts&) { eventKey = ev.text(fld::EVENT_KEY); };
  body.workbook = [&](office::Workbook& wb, const EventTexts& t, int language, Progress& p) {
    writeEventProg(core::db(), eventKey, wb.sheet(1), t, language, p);
  };
  return runEventWriter(writerSetup(Writer::EventProg), job, body);
}

}  // namespace documents
