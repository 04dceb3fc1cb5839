/*
 * Fixes the rules of the data behind the builder: the text that team members are stored as, the
 * team mode of each discipline, the list of entries with its flows, the exercise list and the
 * saved defaults. The list tests make rows with listOf(), change the list and read one column back
 * with column(), so that order and numbering show at once. The defaults tests go through the
 * settings store, which their fixture turns to a temporary file.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "groups/builderdefaults.h"
#include "groups/builderlist.h"
#include "platform/settings.h"

using namespace groups;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Most texts are derived from the name, so a test can tell whose data a row holds after a move.
// `members` is a single item with an empty third field: "A*2012*|" for "A".
BuilderRow entry(const QString& name, const QString& flow = "1") {
  BuilderRow r;
  r.name = name;
  r.birth = "2012";
  r.city = name + " город";
  r.club = name + " клуб";
  r.coach = name + " тренер";
  r.grade = "КМС";
  r.members = name + "*2012*|";
  r.flow = flow;
  return r;
}

// Rows "A", "B", … numbered by add(); flows given per row.
BuilderList listOf(const QStringList& flows) {
  BuilderList l;
  for (int i = 0; i < flows.size(); ++i) l.add(entry(QString(QChar('A' + i)), flows[i]));
  return l;
}

// Column 0 is the row's number, which is read from its own field; the others go through sub(),
// where 1 is the name and 7 the flow.
QStringList column(const BuilderList& l, int sub) {
  QStringList out;
  for (const BuilderRow& r : l.rows()) out << (sub == 0 ? r.number : r.sub(sub));
  return out;
}

TEST(BuilderMembers, RoundTripAndShortTexts) {
  // Nine items with two members: nine "|", seven empty items, then the author.
  Members m{{{"Аня", "2012", "КМС"}, {"Оля", "2013", ""}}, "Петрова"};
  const QString t = formatMembers(m, 9);
  // An item is three fields joined by "*" and closed by "|", so an empty one still writes "**|".
  // Two filled and seven empty items make the nine bars, and the author follows the last.
  EXPECT_EQ(t, S("Аня*2012*КМС|Оля*2013*|") + QString("**|").repeated(7) + S("Петрова"));
  EXPECT_EQ(t.count('|'), 9);
  // The number of items has to be passed in, as it decides which text is the author: the one after
  // the ninth bar here.
  Members back = parseMembers(t, 9);
  ASSERT_EQ(back.items.size(), 9u);
  EXPECT_EQ(back.items[0], (Member{S("Аня"), "2012", S("КМС")}));
  EXPECT_EQ(back.items[1], (Member{S("Оля"), "2013", ""}));
  EXPECT_EQ(back.items[8], Member{});
  EXPECT_EQ(back.author, S("Петрова"));

  // An imported trio: no author; an empty text and a short one read as empty items.
  EXPECT_EQ(parseMembers("a*2010*|b*2010*|c*2010*|", 3).author, "");
  EXPECT_EQ(parseMembers("a*2010*|b*2010*|c*2010*|", 3).items[2].name, "c");
  EXPECT_EQ(parseMembers("", 3), (Members{std::vector<Member>(3), ""}));
  // Without a single bar the text is neither an item nor the author, and it is dropped.
  const Members shortText = parseMembers("Автор", 3);  // a team re-loaded without members
  EXPECT_EQ(shortText.items, std::vector<Member>(3));
  EXPECT_EQ(shortText.author, "");
  // Only text closed by a bar counts as an item, so "y" is lost.
  EXPECT_EQ(parseMembers("x|y", 3).items[1], Member{});

  // Separators typed into fields never split the text.
  const QString bad = formatMembers({{{"a*b", "20|12", ""}}, "au|thor"}, 2);
  // Two items give two bars, so those typed into "20|12" and "au|thor" must have gone. The star of
  // "a*b" comes back as a space.
  EXPECT_EQ(bad.count('|'), 2);
  EXPECT_EQ(parseMembers(bad, 2).items[0].name, "a b");
}

// Both arguments are minutes since midnight: 9 * 60 + 30 = 570 gives "09:30" and 610 gives
// "10:10".
TEST(BuilderMembers, FlowTimeCarriesIntoTheHour) {
  EXPECT_EQ(flowTimeText(9 * 60 + 30, 10 * 60 + 10), "09:30 - 10:10");
  EXPECT_EQ(flowTimeText(9 * 60 + 55, 10 * 60), "09:55 - 10:00");
}

// The discipline decides which of the other settings counts. In 2 a group of type 0, 1 or 2 has 9,
// 2 or 3 items; in 5 the kinds 1, 3 and 5 have 2, 5 and 8. An entry that is not a team has one
// item.
TEST(BuilderMembers, TeamModeAndSlots) {
  struct Case {
    TeamSettings s;
    bool team;
    int items;
    bool wording;
  };
  const Case cases[] = {
      {{1}, false, 1, false},
      {{.discipline = 2, .group = true, .groupType = 0}, true, 9, true},
      {{.discipline = 2, .group = true, .groupType = 1}, true, 2, true},
      {{.discipline = 2, .group = true, .groupType = 2}, true, 3, true},
      {{.discipline = 4, .aesthetic = true}, true, 15, true},
      {{.discipline = 5, .aerKind = 0}, false, 1, false},
      {{.discipline = 5, .aerKind = 1}, true, 2, true},
      {{.discipline = 5, .aerKind = 3}, true, 5, true},
      {{.discipline = 5, .aerKind = 5}, true, 8, true},
      {{.discipline = 6, .manType = 1}, true, 2, true},
      {{.discipline = 6, .manType = 2}, true, 6, true},
      {{.discipline = 7, .kataType = 1}, true, 3, false},  // kata keeps the athletes' wording
      {{.discipline = 7, .kataType = 0}, false, 1, false},
  };
  for (const Case& c : cases) {
    // Adds the discipline to a failure's message, since the checks in the loop look the same for
    // each case.
    SCOPED_TRACE(c.s.discipline);
    EXPECT_EQ(teamMode(c.s), c.team);
    EXPECT_EQ(memberSlots(c.s), c.items);
    EXPECT_EQ(teamWording(c.s), c.wording);
  }
}

TEST(BuilderListEdit, DeleteRenumbersAndEditKeepsPositionData) {
  BuilderList l = listOf({"1", "1", "1", "2", "2"});
  EXPECT_EQ(column(l, 0), QStringList({"1", "2", "3", "4", "5"}));
  // Takes out "C", the third row; those after it move up and are numbered anew, with no gap left.
  l.remove(2);
  EXPECT_EQ(column(l, 0), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(column(l, 1), QStringList({"A", "B", "D", "E"}));

  l.rows()[1].flowTime = "09:00 - 09:20";
  BuilderRow changed = entry("Z", "7");
  // The new entry asks for flow "7", but edit() replaces the entry's own data only: number, flow
  // and flow time stay as the position had them.
  l.edit(1, changed);
  EXPECT_EQ(l.rows()[1].name, "Z");
  EXPECT_EQ(l.rows()[1].number, "2");
  EXPECT_EQ(l.rows()[1].flow, "1");  // the flow belongs to the position
  EXPECT_EQ(l.rows()[1].flowTime, "09:00 - 09:20");
}

TEST(BuilderListEdit, MoveSwapsEntryDataOnly) {
  BuilderList l = listOf({"1", "2"});
  // The two rows get different values here, so that a swap of what belongs to the position would
  // show.
  l.rows()[0].vid = {"Обруч", "Мяч", "", "", "", "Лента"};
  l.rows()[0].flowTime = "09:00 - 09:20";
  l.rows()[1].vid = {"Скак.", "", "", "", "", ""};
  l.rows()[1].flowTime = "09:20 - 09:40";
  // Copies, because move() changes the rows in place and both are compared with their former
  // state.
  const BuilderRow a = l.rows()[0], b = l.rows()[1];

  // The result is the row's new index, for the caller to follow it.
  EXPECT_EQ(l.move(1, -1), 0);
  // These fields travel with the entry, while 7 to 14, the flow among them, stay at the position.
  for (int s : {1, 2, 3, 4, 5, 6, 15}) {
    EXPECT_EQ(l.rows()[0].sub(s), b.sub(s)) << s;
    EXPECT_EQ(l.rows()[1].sub(s), a.sub(s)) << s;
  }
  for (int s = 7; s <= 14; ++s) {
    EXPECT_EQ(l.rows()[0].sub(s), a.sub(s)) << s;
    EXPECT_EQ(l.rows()[1].sub(s), b.sub(s)) << s;
  }
  EXPECT_EQ(column(l, 0), QStringList({"1", "2"}));
  // A move that would leave the list gives no index: the first row up, the last down, the single
  // row, and a row of an empty list.
  EXPECT_EQ(l.move(0, -1), std::nullopt);
  EXPECT_EQ(l.move(1, +1), std::nullopt);
  BuilderList one = listOf({"1"});
  EXPECT_EQ(one.move(0, +1), std::nullopt);
  EXPECT_EQ(BuilderList().move(0, 1), std::nullopt);
}

TEST(BuilderListEdit, MoveToAnotherFlow) {
  EXPECT_FALSE(listOf({"1", "1", "1"}).severalFlows());
  BuilderList l = listOf({"1", "1", "2", "2"});
  EXPECT_TRUE(l.severalFlows());
  // The choices leave out the flow that the row is already in.
  EXPECT_EQ(l.flowChoices(3), QStringList({"1"}));
  EXPECT_EQ(l.flowChoices(0), QStringList({"2"}));

  // The last row of flow 1 moves into flow 2; it keeps the time of flow 1.
  l.rows()[1].flowTime = "09:00 - 09:20";
  l.rows()[1].vid[0] = "Мяч";
  // Unlike move(), this takes the flow time and `vid` along with the row. "B" stays at index 1,
  // because it stood before "C" and "D", the rows already in flow 2.
  const int at = l.moveToFlow(1, "2");
  EXPECT_EQ(column(l, 7), QStringList({"1", "2", "2", "2"}));
  EXPECT_EQ(column(l, 1), QStringList({"A", "B", "C", "D"}));
  EXPECT_EQ(at, 1);
  EXPECT_EQ(l.rows()[1].flowTime, "09:00 - 09:20");
  EXPECT_EQ(l.rows()[1].vid[0], S("Мяч"));
}

TEST(BuilderListEdit, FlowsSortByNumberNotText) {
  // Twelve flows of one row each; the row of flow 2 goes to flow 10.
  QStringList flows;
  for (int f = 1; f <= 12; ++f) flows << QString::number(f);
  BuilderList l = listOf(flows);
  // Eleven of the twelve flows: the row's own, 2, is not offered.
  const QStringList choices = l.flowChoices(1);
  EXPECT_EQ(choices.size(), 11);
  EXPECT_EQ(choices.first(), "1");
  EXPECT_TRUE(choices.contains("10"));
  // The rows of flows 3 to 9 close up to indexes 1 to 7, so "B" lands at 8, just ahead of "J".
  // Sorted as text, "10" would come straight after "1".
  const int at = l.moveToFlow(1, "10");
  EXPECT_EQ(column(l, 7),
            QStringList({"1", "3", "4", "5", "6", "7", "8", "9", "10", "10", "11", "12"}));
  // Rows of one flow keep their list order: "B" stood before "J".
  EXPECT_EQ(column(l, 1),
            QStringList({"A", "C", "D", "E", "F", "G", "H", "I", "B", "J", "K", "L"}));
  EXPECT_EQ(at, 8);
  EXPECT_EQ(column(l, 0).last(), "12");
}

// ---------------------------------------------------------------- exercises

TEST(ExerciseListTest, StoredFormatRoundTrip) {
  ExerciseList l = ExerciseList::builtIn();
  EXPECT_EQ(l.count(), 23);
  EXPECT_EQ(l.items()[14].name, S("Прыжок чупа - чупс"));
  // Names and ticks are stored as two texts, each item closed by "|", and matched by position when
  // read; the built-in list starts with no tick.
  EXPECT_EQ(l.ticksText(), QString("False|").repeated(23));
  EXPECT_TRUE(l.namesText().startsWith(S("Складочка|Бабочка с наклоном|")));
  EXPECT_TRUE(l.namesText().endsWith(S("Прыжки со скакалкой|")));

  l.setTicked(1, true);
  l.setTicked(22, true);
  const ExerciseList back = ExerciseList::parse(l.namesText(), l.ticksText());
  EXPECT_EQ(back.items(), l.items());
  EXPECT_EQ(back.ticked(), 2);

  // The last name without its "|" is lost; odd or missing ticks are off.
  const ExerciseList odd = ExerciseList::parse("a|b|c", "True|yes");
  ASSERT_EQ(odd.count(), 2);
  EXPECT_TRUE(odd.items()[0].ticked);
  EXPECT_FALSE(odd.items()[1].ticked);
}

TEST(ExerciseListTest, EditsAndTheLimitOfFifteen) {
  ExerciseList l = ExerciseList::builtIn();
  // setTicked() tells whether the tick was accepted. Indexes 0 to 14 use up the fifteen, so the
  // next is refused and its item stays off.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(l.setTicked(i, true));
  EXPECT_FALSE(l.setTicked(15, true));
  EXPECT_FALSE(l.items()[15].ticked);
  EXPECT_EQ(l.ticked(), 15);
  // Stored ticks past fifteen are dropped too.
  EXPECT_EQ(ExerciseList::parse(QString("a|").repeated(16), QString("True|").repeated(16)).ticked(),
            15);

  // The search ignores case: the list has this name with a capital letter.
  EXPECT_TRUE(l.contains(S("складочка")));
  l.rename(1, S("Складочка"));  // renaming does not check duplicates
  EXPECT_EQ(l.items()[1].name, S("Складочка"));
  // At either end the move does nothing and gives the same index back, where BuilderList::move()
  // gives none. With 23 items the last index is 22.
  EXPECT_EQ(l.move(0, -1), 0);
  EXPECT_EQ(l.move(22, +1), 22);
  EXPECT_EQ(l.move(0, +1), 1);
  EXPECT_TRUE(l.items()[1].ticked);  // the tick moves with its name
  EXPECT_EQ(l.ticked(), 15);
  // A bar in a name would split the stored text, so it becomes a space.
  l.add("a|b");
  EXPECT_EQ(l.items().back().name, "a b");

  ExerciseList one = ExerciseList::parse("x|", "");
  // The last exercise cannot be removed, so the list never gets empty this way.
  EXPECT_FALSE(one.remove(0));
  EXPECT_EQ(one.count(), 1);
}

// ---------------------------------------------------------------- defaults

struct DefaultsTest : ::testing::Test {
  QTemporaryDir dir;
  QString old;
  // Runs before each test on a new fixture object, so each has a folder of its own and sees
  // nothing that another wrote.
  void SetUp() override {
    old = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
  }
  void TearDown() override { platform::settings::setStoreFile(old); }
};

TEST_F(DefaultsTest, MissingAndBrokenValuesGiveDefaults) {
  BuilderDefaults d = BuilderDefaults::read();
  EXPECT_EQ(QStringList({d.INDsec, d.GRsec, d.OFPsec, d.ESTsec, d.ESTsecShort, d.AERsec, d.MANsec,
                         d.KATsec, d.ARTsec}),
            QStringList({"120", "180", "60", "180", "120", "120", "120", "180", "120"}));
  EXPECT_EQ(d.sfNum, 8);
  EXPECT_EQ(d.sfMin, 3);
  EXPECT_EQ(d.prog, 1);
  EXPECT_EQ(d.exercises.count(), 23);
  EXPECT_EQ(d.exercises.ticked(), 0);

  namespace set = platform::settings;
  // Each value is bad in its own way: a word for a number, two numbers outside the accepted range,
  // and an empty list of names. Every one must fall back to its default on its own.
  set::write("sfNum", "много");
  set::write("sfMin", "11");
  set::write("Prog", "9");
  set::write("OFPExString", "");
  d = BuilderDefaults::read();
  EXPECT_EQ(d.sfNum, 8);
  EXPECT_EQ(d.sfMin, 3);
  EXPECT_EQ(d.prog, 1);
  EXPECT_EQ(d.exercises.count(), 23);
  // Zero is a valid choice and must not be taken for a missing value.
  set::write("Prog", "0");
  EXPECT_EQ(BuilderDefaults::read().prog, 0);
}

TEST_F(DefaultsTest, WrittenValuesReadBack) {
  BuilderDefaults d;
  d.INDsec = "95";
  d.KATsec = "200";
  d.sfNum = 500;
  d.sfMin = 1;
  d.prog = 7;
  d.exercises = ExerciseList::parse("a|b|", "False|True|");
  // The flag decides whether the exercises are saved too. Without it the store has none, and
  // reading gives the 23 built-in ones instead of the two set here.
  d.write(false);
  BuilderDefaults back = BuilderDefaults::read();
  EXPECT_EQ(back.INDsec, "95");
  EXPECT_EQ(back.KATsec, "200");
  EXPECT_EQ(back.sfNum, 500);
  EXPECT_EQ(back.sfMin, 1);
  EXPECT_EQ(back.prog, 7);
  EXPECT_EQ(back.exercises.count(), 23);  // not written without the flag
  // Now the two-item list is stored, and its tick on "b" comes back with it.
  d.write(true);
  EXPECT_EQ(BuilderDefaults::read().exercises.items(), d.exercises.items());
}

}  // namespace
