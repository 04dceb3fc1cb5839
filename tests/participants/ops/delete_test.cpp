#include "fixture.h"

using data::Table;
using participants::DelResult;
using platform::Answer;
using A = std::array<int, 6>;

namespace {

TEST(DeleteQuestion, HeadNamesOneEntryOrCountsThem) {
  struct Case {
    bool teams;
    int n;
    const char* head;
  };
  // The form of the noun follows the last digits of the count: 21 takes the form of 1, and 24 that
  // of 2. 10 and 12 take the same form as 5, so 12 does not follow 2. The name appears only for a
  // single entry.
  const Case cases[] = {
      {false, 1, "Удалить спортсмена Анна, "}, {false, 3, "Удалить 3 спортсменов, "},
      {false, 21, "Удалить 21 спортсмена, "},  {true, 1, "Удалить команду Анна, "},
      {true, 2, "Удалить 2 команды, "},        {true, 5, "Удалить 5 команд, "},
      {true, 10, "Удалить 10 команд, "},       {true, 12, "Удалить 12 команд, "},
      {true, 21, "Удалить 21 команду, "},      {true, 24, "Удалить 24 команды, "},
  };
  for (const Case& k : cases)
    EXPECT_EQ(participants::deleteHead(k.teams, k.n, S("Анна")), S(k.head));
  // The three parts of the question are separated by a bare carriage return, which the comparison
  // expects exactly.
  EXPECT_EQ(participants::deleteQuestion(false, 1, S("Анна")),
            S("Удалить спортсмена Анна, или пометить как 'Не выступает'?\r'Да' - Удалить "
              "безвозвратно\r'Нет' - Пометить как 'Не выступает'"));
}

// Eight entries in two flows of a rotating group.
class Delete : public OpsTest {
 protected:
  support::Node day = b.event(S("Кубок")).day(S("1-й день"));
  support::Node g =
      day.group(S("Юниорки"), support::Sport::Rhythmic,
                {{"FLOW_VERT", 1}, {"FLOW_EX", 3}, {"FLOW_V1", 0}, {"FLOW_V2", 1}, {"FLOW_V3", 2}});
  support::Node f1 = g.flow(S("Поток 1"));
  support::Node f2 = g.flow(S("Поток 2"));
  std::vector<support::Node> e;

  void SetUp() override {
    OpsTest::SetUp();
    const char* names[] = {"Анна", "Бета", "Вера", "Галя", "Дина", "Ева", "Жанна", "Зоя"};
    // The first five entries go into the first flow and the other three into the second, with
    // start numbers running from 1 to 8 across both.
    for (int i = 0; i < 8; ++i) e.push_back((i < 5 ? f1 : f2).girl(S(names[i]), i + 1));
    e[2].marks({{"RES_V1D1", 2.0}});
    // The apparatus are laid out by start number, so all entries must exist by now. show() comes
    // last because it builds the tree from the finished rows.
    participants::MakeVert(db, g.key);
    show();
  }
};

TEST_F(Delete, YesDeletesAndTheGroupIsNumberedAndLaidOutAgain) {
  select(g.key);
  selectRows({e[1].key});
  // Both layouts are read before the deletion, since the second entry's row is gone afterwards.
  // With three apparatus the second starts at 1 (1, 2, 0) and the third at 2 (2, 0, 1), so the
  // assertion makes sure that a change can be seen.
  const A third = apparatusOf(e[2].key);
  const A second = apparatusOf(e[1].key);
  ASSERT_NE(third, second);
  dialogs.answer(Answer::Yes);
  log.clear();
  EXPECT_EQ(participants::DelGirl(c), DelResult::Deleted);
  EXPECT_EQ(dialogs.shown().at(0).icon, platform::Icon::Question);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(S("Удалить спортсмена Бета, или")));
  EXPECT_EQ(db.count(Table::GIRLS, data::keyIs(Table::GIRLS, e[1].key)), 0);
  EXPECT_EQ(lv->topLevelItemCount(), 7);
  EXPECT_EQ(numbered(g.fullKey), (QStringList{S("Анна=1"), S("Вера=2"), S("Галя=3"), S("Дина=4"),
                                              S("Ева=5"), S("Жанна=6"), S("Зоя=7")}));
  EXPECT_EQ(apparatusOf(e[2].key), second) << "the third performer takes the second's layout";
  // The full sequence is compared, so order counts: numbering comes before the places, and the
  // tooltips are done last. Clearing the log just before the call keeps anything earlier out of
  // it.
  EXPECT_EQ(log, (QStringList{"captions", "find", "time", "time", "numbers " + g.key, "labels",
                              "places " + g.key, "tooltip"}));
}

TEST_F(Delete, EntriesGoWithTheirMarksAndMembers) {
  // The third entry already carries the only marks row from SetUp. With a members row added, both
  // child tables must end up empty.
  e[2].team({S("Анна")});
  select(f1.key);
  selectRows({e[2].key});
  dialogs.answer(Answer::Yes);
  ASSERT_EQ(participants::DelGirl(c), DelResult::Deleted);
  EXPECT_EQ(db.count(Table::RES), 0);
  EXPECT_EQ(db.count(Table::TEAMS), 0);
}

TEST_F(Delete, TheLastEntriesOfAFlowStillRankTheGroup) {
  select(f2.key);
  // These are all three entries of the second flow, so the list empties while the group still
  // holds five. The ranking is logged under the group's key although a flow is selected.
  selectRows({e[5].key, e[6].key, e[7].key});
  dialogs.answer(Answer::Yes);
  log.clear();
  ASSERT_EQ(participants::DelGirl(c), DelResult::Deleted);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(S("Удалить 3 спортсменов, ")));
  EXPECT_EQ(lv->topLevelItemCount(), 0);
  EXPECT_TRUE(log.contains("places " + g.key)) << "the first flow's entries are still ranked";

  // The whole group gone: nothing left to rank.
  select(g.key);
  selectRows(listKeys());
  dialogs.answer(Answer::Yes);
  log.clear();
  ASSERT_EQ(participants::DelGirl(c), DelResult::Deleted);
  EXPECT_EQ(db.count(Table::GIRLS), 0);
  EXPECT_TRUE(log.contains("labels"));
  EXPECT_FALSE(log.contains("places " + g.key));
}

TEST_F(Delete, NoMarksAsNotPerformingAndKeepsEverything) {
  select(f1.key);
  selectRows({e[2].key, e[3].key});
  dialogs.answer(Answer::No);
  ASSERT_EQ(participants::DelGirl(c), DelResult::Marked);
  EXPECT_EQ(db.count(Table::GIRLS), 8);
  EXPECT_EQ(db.count(Table::RES), 1);
  EXPECT_FALSE(girl(e[2].key).yes("GIRL_PERFORM"));
  EXPECT_FALSE(girl(e[3].key).yes("GIRL_PERFORM"));
  EXPECT_TRUE(girl(e[4].key).yes("GIRL_PERFORM"));
  EXPECT_EQ(girl(e[2].key).integer("GIRL_START_N"), 3);
  // Row 2 is the third entry: the list shows the first flow in start order, and marking it neither
  // removed nor moved the row.
  QTreeWidgetItem* row = lv->topLevelItem(2);
  EXPECT_EQ(row->checkState(0), Qt::Unchecked);
  EXPECT_EQ(row->toolTip(0), S("Не выступает"));
}

TEST_F(Delete, CancelChangesNothing) {
  select(f1.key);
  selectRows({e[0].key});
  const auto before = support::snapshot(db, Table::GIRLS);
  dialogs.answer(Answer::Cancel);
  // Selecting has already filled the list, so the log is emptied here to prove that cancelling
  // starts no refresh at all.
  log.clear();
  EXPECT_EQ(participants::DelGirl(c), DelResult::Cancelled);
  EXPECT_TRUE(support::snapshot(db, Table::GIRLS) == before);
  EXPECT_EQ(lv->topLevelItemCount(), 5);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(Delete, AFailureMidwayDeletesNothingAndIsShown) {
  // The trigger rejects one entry by name, which lets another deletion succeed first. Only undoing
  // the whole batch can then bring back Вера together with her marks row, as the snapshot and the
  // count of 1 require.
  db.exec(
      QStringLiteral("CREATE TRIGGER fail_delete BEFORE DELETE ON GIRLS WHEN old.GIRL_NAME = "
                     "'Бета' BEGIN SELECT RAISE(ABORT, 'locked'); END"));
  select(f1.key);
  selectRows({e[1].key, e[2].key});  // the walk takes Вера first, then fails on Бета
  const auto before = support::snapshot(db, Table::GIRLS);
  dialogs.answer(Answer::Yes);
  log.clear();
  EXPECT_EQ(participants::DelGirl(c), DelResult::Failed);
  EXPECT_TRUE(support::snapshot(db, Table::GIRLS) == before);
  EXPECT_EQ(db.count(Table::RES), 1);
  EXPECT_EQ(lv->topLevelItemCount(), 5);
  // The first message is the question itself and the second reports the failure.
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[1].contains(S("База данных отклонила изменение записи")))
      << dialogs.messages()[1].toStdString();
  EXPECT_FALSE(dialogs.messages()[1].contains("DELETE")) << "no SQL is shown";
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(Delete, TeamsAreNamedByTheGroupsDiscipline) {
  struct Case {
    support::Sport sport;
    data::FieldValues group;
    int isGroup;
    const char* head;
  };
  // What decides the noun depends on the discipline. An aesthetic entry is a team even with
  // GIRL_IS_GROUP at 0, the two aerobics cases differ in that field alone, and in the men's case
  // the noun is team although the field is 0.
  const Case cases[] = {
      {support::Sport::Aesthetic, {}, 0, "Удалить команду Ника, "},
      {support::Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, 1, "Удалить команду Ника, "},
      {support::Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, 0, "Удалить спортсмена Ника, "},
      {support::Sport::Men, {{"FLOW_MAN_CAT", 2}}, 0, "Удалить команду Ника, "},
  };
  for (const Case& k : cases) {
    auto grp = day.group(S("Другая"), k.sport, k.group);
    auto f = grp.flow(S("Поток 1"));
    auto n = f.girl(S("Ника"), 1, {{"GIRL_IS_GROUP", k.isGroup}});
    // The new group was added after SetUp built the tree, so the tree has to be built again before
    // its flow can be selected. Clearing the dialogs keeps the message count at one for each case.
    tv->clear();
    show();
    select(f.key);
    selectRows({n.key});
    dialogs.clear();
    dialogs.answer(Answer::Cancel);
    participants::DelGirl(c);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(S(k.head))) << k.head;
  }
}

}  // namespace
