/*
 * Drives the entry card through its widgets and click handlers, then compares the stored rows, the
 * list and the card with what was typed. Each test builds an event tree, opens a card on a group
 * or flow key, either for a new entry or on one from the list, and usually saves it. The outcome
 * is read from SaveRefused, the recorded dialog messages and the database. Two orders matter:
 * answers are given before the action that asks the question, and existing entries are put in the
 * list before the card that shows them is opened.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "cardfixture.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "data/fields.h"
#include "participants/cardsave.h"
#include "participants/frmgirl.h"
#include "support/shots.h"

using namespace participants;
using cardtest::Card;
using cardtest::S;
using data::Table;

namespace {

// A key without a row records a failure but still returns an empty row. The caller then goes on to
// its own checks instead of reading an empty optional.
data::Row girlRow(data::Database& db, const QString& key) {
  const auto r = db.first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  EXPECT_TRUE(r.has_value()) << key.toStdString();
  return r ? *r : data::Row();
}

// A stand-in for the places walk, recording the group it was asked for.
struct PlacesWalk {
  QStringList groups;
  // The handler keeps this object and st by reference and reads FlowKey when the command runs, not
  // when it is set. The recorded key is therefore the one the state held at the moment of ranking.
  explicit PlacesWalk(core::MainState& st) {
    core::commands().set(core::cmd::CalcPosition, [this, &st] { groups << st.FlowKey; });
  }
  // Takes the handler out before groups is destroyed; a later command would otherwise write into a
  // dead object.
  ~PlacesWalk() { core::commands().remove(core::cmd::CalcPosition); }
};

// One line of the table below. The sport, the group fields and the members are input; the team
// row, the group values, the flags and katType are what the save must store. The cases are filled
// in by position, so a field added in the middle shifts the values of each case.
struct SaveCase {
  const char* what;
  support::Sport sport;
  data::FieldValues group;
  int members;       // member rows typed
  bool memberNamed;  // the name is made of the members
  bool team;         // a TEAMS row is written
  int isGroup, groupType;
  std::vector<const char*> flags;  // discipline fields stored as yes
  int katType;
};

TEST_F(Card, EveryDisciplineAndKindSavesANewEntryAndLoadsItBack) {
  using Sp = support::Sport;
  // A members row does not imply GIRL_IS_GROUP. The aerobics and kata groups set FLOW_AER_CAT or
  // FLOW_KAT_TYPE instead of FLOW_GROUP, so they write a TEAMS row and still store 0 there.
  // Together with the men's mixed pair they are also the cases whose name is made of the members.
  const SaveCase cases[] = {
      {"rhythmic individual", Sp::Rhythmic, {}, 0, false, false, 0, 0, {}, 0},
      {"rhythmic duet",
       Sp::Rhythmic,
       {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}},
       2,
       false,
       true,
       1,
       1,
       {},
       0},
      {"rhythmic trio",
       Sp::Rhythmic,
       {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 2}},
       3,
       false,
       true,
       1,
       2,
       {},
       0},
      {"rhythmic group", Sp::Rhythmic, {{"FLOW_GROUP", 1}}, 5, false, true, 1, 0, {}, 0},
      {"men individual", Sp::Men, {{"FLOW_MAN_CAT", 0}}, 0, false, false, 0, 0, {"GIRL_MAN"}, 0},
      {"men mixed pair",
       Sp::Men,
       {{"FLOW_MAN_CAT", 1}, {"FLOW_GROUP", 1}},
       2,
       true,
       true,
       1,
       0,
       {"GIRL_MAN"},
       0},
      {"men group",
       Sp::Men,
       {{"FLOW_MAN_CAT", 2}, {"FLOW_GROUP", 1}},
       4,
       false,
       true,
       1,
       0,
       {"GIRL_MAN"},
       0},
      {"aesthetic group",
       Sp::Aesthetic,
       {{"FLOW_GROUP", 1}},
       3,
       false,
       true,
       1,
       0,
       {"GIRL_EST"},
       0},
      {"aerobics individual",
       Sp::Aerobics,
       {{"FLOW_AER_CAT", 0}},
       0,
       false,
       false,
       0,
       0,
       {"GIRL_AER"},
       0},
      {"aerobics group", Sp::Aerobics, {{"FLOW_AER_CAT", 3}}, 5, true, true, 0, 0, {"GIRL_AER"}, 0},
      {"kata individual", Sp::Kata, {{"FLOW_KAT_TYPE", 0}}, 0, false, false, 0, 0, {"GIRL_KAT"}, 0},
      {"kata group", Sp::Kata, {{"FLOW_KAT_TYPE", 1}}, 3, true, true, 0, 0, {"GIRL_KAT"}, 1},
      {"artistic men",
       Sp::Artistic,
       {{"FLOW_ART_MAN", true}},
       0,
       false,
       false,
       0,
       0,
       {"GIRL_ART", "GIRL_ART_BOY"},
       0},
      {"artistic women",
       Sp::Artistic,
       {{"FLOW_ART_MAN", false}},
       0,
       false,
       false,
       0,
       0,
       {"GIRL_ART"},
       0},
      {"fitness tests", Sp::Fitness, {{"FLOW_OFP_N", 1}}, 0, false, false, 0, 0, {"GIRL_OFP"}, 0},
  };
  // The whole set is compared for each case, so a flag of another discipline left on fails as much
  // as a missing one.
  const char* const allFlags[] = {"GIRL_OFP", "GIRL_EST", "GIRL_AER",    "GIRL_MAN",
                                  "GIRL_KAT", "GIRL_ART", "GIRL_ART_BOY"};
  // Lives across the whole loop, so that the walks of all the cases add up for the count at the
  // end.
  PlacesWalk places(st);
  int n = 0;
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    auto g = day.group(S("10:00-11:00 Группа: ") + S(c.what), c.sport, c.group);
    auto f = g.flow(S("10:00-11:00 Поток 1"));
    // The list and the messages start empty for each case, so the selected row and a failure text
    // belong to this save alone.
    lv.clear();
    dialogs.clear();
    const QString name = S("Участник %1").arg(n);
    QString stored = name;
    // Declared outside the block because the card is destroyed at its end. The rows are read, and
    // the entry opened again, with nothing left of the card that saved it.
    QString key;
    {
      frmGirl card(open(f.key, discOf(g), true));
      if (!c.memberNamed) card.Text1[0]->setText(name);
      // The blanks around the city are cut off on saving, and the straight quotes of the club
      // typed next are stored as « and ».
      card.Text1[1]->setText(S(" Тверь "));
      card.Text1[2]->setText(S("СК \"Олимп\""));
      card.Combo1[0]->setEditText(S("КМС"));
      card.Combo1[1]->setEditText(QStringLiteral("2012"));
      QStringList members;
      for (int i = 0; i < c.members; ++i) {
        members << S("Член %1-%2").arg(n).arg(i + 1);
        card.Text2[size_t(i)]->setText(members.back());
        card.Combo2[size_t(i)]->setEditText(QStringLiteral("2011"));
        card.Combo3[size_t(i)]->setEditText(S("1-й"));
        // Only the second box is off. The aesthetic group must then store 1 for the first member
        // and 0 for the second, while the other team cases leave TEAM_ACTIVE2 null.
        card.Check6[size_t(i)]->setChecked(i != 1);
      }
      // The mixed pair is the sixth case, so its stored name is "Член 6-1, Член 6-2".
      if (c.memberNamed) stored = members.join(QStringLiteral(", "));
      card.Command1_Click(0);
      EXPECT_FALSE(card.SaveRefused) << dialogs.messages().join(QLatin1Char('|')).toStdString();
      // After the first save the card edits the entry instead of adding it: AddGirl drops, the
      // flow can no longer be chosen, and another save would not make a second entry.
      EXPECT_FALSE(card.AddGirl);
      EXPECT_FALSE(card.ImageCombo3->isEnabled());
      EXPECT_EQ(card.Text1[0]->text(), stored);
      key = card.EntryKey;
    }
    const data::Row r = girlRow(b.database(), key);
    EXPECT_EQ(r.text(fld::GIRL_NAME), stored);
    EXPECT_EQ(r.text(fld::GIRL_CITY), S("Тверь"));
    EXPECT_EQ(r.text(fld::GIRL_TEAM), S("СК «Олимп»"));
    EXPECT_EQ(r.text(fld::GIRL_CATEGORY), S("КМС"));
    // Each case has a group of its own, so its entry is the first there and gets 1.
    EXPECT_EQ(r.integer(fld::GIRL_START_N), 1);
    EXPECT_TRUE(r.yes(fld::GIRL_PERFORM));
    EXPECT_EQ(r.integer(fld::GIRL_IS_GROUP), c.isGroup);
    EXPECT_EQ(r.integer(fld::GIRL_IS_GROUP_TYPE), c.groupType);
    EXPECT_EQ(r.integer(fld::GIRL_KAT_TYPE), c.katType);
    EXPECT_EQ(r.text(fld::GIRL_PARENT), f.key);
    EXPECT_EQ(r.text(fld::GIRL_FULLKEY), f.fullKey + QLatin1Char('.') + key);
    for (const char* flag : allFlags) {
      // Compares the texts with qstrcmp: two equal string literals need not have the same address,
      // so comparing the pointers could miss a match.
      const bool want = std::find_if(c.flags.begin(), c.flags.end(), [&](const char* x) {
                          return qstrcmp(x, flag) == 0;
                        }) != c.flags.end();
      EXPECT_EQ(r.yes(flag), want) << flag;
    }
    // The save also adds exactly one results row under the entry, for single entries and teams
    // alike.
    EXPECT_EQ(b.database().count(Table::RES, data::Where::eq(fld::RES_PARENT, key)), 1);
    const data::Recordset team = data::membersOf(b.database(), key);
    // Stops the test on a wrong count, because the checks below read row 0.
    ASSERT_EQ(team.recordCount(), c.team ? 1 : 0);
    if (c.team) {
      EXPECT_EQ(team.at(0).text("TEAM_MEMBER1"), S("Член %1-1").arg(n));
      EXPECT_EQ(team.at(0).text("TEAM_DOB1"), QStringLiteral("2011"));
      EXPECT_EQ(team.at(0).text("TEAM_CATEGORY1"), S("1-й"));
      // Performs flags belong to aesthetic groups only.
      EXPECT_EQ(team.at(0).isNull("TEAM_ACTIVE2"), c.sport != Sp::Aesthetic);
      if (c.sport == Sp::Aesthetic) {
        EXPECT_EQ(team.at(0).integer("TEAM_ACTIVE1"), 1);
        EXPECT_EQ(team.at(0).integer("TEAM_ACTIVE2"), 0);
      }
    }
    // The list shows the new entry selected; the card opened on it shows
    // what was stored.
    ASSERT_NE(lv.currentItem(), nullptr);
    EXPECT_EQ(lv.currentItem()->text(9), key);
    // showRes returns a reference to a shared value. It is set just while this card is built and
    // put back at once, so the next case starts from 0 again.
    participants::showRes() = 1;
    frmGirl again(open(f.key, discOf(g), false));
    participants::showRes() = 0;
    if (!support::shotsFolder().isEmpty()) again.show();
    for (int tab = 0; tab < 3; ++tab) {
      again.SSTab1->setCurrentIndex(tab);
      support::shot(
          again, QStringLiteral("frmGirl-saved-%1-tab%2")
                     .arg(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-')))
                     .arg(tab));
    }
    again.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(again.Text1[0]->text(), stored);
    EXPECT_EQ(again.Text1[2]->text(), S("СК «Олимп»"));
    EXPECT_EQ(again.Combo1[0]->currentText(), S("КМС"));
    if (c.team) {
      EXPECT_EQ(again.Text2[0]->text(), S("Член %1-1").arg(n));
    }
    // Neither loading the entry nor turning through the tabs may count as an edit, or closing an
    // untouched card would ask about saving.
    EXPECT_FALSE(again.changed());
  }
  // Each new entry ranked its own group.
  EXPECT_EQ(places.groups.size(), qsizetype(std::size(cases)));
}

TEST_F(Card, ANewEntryTakesTheFirstFreeKeyAndIsNumberedWithTheGroup) {
  auto g = day.group(S("10:00-11:00 Группа: Дети"));
  auto f1 = g.flow(S("10:00-10:30 Поток 1"));
  auto f2 = g.flow(S("10:30-11:00 Поток 2"));
  f1.girl(S("Анна"), 1);
  f2.girl(S("Вера"), 2);
  // A row outside the tree already holds the key the new entry's
  // autonumber gives (no row was ever deleted: the next id is max + 1).
  const qint64 last =
      b.database().scalar(Table::GIRLS, QStringLiteral("MAX(GIRL_ID)")).toLongLong();
  // The row inserted next takes last + 1 itself, so the card's entry gets last + 2. With the two
  // entries above, last is 2, the row here takes id 3 and holds the key "4G", and the new entry
  // has id 4.
  const QString taken = QString::number(last + 2) + QLatin1Char('G');
  b.database().insert(Table::GIRLS, {{fld::GIRL_KEY, taken}});
  PlacesWalk places(st);
  // Opened on the group and not on a flow, so the card has to pick the flow itself. It takes the
  // first one, as the full key below shows.
  frmGirl card(open(g.key, discOf(g), true));
  card.Text1[0]->setText(S("Дина"));
  card.Combo1[1]->setEditText(QStringLiteral("2015"));
  card.Command1_Click(0);
  ASSERT_FALSE(card.SaveRefused);
  // A taken key gets a zero in front: "4G" becomes "04G". The full key must carry the same changed
  // key, or the entry and its place in the tree would disagree.
  EXPECT_EQ(card.EntryKey, QLatin1Char('0') + taken);
  EXPECT_EQ(girlRow(b.database(), card.EntryKey).text(fld::GIRL_FULLKEY),
            f1.fullKey + S(".0") + taken);
  // Entries already in the group plus one, before the group is renumbered.
  EXPECT_EQ(girlRow(b.database(), card.EntryKey).integer(fld::GIRL_START_N), 3);
  EXPECT_EQ(places.groups, QStringList{g.key});
  EXPECT_EQ(card.windowTitle(), S("Карточка спортсмена Дина"));
}

// Follows one person through three days of an event. Personal fields such as the coach must reach
// each of the person's entries, while the apparatus, start number and flow stay with the single
// entry.
TEST_F(Card, SavingAnEntryRewritesThePersonInTheEventEachKeepingItsOwnSettings) {
  auto day2 = ev.day(S("2-й день"), {{"DATE_VALUE", "11.05.2026"}});
  auto day3 = ev.day(S("3-й день"), {{"DATE_VALUE", "12.05.2026"}});
  const data::FieldValues person{
      {"GIRL_DOB", "2012"}, {"GIRL_CITY", S("Тверь")}, {"GIRL_COACH", S("Петрова")}};
  auto g1 = day.group(S("10:00-11:00 Группа: Квалификация"));
  auto f1 = g1.flow(S("Поток 1"));
  // The GIRL_V fields hold apparatus codes, one for each slot. Codes 1, 2, 3 and 5 show as
  // Скакалка, Обруч, Мяч and Лента in the checks below, and -1 is an empty slot.
  auto a1 = f1.girl(S("Анна"), 4,
                    support::overlay(person, {{"GIRL_V1", 1}, {"GIRL_V2", 2}, {"GIRL_V3", -1}}));
  auto f2 = day2.group(S("10:00-11:00 Группа: Финал")).flow(S("Поток 1"));
  // Case and a city without value still make the same person.
  auto a2 =
      f2.girl(S("АННА"), 7, support::overlay(person, {{"GIRL_CITY", QVariant()}, {"GIRL_V1", 3}}));
  auto f3 = day3.group(S("10:00-11:00 Группа: Лента")).flow(S("Поток 1"));
  auto a3 = f3.girl(S("Анна"), 2, support::overlay(person, {{"GIRL_V1", 5}}));
  // An empty city is another person; another event is out of reach.
  auto other = f3.girl(S("Анна"), 3, support::overlay(person, {{"GIRL_CITY", ""}}));
  // Same name, year, city and coach as the first entry, but under another event, so only the event
  // keeps it out of the save.
  auto ev2 = b.event(S("Первенство"));
  auto away = ev2.day(S("1-й день")).group(S("Группа: Дети")).flow(S("Поток 1"));
  auto a4 = away.girl(S("Анна"), 1, person);

  listRow(a1, f1);
  frmGirl card(open(f1.key, discOf(g1), false));
  // The three keys come in the order of the days. The null city matches Тверь but the empty text
  // does not, so the entry with "" is missing here, as is the one of the other event.
  EXPECT_EQ(card.SameKeys, (QStringList{a1.key, a2.key, a3.key}));
  // One item for each of the person's entries; the indexes 1 and 2 used below need all three.
  ASSERT_EQ(card.Combo5->count(), 3);
  EXPECT_EQ(card.Combo5->currentText(), S("10.05.2026"));
  // Counts the rows of the list and not the person's entries: only the first entry was put in the
  // list, so it is 1 of 1 although there are three dates.
  EXPECT_EQ(card.Label13->text(), S("1-я из 1"));
  EXPECT_EQ(slotTexts(card), (QStringList{S("Скакалка"), S("Обруч"), "", "", "", ""}));

  // The second day's apparatus changed, then the coach.
  card.Combo5->setCurrentIndex(1);
  // Setting the index and calling the handler together stand for the user's choice of a date. The
  // card now shows the second day's slots, and the list selection stays on the first day.
  card.Combo5_Click(1);
  EXPECT_EQ(slotTexts(card), (QStringList{S("Мяч"), "", "", "", "", ""}));
  EXPECT_FALSE(card.VidChanged) << "showing an entry changes nothing";
  card.ImageCombo1[1]->setCurrentIndex(itemOfCode(4));
  // Puts code 4 into the second slot of the second day's entry, so its order goes from 3 alone to
  // 3, 4. The other two days must not get it.
  card.ImageCombo1_Click(1);
  card.Text1[3]->setText(S("Сидорова"));
  card.setChanged();
  card.Command1_Click(0);
  ASSERT_FALSE(card.SaveRefused);

  auto& db = b.database();
  // The second entry was stored as АННА without a city. The save gives it the card's spelling and
  // Тверь too, so the three rows agree on the person afterwards.
  for (const auto* e : {&a1, &a2, &a3}) {
    const data::Row r = girlRow(db, e->key);
    EXPECT_EQ(r.text(fld::GIRL_COACH), S("Сидорова"));
    EXPECT_EQ(r.text(fld::GIRL_NAME), S("Анна"));
    EXPECT_EQ(r.text(fld::GIRL_CITY), S("Тверь"));
  }
  EXPECT_EQ(entryOrder(girlRow(db, a1.key)), (Order{1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(entryOrder(girlRow(db, a2.key)), (Order{3, 4, -1, -1, -1, -1}));
  EXPECT_EQ(entryOrder(girlRow(db, a3.key)), (Order{5, -1, -1, -1, -1, -1}));
  // The number 4 and the flow of the third day are as they were made: rewriting the person must
  // not copy one entry's number or parent to the others.
  EXPECT_EQ(girlRow(db, a1.key).integer(fld::GIRL_START_N), 4);
  EXPECT_EQ(girlRow(db, a3.key).text(fld::GIRL_PARENT), f3.key);
  EXPECT_EQ(girlRow(db, other.key).text(fld::GIRL_COACH), S("Петрова"));
  EXPECT_EQ(girlRow(db, a4.key).text(fld::GIRL_COACH), S("Петрова"));
  // Only the selected list row shows the change.
  EXPECT_EQ(lv.currentItem()->text(5), S("Сидорова"));
  EXPECT_FALSE(card.changed());
  EXPECT_FALSE(card.VidChanged);

  // A changed count, then another date: the change is stored before the
  // other entry is shown, unchanged.
  card.Combo4->setCurrentIndex(0);
  // The first item of the count list leaves one slot in use, so the second day's order 3, 4
  // shrinks to 3. Until the date changes, this exists only on the card and VidChanged marks it.
  card.Combo4_Click();
  EXPECT_TRUE(card.VidChanged);
  card.Combo5->setCurrentIndex(2);
  card.Combo5_Click(2);
  EXPECT_EQ(entryOrder(girlRow(db, a2.key)), (Order{3, -1, -1, -1, -1, -1}));
  EXPECT_EQ(slotTexts(card), (QStringList{S("Лента"), "", "", "", "", ""}));
  EXPECT_FALSE(card.VidChanged);
}

// Makes a late step of the save fail and then checks that the earlier steps left nothing behind,
// so the save has to be all or nothing.
TEST_F(Card, AFailingSaveLeavesEveryRowAsItWasAndTheCardAsTyped) {
  auto g = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  // SQLite runs the trigger on an insert into TEAMS and aborts it with an error. A single entry
  // would not hit it, which is why the test saves a duet.
  b.database().exec(QStringLiteral(
      "CREATE TRIGGER no_teams BEFORE INSERT ON TEAMS BEGIN SELECT RAISE(ABORT, 'full'); END"));
  const auto girls = support::snapshot(b.database(), Table::GIRLS);
  frmGirl card(open(f.key, discOf(g), true));
  card.Text1[0]->setText(S("Дуэт"));
  for (int i = 0; i < 2; ++i) {
    card.Text2[size_t(i)]->setText(S("Член"));
    card.Combo2[size_t(i)]->setEditText(QStringLiteral("2010"));
  }
  card.setChanged();
  card.Command1_Click(0);
  EXPECT_TRUE(card.SaveRefused);
  // The card must still be adding: if it took the entry for a stored one, a second try would look
  // for a row that is not there.
  EXPECT_TRUE(card.AddGirl);
  EXPECT_TRUE(card.changed());
  EXPECT_EQ(dialogs.messages().size(), 1);
  // An empty difference means that no row was added, removed or altered, which a plain count could
  // not show.
  EXPECT_EQ(support::describeDiff(b.database(), Table::GIRLS, girls,
                                  support::snapshot(b.database(), Table::GIRLS)),
            QString());
  EXPECT_EQ(b.database().count(Table::RES), 0);
  EXPECT_EQ(card.Text2[1]->text(), S("Член"));
}

// Goes through the checks in the order the save makes them: the name, then the year, then the
// question about an existing person. Each step repairs one fault to reach the next check.
TEST_F(Card, ChecksRefuseBeforeAnythingIsWritten) {
  auto g = day.group(S("Группа: Дети"));
  auto f = g.flow(S("Поток 1"));
  f.girl(S("Вера"), 1, {{"GIRL_DOB", "2014"}});
  const qint64 before = b.database().count(Table::GIRLS);
  frmGirl card(open(f.key, discOf(g), true));
  // Spaces only: the cleaned name is empty.
  card.Text1[0]->setText(QStringLiteral("   "));
  card.Command1_Click(0);
  EXPECT_TRUE(card.SaveRefused);
  EXPECT_EQ(dialogs.messages().last(), S("Должно быть указано имя спортсмена!"));
  // With a name given, the save gets as far as the missing year. The small first letter also
  // prepares the later match with the stored Вера.
  card.Text1[0]->setText(S("вера"));
  card.Command1_Click(0);
  EXPECT_EQ(dialogs.messages().last(), S("Должен быть указан год рождения!"));
  EXPECT_EQ(card.SSTab1->currentIndex(), 0);
  // The same person (case folded) is asked about; No writes nothing.
  card.Combo1[1]->setEditText(QStringLiteral("2014"));
  // Given before the click, because the question comes up inside the save and needs its answer
  // there.
  dialogs.answer(platform::Answer::No);
  card.Command1_Click(0);
  EXPECT_EQ(dialogs.messages().last(), S("Участник вера уже есть в соревновании. Продолжить?"));
  // A No to the question counts as a refused save, just like a failed check.
  EXPECT_TRUE(card.SaveRefused);
  EXPECT_EQ(b.database().count(Table::GIRLS), before);
  dialogs.answer(platform::Answer::Yes);
  card.Command1_Click(0);
  EXPECT_FALSE(card.SaveRefused);
  EXPECT_EQ(b.database().count(Table::GIRLS), before + 1);
  // Now both entries are the person's: the next save reaches both.
  EXPECT_EQ(card.SameKeys.size(), 2);
}

// Leaves the second row blank throughout. A blank row is passed over, while a row with only a name
// or only a year refuses the save.
TEST_F(Card, GroupMembersAreCheckedRowByRow) {
  auto g = day.group(S("Группа: Эстетика"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  card.Text1[0]->setText(S("Грация"));
  card.Text2[0]->setText(S("Анна"));
  card.Combo2[0]->setEditText(QStringLiteral("2010"));
  card.Combo2[2]->setEditText(QStringLiteral("2011"));  // a year without a name
  card.Command1_Click(0);
  EXPECT_TRUE(card.SaveRefused);
  EXPECT_EQ(dialogs.messages().last(), S("Должно быть указано имя спортсмена!"));
  // The card turns to the members' tab, where the fault is; a fault in the entry's own year leaves
  // it on tab 0.
  EXPECT_EQ(card.SSTab1->currentIndex(), 1);
  card.Text2[2]->setText(S("Вера"));
  // The third row is complete by now, so the check goes on to the fourth and finds a name without
  // a year.
  card.Text2[3]->setText(S("Дина"));  // a name without a year
  card.Command1_Click(0);
  EXPECT_EQ(dialogs.messages().last(), S("Должен быть указан год рождения!"));
  EXPECT_EQ(b.database().count(Table::GIRLS), 0);
}

// The name of a kata team is made from its members during the save. If the save is then called
// off, the name box has to go back to its hint, and the typed members must stay.
TEST_F(Card, NoToTheIncompleteTeamKeepsTheCardAsTyped) {
  auto g = day.group(S("Группа: Ката"), support::Sport::Kata, {{"FLOW_KAT_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  card.show();
  // Fills rows 0 and 2 and leaves row 1 empty, which makes the team of three incomplete.
  card.Text2[0]->setText(S("Иванов"));
  card.Text2[2]->setText(S("Сидоров"));
  ASSERT_TRUE(card.changed());
  // Leaving with changes: Yes saves, the team is incomplete, No.
  dialogs.answer(platform::Answer::Yes);
  // Answers are used in the order given: the Yes before this goes to the question about saving,
  // this No to the incomplete team.
  dialogs.answer(platform::Answer::No);
  // Closing asks first and starts the save itself; the refused save then has to stop the window
  // from closing.
  card.close();
  EXPECT_TRUE(card.isVisible()) << "the card stays open";
  EXPECT_EQ(dialogs.messages().last(), S("Введен не весь состав команды. Все равно сохранить?"));
  EXPECT_EQ(card.Text2[2]->text(), S("Сидоров"));
  EXPECT_EQ(card.Text1[0]->text(), S("Заполните состав команды на закладке 'Команда'"));
  EXPECT_TRUE(card.changed());
  EXPECT_EQ(b.database().count(Table::GIRLS), 0);
  // Yes stores the members before the empty row.
  dialogs.answer(platform::Answer::Yes);
  card.Command1_Click(0);
  // The name ends at the first gap: Иванов stands before the empty row, Сидоров after it and is
  // left out.
  EXPECT_EQ(card.Text1[0]->text(), S("Иванов"));
  EXPECT_EQ(girlRow(b.database(), card.EntryKey).text(fld::GIRL_NAME), S("Иванов"));
  EXPECT_EQ(card.windowTitle(), S("Карточка команды Иванов"));
}

// Leaving an entry with changes can end in three ways: Yes saves and moves only if the save
// succeeds, Cancel stays, and No drops the changes and moves.
TEST_F(Card, MovingThroughTheListAsksAndARefusedSaveStays) {
  auto g = day.group(S("Группа: Дети"));
  auto f1 = g.flow(S("Поток 1"));
  auto f2 = g.flow(S("Поток 2"));
  const support::Node rows[] = {f1.girl(S("Анна"), 1, {{"GIRL_DOB", "2014"}}),
                                f1.girl(S("Вера"), 2, {{"GIRL_DOB", "2014"}}),
                                f2.girl(S("Дина"), 3, {{"GIRL_DOB", "2013"}})};
  for (const auto& r : rows) listRow(r, r.row().text(fld::GIRL_PARENT) == f1.key ? f1 : f2);
  // The card opens on the selected row, so the selection has to be set before the card is made.
  lv.setCurrentItem(lv.topLevelItem(0));
  frmGirl card(open(g.key, discOf(g), false));
  EXPECT_EQ(card.Label13->text(), S("1-я из 3"));
  // Buttons 0 and 2 lead towards the start of the list and are off on the first row. Buttons 1 and
  // 3 lead towards the end: 3 goes straight to the last row, and later 0 steps back by one.
  EXPECT_FALSE(card.Command3[0]->isEnabled());
  EXPECT_FALSE(card.Command3[2]->isEnabled());
  EXPECT_TRUE(card.Command3[3]->isEnabled());

  // An emptied name: Yes refuses, and the card stays on the entry.
  card.Text1[0]->setText(QString());
  card.setChanged();
  dialogs.answer(platform::Answer::Yes);
  card.Command3_Click(1);
  EXPECT_EQ(dialogs.messages().last(), S("Должно быть указано имя спортсмена!"));
  EXPECT_EQ(lv.currentItem(), lv.topLevelItem(0));
  EXPECT_TRUE(card.changed());
  // Cancel stays too; No drops the change and moves.
  dialogs.answer(platform::Answer::Cancel);
  card.Command3_Click(1);
  EXPECT_EQ(lv.currentItem(), lv.topLevelItem(0));
  dialogs.answer(platform::Answer::No);
  card.Command3_Click(3);
  EXPECT_EQ(lv.currentItem(), lv.topLevelItem(2));
  EXPECT_EQ(card.Text1[0]->text(), S("Дина"));
  EXPECT_EQ(card.Label13->text(), S("3-я из 3"));
  EXPECT_FALSE(card.Command3[1]->isEnabled());
  EXPECT_EQ(card.windowTitle(), S("Карточка спортсмена Дина"));
  // Another flow: the flow list shows it.
  EXPECT_EQ(card.ImageCombo3->currentIndex(), 1);
  EXPECT_FALSE(card.changed());
  // The emptied name was dropped with the No and never reached the row.
  EXPECT_EQ(girlRow(b.database(), rows[0].key).text(fld::GIRL_NAME), S("Анна"));
  // Remembers the number of messages so far, as the earlier questions are still in the record.
  const qsizetype asked = dialogs.messages().size();
  card.Command3_Click(0);
  EXPECT_EQ(dialogs.messages().size(), asked) << "an unchanged card moves without asking";
  EXPECT_EQ(card.Text1[0]->text(), S("Вера"));
}

// Completion draws on entries of the whole database, here from an earlier event. Taking a name
// fills the rest of the person or team, and the boxes for city, club and the like complete on
// their own.
TEST_F(Card, TypingCompletesFromEarlierEntriesAndFillsThePerson) {
  auto old = b.event(S("Прошлый кубок")).day(S("1-й день"));
  auto of = old.group(S("Группа: Дуэты"), support::Sport::Rhythmic, {{"FLOW_GROUP", 1}})
                .flow(S("Поток 1"));
  of.girl(S("Алина Котова"), 1,
          {{"GIRL_CITY", S("Тверь")},
           {"GIRL_TEAM", S("«Олимп»")},
           {"GIRL_DOB", "2012"},
           {"GIRL_CATEGORY", S("КМС")},
           {"GIRL_COACH", S("Петрова")}});
  // The team has an author and two members, with a year and grade for the second only. Both ways
  // to fill a row, by the team's name and by the member's name, can so be seen on that row.
  of.girl(S("Звёзды"), 2, {{"GIRL_POST", S("Ильина")}, {"GIRL_IS_GROUP", 1}})
      .team({S("Маша"), S("Даша")}, {{"TEAM_DOB2", "2013"}, {"TEAM_CATEGORY2", S("1-й")}});

  auto g = day.group(S("Группа: Дети"));
  auto f = g.flow(S("Поток 1"));
  {
    frmGirl card(open(f.key, discOf(g), true));
    card.show();
    card.activateWindow();
    // Focus and key presses need an active window, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.Check4->setChecked(true);
    // Two letters are typed and the rest of the stored name is added as a selection, so the next
    // key replaces it. The typed "ал" also takes the stored capital letter.
    cardtest::typeText(card.Text1[0], S("ал"));
    EXPECT_EQ(card.Text1[0]->text(), S("Алина Котова"));
    EXPECT_EQ(card.Text1[0]->selectedText(), S("ина Котова"));
    EXPECT_EQ(card.Text1[1]->text(), S("Тверь"));
    EXPECT_EQ(card.Text1[2]->text(), S("«Олимп»"));
    EXPECT_EQ(card.Text1[3]->text(), S("Петрова"));
    EXPECT_EQ(card.Combo1[0]->currentText(), S("КМС"));
    EXPECT_EQ(card.Combo1[1]->currentText(), "2012");
    EXPECT_TRUE(card.changed());
    // Backspace takes the tail away and completes nothing.
    QTest::keyClick(card.Text1[0], Qt::Key_Backspace);
    EXPECT_EQ(card.Text1[0]->text(), S("Ал"));
    // A club typed with straight quotes finds the stored one.
    card.Text1[2]->clear();
    // The box now gets the list's text with straight quotes. Filling the person above copied the
    // club as stored, with « and ».
    cardtest::typeText(card.Text1[2], S("\"о"));
    EXPECT_EQ(card.Text1[2]->text(), S("\"Олимп\""));
    // Enter moves on to the next box.
    QTest::keyClick(card.Text1[2], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), card.Text1[3]);
    // Switched off: nothing completes.
    card.Check4->setChecked(false);
    card.Text1[1]->clear();
    cardtest::typeText(card.Text1[1], S("тв"));
    EXPECT_EQ(card.Text1[1]->text(), S("тв"));
  }
  // A team card takes the earlier team's author and members; a member
  // row takes the member's year and grade.
  auto dg = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                      {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto df = dg.flow(S("Поток 1"));
  frmGirl team(open(df.key, discOf(dg), true));
  team.show();
  team.Check4->setChecked(true);
  // An older member stands in the row, to show that taking over a team replaces what the rows
  // held.
  team.Text2[1]->setText(S("Старая"));
  cardtest::typeText(team.Text1[0], S("зв"));
  EXPECT_EQ(team.Text1[0]->text(), S("Звёзды"));
  EXPECT_EQ(team.Text1[4]->text(), S("Ильина"));
  EXPECT_EQ(team.Text2[0]->text(), S("Маша"));
  EXPECT_EQ(team.Text2[1]->text(), S("Даша"));
  EXPECT_EQ(team.Combo2[1]->currentText(), "2013");
  // Emptying the name also clears the year beside it, so the typing below starts from a blank row
  // and 1-й can come only from the member found.
  team.Text2[1]->clear();
  EXPECT_EQ(team.Combo2[1]->currentText(), "") << "an emptied member keeps nothing";
  team.SSTab1->setCurrentIndex(1);
  cardtest::typeText(team.Text2[1], S("да"));
  EXPECT_EQ(team.Text2[1]->text(), S("Даша"));
  EXPECT_EQ(team.Combo3[1]->currentText(), S("1-й"));
  // The member's year box takes a date but no hyphen.
  team.Combo2[0]->setEditText(QString());
  // The hyphen and the letter are both kept out, and the digits and dots remain: "01.02.2012".
  cardtest::typeText(team.Combo2[0], S("01.02.2012-x"));
  EXPECT_EQ(team.Combo2[0]->currentText(), "01.02.2012");
}

// Checks how stored numbers turn into texts: when a place shows, when it stays blank, and how the
// mark ВК is split from the grade on loading and added again on saving.
TEST_F(Card, LoadingShowsResultsPlacesAndGradesAsStored) {
  // A QLocale made without arguments copies the current default. It is put back at the end because
  // the default belongs to the whole process, and the decimal commas expected below depend on the
  // Russian one.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto g = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  // Four pairs of result and place. 9.25 with 1003 shows ВК as the place; 17.5 with 0 shows no
  // place; a result of 0 hides place 4 in the third row and place 3 in the total.
  auto e = f.girl(S("Дуэт"), 1,
                  {{"GIRL_IS_GROUP", 1},
                   {"GIRL_CATEGORY", S("КМС ВК")},
                   {"GIRL_RESULT_V1", 9.25},
                   {"GIRL_POS_V1", 1003},
                   {"GIRL_RESULT_V2", 17.5},
                   {"GIRL_POS_V2", 0},
                   {"GIRL_RESULT_V3", 0},
                   {"GIRL_POS_V3", 4},
                   {"GIRL_RESULT", 0},
                   {"GIRL_POS", 3}});
  // Five members are stored although the duet uses two rows, so the third, Дина, must not appear
  // on the card.
  e.team({S("Анна"), S("Вера"), S("Дина"), S("Ева"), S("Жанна")});
  listRow(e, f);
  {
    frmGirl card(open(f.key, discOf(g), false));
    EXPECT_EQ(card.ResultRowValue[0]->text(), S("9,250"));
    EXPECT_EQ(card.ResultRowPlace[0]->text(), S("ВК"));
    EXPECT_EQ(card.ResultRowValue[1]->text(), S("17,500"));
    EXPECT_EQ(card.ResultRowPlace[1]->text(), "") << "place 0 of a row stays empty";
    EXPECT_EQ(card.ResultRowValue[2]->text(), "");
    EXPECT_EQ(card.ResultRowPlace[2]->text(), "");
    // A row with a result has another background colour than a row without one.
    EXPECT_NE(card.ResultRowValue[1]->palette().color(QPalette::Window),
              card.ResultRowValue[2]->palette().color(QPalette::Window));
    EXPECT_EQ(card.ResultTotal->text(), "");
    EXPECT_EQ(card.ResultPlace->text(), "") << "no total result, no total place";
    // Stored as "КМС ВК"; the blank and the mark after it are cut off for the grade box.
    EXPECT_EQ(card.Combo1[0]->currentText(), S("КМС"));
    // A duet shows its first two members only.
    EXPECT_EQ(card.Text2[1]->text(), S("Вера"));
    EXPECT_EQ(card.Text2[2]->text(), "");
  }
  // Takes the duet out of the list, so that the next card opens on the entry added for it.
  lv.clear();
  auto a = day.group(S("Группа: Спортивная"), support::Sport::Artistic);
  auto af = a.flow(S("Поток 1"));
  auto vk = af.girl(S("Ира"), 1,
                    {{"GIRL_DOB", "2010"},
                     {"GIRL_CATEGORY", S("ВК1")},
                     {"GIRL_ART_VK", true},
                     {"GIRL_RESULT", 26.75},
                     {"GIRL_POS", 0}});
  listRow(vk, af);
  PlacesWalk places(st);
  frmGirl card(open(af.key, discOf(a), false));
  EXPECT_EQ(card.ResultTotal->text(), S("26,750"));
  // The total's place 0 is shown as a digit, unlike the place 0 of a single row above, which stays
  // blank.
  EXPECT_EQ(card.ResultPlace->text(), "0");
  EXPECT_EQ(card.Combo1[0]->currentText(), S("ВК1")) << "no blank before ВК: kept";
  EXPECT_TRUE(card.Check7->isChecked());
  EXPECT_FALSE(card.changed());
  // The first save after loading an out-of-competition entry ranks again.
  card.Command1_Click(0);
  // The card was opened on the flow, yet the walk runs with the key of the group, since places are
  // given across all its flows.
  EXPECT_EQ(places.groups, QStringList{a.key});
  // With the box ticked, saving adds a blank and ВК to the text in the grade box, so "ВК1" becomes
  // "ВК1 ВК".
  EXPECT_EQ(girlRow(b.database(), vk.key).text(fld::GIRL_CATEGORY), S("ВК1 ВК"));
  card.Command1_Click(0);
  EXPECT_EQ(places.groups.size(), 1) << "unchanged since: no new ranking";
  QLocale::setDefault(before);
}

TEST_F(Card, ClearingTheMembersAsksAndEmptiesTheRowsInUse) {
  auto g = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  // Fills one row more than a duet uses, to show where the clearing stops.
  for (int i = 0; i < 3; ++i) {
    card.Text2[size_t(i)]->setText(S("Член"));
    card.Combo2[size_t(i)]->setEditText(QStringLiteral("2010"));
  }
  dialogs.answer(platform::Answer::No);
  // After No the first row must still be filled, so the question has to come before anything is
  // emptied.
  card.Command2_Click(1);
  EXPECT_EQ(dialogs.messages().last(), S("Удалить всех участников из состава команды?"));
  EXPECT_EQ(card.Text2[0]->text(), S("Член"));
  dialogs.answer(platform::Answer::Yes);
  card.Command2_Click(1);
  EXPECT_EQ(card.Text2[0]->text(), "");
  EXPECT_EQ(card.Combo2[1]->currentText(), "");
  EXPECT_EQ(card.Text2[2]->text(), S("Член")) << "beyond the duet's two rows";
}

TEST_F(Card, ATeamWithoutItsMembersRowGetsOneOnSave) {
  auto g = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  // Marked as a team but without a TEAMS row, so the card has no members to load, and the save
  // must insert a row instead of updating one.
  auto t = f.girl(S("Дуэт"), 1, {{"GIRL_IS_GROUP", 1}, {"GIRL_DOB", "2010"}});
  listRow(t, f);
  frmGirl card(open(f.key, discOf(g), false));
  card.Text2[0]->setText(S("Анна"));
  card.Combo2[0]->setEditText(QStringLiteral("2010"));
  card.Text2[1]->setText(S("Вера"));
  card.Combo2[1]->setEditText(QStringLiteral("2011"));
  card.Command1_Click(0);
  ASSERT_FALSE(card.SaveRefused);
  // Read by the entry's key, which shows that the new row is tied to this team and not merely
  // present.
  const data::Recordset team = data::membersOf(b.database(), t.key);
  ASSERT_EQ(team.recordCount(), 1);
  EXPECT_EQ(team.at(0).text("TEAM_MEMBER2"), S("Вера"));
  EXPECT_EQ(team.at(0).text("TEAM_DOB2"), "2011");
  // The next save rewrites that row, not a second one.
  card.Text2[1]->setText(S("Ева"));
  // The year is given again with the new name, so the row is complete for the member checks
  // whatever the change of name did to it.
  card.Combo2[1]->setEditText(QStringLiteral("2011"));
  card.Command1_Click(0);
  // Counts the whole table and not just this team's rows, so a second row under a wrong key would
  // be noticed too.
  EXPECT_EQ(b.database().count(Table::TEAMS), 1);
  EXPECT_EQ(data::membersOf(b.database(), t.key).at(0).text("TEAM_MEMBER2"), S("Ева"));
}

}  // namespace
