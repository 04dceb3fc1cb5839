// The start list of a day: its texts, the sheet of a small day against
// reference files, and the command from the node to the file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/records.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/lists/startlist.h"
#include "documents/lists/startprot.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/references.h"

using namespace documents;
using support::overlay;
using support::Sport;

namespace {

// Tests the start list in three layers: the text helpers on plain values, the sheet that
// writeStartList fills, and the StartProt command from a node key to a saved workbook. The
// StartDay fixture builds an event, hands its database to core::setDb, and the later code reads it
// back through core::db(). Sheet tests call the writer directly and compare cells and a dump with
// a reference file. Command tests queue the dialog answers first, run StartProt, then look at the
// recorded dialogs, the opened documents and the file read back. Language, options, opened
// documents and the wait window are process-wide, so the fixture resets them around each test.
QString S(const char* s) { return QString::fromUtf8(s); }

// A picture as wide as its Picture7 number, so the dump tells which one
// was placed.
QByteArray picture(int picture7) {
  QImage img(picture7, 4, QImage::Format_RGB32);
  // A QImage starts with uninitialised pixels; without the fill the PNG bytes could differ from
  // call to call.
  img.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Cuts the hour from the left and the minutes from the right, so both arguments must have the form
// HH:MM: "10:30" gives "10" and "30".
data::FieldValues times(const char* from, const char* to) {
  const QString f = S(from), t = S(to);
  return {{"SUBFLOW_HOUR_FROM", f.left(2)},
          {"SUBFLOW_MIN_FROM", f.right(2)},
          {"SUBFLOW_HOUR_TO", t.left(2)},
          {"SUBFLOW_MIN_TO", t.right(2)}};
}

// The position in the list is the slot number: {1, QVariant(), 3} sets GIRL_V1 to 1, GIRL_V2 to
// null and GIRL_V3 to 3. A null keeps its slot, which is how an unused slot between two used ones
// is written; slots past the end of the list are not set at all.
data::FieldValues apparatus(std::initializer_list<QVariant> v) {
  data::FieldValues out;
  int s = 1;
  for (const QVariant& x : v) out.emplace_back(QStringLiteral("GIRL_V%1").arg(s++), x);
  return out;
}

// A small day of every kind of group the list tells apart, and a second
// day that holds only a schedule item.
struct StartDay : ::testing::Test {
  // Must stay ahead of the nodes: members are initialised in declaration order, and the
  // initialisers of the nodes below already use the builder.
  support::Builder b;
  support::Node ev, day, day2, results;
  support::Node rg{b, {}}, rgFlow{b, {}}, rgQuiet{b, {}}, rgItem{b, {}}, exercise{b, {}},
      duet{b, {}}, pairs{b, {}}, est{b, {}}, brake{b, {}}, resGroup{b, {}}, resFlow{b, {}};
  // Deleted with the fixture, so a file saved by one test cannot be found by the next.
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  StartDay()
      : ev(b.event(S("Кубок города"), {{"EVENT_START", S("12.03.2021")},
                                       {"EVENT_END", S("13.03.2021")},
                                       {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"), {{"DATE_VALUE", S("12.03.2021")}})),
        day2(ev.day(S("2-й день"), {{"DATE_VALUE", S("13.03.2021")}})),
        results(b.day(ev, S("Итоги"), {{"DATE_VALUE", S("13.03.2021")}}, QLatin1Char('V'))) {
    // Groups are added out of their tree order, which is by their text.
    exercise = day.group(S("11:00-12:00 Группа: групповые упражнения 2010 г.р."), Sport::Rhythmic,
                         {{"FLOW_GROUP", 1}});
    // Added after the 11:00 group but expected above it, at row 4 of the sheet against row 15.
    rg = day.group(S("10:00-11:00 Группа: Юниорки вида Б.П."));
    rgFlow = rg.flow(S("Поток 1"), times("10:00", "10:30"));
    rgQuiet = rg.flow(S("Поток 2"), times("10:30", "11:00"));
    rgItem = b.flow(rg, S("Совещание"), {}, QLatin1Char('K'));
    // The entries go in with the numbers 3, 1, 2 and are expected at rows 9, 7 and 8, so the order
    // of insertion must not show. This one also has a name of four words, which is not shortened,
    // and an out-of-competition mark without a category, which leaves the grade cell empty.
    rgFlow.girl(S("Сидорова Анна Мария Петровна"), 3,
                overlay({{"GIRL_DOB", S("2009")},
                         {"GIRL_CITY", S("Тверь")},
                         {"GIRL_ART_VK", true},
                         {"GIRL_COACH", S("Орлова")}},
                        apparatus({-1, QVariant(), -1, -1, -1, -1})));
    // A full date of birth, of which the sheet shows just the year 2008, and an empty second slot
    // between two used ones.
    rgFlow.girl(S("Иванова Анна"), 1,
                overlay({{"GIRL_DOB", S("01.02.2008")},
                         {"GIRL_CITY", S("Москва")},
                         {"GIRL_TEAM", S("СШ 1")},
                         {"GIRL_CATEGORY", S("КМС")},
                         {"GIRL_COACH", S("Петрова И.")}},
                        apparatus({1, QVariant(), 3})));
    // No city here, and a stored 0 in the second slot. Zero is a real apparatus with a name of its
    // own, unlike the null in the entry above.
    rgFlow.girl(S("Петрова Мария Ивановна"), 2,
                overlay({{"GIRL_DOB", S("2008")},
                         {"GIRL_TEAM", S("Юность")},
                         {"GIRL_CATEGORY", S("1-й")},
                         {"GIRL_ART_VK", true}},
                        apparatus({7, 0})));
    // Entries that do not perform get no row and are not counted: startListEntryCount gives 7 for
    // this day, three from this flow and one from each of the four later groups.
    rgFlow.girl(S("Не выступает"), 4, {{"GIRL_PERFORM", false}});
    // The one entry of this flow does not perform, yet the heading of the flow is still expected,
    // at row 11.
    rgQuiet.girl(S("Тоже не выступает"), 1, {{"GIRL_PERFORM", false}});

    // The number at the end of a TEAM_ field is the place in the member list, so TEAM_DOB1 and
    // TEAM_CATEGORY1 belong to the first name. The empty fifth place is there to end the list
    // before the sixth name.
    exercise.flow(S("Поток 1"), times("11:00", "11:30"))
        .girl(S("Команда Юность"), 1,
              overlay({{"GIRL_CITY", S("Тверь")}, {"GIRL_COACH", S("Орлова")}}, apparatus({6})))
        .team({S("Белова Вера Ивановна"), S("Зайцева Ольга"), S("Ким Ли Сун Ок"), S("Лебедева Ия"),
               QString(), S("После пропуска")},
              {{"TEAM_DOB1", S("05.05.2010")}, {"TEAM_CATEGORY1", S("2-й")}});

    // Three names for a duet, whose limit in startMemberLimit is 2, so the list is longer than the
    // rows allowed.
    duet = day.group(S("12:00-12:30 Группа: Дуэты"), Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
    duet.flow(S("Поток 1"), times("12:00", "12:30"))
        .girl(S("Дуэт Тверь"), 1, apparatus({0, 2}))
        .team({S("Первая Анна"), S("Вторая Инна"), S("Третья Ира")});

    // A men's group with category 1 also has the limit 2, and again a third name goes past it.
    pairs = day.group(S("12:30-13:00 Группа: Смешанные пары"), Sport::Men, {{"FLOW_MAN_CAT", 1}});
    pairs.flow(S("Поток 1"), times("12:30", "13:00"))
        .girl(S("Пара Орловы"), 1, overlay({{"GIRL_MAN", true}}, apparatus({1, QVariant(), 5})))
        .team({S("Орлов Иван Петрович"), S("Орлова Анна"), S("Лишний Член")});

    est = day.group(S("13:00-14:00 Группа: Эстетика"), Sport::Aesthetic, {{"FLOW_GROUP", 0}});
    QStringList members;
    // Fifteen names fill the limit of an aesthetic team exactly.
    for (int i = 1; i <= 15; ++i) members << QStringLiteral("Участница %1").arg(i);
    est.flow(S("Поток 1"), times("13:00", "13:20"))
        .girl(S("Команда Грация"), 1, {{"GIRL_EST", true}})
        .team(members);

    brake = b.brake(day, S("14:00-14:30 Перерыв"));
    b.brake(day2, S("09:00-09:30 Разминка"));
    // Groups and flows under the results section let the tests start from each level of it and
    // still expect a refusal.
    resGroup = b.group(results, S("10:00-11:00 Группа: Итоговая"));
    resFlow = resGroup.flow(S("Поток 1"));

    // The database passes to core here, but the builder goes on being used: several tests add days
    // and events with it afterwards, and core::db() sees them.
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    // The options outlive a test. One test below leaves toPDF set, which would otherwise carry
    // over to the next.
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~StartDay() override {
    // A test may load the wait window through frmWait::get() and leave it loaded, while others
    // expect frmWait::loaded() to be null.
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
    core::state().ART = false;
  }

  // Runs the writer without dialogs, file or progress. The date is fixed to that of the first day,
  // so a test on another day has to call writeStartList itself, as ArtisticHeadings does. The last
  // argument supplies the image for a picture number.
  std::unique_ptr<office::Workbook> sheet(const StartListOptions& o, const support::Node& d) {
    auto wb = std::make_unique<office::Workbook>();
    writeStartList(*wb, core::db(), {ev.key, d.key, S("12.03.2021")}, o, picture);
    return wb;
  }
};

}  // namespace

// Language 0 returns the heading as it stands, 1 is Ukrainian and 2 English. The comparison is
// exact down to the blanks: "2010 г.р." becomes "2010  y." with two of them.
TEST(StartListTexts, GroupHeadingReplacementsByLanguage) {
  struct Case {
    const char* heading;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {"Группа: групповые, вида, вид, 2010 г.р., Б.П.", 0,
       "Группа: групповые, вида, вид, 2010 г.р., Б.П."},
      {"Группа: групповые, вида, вид, 2010 г.р., Б.П.", 2,
       "Group: group, app., вид, 2010  y., W/A"},
      // "вид" alone is replaced only where no "вида" stands.
      {"Группа: вид 2010 г.р.", 2, "Group: app. 2010  y."},
      {"Группа: групповые вида 2010 г.р. Б.П.", 1, "Група: групові види 2010 р.н. Б.П."},
      {"Группа: вид", 1, "Група: вид"},
      // Case-sensitive: "группа" and "ВИДА" stay.
      {"группа ВИДА", 2, "группа ВИДА"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startGroupHeading(S(c.heading), c.language), S(c.expected))
        << c.heading << " / " << c.language;
}

TEST(StartListTexts, NamesMembersAndApparatus) {
  // A name loses its last word when it has exactly three; two words, four words and an empty name
  // come back unchanged.
  EXPECT_EQ(shortStartName(S("Иванова Анна")), S("Иванова Анна"));
  EXPECT_EQ(shortStartName(S("Иванова Анна Петровна")), S("Иванова Анна"));
  EXPECT_EQ(shortStartName(S("Ким Ли Сун Ок")), S("Ким Ли Сун Ок"));
  EXPECT_EQ(shortStartName(QString()), QString());

  // The most member rows an entry may take, 0 meaning none. The first case sets est, group and
  // duet together and still expects 15, so est outranks the other two. For men the category
  // decides: 1 gives 2, 2 gives 9 and 0 gives none.
  struct Limit {
    bool est, group, duet, trio, man;
    int manCat, limit;
  };
  const Limit limits[] = {
      {true, true, true, false, false, 0, 15},  {false, true, true, false, false, 0, 2},
      {false, true, false, true, false, 0, 3},  {false, true, false, false, false, 0, 9},
      {false, false, false, false, true, 1, 2}, {false, false, false, false, true, 2, 9},
      {false, false, false, false, true, 0, 0}, {false, false, false, false, false, 0, 0},
  };
  for (const Limit& l : limits)
    EXPECT_EQ(startMemberLimit(l.est, l.group, l.duet, l.trio, l.man, l.manCat), l.limit);

  // Each kind of entry has its own range of indexes, reached by adding an offset to the stored
  // number: none for women, 17 for men, 27 for duets, 35 for trios. A men's 2 gives 19 and a
  // trio's 2 gives 37. A men's duet adds both offsets, 1 + 17 + 27 = 45, and ends where there is
  // neither name nor picture. An empty name and picture 0 are independent: index 7 has a name
  // without a picture, index 29 a picture without a name.
  struct App {
    int stored;
    bool man, duet, trio;
    int index;
    const char* name;
    int picture;
  };
  const App apps[] = {
      {0, false, false, false, 0, "Без предмета", 7},
      {5, false, false, false, 5, "Лента", 12},
      {6, false, false, false, 6, "Три+Два", 13},
      {7, false, false, false, 7, "На выбор", 0},
      {0, true, false, false, 17, "Без предмета", 14},
      {2, true, false, false, 19, "Кольца", 16},
      {6, true, false, false, 23, "1+1 произвольные", 20},
      {8, true, false, false, 25, "Три+Два", 0},
      {1, false, true, false, 28, "Два типа предмета", 22},
      {2, false, true, false, 29, "", 23},
      {2, false, false, true, 37, "Три типа предмета", 30},
      {6, false, false, true, 41, "", 34},
      // A men's duet lies outside every set.
      {1, true, true, false, 45, "", 0},
  };
  for (const App& a : apps) {
    const int index = startApparatusIndex(a.stored, a.man, a.duet, a.trio);
    EXPECT_EQ(index, a.index) << a.stored;
    EXPECT_EQ(startApparatusName(index), S(a.name)) << index;
    EXPECT_EQ(startApparatusPicture(index), a.picture) << index;
  }
}

// The kind changes the title just in Russian on the artistic path. Without the artistic flag kind
// 1 gets the ordinary title, and the Ukrainian and English cases keep one title whatever the kind.
// The prefixes end in a blank because the date is put straight after them.
TEST(StartListTexts, TitlePrefixAndPdfByPathAndKind) {
  struct Case {
    int language;
    bool art;
    int kind;
    const char* prefix;
  };
  const Case cases[] = {
      {0, false, 0, "Стартовый протокол на "},
      {0, false, 1, "Стартовый протокол на "},
      {0, true, 0, "Стартовый протокол на "},
      {0, true, 1, "Протоколы для судей на "},
      {0, true, 2, "Стартовый протокол (стандартный) на "},
      {0, true, 3, "Программа+Расписание на "},
      {1, false, 0, "Стартовий протокол на "},
      {1, true, 1, "Стартовий протокол на "},
      {1, true, 3, "Стартовий протокол на "},
      {2, false, 0, "Start List "},
      {2, true, 2, "Start List "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startTitlePrefix(c.language, c.art, c.kind), S(c.prefix))
        << c.language << c.art << c.kind;

  // A false first argument rules PDF out. With the second one true, kind 2 is the one kind out of
  // 0 to 3 that still offers it.
  EXPECT_TRUE(startOffersPdf(true, false, 0));
  EXPECT_TRUE(startOffersPdf(true, true, 2));
  EXPECT_FALSE(startOffersPdf(true, true, 0));
  EXPECT_FALSE(startOffersPdf(true, true, 1));
  EXPECT_FALSE(startOffersPdf(true, true, 3));
  EXPECT_FALSE(startOffersPdf(false, false, 0));
}

TEST_F(StartDay, DayOfEveryKindOfNode) {
  struct Case {
    QString node, event, day;
  };
  // Flows, items, groups and breaks climb to the day that holds them, and a day or results section
  // stands for itself. The event has no day above it and falls back to its first one. An unknown
  // key gives two empty keys.
  const Case cases[] = {
      {rgFlow.key, ev.key, day.key},
      {rgItem.key, ev.key, day.key},
      {rg.key, ev.key, day.key},
      {brake.key, ev.key, day.key},
      {day2.key, ev.key, day2.key},
      {results.key, ev.key, results.key},
      {resFlow.key, ev.key, results.key},
      {ev.key, ev.key, day.key},
      {S("99S"), "", ""},
  };
  for (const Case& c : cases) {
    const StartDayOfNode at = startDayOfNode(core::db(), c.node);
    EXPECT_EQ(at.eventKey, c.event) << c.node.toStdString();
    EXPECT_EQ(at.dayKey, c.day) << c.node.toStdString();
  }
}

TEST_F(StartDay, SheetWithNamesCoachAndMembers) {
  StartListOptions o;
  // The display of the apparatus: 0 writes names, 1 places pictures as in the next test, 3 is the
  // list without apparatus.
  o.picVar = 0;
  // Puts the coach in column G and so moves the apparatus to start at H; the picture test leaves
  // this unset and finds its first slot in G.
  o.ShowJudge = true;
  o.ShowCom = 1;
  const auto wb = sheet(o, day);
  const office::Sheet& sh = wb->sheet(1);
  // Checked by hand: the walk in tree order and the first flow's rows.
  EXPECT_EQ(sh.text(1, 2), S("Кубок города"));
  EXPECT_EQ(sh.text(2, 2), S("Стартовый протокол на 12 марта 2021"));
  EXPECT_EQ(sh.text(4, 2), S("10:00-11:00 Группа: Юниорки вида Б.П."));
  EXPECT_EQ(sh.text(6, 2), S("Поток 1      10:00-10:30"));
  // Columns B to J. The date 01.02.2008 is cut to its year, city and team share one cell, and the
  // empty second slot keeps its column, so the ball stands in J and not in I.
  const QStringList row7 = {S("1"),           S("Иванова Анна"), S("2008"),
                            S("Москва СШ 1"), S("КМС"),          S("Петрова И."),
                            S("Скакалка"),    QString(),         S("Мяч")};
  for (int c = 0; c < row7.size(); ++c) EXPECT_EQ(sh.text(7, 2 + c), row7[c]) << c;
  EXPECT_EQ(sh.text(8, 3), S("Петрова Мария"));
  // City and team are joined by a blank that stays when the city is missing.
  EXPECT_EQ(sh.text(8, 5), S(" Юность"));
  // The out-of-competition mark follows the grade.
  EXPECT_EQ(sh.text(8, 6), S("1-й ВК"));
  EXPECT_EQ(sh.text(8, 8), S("На выбор"));
  // Stored 0 is written by name, where the null slot at row 7 left the cell empty.
  EXPECT_EQ(sh.text(8, 9), S("Без предмета"));
  EXPECT_EQ(sh.text(9, 3), S("Сидорова Анна Мария Петровна"));
  EXPECT_EQ(sh.text(9, 6), QString());  // out of competition without a grade
  EXPECT_EQ(sh.text(11, 2), S("Поток 2      10:30-11:00"));
  EXPECT_EQ(sh.text(13, 3), S("Совещание"));
  EXPECT_EQ(sh.text(15, 2), S("11:00-12:00 Группа: групповые упражнения 2010 г.р."));
  EXPECT_EQ(sh.text(18, 3), S("Команда Юность"));
  // Four members: the fifth is empty, and the sixth is not looked at.
  EXPECT_EQ(sh.value(19, 2).number, 1.0);
  EXPECT_EQ(sh.text(19, 3), S("Белова Вера"));
  EXPECT_EQ(sh.text(19, 4), S("2010"));
  EXPECT_EQ(sh.text(19, 6), S("2-й"));
  EXPECT_EQ(sh.text(21, 3), S("Ким Ли Сун Ок"));
  EXPECT_EQ(sh.text(22, 3), S("Лебедева Ия"));
  EXPECT_EQ(sh.text(23, 3), QString());
  // The dump covers what the checks above do not name, so a deliberate change of the sheet needs
  // the reference file changed with it.
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/references/startlist_names.txt"));
}

TEST_F(StartDay, SheetWithPicturesFullNamesAndLogo) {
  // Has to come before the sheet is written. With the logo on, the title and the group headings
  // move from column B to C.
  core::db().update(data::Table::EVENTS, ev.id, {{"EVENT_LOGO_PRINT", 1}});
  StartListOptions o;
  o.picVar = 1;
  // Keeps the patronymic that shortStartName drops in the test above: row 8 now reads all three
  // words.
  o.FullFIO = true;
  o.ShowCom = 0;
  const auto wb = sheet(o, day);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(1, 3), S("Кубок города"));
  EXPECT_EQ(sh.text(4, 3), S("10:00-11:00 Группа: Юниорки вида Б.П."));
  EXPECT_EQ(sh.text(6, 2), S("Поток 1      10:00-10:30"));  // flows stay in B
  EXPECT_EQ(sh.text(8, 3), S("Петрова Мария Ивановна"));
  // Slots 1 and 3 of the first entry: the women's rope and ball in G and I.
  std::vector<QString> placed;
  // Turns each picture into its cell and width, and the width is the picture number. Women's
  // numbers start at 7 for stored 0, so the stored 1 and 3 of the first entry give 8 and 10.
  for (const office::Picture& p : sh.pictures())
    placed.push_back(office::cellName(p.row, p.col) + u' ' + QString::number(p.widthPx));
  EXPECT_EQ(placed[0], S("G7 8"));
  EXPECT_EQ(placed[1], S("I7 10"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/references/startlist_pictures.txt"));
}

TEST_F(StartDay, SheetInEnglishWithoutApparatus) {
  StartListOptions o;
  o.language = 2;
  o.picVar = 3;
  o.ShowCom = 1;
  const auto wb = sheet(o, day);
  // The date 12.03.2021 is spelled in the language of the list: "12 MAR 2021" here, "12 марта
  // 2021" in Russian.
  EXPECT_EQ(wb->sheet(1).text(2, 2), S("Start List 12 MAR 2021"));
  EXPECT_EQ(wb->sheet(1).text(6, 2), S("Flow 1      10:00-10:30"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/references/startlist_english.txt"));
}

TEST_F(StartDay, ArtisticHeadings) {
  auto& db = core::db();
  auto artDay = b.day(ev, S("3-й день"), {{"DATE_VALUE", S("14.03.2021")}});
  // Hides the times() helper in this test. These are the FLOW_ fields of the group, not the
  // SUBFLOW_ fields of a flow, and the composed heading takes its times from them.
  const data::FieldValues times = {{"FLOW_HOUR_FROM", S("09")},
                                   {"FLOW_MIN_FROM", S("00")},
                                   {"FLOW_HOUR_TO", S("10")},
                                   {"FLOW_MIN_TO", S("30")}};
  // On the artistic path a group with FLOW_ART off gets a heading composed from its fields, and
  // its own text is not used. Grade, age class, years and times give "КМС (Юниоры 2010-2011 г.)
  // 09:00-10:30"; the bracket inside the age name is cut off.
  auto classGroup = b.group(artDay, S("09:00-10:30 Группа: класс"),
                            support::overlay({{"FLOW_ART", false},
                                              {"FLOW_AGE_FROM", S("2010")},
                                              {"FLOW_AGE_TO", S("2011")},
                                              {"FLOW_ART_GRADE_NAME", S("КМС")},
                                              {"FLOW_ART_AGE_NAME", S("Юниоры (14-15 лет)")}},
                                             times));
  // The number in the team heading comes from the flow: "Поток 2" is the sole flow of its group
  // and still becomes "Команда №  2".
  b.flow(classGroup, S("Поток 2"));
  // This group keeps its own text as heading, without the leading times.
  auto artGroup = b.group(artDay, S("10:30-11:30 Группа: Мальчики 2012 г."), Sport::Artistic);
  b.flow(artGroup, S("Поток 1"));
  StartListOptions o;
  o.artistic = true;
  o.language = 2;
  office::Workbook wb;
  writeStartList(wb, db, {ev.key, artDay.key, S("14.03.2021")}, o, picture);
  const office::Sheet& sh = wb.sheet(1);
  EXPECT_EQ(sh.text(4, 2), S("КМС (Юниоры 2010-2011 г.)  09:00-10:30"));
  EXPECT_EQ(sh.text(6, 2), S("Команда №  2"));
  EXPECT_EQ(sh.text(8, 2), S("Группа: Мальчики 2012 г."));  // no replacements
  EXPECT_EQ(sh.text(10, 2), S("Команда №  1"));

  // One year, an age class without brackets, and Null texts as empty ones.
  db.update(data::Table::FLOWS, classGroup.id,
            {{"FLOW_AGE_TO", S("2010")}, {"FLOW_ART_AGE_NAME", S("Юноши")}});
  // Equal first and last years shrink to one. The row is read again after each update, since the
  // heading is built from the record passed in.
  EXPECT_EQ(artStartGroupHeading(*data::rowByKey(db, classGroup.key)),
            S("КМС (Юноши 2010 г.)  09:00-10:30"));
  db.update(data::Table::FLOWS, classGroup.id, {{"FLOW_ART_AGE_NAME", QVariant()}});
  EXPECT_EQ(artStartGroupHeading(*data::rowByKey(db, classGroup.key)),
            S("КМС ( 2010 г.)  09:00-10:30"));
}

namespace {

WriterJob jobOn(const QString& node) {
  WriterJob job;
  job.nodeKey = node;
  return job;
}

// The sheet of a saved start list read back.
office::SheetReader readBack(const QString& path) {
  // An empty message means the file opened. EXPECT is used because gtest's ASSERT macros cannot
  // stand in a function that returns a value.
  office::SheetReader r;
  EXPECT_EQ(r.open(path).message, QString()) << path.toStdString();
  return r;
}

}  // namespace

TEST_F(StartDay, ResultsSectionsAreRefusedBeforeAnyDialog) {
  for (const QString& node : {results.key, resGroup.key, resFlow.key}) {
    // Empties the record, so that one message is expected for each node and not a growing number.
    dlg.clear();
    EXPECT_EQ(StartProt(jobOn(node), false), RunResult::Cancelled);
    ASSERT_EQ(dlg.shown().size(), 1u) << node.toStdString();
    EXPECT_EQ(dlg.shown()[0].text,
              S("Для раздела 'Итоги' формирование стартовых протоколов не предусмотрено!"));
    EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Exclamation);
  }
  EXPECT_TRUE(docDlg.shown().empty());
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(StartDay, DialogShowsTheEventsDaysWithTheNodesDayPreselected) {
  struct Case {
    QString node;
    // Index into the days offered, counted from 0.
    int selected;
    bool full;  // the apparatus display, coach and full names are offered
  };
  const Case cases[] = {
      {rgFlow.key, 0, true},
      {rgItem.key, 0, true},
      {brake.key, 0, true},
      {ev.key, 0, true},
      // A day without groups gets the whole dialog.
      {day2.key, 1, true},
  };
  for (const Case& c : cases) {
    docDlg.clear();
    // Cancelling ends the command right after the options dialog, which is as far as this test
    // needs to go; the layout has been recorded by then.
    docDlg.cancel();
    EXPECT_EQ(StartProt(jobOn(c.node), false), RunResult::Cancelled);
    ASSERT_EQ(docDlg.shown().size(), 1u);
    const auto& shown = docDlg.shown()[0];
    EXPECT_EQ(shown.dialog, S("frmDocFormat"));
    EXPECT_EQ(shown.docFormat, S("Excel"));
    // The results section carries the date 13.03.2021 too, but that date is offered once: the
    // section is not among the days to choose.
    EXPECT_EQ(shown.layout.dayItems, (QStringList{S("12.03.2021"), S("13.03.2021")}));
    EXPECT_EQ(shown.layout.daySelected, c.selected) << c.node.toStdString();
    EXPECT_EQ(shown.layout.display, c.full);
    EXPECT_TRUE(shown.layout.members);
  }
  EXPECT_TRUE(dlg.shown().empty());  // cancelled silently, no save dialog

  // The first group of the day decides the preset.
  auto& db = core::db();
  auto other = b.event(S("Эстетика"));
  auto otherDay = other.day(S("1-й день"), {{"DATE_VALUE", S("01.04.2021")}});
  // An aesthetic group hides the apparatus display and still offers the members; with FLOW_EST off
  // and FLOW_KAT on, further down, both are gone.
  auto g = otherDay.group(S("10:00-11:00 Группа: А"), Sport::Aesthetic);
  docDlg.clear();
  docDlg.cancel();
  StartProt(jobOn(g.key), false);
  EXPECT_FALSE(docDlg.shown()[0].layout.display);
  EXPECT_TRUE(docDlg.shown()[0].layout.members);
  db.update(data::Table::FLOWS, g.id, {{"FLOW_EST", false}, {"FLOW_KAT", true}});
  docDlg.clear();
  docDlg.cancel();
  StartProt(jobOn(g.key), false);
  EXPECT_FALSE(docDlg.shown()[0].layout.display);
  EXPECT_FALSE(docDlg.shown()[0].layout.members);
}

TEST_F(StartDay, ArtisticPathByTheClickedGroupOrTheFirstDay) {
  // The clicked node belonged to an artistic group.
  docDlg.cancel();
  // The second argument says that the clicked node was artistic. It selects the artistic dialog
  // although this event holds no artistic group.
  StartProt(jobOn(rgFlow.key), true);
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(docDlg.shown()[0].dialog, S("frmDocFormatARTstart"));
  EXPECT_EQ(docDlg.shown()[0].days, (QStringList{S("12.03.2021"), S("13.03.2021")}));

  // The event's first day holds artistic groups: every day takes that path,
  // and the main window's flags stay as the node click left them.
  core::db().update(data::Table::DATES, day.id, {{"DATE_ART", true}});
  docDlg.clear();
  docDlg.cancel();
  StartProt(jobOn(day2.key), false);
  EXPECT_EQ(docDlg.shown()[0].dialog, S("frmDocFormatARTstart"));
  EXPECT_EQ(docDlg.shown()[0].selectedDay, 1);
  EXPECT_FALSE(core::state().ART);
}

TEST_F(StartDay, ArtisticKindsRunTheirWriterWithTheChosenDayAndFile) {
  StartChoice seen;
  int runs = 0;
  const QString name = QString::fromLatin1(core::cmd::ART_JudgesProt);
  // The command registered here stands in for the judges' writer. It copies startChoice() while it
  // runs, which shows what a writer would find there.
  core::commands().set(name, [&] {
    seen = startChoice();
    ++runs;
  });
  docOptions().toPDF = true;  // left by an earlier document: judges' protocols stay workbooks
  ScriptedDocDialogs::Answer a;
  // Day 1 counts from 0 and means the second day, although the command starts from a node of the
  // first.
  a.day = 1;
  a.kind = 1;
  docDlg.answer(a);
  const QString file = dir.filePath(S("Судьи.xlsx"));
  dlg.answerFile(file);
  EXPECT_EQ(StartProt(jobOn(rgFlow.key), true), RunResult::Done);
  // The registry is shared, and the lambda refers to locals of this test, so it must not stay
  // behind.
  core::commands().remove(name);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.eventKey, ev.key);
  EXPECT_EQ(seen.dayKey, day2.key);
  EXPECT_EQ(seen.docFileName, file);
  ASSERT_EQ(dlg.shown().size(), 1u);
  // The save dialog is offered the title as file name, made of the prefix for this kind and the
  // chosen date, without an extension.
  EXPECT_EQ(dlg.shown()[0].path, core::documentsDir() + S("/Протоколы для судей на 13 марта 2021"));
  EXPECT_TRUE(platform::openedDocuments().isEmpty());  // the writer's own business
}

TEST_F(StartDay, ChosenDayIsWrittenAndSaved) {
  // From a node of day 1, day 2 chosen: its list, under its date, in Ukrainian.
  ScriptedDocDialogs::Answer a;
  a.day = 1;
  a.language = 1;
  docDlg.answer(a);
  const QString file = dir.filePath(S("Старт.xlsx"));
  dlg.answerFile(file);
  EXPECT_EQ(StartProt(jobOn(rgFlow.key), false), RunResult::Done);
  ASSERT_EQ(dlg.shown().size(), 1u);
  // Prefix and month both follow the language chosen in the dialog.
  EXPECT_EQ(dlg.shown()[0].path,
            core::documentsDir() + S("/Стартовий протокол на 13 березня 2021"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  office::SheetReader r = readBack(file);
  // The arguments are sheet, row and column, counted from 1.
  EXPECT_EQ(r.text(1, 1, 2), S("Кубок города"));
  EXPECT_EQ(r.text(1, 2, 2), S("Стартовий протокол на 13 березня 2021"));
  EXPECT_EQ(r.text(1, 4, 2), S("09:00-09:30 Разминка"));
  EXPECT_EQ(frmWait::loaded(), nullptr);

  // Cancelling the save dialog: nothing written, nothing shown.
  platform::clearOpenedDocuments();
  docDlg.ok();
  // An empty list of files stands for a cancelled save dialog.
  dlg.answerFile(QStringList{});
  EXPECT_EQ(StartProt(jobOn(rgFlow.key), false), RunResult::Cancelled);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  core::app().DocLanguage = 0;
}

TEST_F(StartDay, HeadingsChangeWholeWordsOnly) {
  auto words = b.event(S("Кубок слов"), {{"EVENT_LOGO_PRINT", 0}});
  auto wordDay = words.day(S("1-й день"), {{"DATE_VALUE", S("14.03.2021")}});
  // The English list turns "видов" into "app.", while the Ukrainian one leaves it as it is.
  wordDay.group(S("10:00-11:00 Группа: Индивидуальные, 2012 г.р., 5 видов"))
      .flow(S("Поток 1"), times("10:00", "11:00"));
  // The flow text begins with the letters of "Поток" but as part of a longer word, so it must stay
  // in both languages.
  wordDay.group(S("11:00-12:00 Группа: Индивидуальные, 2 вида"))
      .flow(S("Потоковая разминка"), times("11:00", "12:00"));
  wordDay.group(S("12:00-13:00 Группа: Индивидуальные, Б.П.+1 вид"));
  // Here "групповые" is the tail of a longer word, and in the two breaks below "вид" and "вида"
  // sit inside "видеосъёмки" and "свидания". None of them may change.
  wordDay.group(S("13:00-14:00 Группа: Индивидуальные, внутригрупповые"));
  b.brake(wordDay, S("14:00-14:30 Просмотр видеосъёмки"));
  b.brake(wordDay, S("14:30-15:00 Закрытие «До свидания, лето!»"));

  struct Case {
    int language;
    QStringList headings;  // column B from row 4 on
  };
  const Case cases[] = {
      {1,
       {S("10:00-11:00 Група: Индивидуальные, 2012 р.н., 5 видов"), S("Потiк 1      10:00-11:00"),
        S("11:00-12:00 Група: Индивидуальные, 2 види"), S("Потоковая разминка      11:00-12:00"),
        S("12:00-13:00 Група: Индивидуальные, Б.П.+1 вид"),
        S("13:00-14:00 Група: Индивидуальные, внутригрупповые"),
        S("14:00-14:30 Просмотр видеосъёмки"), S("14:30-15:00 Закрытие «До свидания, лето!»")}},
      {2,
       {S("10:00-11:00 Group: Индивидуальные, 2012  y., 5 app."), S("Flow 1      10:00-11:00"),
        S("11:00-12:00 Group: Индивидуальные, 2 app."), S("Потоковая разминка      11:00-12:00"),
        S("12:00-13:00 Group: Индивидуальные, W/A+1 app."),
        S("13:00-14:00 Group: Индивидуальные, внутригрупповые"),
        S("14:00-14:30 Просмотр видеосъёмки"), S("14:30-15:00 Закрытие «До свидания, лето!»")}},
  };
  for (const Case& c : cases) {
    ScriptedDocDialogs::Answer a;
    a.language = c.language;
    docDlg.answer(a);
    const QString file = dir.filePath(QStringLiteral("Слова%1.xlsx").arg(c.language));
    dlg.answerFile(file);
    ASSERT_EQ(StartProt(jobOn(wordDay.key), false), RunResult::Done) << c.language;
    office::SheetReader r = readBack(file);
    QStringList headings;
    // Rows 1 to 3 belong to the title. These flows have no entries, so what is left in column B
    // once the empty rows are skipped is the headings alone.
    for (int row = 4; row <= r.lastRow(1); ++row)
      if (!r.text(1, row, 2).isEmpty()) headings << r.text(1, row, 2);
    EXPECT_EQ(headings, c.headings) << c.language;
  }
}

TEST_F(StartDay, EventWithoutDaysIsReported) {
  auto empty = b.event(S("Пустое"));
  // The failure comes before the options dialog: the one thing shown is the error message.
  EXPECT_EQ(StartProt(jobOn(empty.key), false), RunResult::Failed);
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_TRUE(dlg.shown()[0].text.startsWith(S("Ошибка 91.")));
  EXPECT_TRUE(docDlg.shown().empty());
}

TEST_F(StartDay, ProgressCountsEntryRowsOverTheDay) {
  auto eight = b.day(ev, S("3-й день"), {{"DATE_VALUE", S("14.03.2021")}});
  auto g = b.group(eight, S("10:00-11:00 Группа: Восемь"));
  auto f1 = b.flow(g, S("Поток 1")), f2 = b.flow(g, S("Поток 2"));
  // Three entries go to the first flow and five to the second, so the percentages show that the
  // count runs on across flows. Each has a single apparatus, which makes one picture call per
  // entry.
  for (int i = 1; i <= 8; ++i)
    (i <= 3 ? f1 : f2).girl(QStringLiteral("Участница %1").arg(i), i, {{"GIRL_V1", 1}});
  EXPECT_EQ(startListEntryCount(core::db(), eight.key), 8);
  EXPECT_EQ(startListEntryCount(core::db(), day.key), 7);  // performing entries only

  // Each entry's picture is placed before its step: the label then shows
  // the entries before it.
  frmWait::get().setRange(8);
  QStringList seen;
  StartListOptions o;
  o.picVar = 1;
  office::Workbook wb;
  Progress progress;
  writeStartList(
      wb, core::db(), {ev.key, eight.key, S("14.03.2021")}, o,
      [&](int n) {
        seen << frmWait::get().Label2->text();
        return picture(n);
      },
      &progress);
  // Eight entries make steps of 12.5%, and the halves are rounded to the even number: 12.5 gives
  // 12, 37.5 gives 38, 62.5 gives 62 and 87.5 gives 88.
  EXPECT_EQ(seen, (QStringList{S("0%"), S("12%"), S("25%"), S("38%"), S("50%"), S("62%"), S("75%"),
                               S("88%")}));
  EXPECT_EQ(frmWait::get().Label2->text(), S("100%"));
}
