// The competition programme: the group description in three languages and
// the sheet of a two-day event, from the plain writer and from a whole run.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/app.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/programme/eventprog.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/references.h"

using namespace documents;

namespace {

// Covers the competition programme on two levels: the text that describes a group, and the sheet
// that lists an event's days with their groups and schedule items. The description tests feed
// ProgrammeGroup values, one of them read from a database row, to groupDescription in three
// languages. The Programme fixture creates its records in another order than the sheet must print
// them; its tests call writeEventProg on a sheet or run EventProg from a node. The last test makes
// one needed field Null at a time and expects the run to stop unsaved. The open database is
// global, so it is set before a run and closed afterwards.
QString S(const char* s) { return QString::fromUtf8(s); }

TEST(GroupDescription, ApparatusCountInEachLanguage) {
  struct Case {
    const char* vid;
    const char *ru, *uk, *en;
  };
  // The Russian noun after the number is swapped for the form of the language, and text without a
  // known form comes back unchanged. English has a single form, so 1 and 6 both give "app.".
  const Case cases[] = {
      {"3 вида", "3 вида", "3 види", "3 app."},
      {"1 вид", "1 вид", "1 вид", "1 app."},
      {"6 видов", "6 видов", "6 видів", "6 app."},
      {"Вид", "Вид", "Вид", "Вид"},  // letter case counts
      {"мяч", "мяч", "мяч", "мяч"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(apparatusCountText(S(c.vid), 0), S(c.ru)) << c.vid;
    EXPECT_EQ(apparatusCountText(S(c.vid), 1), S(c.uk)) << c.vid;
    EXPECT_EQ(apparatusCountText(S(c.vid), 2), S(c.en)) << c.vid;
  }
}

TEST(GroupDescription, EveryBranchInThreeLanguages) {
  // Sets the birth years alone. The defaults of the other fields add nothing to the description,
  // as the "one year" and "two years" cases show.
  auto rg = [](const char* from, const char* to) {
    ProgrammeGroup g;
    g.ageFrom = S(from);
    g.ageTo = S(to);
    return g;
  };
  ProgrammeGroup full = rg("2011", "2012");
  full.category = S("КМС");
  full.letter = S("А");
  full.wa = S("1");
  full.vid = S("2 вида");
  // Marks a group exercise and leaves the kind at its default, which gives the general Russian
  // word; the duets and trios below set a kind.
  full.group = 1;
  ProgrammeGroup duet = rg("2012", "2012");
  duet.group = 1;
  // The kind matters in Russian only: 1 gives duets, 2 gives trios and 3 gives no word at all.
  // Ukrainian and English write their general word for a group in all three cases.
  duet.groupType = 1;
  ProgrammeGroup trio = duet;
  trio.groupType = 2;
  ProgrammeGroup otherType = duet;
  otherType.groupType = 3;
  ProgrammeGroup notGroup = duet;
  // The value 2 does not count as a group, so the kind copied from duet must leave no trace.
  notGroup.group = 2;
  ProgrammeGroup waAlone = rg("2012", "2012");
  waAlone.wa = S("1");
  ProgrammeGroup noWaNoCount = rg("2012", "2012");  // "0" with no apparatus
  ProgrammeGroup counted = rg("2012", "2012");
  counted.vid = S("3 вида");
  ProgrammeGroup otherWa = counted;
  // With this value the apparatus count vanishes too, although counted brings one: "0" prints the
  // count, "1" the exercise without apparatus plus any count, and "2" neither.
  otherWa.wa = S("2");
  ProgrammeGroup aesthetic;
  aesthetic.discipline = true;
  // With a discipline the part of the name after the prefix takes the place of the birth years, so
  // the text is the same in the three languages: "Юниорки, МС".
  aesthetic.fullName = S("10:00-11:00 Группа: Юниорки");
  aesthetic.ageFrom = S("2010");  // not used with a discipline
  aesthetic.category = S("МС");
  ProgrammeGroup shortName;
  shortName.discipline = true;
  // There is no prefix to cut at, and the result is an empty text, not the whole name.
  shortName.fullName = S("Юниорки");

  struct Case {
    const char* what;
    ProgrammeGroup g;
    const char *ru, *uk, *en;
  };
  const Case cases[] = {
      {"one year", rg("2012", "2012"), "2012г.р.", "2012р.н.", "2012 y."},
      {"two years", rg("2011", "2012"), "2011-2012г.р.", "2011-2012р.н.", "2011-2012 y."},
      {"everything", full, "2011-2012г.р., КМС, А, упражнение Б.П.+2 вида, групповое",
       "2011-2012р.н., КМС, А, вправа Б.П.+2 види, групове",
       "2011-2012 y., КМС, А, exersice W/A +2 app., group"},
      {"duets", duet, "2012г.р., дуэты", "2012р.н., групове", "2012 y., group"},
      {"trios", trio, "2012г.р., трио", "2012р.н., групове", "2012 y., group"},
      {"other kind", otherType, "2012г.р.", "2012р.н., групове", "2012 y., group"},
      {"not a group", notGroup, "2012г.р.", "2012р.н.", "2012 y."},
      {"without apparatus alone", waAlone, "2012г.р., упражнение Б.П.", "2012р.н., вправа Б.П.",
       "2012 y., exersice W/A"},
      {"nothing to add", noWaNoCount, "2012г.р.", "2012р.н.", "2012 y."},
      {"apparatus only", counted, "2012г.р., 3 вида", "2012р.н., 3 види", "2012 y., 3 app."},
      {"unknown exercise value", otherWa, "2012г.р.", "2012р.н.", "2012 y."},
      {"discipline", aesthetic, "Юниорки, МС", "Юниорки, МС", "Юниорки, МС"},
      {"name without prefix", shortName, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupDescription(c.g, 0), S(c.ru)) << c.what;
    EXPECT_EQ(groupDescription(c.g, 1), S(c.uk)) << c.what;
    EXPECT_EQ(groupDescription(c.g, 2), S(c.en)) << c.what;
  }
}

TEST(GroupDescription, NullFieldsOfTheRow) {
  support::Builder b;
  auto day = b.event(S("Кубок")).day(S("1-й день"));
  // Every optional field Null: no exercise value, no group kind.
  auto g = b.group(
      day, S("10:00-11:00 Группа: X"),
      {{"FLOW_AGE_FROM", S("2012")}, {"FLOW_AGE_TO", S("2012")}, {"FLOW_VID", S("2 вида")}});
  const ProgrammeGroup pg = programmeGroup(g.row());
  EXPECT_FALSE(pg.discipline);
  // A Null exercise value is read as "0", the value that prints the apparatus count. Read as an
  // empty text it could lose the "2 вида" expected below.
  EXPECT_EQ(pg.wa, S("0"));
  EXPECT_EQ(groupDescription(pg, 0), S("2012г.р., 2 вида"));
}

// Two days given out of order; the first holds a schedule item, two
// groups at the same time (one of them artistic without entries), a group
// whose entries sit in two flows and a group-level item that is not
// listed; the second day holds nothing. A results day and another event
// stay out.
struct Programme : ::testing::Test {
  support::Builder b;
  // day2 is declared before day1 and therefore created first, so a sheet that followed the order
  // of creation would print the days the wrong way round.
  support::Node ev, day2, day1;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;

  Programme()
      : ev(b.event(S("Кубок города"), {{"EVENT_START", S("12.03.2021")},
                                       {"EVENT_END", S("13.03.2021")},
                                       {"EVENT_LOGO_PRINT", 0}})),
        day2(ev.day(S("2-й день"), {{"DATE_VALUE", S("13.03.2021")}})),
        day1(ev.day(S("1-й день"), {{"DATE_VALUE", S("12.03.2021")}})) {
    // Hour and minute are two separate text fields, and a row of the programme needs both.
    auto time = [](const char* h, const char* m) {
      return data::FieldValues{{"FLOW_HOUR_FROM", S(h)}, {"FLOW_MIN_FROM", S(m)}};
    };
    auto juniors = day1.group(S("10:00-11:00 Группа: Юниорки"), support::Sport::Rhythmic,
                              support::overlay(time("10", "00"), {{"FLOW_AGE_FROM", S("2011")},
                                                                  {"FLOW_AGE_TO", S("2012")},
                                                                  {"FLOW_CATEGORY", S("КМС")},
                                                                  {"FLOW_WA", S("0")},
                                                                  {"FLOW_VID", S("2 вида")}}));
    juniors.flow(S("Поток 1")).girl(S("Анна"), 1);
    auto second = juniors.flow(S("Поток 2"));
    second.girl(S("Вера"), 2);
    // Counted although GIRL_PERFORM is false: the sheet is expected to show 3, one entry from the
    // first flow and two from the second.
    second.girl(S("Галя"), 3, {{"GIRL_PERFORM", false}});
    b.flow(juniors, S("Перерыв"), {}, QLatin1Char('K'));
    // Has no birth years, so the row shows the name after the prefix. With no entries its last
    // cell stays empty and does not show 0.
    day1.group(S("10:00-12:00 Группа: Мальчики, 1 разряд"), support::Sport::Artistic,
               support::overlay(time("10", "00"), {{"FLOW_WA", S("0")}}));
    // Created after two groups but starting at 09:30, so it must move up to the first row of its
    // day.
    b.brake(day1, S("Открытие"), time("09", "30"));
    day1.group(S("12:00-13:00 Группа: Дети"), support::Sport::Rhythmic,
               support::overlay(time("12", "00"), {{"FLOW_AGE_FROM", S("2015")},
                                                   {"FLOW_AGE_TO", S("2015")},
                                                   {"FLOW_WA", S("1")}}));
    // Has a date and a group with a time like an ordinary day, so only its kind V can keep it off
    // the sheet.
    auto results = b.day(ev, S("Итоги"), {{"DATE_VALUE", S("14.03.2021")}}, QLatin1Char('V'));
    b.group(results, S("10:00-11:00 Группа: Итоги"), support::Sport::Aesthetic, time("10", "00"));
    // Its date lies before both days of the tested event, so if it slipped in it would stand at
    // the top.
    auto other = b.event(S("Другое")).day(S("1-й день"), {{"DATE_VALUE", S("01.01.2021")}});
    b.brake(other, S("Чужой перерыв"), time("08", "00"));
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~Programme() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // Writes the programme without a run, dialogs or saving. Name and range are fixed texts that do
  // not follow the language, so only what writeEventProg itself produces changes with it.
  void sheetFor(office::Workbook& wb, int language, bool logo) {
    EventTexts t;
    t.name = S("Кубок города");
    t.range = S("12 марта 2021 - 13 марта 2021");
    t.logo = logo;
    // Sheets are numbered from 1, so sheet(1) needs at least one to exist.
    if (wb.sheetCount() == 0) wb.addSheet();
    Progress p;
    writeEventProg(core::db(), ev.key, wb.sheet(1), t, language, p);
  }
};

}  // namespace

TEST_F(Programme, TwoDaysAgainstTheReference) {
  office::Workbook wb;
  sheetFor(wb, 0, false);
  office::Sheet& sh = wb.sheet(1);
  // The rows by hand: the title rows, then day 1 in time order (the two
  // groups at 10:00 in the order they were made), then day 2 alone.
  const QStringList expected[] = {
      {S("Кубок города"), "", ""},
      {S("12 марта 2021 - 13 марта 2021"), "", ""},
      {S("Программа соревнований"), "", ""},
      {"", "", ""},
      {S("12 марта 2021"), "", S("Участников")},
      {"09:30", S("Открытие"), ""},
      {"10:00", S("2011-2012г.р., КМС, 2 вида"), "3"},
      {"", S("Мальчики, 1 разряд"), ""},
      {"12:00", S("2015г.р., упражнение Б.П."), ""},
      {"", "", ""},
      {S("13 марта 2021"), "", S("Участников")},
      {"", "", ""},
  };
  // Cells count from 1 and the list from 0. Row 10 is the blank row that closes day 1; day 2 has
  // no rows of its own, so its blank row 12 follows the heading at once.
  for (int r = 1; r <= int(std::size(expected)); ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(sh.displayText(r, c), expected[r - 1][c - 1]) << "row " << r << " col " << c;
  // Without a logo the name spans all three columns, from row 1, column 1 to row 1, column 3.
  EXPECT_EQ(sh.mergeAt(1, 1), (office::Rect{1, 1, 1, 3}));
  EXPECT_TRUE(sh.format(6, 3).font.bold);  // a schedule item is bold throughout
  EXPECT_FALSE(sh.format(7, 2).font.bold);
  // "@" is the spreadsheet's text format; it keeps a date heading as the text that was written.
  EXPECT_EQ(sh.format(5, 1).numberFormat, S("@"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(wb),
                                        S("documents/references/eventprog.txt")));
}

TEST_F(Programme, NameBesideTheLogo) {
  office::Workbook wb;
  // The logo switch alone changes the layout. No picture is placed here, yet A1 is left free and
  // the name moves to columns 2 and 3.
  sheetFor(wb, 2, true);
  office::Sheet& sh = wb.sheet(1);
  EXPECT_EQ(sh.text(1, 2), S("Кубок города"));
  EXPECT_TRUE(sh.text(1, 1).isEmpty());
  EXPECT_EQ(sh.mergeAt(1, 2), (office::Rect{1, 2, 1, 3}));
  EXPECT_FALSE(sh.mergeAt(1, 1));
  EXPECT_EQ(sh.text(3, 1), S("Competition Schedule"));
  EXPECT_EQ(sh.text(5, 1), S("12 MAR 2021"));
  EXPECT_EQ(sh.text(5, 3), S("Entries"));
  // Only the fixed words are translated; the category stays as it is stored.
  EXPECT_EQ(sh.text(7, 2), S("2011-2012 y., КМС, 2 app."));
}

TEST_F(Programme, EventWithoutDaysHasTitlesAlone) {
  // Adds to the database that is already open, so the event without days stands beside events that
  // have some.
  support::Builder more(core::db());
  auto lone = more.event(S("Пустое"));
  EventTexts t;
  t.name = S("Пустое");
  office::Workbook wb;
  if (wb.sheetCount() == 0) wb.addSheet();
  Progress p;
  writeEventProg(core::db(), lone.key, wb.sheet(1), t, 1, p);
  office::Sheet& sh = wb.sheet(1);
  EXPECT_EQ(sh.text(3, 1), S("Програма змагань"));
  // If a day of another event slipped in, its heading would be in row 5 and its first item in row
  // 6.
  for (int r = 4; r <= 6; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(sh.value(r, c).isEmpty()) << r << "," << c;
}

TEST_F(Programme, SavedFromTheNodeAndOpened) {
  // The logo is asked for, though none is stored: nothing stands at A1.
  auto rs = data::rowByKey(core::db(), data::Table::EVENTS, ev.key);
  rs.edit();
  rs.set("EVENT_LOGO_PRINT", 1);
  rs.update();
  WriterJob job;
  // Starts from a day, so the run has to find the event above it first.
  job.nodeKey = day1.key;
  job.toPDF = false;
  job.language = 0;
  job.docFileName = dir.filePath(S("Программа соревнований 12.03.2021-13.03.2021.xlsx"));
  ASSERT_EQ(EventProg(job), RunResult::Done);
  EXPECT_EQ(platform::openedDocuments(), QStringList{job.docFileName});
  EXPECT_GT(QFileInfo(job.docFileName).size(), 0);
  // Format, language and file name are given in the job, so neither a dialog nor a message may
  // appear, not even for the missing logo.
  EXPECT_TRUE(dlg.shown().empty());
}

// A field a programme row needs that holds Null (an import or an older file
// can leave one so) ends the run with the general error message naming the
// field and the record, and saves nothing; an empty text is a value.
TEST(ProgrammeFields, ANullThatARowNeedsEndsTheRunUnsaved) {
  enum Where { Day, Rhythmic, Aesthetic, Artistic, Item };
  struct Case {
    const char* field;  // made Null
    Where where;
    const char* record;  // named in the message; the row's key when null
  };
  const char* juniors = "10:00-11:00 Группа: Юниорки";
  // Where FLOW_FULLNAME is Null the record has lost the very name the message would use, so the
  // key is expected instead. A schedule item with a Null BRAKE_NAME is still named, so its name in
  // the message comes from another field.
  const Case cases[] = {
      {"FLOW_AGE_FROM", Rhythmic, juniors},  {"FLOW_AGE_TO", Rhythmic, juniors},
      {"FLOW_FULLNAME", Aesthetic, nullptr}, {"FLOW_HOUR_FROM", Rhythmic, juniors},
      {"FLOW_MIN_FROM", Artistic, juniors},  {"BRAKE_NAME", Item, "Открытие"},
      {"DATE_VALUE", Day, "1-й день"},
  };
  QTemporaryDir dir;
  WriterJob job;
  job.toPDF = false;
  job.language = 0;
  job.docFileName = dir.filePath(S("Программа соревнований.xlsx"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const data::FieldValues null{{c.field, QVariant()}};
    support::Builder b;
    auto ev = b.event(S("Кубок"), {{"EVENT_LOGO_PRINT", 0}});
    auto day = ev.day(S("1-й день"), support::overlay({{"DATE_VALUE", S("12.03.2021")}},
                                                      c.where == Day ? null : data::FieldValues{}));
    // The Null is laid over a complete set of values, so a single field is missing in each case.
    // In the Day case it goes into the day and the group stays complete.
    const data::FieldValues fields = support::overlay({{"FLOW_HOUR_FROM", S("10")},
                                                       {"FLOW_MIN_FROM", S("00")},
                                                       {"FLOW_AGE_FROM", S("2011")},
                                                       {"FLOW_AGE_TO", S("2012")},
                                                       {"FLOW_WA", S("0")}},
                                                      c.where == Day ? data::FieldValues{} : null);
    // The sport decides which fields a row reads: the birth years are tested with Rhythmic and the
    // full name with Aesthetic.
    const support::Sport sport = c.where == Aesthetic  ? support::Sport::Aesthetic
                                 : c.where == Artistic ? support::Sport::Artistic
                                                       : support::Sport::Rhythmic;
    const support::Node row = c.where == Item ? b.brake(day, S("Открытие"), fields)
                                              : day.group(S(juniors), sport, fields);
    core::setDb(b.release());
    // A new object for each case, so messages() holds the messages of this run alone.
    platform::ScriptedDialogs dlg;
    platform::clearOpenedDocuments();
    job.nodeKey = ev.key;
    EXPECT_EQ(EventProg(job), RunResult::Failed);
    EXPECT_EQ(dlg.messages(),
              QStringList{S("Ошибка 94.Недопустимое использование Null (") + S(c.field) + S(": ") +
                          (c.record ? S(c.record) : row.key) + u')'});
    // The cases share one file name, so a file left by one of them would also fail the checks of
    // the cases after it.
    EXPECT_FALSE(QFileInfo::exists(job.docFileName));
    EXPECT_TRUE(platform::openedDocuments().isEmpty());
    EXPECT_EQ(frmWait::loaded(), nullptr);
    // Closed inside the loop, because the next case sets a database of its own.
    core::closeDb();
  }

  // Empty birth years are a value: the suffix alone.
  support::Builder b;
  // The two years below are QStringLiteral(""), an empty text that is not null, and so differ from
  // the Null of the cases above.
  auto ev = b.event(S("Кубок"));
  ev.day(S("1-й день"), {{"DATE_VALUE", S("12.03.2021")}})
      .group(S(juniors), support::Sport::Rhythmic,
             {{"FLOW_HOUR_FROM", S("10")},
              {"FLOW_MIN_FROM", S("00")},
              {"FLOW_AGE_FROM", QStringLiteral("")},
              {"FLOW_AGE_TO", QStringLiteral("")},
              {"FLOW_WA", S("0")}});
  office::Workbook wb;
  if (wb.sheetCount() == 0) wb.addSheet();
  Progress p;
  // The database stays with the builder here: writeEventProg takes it as an argument and does not
  // need the program's open one.
  writeEventProg(b.database(), ev.key, wb.sheet(1), EventTexts{}, 0, p);
  // Row 6 is the first row of the first day, after three title rows, a blank row and the day's
  // heading. Both years are equal, so a single one is printed, and as it is empty only the suffix
  // remains.
  EXPECT_EQ(wb.sheet(1).text(6, 2), S("г.р."));
}
