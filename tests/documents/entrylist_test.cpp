// The entry list of an event: group rules, the sheet of a small event
// against its reference, the saved file read back, the scope from every
// node, file names, languages, the PDF way and a list longer than 32767 rows.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/lists/entrylist.h"
#include "documents/texts/artagetexts.h"
#include "documents/texts/eventtexts.h"
#include "office/pdfconvert.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/printers.h"
#include "support/references.h"

using namespace documents;
using support::Sport;

namespace {

// Literals here are UTF-8 Cyrillic, so they are decoded explicitly. The same wrapper is used for
// expected values, which makes both sides of a comparison QStrings.
QString S(const char* s) { return QString::fromUtf8(s); }

// Draws a 40 by 30 logo and encodes it in memory, so the logo test needs no image file. The buffer
// writes straight into bytes and has to be open for writing before save can use it.
QByteArray pngLogo() {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Cuts the hour and minute out by position, so both times need two-digit hours: "09:00" gives "09"
// and "00", while "9:00" would give "9:" and "0".
data::FieldValues times(const char* date, const char* from, const char* to) {
  const QString f = S(from), t = S(to);
  return {{"FLOW_DATE", S(date)},
          {"FLOW_HOUR_FROM", f.left(2)},
          {"FLOW_MIN_FROM", f.mid(3, 2)},
          {"FLOW_HOUR_TO", t.left(2)},
          {"FLOW_MIN_TO", t.mid(3, 2)}};
}

// Birth years, not ages in years, in spite of the field names: "2008" and "2009" come out in a
// heading as "2008-2009 г.".
data::FieldValues ages(const char* from, const char* to) {
  return {{"FLOW_AGE_FROM", S(from)}, {"FLOW_AGE_TO", S(to)}};
}

// Fields of b win over those of a. The heading cases rely on it: FLOW_AGE_TO "2009" overlaid with
// "2008" makes both years equal, and the heading shows the single year 2008.
data::FieldValues join(data::FieldValues a, const data::FieldValues& b) {
  return support::overlay(std::move(a), b);
}

// An event of two days whose groups were added out of schedule order, a
// results section, a day-level and a group-level schedule item, and an
// event "11R" whose keys hold the first event's key "1R".
struct EntryListDoc : ::testing::Test {
  // Has to stay ahead of the nodes below: members are initialised in the order of declaration, and
  // the nodes are made from the builder.
  support::Builder b;
  // ev comes before the days for the same reason, as the three day nodes are created under it.
  support::Node ev, day1, day2, results;
  QString gRh, flow1, flow2, item, brake;  // keys
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  EntryListDoc()
      : ev(b.event(S("Кубок области"), {{"EVENT_START", S("31.03.2021")},
                                        {"EVENT_END", S("01.04.2021")},
                                        {"EVENT_LOGO_PRINT", 0}})),
        day1(ev.day(S("1-й день"), {{"DATE_VALUE", S("31.03.2021")}})),
        day2(ev.day(S("2-й день"), {{"DATE_VALUE", S("01.04.2021")}})),
        results(b.day(ev, S("Итоги"), QLatin1Char('V'))) {
    // The second day first: a text order of FLOW_DATE would put it first.
    const auto ex =
        day2.group(S("09:00-10:00 Группа: Групповые упражнения"), Sport::Rhythmic,
                   join(join(times("01.04.2021", "09:00", "10:00"), ages("2008", "2010")),
                        {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 0}}))
            .flow(S("Поток 1"));
    // Ten names against the limit of nine for FLOW_GROUP_TYPE 0. Members 1 to 9 take rows 30 to 38
    // of the sheet, and the tenth is dropped.
    QStringList ten;
    for (int i = 1; i <= 10; ++i) ten << S("Участница %1").arg(i);
    ex.girl(S("Команда А"), 1, {{"GIRL_CITY", S("Псков")}}).team(ten, {{"TEAM_DOB1", S("2009")}});
    // The blank second name ends the member list, so "Оля" is not printed: "Ира" stands on row 40
    // and the next team follows at once on row 41.
    ex.girl(S("Команда Б"), 2).team({S("Ира"), S(""), S("Оля")}, {{"TEAM_CATEGORY1", S("КМС")}});
    ex.girl(S("Команда В"), 3);  // no TEAMS row
    // Exactly the limit of an aesthetic group, so nobody is cut: the team is on row 45 and its
    // members fill rows 46 to 60.
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i) fifteen << S("Гимнастка %1").arg(i);
    day2.group(S("10:00-11:00 Группа: Эстетика"), Sport::Aesthetic,
               join(times("01.04.2021", "10:00", "11:00"), ages("2005", "2007")))
        .flow(S("Поток 1"))
        .girl(S("Грация"), 1)
        .team(fifteen);
    // A group with no flows and no entries still gets its heading on row 62 and its header on row
    // 63, the last row of the sheet.
    day2.group(S("11:00-12:00 Группа: Пустая"), Sport::Rhythmic,
               join(times("01.04.2021", "11:00", "12:00"), ages("2012", "2012")));

    // The first day, also out of order.
    day1.group(S("13:00-15:00 Группа: КМС Юниоры"), Sport::Artistic,
               join(join(times("31.03.2021", "13:00", "15:00"), ages("2008", "2009")),
                    {{"FLOW_ART_GRADE_NAME", S("КМС")},
                     {"FLOW_ART_AGE_NAME", S("Юниоры (14-15 лет)")},
                     {"FLOW_ART_AGE_NUMBER", 4}}))
        .flow(S("Поток 1"))
        .girl(S("Жанна Иванова"), 1, {{"GIRL_CATEGORY", S("КМС")}});
    // Added before the 15:05 duets but printed after them, on row 23 against row 17. Both start in
    // hour 15, so an order by the hour alone could not tell them apart.
    day1.group(S("15:30-16:30 Группа: МС Мужчины"), Sport::Artistic,
               join(join(times("31.03.2021", "15:30", "16:30"), ages("2005", "2005")),
                    {{"FLOW_ART_GRADE_NAME", S("МС")},
                     {"FLOW_ART_AGE_NAME", S("Мужчины")},
                     {"FLOW_ART_AGE_NUMBER", 3}}))
        .flow(S("Поток 1"))
        .girl(S("Пётр Петров"), 1, {{"GIRL_DOB", S("2005")}});
    // FLOW_GROUP_TYPE 1 limits a team to two members. The third name is dropped, which leaves rows
    // 20 and 21 for the pair, row 22 blank and the next heading on row 23.
    day1.group(S("15:05-16:00 Группа: Дуэты"), Sport::Rhythmic,
               join(join(times("31.03.2021", "15:05", "16:00"), ages("2011", "2012")),
                    {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}}))
        .flow(S("Поток 1"))
        .girl(S("Дуэт 1"), 1, {{"GIRL_TEAM", S("Звезда")}})
        .team({S("Маша"), S("Саша"), S("Лишняя")},
              {{"TEAM_DOB1", S("2011")}, {"TEAM_CATEGORY1", S("1 р.")}});
    // The last group added to the first day but the earliest to start, so it has to come out
    // first, with its heading on row 5.
    const auto rh = day1.group(S("10:00-11:30 Группа: Юниорки 2010"), Sport::Rhythmic,
                               join(times("31.03.2021", "10:00", "11:30"), ages("2010", "2010")));
    // The group has two flows whose entries end up in one list under one heading, on rows 7 to 11.
    const auto f1 = rh.flow(S("Поток 1")), f2 = rh.flow(S("Поток 2"));
    gRh = rh.key;
    flow1 = f1.key;
    flow2 = f2.key;
    // A schedule item inside the group, next to its flows. It adds nothing to the sheet, and its
    // key serves as one of the starting nodes in the scope test.
    item = b.flow(rh, S("Перерыв"), {}, QLatin1Char('K')).key;
    // Entered first, yet printed last of the group, on row 11. With no category stored, the mark
    // alone fills column 7 and keeps its leading space: " ВК".
    f2.girl(S("Ева"), 5, {{"GIRL_ART_VK", true}, {"GIRL_DOB", S("2010")}});
    f1.girl(S("Анна"), 2,
            {{"GIRL_DOB", S("12.05.2010")},
             {"GIRL_CITY", S("Тверь")},
             {"GIRL_TEAM", S("Олимп")},
             {"GIRL_COACH", S("Петрова")},
             {"GIRL_CATEGORY", S("КМС")}});
    f1.girl(S("Вера"), 1, {{"GIRL_DOB", S("2010")}});
    // A name that looks like a formula. It has to reach the saved file as text, which the
    // read-back test checks on row 10.
    f1.girl(S("=SUM(A1)"), 4);
    // GIRL_PERFORM false does not take an entry off the list: this one is on row 9 and counts
    // towards the total. Its category and mark are joined as "МС ВК".
    f1.girl(S("Дина"), 3,
            {{"GIRL_ART_VK", true}, {"GIRL_CATEGORY", S("МС")}, {"GIRL_PERFORM", false}});
    // A break directly under the day. It gets no heading, although it lies between two groups in
    // time, but the list can still be started from it.
    brake = b.brake(day1, S("12:00-12:30 Открытие"), times("31.03.2021", "12:00", "12:30")).key;

    // Copies in the results section are neither listed nor counted.
    results.group(S("10:00-11:30 Группа: Юниорки 2010"), Sport::Rhythmic, ages("2010", "2010"))
        .flow(S("Поток 1"))
        .girl(S("Копия"), 1);
    // Events up to the key "11R", which holds "1R".
    for (int i = 2; i < 11; ++i) b.event(S("Другое %1").arg(i));
    // The loop above makes nine events, so this is the eleventh. The two key checks below guard
    // the premise: if the numbering changed, the test of confusing "1R" with "11R" would prove
    // nothing.
    const auto other = b.event(S("Чужое"));
    EXPECT_EQ(other.key, S("11R"));
    EXPECT_EQ(ev.key, S("1R"));
    other.day(S("1-й день"))
        .group(S("10:00-11:00 Группа: Чужие"), Sport::Rhythmic, ages("2010", "2010"))
        .flow(S("Поток 1"))
        .girl(S("Чужая"), 1);

    // Hands the finished database over to the program, so this follows the last use of the
    // builder. From here on the tests reach the data through core::db() and use the nodes for
    // their keys.
    core::setDb(b.release());
    // Language, document options and the list of opened documents are shared by the whole process,
    // so each test starts by resetting them instead of inheriting what an earlier one left.
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  // Runs even when an ASSERT has ended the test early, so a progress window, a database or a
  // language chosen by one test does not reach the next.
  ~EntryListDoc() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // Changes just the named fields of the first event in the program's database. It has to be
  // called before the run that should see the change, since a written file does not follow it.
  void setEvent(const data::FieldValues& fields) {
    auto rs = data::rowByKey(core::db(), data::Table::EVENTS, ev.key);
    rs.edit();
    for (const auto& [f, v] : fields) rs.set(f, v);
    rs.update();
  }

  // The sheet model in `language`, as the writer fills it.
  void fill(office::Sheet& s, int language, const QString& eventKey = QString()) {
    // An empty key stands for the fixture's main event.
    const QString key = eventKey.isEmpty() ? ev.key : eventKey;
    // Reading supplies the groups and the total. Title, date line and language are set separately
    // below, before the sheet is written.
    EntryList list = readEntryList(core::db(), key);
    const EventTexts t = eventTexts(eventRow(core::db(), key), true, language);
    list.eventName = t.name;
    list.dateLine = t.range;
    list.language = language;
    writeEntryList(s, list);
  }

  // The saved file of a run on `node`, without dialogs.
  QString write(const QString& node, int language = 0, bool pdf = false) {
    // With docFileName filled in, the run asks neither for options nor for a path. The name is the
    // same on every call of one kind, so a second call replaces the first file: read what you need
    // before writing again.
    WriterJob job;
    job.nodeKey = node;
    job.toPDF = pdf;
    job.language = language;
    job.docFileName = dir.filePath(pdf ? S("Список.pdf") : S("Список.xlsx"));
    EXPECT_EQ(ListOfGirls(job), RunResult::Done) << node;
    EXPECT_EQ(platform::openedDocuments(), QStringList{job.docFileName});
    // Emptied so that the next call can again expect a list of exactly one document.
    platform::clearOpenedDocuments();
    return job.docFileName;
  }
};

// Every cell's text of the first sheet, one row a line.
QString cellsOf(const office::SheetReader& r) {
  // Uses the displayed text, so numbers and strings go into one comparable value. Empty cells stay
  // as empty fields between the bars, so a shifted column shows up as a difference.
  QString out;
  for (int row = 1; row <= r.lastRow(1); ++row) {
    QStringList cells;
    for (int c = 1; c <= 7; ++c) cells << r.displayText(1, row, c);
    out += cells.join(u'|') + u'\n';
  }
  return out;
}

}  // namespace

// The cut starts at the first opening bracket and takes the character before it too, whatever that
// is: "Дети(9 лет)" becomes "Дет". A bracket in first place leaves an empty text, and a name
// without one stays whole.
TEST(EntryListTexts, CutAgeNameAndBirthYears) {
  struct Case {
    const char *name, *cut;
  };
  const Case names[] = {
      {"Юниоры (14-15 лет)", "Юниоры"},
      {"Мужчины", "Мужчины"},
      {"Дети(9 лет)", "Дет"},
      {"(10-11 лет)", ""},
      {"", ""},
      {"Юниоры (а) (б)", "Юниоры"},
  };
  for (const Case& c : names) EXPECT_EQ(cutAgeName(S(c.name)), S(c.cut)) << c.name;
  EXPECT_EQ(ageYearsText(S("2010"), S("2010")), S("2010 г."));
  EXPECT_EQ(ageYearsText(S("2008"), S("2009")), S("2008-2009 г."));
  EXPECT_EQ(ageYearsText(S(""), S("")), S(" г."));
}

// One table for four functions that read the same group row. The limit is compared for team rows
// alone, so the 15 beside a false team flag is just a filler.
TEST(EntryListGroups, HeadingTimeTeamAndMemberLimitOfAGroupRow) {
  struct Case {
    Sport sport;
    data::FieldValues fields;
    const char *heading, *time;
    bool team;
    int limit;
  };
  const QVariant null;
  // The base for the artistic cases. With a null grade and an age name that is cut to nothing, the
  // fixed parts of the heading remain: " ( 2008-2009 г.)".
  const data::FieldValues art = {
      {"FLOW_ART_GRADE_NAME", S("КМС")}, {"FLOW_AGE_FROM", S("2008")}, {"FLOW_AGE_TO", S("2009")}};
  const Case cases[] = {
      {Sport::Rhythmic, {}, "Юниорки", "12.03.2021. 10:00-11:00", false, 15},
      {Sport::Artistic, join(art, {{"FLOW_ART_AGE_NAME", S("Юниоры (14-15 лет)")}}),
       "КМС (Юниоры 2008-2009 г.)", "12.03.2021", false, 15},
      {Sport::Artistic,
       join(art, {{"FLOW_ART_AGE_NAME", S("Мужчины")}, {"FLOW_AGE_TO", S("2008")}}),
       "КМС (Мужчины 2008 г.)", "12.03.2021", false, 15},
      {Sport::Artistic,
       join(art, {{"FLOW_ART_AGE_NAME", S("(до 9 лет)")}, {"FLOW_ART_GRADE_NAME", null}}),
       " ( 2008-2009 г.)", "12.03.2021", false, 15},
      // The team class: date only, whatever the discipline flag says.
      {Sport::Rhythmic, {{"FLOW_ART_AGE_NUMBER", 11}}, "Юниорки", "12.03.2021", false, 15},
      {Sport::Rhythmic, {{"FLOW_GROUP", 1}}, "Юниорки", "12.03.2021. 10:00-11:00", true, 9},
      {Sport::Rhythmic,
       {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}},
       "Юниорки",
       "12.03.2021. 10:00-11:00",
       true,
       2},
      {Sport::Rhythmic,
       {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 2}},
       "Юниорки",
       "12.03.2021. 10:00-11:00",
       true,
       3},
      {Sport::Rhythmic, {{"FLOW_GROUP", null}}, "Юниорки", "12.03.2021. 10:00-11:00", false, 15},
      // Aesthetic first, before the group exercise's duet.
      {Sport::Aesthetic,
       {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}},
       "Юниорки",
       "12.03.2021. 10:00-11:00",
       true,
       15},
      {Sport::Aesthetic, {}, "Юниорки", "12.03.2021. 10:00-11:00", true, 15},
      {Sport::Men, {{"FLOW_MAN_CAT", 0}}, "Юниорки", "12.03.2021. 10:00-11:00", false, 15},
      {Sport::Men, {{"FLOW_MAN_CAT", 1}}, "Юниорки", "12.03.2021. 10:00-11:00", true, 2},
      {Sport::Men, {{"FLOW_MAN_CAT", 2}}, "Юниорки", "12.03.2021. 10:00-11:00", true, 6},
      {Sport::Men, {{"FLOW_MAN_CAT", null}}, "Юниорки", "12.03.2021. 10:00-11:00", false, 15},
  };
  support::Builder b;
  const auto day = b.event(S("Кубок")).day(S("1-й день"));
  for (const Case& c : cases) {
    // The group's stored name carries its time and "Группа: ", while the expected heading
    // "Юниорки" has neither. Case fields are joined last, so they can replace the common ones.
    const auto g = day.group(S("10:00-11:00 Группа: Юниорки"), c.sport,
                             join(times("12.03.2021", "10:00", "11:00"), c.fields));
    const data::Row row = g.row();
    EXPECT_EQ(entryListHeading(row), S(c.heading)) << c.heading;
    EXPECT_EQ(entryListTime(row), S(c.time)) << c.heading;
    EXPECT_EQ(isTeamDiscipline(row), c.team) << c.heading << " " << c.limit;
    if (c.team) {
      EXPECT_EQ(memberLimit(row), c.limit) << c.heading;
    }
  }
}

TEST_F(EntryListDoc, SheetOfTheEventMatchesItsReference) {
  const EntryList list = readEntryList(core::db(), ev.key);
  // Twelve entries on the ordinary days: not the results copy, not "11R"'s.
  EXPECT_EQ(list.total, 12);
  // Four groups of the first day, then three of the second. Their entries are 5, 1, 1, 1, 3, 1 and
  // 0, which add up to the 12 above; the group without entries still counts as a group.
  ASSERT_EQ(list.groups.size(), 7u);
  office::Workbook wb;
  fill(wb.sheet(1), 0);
  // The reference holds a dump of the workbook in memory, without a saved file in between; the
  // next test covers saving.
  EXPECT_TRUE(
      support::matchesReference(support::dumpWorkbook(wb), "documents/references/entrylist.txt"));
}

TEST_F(EntryListDoc, SavedWorkbookReadsBackWithTheLogo) {
  setEvent({{"EVENT_LOGO_PRINT", 1}, {"EVENT_LOGO", pngLogo()}});
  office::SheetReader r;
  // An empty message means that the file opened. The fixture switches the logo off, so it had to
  // be turned on before this write.
  ASSERT_EQ(r.open(write(ev.key)).message, QString());
  EXPECT_FALSE(r.firstPicture(1).isEmpty());
  struct Cell {
    int row, col;
    const char* text;
  };
  // Row numbers follow from the layout: heading, header, entries with their members, one blank
  // row. Five entries from row 7 end at 11, row 12 is blank and the next heading is on 13. One row
  // more or less in a group moves all the cells below it.
  const Cell cells[] = {
      {1, 3, "Кубок области"},  // beside the logo, which reaches into column B
      {2, 1, "31 марта 2021 - 01 апреля 2021"},
      {3, 1, "Список спортсменов"},
      {5, 1, "Юниорки 2010"},
      {5, 7, "31.03.2021. 10:00-11:30"},
      {6, 2, "Имя"},
      {7, 2, "Вера"},
      {8, 3, "12.05.2010"},  // the birth date as stored
      {9, 7, "МС ВК"},
      {10, 2, "=SUM(A1)"},
      {11, 7, " ВК"},
      {13, 1, "КМС (Юниоры 2008-2009 г.)"},
      {13, 7, "31.03.2021"},
      {17, 1, "Дуэты"},
      {23, 1, "МС (Мужчины 2005 г.)"},
      {27, 7, "01.04.2021. 09:00-10:00"},
      {38, 2, "Участница 9"},
      {39, 2, "Команда Б"},
      {40, 2, "Ира"},
      {41, 2, "Команда В"},
      {60, 2, "Гимнастка 15"},
      {62, 1, "Пустая"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(r.text(1, c.row, c.col), S(c.text)) << c.row << " " << c.col;
  EXPECT_EQ(r.kind(1, 10, 2), office::CellKind::Text);  // no formula
  EXPECT_EQ(r.kind(1, 7, 1), office::CellKind::Number);
  EXPECT_EQ(r.number(1, 7, 1), 1.0);
  // Row 30 is the first member of the team on row 29: numbering starts again at 1 under a team and
  // reaches 9 on row 38.
  EXPECT_EQ(r.number(1, 30, 1), 1.0);  // member numbers are numbers too
  EXPECT_EQ(r.number(1, 38, 1), 9.0);
  // The blank row between the last team of the group exercises and the aesthetic heading on row
  // 43.
  EXPECT_TRUE(r.isEmpty(1, 42, 1));
  EXPECT_EQ(r.lastRow(1), 63);
  EXPECT_TRUE(dlg.shown().empty());
  EXPECT_EQ(frmWait::loaded(), nullptr);
}

TEST_F(EntryListDoc, SameSheetWhateverNodeOfTheEventIsSelected) {
  office::SheetReader r;
  ASSERT_EQ(r.open(write(ev.key)).message, QString());
  // Taken out as text at once, because the runs in the loop below write to the same file.
  const QString whole = cellsOf(r);
  EXPECT_TRUE(whole.contains(S("Юниорки 2010")));
  // A day, the results section, a group, a break, the second flow and a schedule item: each must
  // lead up to the event. The results section is left out of the list but is still a valid place
  // to start from.
  for (const QString& node : {day1.key, results.key, gRh, brake, flow2, item}) {
    ASSERT_EQ(r.open(write(node)).message, QString()) << node;
    EXPECT_EQ(cellsOf(r), whole) << node;
  }
}

TEST_F(EntryListDoc, LanguageChangesRowThreeAndTheHeaderRowOnly) {
  struct Case {
    int language;
    const char* title;
    std::array<const char*, 7> header;
  };
  // Language 3 has no texts: title and header come out empty, yet the header cells must keep their
  // fill, alignment and border.
  const Case cases[] = {
      {0, "Список спортсменов", {"№", "Имя", "Год", "Город", "Клуб", "Тренер", "Разряд"}},
      {1,
       "Список учасниць",
       {"№", "Прізвище, ім'я", "рік нар.", "Місто", "Клуб", "Тренер", "Розряд"}},
      {2, "Enrty List", {"№", "Name", "Year", "City", "Club", "Coach", "Category"}},
      {3, "", {"", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    office::Workbook wb;
    office::Sheet& s = wb.sheet(1);
    fill(s, c.language);
    EXPECT_EQ(s.text(3, 1), S(c.title)) << c.language;
    for (int col = 1; col <= 7; ++col) {
      EXPECT_EQ(s.text(6, col), S(c.header[size_t(col - 1)])) << c.language << " " << col;
      // Row 63 is the header of the last, empty group, so the first and the last header of the
      // sheet are both checked.
      EXPECT_EQ(s.text(63, col), S(c.header[size_t(col - 1)])) << c.language << " " << col;
      // The look of the header row whatever the language.
      EXPECT_EQ(s.format(6, col).fill, office::rgb(0xD9, 0xD9, 0xD9));
      EXPECT_EQ(s.format(6, col).hAlign, office::HAlign::Center);
      EXPECT_FALSE(s.format(6, col).top.isNone());
    }
    // Headings come from stored data and the schedule, so they stay as they are in all four
    // languages.
    EXPECT_EQ(s.text(5, 1), S("Юниорки 2010"));
    EXPECT_EQ(s.text(5, 7), S("31.03.2021. 10:00-11:30"));
    EXPECT_EQ(s.text(13, 1), S("КМС (Юниоры 2008-2009 г.)"));
    EXPECT_EQ(s.text(23, 1), S("МС (Мужчины 2005 г.)"));
  }
}

TEST_F(EntryListDoc, OptionsAndTheProposedFileOfOneAndOfSeveralDays) {
  QTemporaryDir data;
  // Set before the first run and removed at the end of the test; the expected paths below are
  // built from core::documentsDir() while it is in force.
  qputenv("TARVEX_DATA_DIR", data.path().toUtf8());
  WriterJob job;
  job.nodeKey = flow1;
  docDlg.cancel();
  EXPECT_EQ(ListOfGirls(job), RunResult::Cancelled);
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(docDlg.shown()[0].docFormat, "Excel");
  const DocFormatLayout& shown = docDlg.shown()[0].layout;
  EXPECT_TRUE(shown.language);
  EXPECT_FALSE(shown.days || shown.apparatus || shown.columns || shown.display || shown.members ||
               shown.fullNames || shown.protocol);
  EXPECT_TRUE(dlg.shown().empty());

  // The save dialog cancelled: nothing made.
  docDlg.ok();
  // Options are accepted, but no file answer was queued, which counts as cancelling the save
  // dialog.
  EXPECT_EQ(ListOfGirls(job), RunResult::Cancelled);
  ASSERT_EQ(dlg.shown().size(), 1u);
  // The proposed name has no extension. Different start and end dates are joined by a hyphen,
  // while equal ones, as further down, give a single date.
  EXPECT_EQ(dlg.shown()[0].path,
            core::documentsDir() + S("/Список спортсменов 31.03.2021-01.04.2021"));
  EXPECT_EQ(frmWait::loaded(), nullptr);

  // One day: its one date; the language chosen in the dialog.
  setEvent({{"EVENT_END", S("31.03.2021")}});
  ScriptedDocDialogs::Answer ukrainian;
  ukrainian.language = 1;
  docDlg.answer(ukrainian);
  dlg.answerFile(dir.filePath(S("Список.xlsx")));
  EXPECT_EQ(ListOfGirls(job), RunResult::Done);
  // The list of shown dialogs keeps growing over the runs, so the second save dialog is at index
  // 1.
  ASSERT_EQ(dlg.shown().size(), 2u);
  EXPECT_EQ(dlg.shown()[1].path, core::documentsDir() + S("/Список спортсменов 31.03.2021"));
  office::SheetReader r;
  ASSERT_EQ(r.open(dir.filePath(S("Список.xlsx"))).message, QString());
  // The chosen language reaches the month name of the date line as well as the title and the
  // header.
  EXPECT_EQ(r.text(1, 2, 1), S("31 березня 2021"));
  EXPECT_EQ(r.text(1, 3, 1), S("Список учасниць"));
  EXPECT_EQ(r.text(1, 6, 2), S("Прізвище, ім'я"));

  // Nothing on an empty tree.
  EXPECT_EQ(ListOfGirls(WriterJob{}), RunResult::Cancelled);
  // One options dialog for each of the three runs on a flow: cancelled, accepted, accepted in
  // Ukrainian. The run with an empty job stops before showing a fourth.
  EXPECT_EQ(docDlg.shown().size(), 3u);
  qunsetenv("TARVEX_DATA_DIR");
}

TEST(EntryListEmpty, EventWithoutGroupsGetsTheTitleRowsAndTheFinish) {
  support::Builder b;
  const auto ev =
      b.event(S("Турнир"), {{"EVENT_START", S("05.05.2022")}, {"EVENT_END", S("05.05.2022")}});
  const auto day = ev.day(S("1-й день"));
  b.brake(day, S("10:00-10:30 Открытие"), times("05.05.2022", "10:00", "10:30"));
  // A group with an entry, but in the results section, so the event still counts as having no
  // groups.
  b.day(ev, S("Итоги"), QLatin1Char('V'))
      .group(S("10:00-11:00 Группа: Финал"), Sport::Rhythmic, ages("2010", "2010"))
      .flow(S("Поток 1"))
      .girl(S("Анна"), 1);
  // Read straight from the builder's database, without handing it over to the program, so there is
  // nothing global to close afterwards.
  EntryList list = readEntryList(b.database(), ev.key);
  EXPECT_EQ(list.total, 0);
  EXPECT_TRUE(list.groups.empty());
  list.eventName = S("Турнир");
  list.dateLine = S("05 мая 2022");
  office::Workbook wb;
  office::Sheet& s = wb.sheet(1);
  writeEntryList(s, list);
  EXPECT_EQ(s.lastRow(), 3);
  EXPECT_EQ(s.text(3, 1), S("Список спортсменов"));
  // Rectangles read as top, left, bottom, right: each of the three title rows is merged over
  // columns 1 to 7.
  EXPECT_EQ(s.merges(), (std::vector<office::Rect>{{1, 1, 1, 7}, {2, 1, 2, 7}, {3, 1, 3, 7}}));
  EXPECT_EQ(s.explicitRowHeight(1), 70.0);
  EXPECT_EQ(s.explicitRowHeight(2), 20.0);
  EXPECT_EQ(s.explicitRowHeight(3), 20.0);
  EXPECT_EQ(s.columnWidth(1), 4.0);
  EXPECT_EQ(s.columnWidth(2), office::kDefaultColumnWidth);
  // The cursor is left on the first row below the titles.
  EXPECT_EQ(s.selection(), (office::Rect{4, 1, 4, 1}));
  EXPECT_EQ(s.pageSetup().fitWide, 1);
  EXPECT_EQ(s.pageSetup().fitTall, 0);  // as many pages tall as it takes
  EXPECT_EQ(s.format(1, 1).vAlign, office::VAlign::Center);
  EXPECT_EQ(s.format(3, 1).vAlign, office::VAlign::Bottom);
  EXPECT_TRUE(s.format(3, 1).wrap);
}

TEST(EntryListLong, ListPastRow32767IsWrittenWhole) {
  EntryList list;
  EntryListGroup g;
  g.heading = S("Все");
  // The list is built by hand, without a database. The flag makes this a group of teams, whose
  // members get rows of their own.
  g.team = true;
  for (int i = 1; i <= 12000; ++i) {
    EntryListEntry e;
    e.startN = i;
    e.name = S("Команда %1").arg(i);
    // Two members make three rows an entry, so entry n starts on row 7 + 3(n - 1). Entry 10921
    // falls on row 32767, the largest 16-bit signed number, and its members lie beyond it.
    e.members = {{S("А"), S("2010"), QString()}, {S("Б"), QString(), QString()}};
    g.entries.push_back(std::move(e));
  }
  list.groups.push_back(std::move(g));
  office::Workbook wb;
  office::Sheet& s = wb.sheet(1);
  writeEntryList(s, list);
  // Heading at 5, header at 6, three rows an entry from 7.
  EXPECT_EQ(s.lastRow(), 6 + 3 * 12000);
  // Entry 12000 starts on row 36004 and its second member "Б" ends the sheet on 36006, numbered 2
  // within the team.
  EXPECT_EQ(s.text(6 + 3 * 12000 - 2, 2), S("Команда 12000"));
  EXPECT_EQ(s.text(6 + 3 * 12000, 2), S("Б"));
  EXPECT_EQ(s.value(6 + 3 * 12000, 1).number, 2.0);
}

TEST_F(EntryListDoc, PdfOnceThroughTheConverter) {
  // Conversion needs an installed office suite, so the test is skipped rather than failed on a
  // machine without one.
  if (office::findConverter().isEmpty()) GTEST_SKIP() << "no office suite";
  const QString pdf = write(ev.key, 0, true);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  // A successful conversion leaves no workbook beside the PDF.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("Список.xlsx"))));
  EXPECT_TRUE(dlg.shown().empty());
}

// Looks up a setup by its writer and checks that the setup names the same writer, so an entry
// filed under the wrong one is caught; the name in the message tells which was found.
TEST(WriterSetups, EachWriterFindsItsOwnSetup) {
  for (Writer w :
       {Writer::EventInfo, Writer::JudgesTeam, Writer::JudgesTeam_, Writer::EventProg,
        Writer::GroupPredst, Writer::ART_JudgesProt, Writer::ART_EventProg, Writer::ListOfGirls})
    EXPECT_EQ(writerSetup(w).writer, w) << writerSetup(w).name;
}
