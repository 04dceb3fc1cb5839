/*
 * Checks the rules behind the participant card without opening it: cardLayout() turns a discipline
 * into rows, labels, locks and an icon, and further helpers give apparatus names, stored orders,
 * the search for the same person and Russian plural forms. The layout and name tests work on
 * Discipline values made by disc(), while those for stored orders and persons read rows back from
 * a builder database, since the difference between null, empty and zero matters there.
 */
#include <gtest/gtest.h>

#include "data/database.h"
#include "participants/cardlayout.h"
#include "support/builder.h"

using namespace participants;
using core::Discipline;
using core::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One kind value fills the category fields of three sports at once, so a case needs only the sport
// and its number. Fields not set here keep the defaults of Discipline.
Discipline disc(Sport s, int kind = 0, bool duet = false, bool trio = false) {
  Discipline d;
  d.sport = s;
  d.AER_CAT = d.MAN_CAT = d.KAT_TYPE = kind;
  d.DUET = duet;
  d.TRIO = trio;
  return d;
}

// One row of the layout table. maxMember is the last usable member index and openRows a count, so
// in the team cases openRows is maxMember + 1, such as 14 and 15; individual cases have 0 open
// rows whatever maxMember says.
struct LayoutCase {
  const char* what;
  Discipline d;
  bool check1;
  int maxMember, openRows;
  bool team, performs, nameLocked, dobLocked;
  const char* label;
  IconRef icon;
};

TEST(CardLayout, MemberRowsLabelsAndIconsPerDisciplineAndKind) {
  const char* team = "Название команды";
  const char* members = "Состав команды (заполняется на вкладке 'Команда')";
  const char* single = "Имя спортсмена";
  using I = IconRef;
  // Rhythmic turns into a team card through check1, with duet and trio narrowing the rows; the
  // other sports go by their kind or are always teams. An unknown kind, such as aerobics 9, still
  // gives a team with one open row. A locked birth date does not imply a locked name: aesthetic
  // teams and men's groups lock only the date, because their name is typed in.
  const LayoutCase cases[] = {
      {"rhythmic individual",
       disc(Sport::Rhythmic),
       false,
       8,
       0,
       false,
       false,
       false,
       false,
       single,
       {I::List, 1}},
      {"rhythmic group",
       disc(Sport::Rhythmic),
       true,
       8,
       9,
       true,
       false,
       false,
       false,
       team,
       {I::List, 6}},
      {"rhythmic duet",
       disc(Sport::Rhythmic, 0, true),
       true,
       1,
       2,
       true,
       false,
       false,
       false,
       team,
       {I::List, 6}},
      {"rhythmic trio",
       disc(Sport::Rhythmic, 0, false, true),
       true,
       2,
       3,
       true,
       false,
       false,
       false,
       team,
       {I::List, 6}},
      {"aesthetic", disc(Sport::EST), false, 14, 15, true, true, false, true, team, {I::List, 17}},
      {"aerobics individual",
       disc(Sport::AER, 0),
       false,
       0,
       0,
       false,
       false,
       false,
       false,
       single,
       {I::Tree, 29}},
      {"aerobics pair",
       disc(Sport::AER, 1),
       false,
       1,
       2,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 29}},
      {"aerobics trio",
       disc(Sport::AER, 2),
       false,
       2,
       3,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 29}},
      {"aerobics group",
       disc(Sport::AER, 3),
       false,
       4,
       5,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 29}},
      {"aerobics platform",
       disc(Sport::AER, 5),
       false,
       7,
       8,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 29}},
      {"aerobics unknown category",
       disc(Sport::AER, 9),
       false,
       0,
       1,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 29}},
      {"men individual",
       disc(Sport::MAN, 0),
       false,
       0,
       0,
       false,
       false,
       false,
       false,
       single,
       {I::List, 57}},
      {"men mixed pair",
       disc(Sport::MAN, 1),
       false,
       1,
       2,
       true,
       false,
       true,
       true,
       members,
       {I::List, 58}},
      {"men group",
       disc(Sport::MAN, 2),
       false,
       5,
       6,
       true,
       false,
       false,
       true,
       team,
       {I::List, 59}},
      {"men other category keeps the team icon",
       disc(Sport::MAN, 4),
       false,
       0,
       1,
       true,
       false,
       false,
       true,
       team,
       {I::List, 6}},
      {"kata individual",
       disc(Sport::KAT, 0),
       false,
       0,
       0,
       false,
       false,
       false,
       false,
       single,
       {I::Tree, 33}},
      {"kata group",
       disc(Sport::KAT, 1),
       false,
       2,
       3,
       true,
       false,
       true,
       true,
       members,
       {I::Tree, 34}},
      {"fitness tests",
       disc(Sport::OFP),
       false,
       8,
       0,
       false,
       false,
       false,
       false,
       single,
       {I::List, 15}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument is true for the fitness case alone.
    const CardLayout l = cardLayout(c.d, c.check1, c.d.is(Sport::OFP));
    EXPECT_EQ(l.maxMember, c.maxMember);
    EXPECT_EQ(l.openRows, c.openRows);
    EXPECT_EQ(l.team, c.team);
    // The team buttons and the author field have no column of their own in the table, as they
    // follow the team flag in each case.
    EXPECT_EQ(l.teamButtons, c.team);
    EXPECT_EQ(l.authorEnabled, c.team);
    EXPECT_EQ(l.performsColumn, c.performs);
    EXPECT_EQ(l.nameLocked, c.nameLocked);
    EXPECT_EQ(l.dobLocked, c.dobLocked);
    EXPECT_EQ(l.nameLabel, S(c.label));
    EXPECT_EQ(l.icon, c.icon);
    EXPECT_EQ(l.captionPrefix, c.team ? S("Карточка команды ") : S("Карточка спортсмена "));
    EXPECT_EQ(l.docTooltip, c.team ? S("Карточка команды") : S("Карточка спортсмена"));
    // Artistic, the discipline that shows this box, is not in the table and is checked in the next
    // test.
    EXPECT_EQ(l.showOutOfCompetition, false);
  }
}

TEST(CardLayout, DisciplineSettingsBesideTheRows) {
  const CardLayout est = cardLayout(disc(Sport::EST), false, false);
  EXPECT_FALSE(est.apparatusCountEnabled);
  EXPECT_FALSE(est.dateListEnabled);
  EXPECT_EQ(est.gradeWidth, 945);
  // The bar goes with long member lists: 15 rows here and 9 for a rhythmic group have it, while a
  // duet with 2 and a men's group with 6 do not.
  EXPECT_TRUE(est.scrollBar);

  EXPECT_TRUE(cardLayout(disc(Sport::Rhythmic), true, false).scrollBar);
  EXPECT_FALSE(cardLayout(disc(Sport::Rhythmic, 0, true), true, false).scrollBar);
  EXPECT_FALSE(cardLayout(disc(Sport::MAN, 2), false, false).scrollBar);
  // The same hint appears for the men's pair and the kata group, whose names are locked in the
  // table above.
  EXPECT_EQ(cardLayout(disc(Sport::MAN, 1), false, false).nameTooltip, S(kTeamHint));
  EXPECT_EQ(cardLayout(disc(Sport::KAT, 1), false, false).nameTooltip, S(kTeamHint));

  // The name of a new team entry comes from its members only where the save makes it so.
  EXPECT_TRUE(cardLayout(disc(Sport::AER, 3), false, false).newNameFromMembers);
  EXPECT_TRUE(cardLayout(disc(Sport::MAN, 1), false, false).newNameFromMembers);
  // A men's group and a rhythmic group are teams too, but their names are typed in, so a new entry
  // must not have its name built from the members.
  EXPECT_FALSE(cardLayout(disc(Sport::MAN, 2), false, false).newNameFromMembers);
  EXPECT_FALSE(cardLayout(disc(Sport::Rhythmic), true, false).newNameFromMembers);

  struct {
    bool man, yg;
    int icon;
  } art[] = {{true, true, 39}, {true, false, 37}, {false, true, 40}, {false, false, 38}};
  // The icon depends on both flags together, so all four combinations are listed.
  for (const auto& a : art) {
    Discipline d = disc(Sport::ART);
    d.ART_MAN = a.man;
    d.ART_YG = a.yg;
    const CardLayout l = cardLayout(d, false, false);
    EXPECT_EQ(l.icon, (IconRef{IconRef::Tree, a.icon}));
    EXPECT_TRUE(l.showOutOfCompetition);
    EXPECT_EQ(l.maxMember, 8);
  }
}

TEST(Apparatus, NamesPerDiscipline) {
  auto texts = [](const Discipline& d) {
    QStringList t;
    for (const Apparatus& a : apparatusItems(d)) t << a.text;
    return t;
  };
  // Item 1 is "none"; the code of an item is its position minus two.
  const auto women = apparatusItems(disc(Sport::Rhythmic));
  // Nine items: "none" followed by the codes 0 to 7.
  ASSERT_EQ(women.size(), 9);
  EXPECT_EQ(women[0].code, -1);
  EXPECT_EQ(women[1].text, S("Б.П."));
  EXPECT_EQ(women[1].code, 0);
  // itemOfCode() turns a code into a list position, here code 2 into item 3. Indexing the list
  // with a bare code would miss by one.
  EXPECT_EQ(women[itemOfCode(2)].text, S("Обруч"));
  EXPECT_EQ(women[itemOfCode(5)].text, S("Лента"));
  // The way back: item 0 gives the code for no apparatus.
  EXPECT_EQ(codeOfItem(0), kNoApparatus);

  const auto men = texts(disc(Sport::MAN));
  EXPECT_EQ(men[itemOfCode(2)], S("Кольца"));
  EXPECT_EQ(men[itemOfCode(3)], S("Палка"));
  EXPECT_EQ(men[itemOfCode(5)], S("1+1 обязат."));
  // Men's duets keep the men's list.
  EXPECT_EQ(texts(disc(Sport::MAN, 1, true)), men);

  const auto duet = apparatusItems(disc(Sport::Rhythmic, 0, true));
  // A duet chooses from three apparatus only, plus the "none" item.
  ASSERT_EQ(duet.size(), 4);
  EXPECT_EQ(duet[3].text, S("2 типа предметов"));
  EXPECT_EQ(duet[2].icon, 15);
  // A trio has the same kind of short list, told apart from the duet's by its icon: 17 instead of
  // 15.
  EXPECT_EQ(apparatusItems(disc(Sport::Rhythmic, 0, false, true))[2].icon, 17);
  EXPECT_EQ(apparatusCounts(disc(Sport::Rhythmic, 0, true)),
            (QStringList{S("1 вид"), S("2 вида"), S("3 вида")}));
  // The duet flag shortens the counts to three for rhythmic only; with the men's sport all six
  // remain.
  EXPECT_EQ(apparatusCounts(disc(Sport::MAN, 1, true)).size(), 6);
  EXPECT_EQ(apparatusCounts(disc(Sport::Rhythmic)).last(), S("6 видов"));
  // Artistic keeps the women's choice list, with its own result rows.
  EXPECT_EQ(texts(disc(Sport::ART)), texts(disc(Sport::Rhythmic)));
}

TEST(Apparatus, ResultRows) {
  Discipline women = disc(Sport::ART);
  // There are seven rows in any case, and unused ones carry an empty name, so callers can index 0
  // to 6 without asking for the size.
  EXPECT_EQ(resultRowNames(women), (QStringList{S("Опорный прыжок"), S("Разновысокие брусья"),
                                                S("Бревно"), S("Вольные упражнения"), "", "", ""}));
  const QStringList men = resultRowNames(disc(Sport::MAN));
  EXPECT_EQ(men[1], S("Скакалка"));
  // A row index here equals the apparatus code: row 3 is "Палка", as code 3 is in the choice list.
  EXPECT_EQ(men[3], S("Палка"));
  EXPECT_EQ(men[6], S("1+1 произвольная программа"));
  const QStringList duet = resultRowNames(disc(Sport::Rhythmic, 0, true));
  // Code 2 is the last one a duet has, so the rows from 3 on are blank.
  EXPECT_EQ(duet[2], S("2 типа предметов"));
  EXPECT_TRUE(duet[3].isEmpty() && duet[6].isEmpty());
  EXPECT_EQ(resultRowNames(disc(Sport::Rhythmic))[6], S("3 + 2 предмета (групповые)"));
}

TEST(Apparatus, StoredOrdersReadEmptyAsNone) {
  support::Builder b;
  auto g = b.event(S("Кубок"))
               .day(S("1-й день"))
               .group(S("Юниорки"), support::Sport::Rhythmic,
                      {{"FLOW_V1", 1}, {"FLOW_V2", 4}, {"FLOW_V3", 0}, {"FLOW_V4", QVariant()}});
  auto girl = g.flow(S("Поток 1"))
                  .girl(S("Анна"), 1,
                        {{"GIRL_V1", 2},
                         {"GIRL_V2", 3},
                         {"GIRL_V3", 5},
                         {"GIRL_V4", -1},
                         {"GIRL_V5", -1},
                         {"GIRL_V6", -1}});
  auto& db = b.database();
  const auto flow = *db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, g.key));
  const Order go = groupOrder(flow);
  // 0 is "Б.П.", a real apparatus; the empty slots are none.
  EXPECT_EQ(go, (Order{1, 4, 0, -1, -1, -1}));
  // Three, because the 0 in the third slot counts as an apparatus.
  EXPECT_EQ(orderCount(go), 3);
  const auto row = *db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, girl.key));
  // Here the empty slots were stored as -1 and not as null; both forms read the same.
  EXPECT_EQ(entryOrder(row), (Order{2, 3, 5, -1, -1, -1}));
}

TEST(SamePerson, NullMatchesAnyEmptyTextOnlyEmpty) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto f1 = ev.day(S("1-й день")).group(S("Юниорки")).flow(S("Поток 1"));
  auto f2 = ev.day(S("2-й день")).group(S("Финал")).flow(S("Поток 1"));
  // The values shared by all entries, so each one below differs from the first in a single
  // respect.
  const data::FieldValues anna{{"GIRL_DOB", "2010"},
                               {"GIRL_CITY", S("Тверь")},
                               {"GIRL_TEAM", S("Юность")},
                               {"GIRL_COACH", S("Петрова")}};
  auto a1 = f1.girl(S("Анна Ёлкина"), 1, anna);
  // Null city: the same person whatever the card's city.
  auto a2 = f2.girl(S("АННА ЁЛКИНА"), 1, support::overlay(anna, {{"GIRL_CITY", QVariant()}}));
  // An empty city is a value of its own.
  auto a3 = f2.girl(S("Анна Ёлкина"), 2, support::overlay(anna, {{"GIRL_CITY", ""}}));
  // A trailing space is another name; another event is another competition.
  f2.girl(S("Анна Ёлкина "), 3, anna);
  b.event(S("Другой")).day(S("д")).group(S("г")).flow(S("п")).girl(S("Анна Ёлкина"), 1, anna);

  auto& db = b.database();
  // The case differs from the stored rows on purpose, "ё" included: name and city must be compared
  // without regard to case in Cyrillic too.
  data::Athlete ref{S("анна ёлкина"), "2010", S("ТВЕРЬ"), S("Юность"), S("Петрова")};
  QStringList keys = samePersonKeys(db, ev.key, ref);
  // Sorted on both sides, so the test does not depend on the order in which the keys come back.
  keys.sort();
  QStringList want{a1.key, a2.key};
  want.sort();
  EXPECT_EQ(keys, want);

  // The empty city entry is the same person as a card with no city; a value
  // the card never filled is treated as the empty text.
  ref.city = QString();
  keys = samePersonKeys(db, ev.key, ref);
  EXPECT_TRUE(keys.contains(a3.key));
  EXPECT_TRUE(keys.contains(a2.key));
  // a1 has a city of its own, which an empty city on the card does not match; a null city, as in
  // a2, still matches.
  EXPECT_FALSE(keys.contains(a1.key));
  ref.city = S("");
  // A null and an empty QString must find the same number of entries.
  EXPECT_EQ(samePersonKeys(db, ev.key, ref).size(), keys.size());

  // Pattern characters stand for themselves.
  f1.girl(S("Анна*"), 5, anna);
  // Taken as a wildcard, the question mark would match the stored "Анна*", as it stands for one
  // character. Compared literally, it finds nobody.
  ref = {S("Анна?"), "2010", S("Тверь"), S("Юность"), S("Петрова")};
  EXPECT_TRUE(samePersonKeys(db, ev.key, ref).isEmpty());
}

// A name another tool wrote with "A" in two bytes is "Anna" wherever the
// program reads it: the card of either entry finds both.
TEST(SamePerson, ANameAToolWroteMalformedIsTheSamePerson) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto f1 = ev.day(S("1-й день")).group(S("Юниорки")).flow(S("Поток 1"));
  auto f2 = ev.day(S("2-й день")).group(S("Финал")).flow(S("Поток 1"));
  const data::FieldValues anna{{"GIRL_DOB", "2010"}, {"GIRL_CITY", S("Тверь")}};
  auto a1 = f1.girl(S("x"), 1, anna);
  auto a2 = f2.girl(S("ANNA"), 1, anna);
  // A near miss that must stay out of both results.
  f2.girl(S("Anja"), 2, anna);
  auto& db = b.database();
  // The bytes are written through SQL as a blob cast to text, since a QString passed to the
  // builder would be stored as well-formed text.
  db.exec(QStringLiteral("UPDATE GIRLS SET GIRL_NAME = CAST(x'C1816E6E61' AS TEXT) WHERE "
                         "GIRL_KEY = '%1'")
              .arg(a1.key));
  for (const QString& key : {a1.key, a2.key}) {
    const auto row = db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key));
    ASSERT_TRUE(row);
    // The person is read back from the stored row, so the malformed name passes through the
    // program's own decoding before the search, just as it does for the card.
    QStringList keys = samePersonKeys(db, ev.key, personOf(*row));
    keys.sort();
    QStringList want{a1.key, a2.key};
    want.sort();
    EXPECT_EQ(keys, want) << key.toStdString();
  }
}

// The last two digits decide first: 11 to 14 take the "many" form, which is why 11 and 111 differ
// from 21 and 101. Otherwise a last digit of 1 takes "one", 2 to 4 take "few", and the rest, 0
// included, take "many".
TEST(Plural, RussianCountForms) {
  const QString one = S("участник"), few = S("участника"), many = S("участников");
  struct {
    qint64 n;
    const char* want;
  } cases[] = {{0, "0 участников"},    {1, "1 участник"},     {2, "2 участника"},
               {4, "4 участника"},     {5, "5 участников"},   {11, "11 участников"},
               {12, "12 участников"},  {14, "14 участников"}, {21, "21 участник"},
               {22, "22 участника"},   {101, "101 участник"}, {111, "111 участников"},
               {112, "112 участников"}};
  for (const auto& c : cases) EXPECT_EQ(countText(c.n, one, few, many), S(c.want)) << c.n;
}

}  // namespace
