// The artistic programme and schedule workbook of a day: blocks per shift,
// the flows of the day's own groups, the entry tables, the run's ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "core/app.h"
#include "core/mainstate.h"
#include "documents/dialogs/frmwait.h"
#include "documents/programme/artistic.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/references.h"

using namespace documents;

namespace {

// Most tests here add days, groups, flows and entries to the builder's own database, call the
// fixture's write(), and check cells of sheet 1 (programme) and sheet 2 (schedule), sometimes also
// a dump of the whole book against a stored reference. Rows must be in the database before
// write(), which reads the day at that moment. The plain text and colour rules are checked without
// a database. The last test hands the database to the core and goes through ART_EventProg, so that
// the saved file, the opened documents, the messages and the progress window can be seen too.
QString S(const char* s) { return QString::fromUtf8(s); }

// Hours and minutes are separate text fields, so 08:30-09:00 is passed as "08", "30", "09", "00".
// Fields in `more` are laid over these four.
data::FieldValues times(const char* hf, const char* mf, const char* ht, const char* mt,
                        const data::FieldValues& more = {}) {
  return support::overlay({{"FLOW_HOUR_FROM", S(hf)},
                           {"FLOW_MIN_FROM", S(mf)},
                           {"FLOW_HOUR_TO", S(ht)},
                           {"FLOW_MIN_TO", S(mt)}},
                          more);
}

// The order of the members matters: `ev` is created from `b` and `day` from `ev`, and C++
// initialises members in the order of declaration.
struct ArtProg : ::testing::Test {
  support::Builder b;
  support::Node ev, day;
  QTemporaryDir dir;

  // The list of opened documents belongs to the platform, not to the fixture, so entries of an
  // earlier test would break a comparison with the whole list.
  ArtProg()
      : ev(b.event(S("Кубок города"))),
        day(ev.day(S("1-й день"), {{"DATE_VALUE", S("12.03.2026")}})) {
    platform::clearOpenedDocuments();
  }
  // Done in the destructor so that it also happens when a failed ASSERT leaves the test body
  // early.
  ~ArtProg() override { frmWait::unload(); }

  // A group at time `at` ("09:00-09:45"), women's unless `men`.
  support::Node group(const support::Node& d, const char* at, const char* title, bool men,
                      const char* grade = "2 разряд", const char* age = "Юноши (12-13 лет)",
                      int ageNumber = 3, const char* from = "2012", const char* to = "2013") {
    // The title becomes, for example, "09:00-10:00 Группа: A"; for teams (age number 11) the
    // sheets print the part after "Группа: ". The age name does not depend on `men`: a women's
    // group with the defaults is still printed as "Юноши 2012-2013 г.".
    return d.group(S(at) + S(" Группа: ") + S(title), support::Sport::Artistic,
                   {{"FLOW_ART_GRADE_NAME", S(grade)},
                    {"FLOW_ART_AGE_NAME", S(age)},
                    {"FLOW_ART_AGE_NUMBER", ageNumber},
                    {"FLOW_ART_MAN", men},
                    {"FLOW_AGE_FROM", S(from)},
                    {"FLOW_AGE_TO", S(to)}});
  }
  // `at` must have the form "hh:mm-hh:mm" with two digits everywhere, because it is cut at fixed
  // positions 0, 3, 6 and 9: "08:30-09:00" gives 08, 30, 09 and 00. The full name keeps the times
  // in front of the name.
  support::Node item(const support::Node& d, const char* at, const char* name, int type = 1) {
    const QString a = S(at);
    return b.brake(d, S(name),
                   times(qPrintable(a.mid(0, 2)), qPrintable(a.mid(3, 2)), qPrintable(a.mid(6, 2)),
                         qPrintable(a.mid(9, 2)),
                         {{"FLOW_FULLNAME", a + u' ' + S(name)}, {"BRAKE_TYPE", type}}));
  }
  // Type 11 is what makes an item open a block of its own; other items are listed inside a block.
  // It goes on the fixture's `day`, so other days get no shifts from here.
  support::Node shift(const char* at, const char* name) { return item(day, at, name, 11); }
  // The caller must keep the returned book as long as it uses references to its sheets.
  std::unique_ptr<office::Workbook> write(const support::Node& d) {
    auto wb = std::make_unique<office::Workbook>();
    Progress p;
    writeArtEventProg(*wb, artProgDay(b.database(), d.key), p);
    return wb;
  }
  std::unique_ptr<office::Workbook> write() { return write(day); }
};

TEST(ArtProgTexts, TimesGroupTextsAndColours) {
  EXPECT_EQ(artRowTimes(S("09"), S("00"), S("09"), S("45")), S("09.00-09.45"));
  // Equal start and end times shrink to a single time.
  EXPECT_EQ(artRowTimes(S("10"), S("30"), S("10"), S("30")), S("10.30"));
  EXPECT_EQ(artRowTimes(S("10"), S("30"), S("11"), S("30")), S("10.30-11.30"));
  // The age's own brackets are cut off and the birth years take their place.
  EXPECT_EQ(artGroupText(S("3 юношеский разряд"), S("Юноши (12-13 лет)"), 3, S("2012"), S("2013"),
                         QString()),
            S("3 юношеский разряд (Юноши 2012-2013 г.)"));
  // An age name without brackets is kept whole, and equal years are printed once.
  EXPECT_EQ(
      artGroupText(S("КМС"), S("Мужчины - 18 лет и старше"), 5, S("2008"), S("2008"), QString()),
      S("КМС (Мужчины - 18 лет и старше 2008 г.)"));
  // With age number 11 the grade, the age and the years are ignored and the text comes from the
  // group's title; a title without the "Группа: " part, as in the next check, gives an empty text.
  EXPECT_EQ(artGroupText(S("КМС"), S("Команда"), 11, S("2008"), S("2010"),
                         S("09:00-10:00 Группа: Сборная области")),
            S("Сборная области"));
  EXPECT_EQ(artGroupText(S("КМС"), S("Команда"), 11, {}, {}, S("09:00-10:00")), QString());
  // Five colours, then again from the first.
  const office::Rgb yellow = office::rgb(255, 255, 0), blue = office::rgb(0, 176, 240);
  EXPECT_EQ(artShiftColor(1), yellow);
  EXPECT_EQ(artShiftColor(2), blue);
  EXPECT_EQ(artShiftColor(5), office::rgb(255, 0, 0));
  EXPECT_EQ(artShiftColor(6), yellow);
  EXPECT_EQ(artShiftColor(7), blue);
}

// Without a shift item the whole day is one block, headed by the date instead of a shift's name.
TEST_F(ArtProg, DayWithoutShiftsAgainstTheReference) {
  item(day, "08:30-09:00", "Разминка");
  auto g = group(day, "09:00-10:00", "A", false);
  auto f1 = g.flow(S("Поток 1"));
  // The entries are added with number 2 before number 1, so rows 10 and 11 of the schedule prove
  // the order by number. Сидорова is listed although GIRL_PERFORM is false, and having no category
  // she shows " ВК" with its leading space.
  f1.girl(
      S("Иванова Анна"), 2,
      {{"GIRL_DOB", S("01.02.2012")}, {"GIRL_CATEGORY", S("2 р.")}, {"GIRL_COACH", S("Петров")}});
  f1.girl(S("Сидорова Вера"), 1, {{"GIRL_ART_VK", true}, {"GIRL_PERFORM", false}});
  g.flow(S("Поток 2"));
  g.flow(S("Поток 3"))
      .girl(S("Орлова Галя"), 1, {{"GIRL_CATEGORY", S("3 р.")}, {"GIRL_ART_VK", true}});
  // This flow of kind K gets no row: rows 7 to 11 hold three flows of A, one of B and the team,
  // and row 12 already closes the block.
  b.flow(g, S("Перерыв"), {}, QLatin1Char('K'));
  auto m =
      group(day, "10:00-11:00", "B", true, "КМС", "Мужчины - 18 лет и старше", 5, "2008", "2008");
  m.flow(S("Поток 1")).girl(S("Козлов Пётр"), 1);
  group(day, "11:00-12:00", "Сборная области", false, "", "Команда", 11).flow(S("Команда № 1"));
  // Items stand together before the flows, so this one is in row 5, above groups that start
  // earlier.
  item(day, "12:00-12:00", "Награждение");
  const auto wb = write();
  office::Sheet& p = wb->sheet(1);
  office::Sheet& s = wb->sheet(2);
  EXPECT_EQ(p.name(), S("Программа"));
  EXPECT_EQ(s.name(), S("Расписание"));
  EXPECT_EQ(p.text(2, 1), S("Кубок города\nПрограмма"));
  // Header, two items, closing row, five flows, closing row.
  EXPECT_EQ(p.text(3, 1), S("12.03.2026"));
  EXPECT_EQ(p.text(4, 2), S("08.30-09.00"));
  EXPECT_EQ(p.text(5, 2), S("12.00"));
  EXPECT_EQ(p.text(5, 3), S("Награждение"));
  EXPECT_EQ(p.text(6, 1), QString());
  EXPECT_EQ((QStringList{p.text(7, 2), p.text(9, 2), p.text(10, 2), p.text(11, 2)}),
            (QStringList{S("Поток 1"), S("Поток 3"), S("Поток 1"), S("Команда № 1")}));
  EXPECT_EQ(p.text(7, 3), S("2 разряд (Юноши 2012-2013 г.)"));
  EXPECT_EQ(p.text(10, 3), S("КМС (Мужчины - 18 лет и старше 2008 г.)"));
  EXPECT_EQ(p.text(11, 3), S("Сборная области"));
  EXPECT_EQ(p.text(12, 1), QString());
  EXPECT_EQ(p.lastRow(), 12);
  // Schedule: items, closing row, empty row, then the flow tables.
  EXPECT_EQ(s.text(2, 1), S("Кубок города\nРасписание"));
  EXPECT_EQ(s.text(4, 3), S("Разминка"));
  // A table takes its title, its header, its entries and one empty row. The first starts at 8 with
  // two entries, so the second starts at 8 + 2 + 2 + 1 = 13; that one has no entries, so the third
  // starts at 13 + 2 + 1 = 16.
  EXPECT_EQ(s.text(8, 1), S("Поток 1  2 разряд (Юноши 2012-2013 г.)"));
  EXPECT_EQ(s.text(9, 2), S("ФИО участника"));
  EXPECT_EQ(s.text(10, 2), S("Сидорова Вера"));
  EXPECT_EQ(s.text(10, 4), S(" ВК"));
  EXPECT_EQ(s.text(11, 3), S("01.02.2012"));
  EXPECT_EQ(s.text(11, 4), S("2 р."));
  EXPECT_EQ(s.text(11, 5), S("Петров"));
  // A flow without entries: its header and the table header alone.
  EXPECT_EQ(s.text(13, 1), S("Поток 2  2 разряд (Юноши 2012-2013 г.)"));
  EXPECT_EQ(s.text(14, 1), S("№п/п"));
  EXPECT_EQ(s.text(16, 1), S("Поток 3  2 разряд (Юноши 2012-2013 г.)"));
  EXPECT_EQ(s.text(18, 4), S("3 р. ВК"));
  EXPECT_EQ(wb->activeIndex(), 1);
  EXPECT_EQ(s.selection(), (office::Rect{1, 1, 1, 1}));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/references/arteventprog_noshift.txt"));
}

// Once a day has shift items, each opens a block under its own name, and what starts before the
// first one is left out.
TEST_F(ArtProg, ShiftsBlocksAndTheirEdges) {
  // Before the first shift item: on no sheet.
  group(day, "08:00-08:30", "Ранние", false).flow(S("Поток 0"));
  shift("09:00-09:00", "1 смена");
  // Starts at the same minute as the shift and still belongs to it, so a shift's start counts as
  // inside.
  item(day, "09:00-09:15", "Открытие");
  group(day, "09:15-10:00", "A", true).flow(S("Поток 1"));
  shift("12:00-12:00", "2 смена");
  // Shares its start with the second shift; the two must stay separate blocks, in this order.
  shift("12:00-12:01", "3 смена");
  const auto wb = write();
  office::Sheet& p = wb->sheet(1);
  const QString dump = support::dumpWorkbook(*wb);
  EXPECT_FALSE(dump.contains(S("Поток 0")));
  EXPECT_FALSE(dump.contains(S("Ранние")));
  // Block 1: header, item, closing, flow, closing; blocks 2 and 3 header
  // and two closing rows.
  EXPECT_EQ(p.text(3, 1), S("1 смена"));
  EXPECT_EQ(p.text(4, 3), S("Открытие"));
  EXPECT_EQ(p.text(6, 2), S("Поток 1"));
  EXPECT_EQ(p.text(8, 1), S("2 смена"));
  EXPECT_EQ(p.text(11, 1), S("3 смена"));
  EXPECT_EQ(p.lastRow(), 13);
  office::Sheet& s = wb->sheet(2);
  // The schedule has an extra empty row after the items' closing row: header 3, item 4, closing 5,
  // empty 6, flow title 7.
  EXPECT_EQ(s.text(3, 1), S("1 смена"));
  EXPECT_EQ(s.text(7, 1), S("Поток 1  2 разряд (Юноши 2012-2013 г.)"));
  EXPECT_EQ(s.text(8, 1), S("№п/п"));
  // After the table: one empty row, the next header; then header, closing
  // and one empty row.
  EXPECT_EQ(s.text(10, 1), S("2 смена"));
  EXPECT_EQ(s.text(13, 1), S("3 смена"));
  EXPECT_TRUE(support::matchesReference(dump, "documents/references/arteventprog_shifts.txt"));
}

TEST_F(ArtProg, SevenShiftsRepeatTheColours) {
  for (int k = 1; k <= 7; ++k) {
    // Padded to two digits because item() cuts the text at fixed positions: k = 1 gives
    // "09:00-09:00", k = 7 gives "15:00-15:00".
    const QByteArray at =
        QStringLiteral("%1:00-%1:00").arg(k + 8, 2, 10, QLatin1Char('0')).toLatin1();
    shift(at.constData(), QStringLiteral("%1 смена").arg(k).toUtf8().constData());
  }
  const auto wb = write();
  office::Sheet& p = wb->sheet(1);
  // Each block: header and two closing rows.
  EXPECT_EQ(p.text(3 + 5 * 3, 1), S("6 смена"));
  EXPECT_EQ(p.format(3 + 5 * 3, 1).fill, std::optional<office::Rgb>(office::rgb(255, 255, 0)));
  EXPECT_EQ(p.format(3 + 6 * 3, 1).fill, std::optional<office::Rgb>(office::rgb(0, 176, 240)));
}

// Matching flows to a day by the end of a key would let the flows of 15D slip into 5D, so both
// directions are checked.
TEST_F(ArtProg, EachDayListsItsOwnFlowsOnly) {
  // Day keys 5D and 15D: the one's key ends in the other's.
  std::optional<support::Node> d5, d15;
  // The builder hands out the keys, so days are added until 15D turns up; the ASSERT below guards
  // the dereferences if either key never came.
  for (int n = 2; n <= 20 && !d15; ++n) {
    auto d = ev.day(QStringLiteral("%1-й день").arg(n), {{"DATE_VALUE", S("13.03.2026")}});
    if (d.key == S("5D")) d5 = d;
    if (d.key == S("15D")) d15 = d;
  }
  ASSERT_TRUE(d5 && d15);
  group(*d5, "09:00-10:00", "A", false).flow(S("Поток первого дня"));
  group(*d15, "09:00-10:00", "B", false).flow(S("Поток второго дня"));
  // The temporary book lives until the dump is finished; only the text is kept.
  const QString first = support::dumpWorkbook(*write(*d5));
  const QString second = support::dumpWorkbook(*write(*d15));
  EXPECT_TRUE(first.contains(S("Поток первого дня")));
  EXPECT_FALSE(first.contains(S("Поток второго дня")));
  EXPECT_TRUE(second.contains(S("Поток второго дня")));
  EXPECT_FALSE(second.contains(S("Поток первого дня")));
}

TEST_F(ArtProg, RunSavesOpensAndEndsCleanly) {
  // The job carries no database, only the day's key, so the run needs the one held by the core.
  // The builder still adds rows to it further down, which is why closeDb() comes last.
  core::setDb(b.release());
  ArtDayJob job;
  job.dayKey = day.key;
  // The event's key is reported even when the run is then cancelled for lack of rows, as the check
  // of CurKey shows.
  job.eventFound = [](const QString& eventKey) { core::state().CurKey = eventKey; };
  job.docFileName = dir.filePath(S("Программа.xlsx"));
  // No day rows: nothing started or shown.
  EXPECT_EQ(ART_EventProg(job), RunResult::Cancelled);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_EQ(core::state().CurKey, ev.key);

  // The same job, unchanged, now gets through: the rows alone decide between Cancelled and Done.
  group(day, "09:00-10:00", "A", false).flow(S("Поток 1")).girl(S("Анна"), 1);
  EXPECT_EQ(ART_EventProg(job), RunResult::Done);
  EXPECT_EQ(platform::openedDocuments(), QStringList{job.docFileName});
  EXPECT_GT(QFileInfo(job.docFileName).size(), 0);
  EXPECT_EQ(frmWait::loaded(), nullptr);

  // A failing save: the message, and no progress window left.
  platform::ScriptedDialogs dlg;
  // The folders in this path do not exist, so the file cannot be created.
  job.docFileName = dir.filePath(S("нет/такой/папки/Программа.xlsx"));
  EXPECT_EQ(ART_EventProg(job), RunResult::Failed);
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_TRUE(dlg.shown()[0].text.startsWith(S("Ошибка "))) << dlg.shown()[0].text.toStdString();
  EXPECT_EQ(frmWait::loaded(), nullptr);
  core::closeDb();
}

}  // namespace
