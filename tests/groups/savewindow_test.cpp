/*
 * Drives the builder window frmList as a user would, with a fake main window, scripted dialog
 * answers and an in-memory database, and checks the messages, the stored rows and the tree. A test
 * first stores its competition, then shows the tree and selects a node, then opens the window,
 * since the window takes its day or its stored group from that state while it is built. Dialog
 * answers are queued before the save that consumes them. The database, core::state(),
 * frmList::SaveDone and the settings file are shared by the whole process, so the fixture resets
 * or restores them around each test.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "support/fakemain.h"

#include "core/mainstate.h"
#include "data/fields.h"
#include "fixture.h"
#include "groups/frmlist.h"
#include "groups/saving/builderwindow.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "support/shots.h"
#include "tree/competitiontree.h"

using namespace groups;
using data::Table;
using platform::Answer;

namespace {

// The expected texts are Cyrillic literals, so they are decoded as UTF-8 explicitly before they
// are compared with what the window shows.
QString S(const char* s) { return QString::fromUtf8(s); }

// Tests take this as the last message to mean that the save went through, because a refusal ends
// on another text. With a second day in the event the window appends a hint, so an equality test
// against it suits one-day events.
const QString kCloseQuestion =
    S("Группа и потоки созданы. Закрыть форму \"Создание групп и потоков\"?");

// Owns everything a window test needs. The competition and the fake main window are held by
// pointer so that a test can drop and recreate them together with a new database.
struct SaveWindowTest : ::testing::Test {
  // Stands in for the message boxes: it hands out the queued answers and records the texts shown,
  // so a save runs without blocking on a user.
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QString oldStore;
  std::unique_ptr<grtest::Competition> comp;
  std::unique_ptr<TreeFakeMain> main;

  // The database is installed before the competition is made, because Competition gets no database
  // argument and works on the current one. SaveDone is static and core::state() is global, so
  // values left by an earlier test would otherwise leak in.
  void SetUp() override {
    // The path is kept so that TearDown can put it back; the temporary directory disappears with
    // the fixture, and later tests must not go on writing into it.
    oldStore = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
    core::setDb(data::Database::createInMemory());
    core::state() = core::MainState{};
    frmList::SaveDone = false;
    comp = std::make_unique<grtest::Competition>();
    main = std::make_unique<TreeFakeMain>();
  }
  // Runs against the order of SetUp: the main window and the competition go while the database is
  // still open, and the settings path is restored last.
  void TearDown() override {
    main.reset();
    comp.reset();
    core::closeDb();
    platform::settings::setStoreFile(oldStore);
  }
  data::Database& db() { return core::db(); }
  // Rebuilds the tree so that rows stored since the last build get their nodes. Clearing deletes
  // the old items, so node pointers taken earlier must not be used afterwards. The ASSERT leaves
  // just this helper, not the calling test.
  void showTree(const QString& select) {
    main->tv->clear();
    main->BuildTree();
    ASSERT_TRUE(main->SelectNode(select));
  }
  // Puts entries E1 to En straight into the list, past the input boxes, so the labels and flows
  // have to be recalculated by hand once the last row is in.
  static void addRows(frmList& w, int n) {
    for (int i = 0; i < n; ++i) {
      BuilderRow r;
      r.name = QStringLiteral("E%1").arg(i + 1);
      r.birth = "2014";
      w.list().add(r);
    }
    w.CalcLabels();
  }
  // One apparatus, the ball, so the checks pass.
  static void ball(frmList& w) {
    // Position 1 asks for one apparatus. In the box below, position 4 is stored as code 3, one
    // less than the position, because the list starts with an empty item; the first test reads
    // that 3 from FLOW_V1.
    w.Combo3->setCurrentIndex(1);
    w.ImageCombo1[0]->setCurrentIndex(4);
    w.CalcLabels();
  }
  // The action is found by its object name and triggered synchronously, so the dialogs run inside
  // this call and their answers must already be queued.
  static void save(frmList& w) { w.findChild<QAction*>(QStringLiteral("tlbBuild"))->trigger(); }
  // Gives null when the tree has no node with the key, which the re-build test uses to show that
  // the old group has left the tree.
  QTreeWidgetItem* node(const QString& key) { return tree::FindNode(*main->tv, key); }
};

TEST_F(SaveWindowTest, ASavedGroupAppearsUnderItsDayAndTheBuilderCloses) {
  showTree(comp->day.key);
  frmList w;
  w.show();
  // At most three entries a flow and at least one in the last: four entries split into 3 and 1,
  // which gives the two child nodes expected below.
  w.UpDown1[0]->setValue(3);
  w.UpDown1[1]->setValue(1);
  addRows(w, 4);
  ball(w);
  // Answers are consumed in the order of the questions: the draw first, the closing second.
  dialogs.answer(Answer::No);   // no draw
  dialogs.answer(Answer::Yes);  // close
  save(w);
  // The whole list is compared, so an additional dialog or a changed order fails as well. ASSERT
  // is used because the later checks make sense only after a completed save.
  ASSERT_EQ(dialogs.messages(),
            QStringList({S("Не проведена жеребьевка! Провести?"), kCloseQuestion}));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(frmList::SaveDone);

  // The database started without groups, so the first row of kind F is the one just saved.
  const auto g = db().first(Table::FLOWS, data::ofKind(Table::FLOWS, QLatin1Char('F')));
  ASSERT_TRUE(g);
  QTreeWidgetItem* n = node(g->text(fld::FLOW_KEY));
  ASSERT_TRUE(n);
  // The node must hang under the day that was selected when the window opened.
  EXPECT_EQ(tree::nodeKey(n->parent()), comp->day.key);
  EXPECT_EQ(n, main->tv->currentItem()) << "the new group is selected";
  ASSERT_EQ(n->childCount(), 2);
  EXPECT_TRUE(n->child(1)->text(0).contains(S("Поток 2")));
  EXPECT_TRUE(n->text(0).endsWith(" (4)")) << n->text(0).toStdString();
  EXPECT_GE(main->clicks, 1) << "the node selection ran";
  EXPECT_EQ(db().count(Table::GIRLS), 4);
  EXPECT_EQ(g->integer(fld::FLOW_V1), 3);
  // The defaults of the next opening.
  EXPECT_EQ(platform::settings::readInt("sfNum", 0), 3);
  // Prog takes the number of the saved discipline, counted from 1: 1 here, and 3 after the
  // fitness-test save further down.
  EXPECT_EQ(core::state().Prog, 1);
  support::shot(*main->tv, QStringLiteral("builder-saved-tree"));
}

// Runs into the refusals one after another in the same window and compares the FLOWS table with a
// snapshot taken before the first attempt. The final save shows that the refused attempts left the
// window usable.
TEST_F(SaveWindowTest, RefusalsAndTheDrawQuestionWriteNothing) {
  showTree(comp->day.key);
  frmList w;
  addRows(w, 2);
  const auto before = grtest::snapshot(Table::FLOWS);
  save(w);  // no apparatus chosen
  EXPECT_EQ(dialogs.messages().last(), S("Не выбран ни один вид!"));
  ball(w);
  // Yes to the draw question means that the user wants to draw first, so the save stops there
  // without writing.
  dialogs.answer(Answer::Yes);  // draw first
  save(w);
  EXPECT_EQ(dialogs.messages().last(), S("Не проведена жеребьевка! Провести?"));
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, before, grtest::snapshot(Table::FLOWS)), "");
  EXPECT_FALSE(frmList::SaveDone);
  // After the draw no question: a one-row list never asks either.
  w.MixDone = true;
  // MixDone suppresses the draw question, so this single answer goes to the closing question.
  dialogs.answer(Answer::No);  // stay open
  save(w);
  EXPECT_EQ(dialogs.messages().last(), kCloseQuestion);
  // Exactly two entries: the refused attempts have not added their rows to those of the successful
  // save.
  EXPECT_EQ(db().count(Table::GIRLS), 2);
}

// The day-end test follows the start picked in the start-time list, not
// the proposed one (the end of the day's latest-starting item).
TEST_F(SaveWindowTest, TheDayEndTestCountsFromThePickedStart) {
  // Proposed is written as the two time boxes are joined here, "23:30", while picked must match
  // the start list's own spelling with spaces, "23 : 30".
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> items;  // the day's groups
    const char* proposed;
    const char* picked;
    int minutes;
    bool saved;
  };
  // The end must lie before 24:00. 09:00 + 40 min = 09:40 passes although the proposed 23:30 would
  // give 24:10; 23:40 + 40 = 24:20 fails although 10:30 + 40 = 11:10 would pass. 23:15 + 45 is
  // exactly 24:00 and fails, 23:15 + 40 = 23:55 passes.
  const Case cases[] = {
      {"a day ending 23:30, 40 minutes picked at 09:00",
       {{"09:00", "23:30"}},
       "23:30",
       "09 : 00",
       40,
       true},
      {"the same picked at the day's end", {{"09:00", "23:30"}}, "23:30", "23 : 30", 40, false},
      {"a long item ends after the latest-starting one",
       {{"09:00", "23:40"}, {"10:00", "10:30"}},
       "10:30",
       "23 : 40",
       40,
       false},
      {"ending at 24:00 exactly", {{"09:00", "23:15"}}, "23:15", "23 : 15", 45, false},
      {"ending at 23:55", {{"09:00", "23:15"}}, "23:15", "23 : 15", 40, true},
  };
  // A case starts from its own database, since a group saved by the previous one would change the
  // day's items and with them the proposed start.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The old main window and competition are released before the database under them is replaced.
    main.reset();
    comp.reset();
    core::setDb(data::Database::createInMemory());
    comp = std::make_unique<grtest::Competition>();
    main = std::make_unique<TreeFakeMain>();
    int n = 0;
    for (const auto& [from, to] : k.items)
      comp->group(QStringLiteral("g%1").arg(++n), {}, nullptr, from, to);
    showTree(comp->day.key);
    frmList w;
    EXPECT_EQ(w.Text2->text() + ":" + w.Text3->text(), k.proposed);
    // One flow of ten entries: the seconds make the group's minutes.
    w.UpDown1[0]->setValue(100);
    // Ten entries of minutes * 6 seconds last minutes * 60 seconds: 40 gives 240 s each, 2400 s
    // together, which is 40 minutes. The limit of 100 set above keeps them in one flow.
    w.SecBox[0]->setText(QString::number(k.minutes * 6));
    addRows(w, 10);
    ball(w);
    w.MixDone = true;
    // findText gives -1 for an absent text; the ASSERT stops the test there, as index -1 would
    // clear the choice.
    const int i = w.Combo7->findText(k.picked);
    ASSERT_GE(i, 0) << k.picked;
    w.Combo7->setCurrentIndex(i);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal is
    // sent by hand to make the window take the new start.
    emit w.Combo7->activated(i);
    // Confirms the length worked out from the seconds before the end of the day is tested; with
    // another duration the expected results would not apply.
    ASSERT_EQ(w.flowTable().duration, k.minutes);
    // The dialogs object outlives the rounds, so the old messages go first; otherwise the closing
    // question of an earlier case could pass for this one's.
    dialogs.clear();
    dialogs.answer(Answer::Yes);  // close
    save(w);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    // Both sides are booleans: a saved case must end on the closing question, a refused one on
    // some other message.
    EXPECT_EQ(dialogs.messages().last() == kCloseQuestion, k.saved)
        << dialogs.messages().last().toStdString();
    // A successful save adds one group to those prepared for the day, a refusal none.
    EXPECT_EQ(db().count(Table::FLOWS), qint64(k.items.size()) + (k.saved ? 1 : 0));
  }
}

// The builder's timeline check never refuses: on a day that already ends
// after midnight the group at the new start still makes room.
TEST_F(SaveWindowTest, TheTimelineCheckMakesRoomOnADayEndingAfterMidnight) {
  const data::NewRow late = comp->group("late", {}, nullptr, "09:00", "23:50");
  // Moves the stored end of the day to 24:10, a time past midnight that the timeline check has to
  // cope with.
  db().update(Table::DATES, comp->day.id, {{fld::DATE_HOUR_TO, "24"}, {fld::DATE_MIN_TO, "10"}});
  showTree(comp->day.key);
  frmList w;
  addRows(w, 1);
  ball(w);
  // The chosen start is the same 09:00 at which the stored group begins, so the two compete for
  // one slot.
  const int i = w.Combo7->findText("09 : 00");
  ASSERT_GE(i, 0);
  w.Combo7->setCurrentIndex(i);
  emit w.Combo7->activated(i);
  // One answer is enough: a list with a single row brings no draw question.
  dialogs.answer(Answer::Yes);
  save(w);
  ASSERT_EQ(dialogs.messages().last(), kCloseQuestion);
  // The new group comes first and the old one follows it.
  const auto old = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, late.key));
  ASSERT_TRUE(old);
  // The old group must now start when the new one ends: with a duration of 2 minutes, 09:02. The
  // minutes are padded to two digits, and the 09 holds as long as the new group is shorter than an
  // hour.
  EXPECT_EQ(old->text(fld::FLOW_HOUR_FROM) + ":" + old->text(fld::FLOW_MIN_FROM),
            QString("09:%1").arg(w.flowTable().duration, 2, 10, QChar('0')));
}

// Saves the same window twice, once on each day of the event, and so covers the refusal of an
// empty group, its confirmation, staying open and closing.
TEST_F(SaveWindowTest, AnEmptyGroupOnATwoDayEventAndSavingAgain) {
  // The call is qualified because Competition has a member day of its own, which hides the
  // builder's method of that name.
  const data::NewRow day2 = comp->Builder::day(comp->event, S("2-й день"),
                                               {{"DATE_HOUR_FROM", "10"},
                                                {"DATE_MIN_FROM", "00"},
                                                {"DATE_HOUR_TO", "12"},
                                                {"DATE_MIN_TO", "00"}});
  showTree(comp->day.key);
  frmList w;
  w.show();
  w.Check1->setChecked(true);  // "Б.П." only
  w.ImageCombo1[0]->setCurrentIndex(1);
  // No to the question about an empty group ends the save before anything is stored.
  dialogs.answer(Answer::No);
  save(w);
  EXPECT_EQ(dialogs.messages().last(),
            S("Список спортсменов не заполненн. Создать 'пустую' группу?"));
  EXPECT_EQ(db().count(Table::FLOWS), 0);

  // The two answers go to two questions of one save: first the empty group, then the closing.
  dialogs.answer(Answer::Yes);  // an empty group
  dialogs.answer(Answer::No);   // stay for another day
  save(w);
  EXPECT_EQ(dialogs.messages().last(),
            kCloseQuestion + QChar(13) +
                S("(Если группа выступает еще в другой день, вы можете, не закрывая форму, "
                  "изменить дату/время, настройки, и еще раз сохранить форму)"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(db().count(Table::FLOWS), 1);
  // Even without entries the group gets one flow.
  EXPECT_EQ(db().count(Table::SUBFLOWS), 1);

  // The same settings once more on the second day.
  const int i2 = int(std::find(w.DayKeys.begin(), w.DayKeys.end(), day2.key) - w.DayKeys.begin());
  ASSERT_LT(i2, int(w.DayKeys.size()));
  w.Combo6->setCurrentIndex(i2);
  // This time both answers are Yes: create the empty group, then close the window.
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::Yes);
  save(w);
  // Counted by parent, because the group saved on the first day is still stored and would be
  // counted too.
  EXPECT_EQ(db().count(Table::FLOWS, data::Where::eq(fld::FLOW_PARENT, day2.key)), 1);
  EXPECT_FALSE(w.isVisible());
}

// The trigger rejects the entry, which is written after its group and flow. Empty FLOWS and
// SUBFLOWS therefore show that rows already inserted were rolled back, and the unchanged child
// count that the tree was not touched.
TEST_F(SaveWindowTest, AFailedSaveIsShownAndNothingReachesTheTree) {
  showTree(comp->day.key);
  frmList w;
  addRows(w, 1);
  ball(w);
  db().exec(
      QStringLiteral("CREATE TRIGGER fail_on_purpose BEFORE INSERT ON GIRLS "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  const int nodes = node(comp->day.key)->childCount();
  save(w);
  // The single row avoids the draw question and a failed save does not get to the closing
  // question, so the error is the one message.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().front().contains(S("База данных отклонила изменение записи")))
      << dialogs.messages().front().toStdString();
  EXPECT_EQ(db().count(Table::FLOWS), 0);
  EXPECT_EQ(db().count(Table::SUBFLOWS), 0);
  EXPECT_EQ(node(comp->day.key)->childCount(), nodes);
  EXPECT_FALSE(frmList::SaveDone);
}

TEST_F(SaveWindowTest, FitnessTestsKeepTheirExercisesForTheNextGroup) {
  showTree(comp->day.key);
  frmList w;
  // A known old value makes it visible whether a save rewrites the setting: the new group must
  // replace it, the re-build must leave it.
  platform::settings::write("OFPExString", "old|");
  w.ImageCombo2->setCurrentIndex(2);
  // The handler of the discipline box is called directly, since setting the index from code is not
  // a user's click.
  w.ImageCombo2_Click();
  addRows(w, 1);
  // The second exercise is ticked, yet it must be stored as the first one: the group numbers the
  // ticked exercises and not the list positions.
  w.ListView2->item(1)->setCheckState(Qt::Checked);
  dialogs.answer(Answer::Yes);
  save(w);
  ASSERT_EQ(dialogs.messages().last(), kCloseQuestion);
  const auto g = db().first(Table::FLOWS, data::ofKind(Table::FLOWS, QLatin1Char('F')));
  EXPECT_TRUE(g->yes(fld::FLOW_OFP));
  EXPECT_EQ(g->integer(fld::FLOW_OFP_N), 1);
  EXPECT_EQ(g->text(fld::FLOW_OFP_EX1), w.ListView2->item(1)->text());
  EXPECT_EQ(platform::settings::read("OFPExString", QString()), w.exercises().namesText());
  EXPECT_EQ(core::state().Prog, 3);

  // A re-build of it keeps the stored exercise list of the settings.
  platform::settings::write("OFPExString", "old|");
  // From here on the same group is re-built: ChangeFlow and chFlowCode must name it before the
  // second window is constructed, because the constructor loads it.
  frmList::SaveDone = false;
  main->SelectNode(g->text(fld::FLOW_KEY));
  core::state().ChangeFlow = true;
  core::state().chFlowCode = g->text(fld::FLOW_KEY);
  frmList r;
  EXPECT_EQ(r.ListView2->count(), 1) << "only the group's own exercises";
  EXPECT_EQ(r.Label9->text(), "1");
  save(r);
  EXPECT_EQ(dialogs.messages().last(), S("Группа пересоздана."));
  EXPECT_EQ(platform::settings::read("OFPExString", QString()), "old|");
  // One group with one exercise is left, so the re-build has replaced the old group and not added
  // a second.
  EXPECT_EQ(db().count(Table::FLOWS, data::Where::eq(fld::FLOW_OFP_N, 1)), 1);
}

// Covers the question for the team's name: an empty input ends the save before the timeline is
// touched, a typed name ends up in the window, in the group's full name and in the database.
TEST_F(SaveWindowTest, AnArtisticTeamIsNamedBeforeAnythingIsWritten) {
  // A group at the new group's start would be moved by the timeline check.
  comp->group("other", {}, nullptr, "09:00", "09:30");
  showTree(comp->day.key);
  frmList w;
  // Position 7 of the box is discipline 8, artistic, as the box counts from 0 and the disciplines
  // from 1.
  w.ImageCombo2->setCurrentIndex(7);
  w.ImageCombo2_Click();
  // The artistic panel's sex, category and stage boxes.
  w.Combo17->setCurrentIndex(1);
  w.Combo18->setCurrentIndex(11);  // the team, the last of the women's categories
  w.Option5[1]->setChecked(true);
  // City and coach are filled in because the proposed team name is put together from them.
  BuilderRow r;
  r.name = "A";
  r.city = S("Тверь");
  r.coach = S("Тренер А");
  w.list().add(r);
  w.CalcLabels();

  const auto before = grtest::snapshot(Table::FLOWS);
  // The empty string stands for an input dialog left without a name.
  dialogs.answerInput(QString());
  save(w);
  // The input must be the last dialog shown, so no closing question followed it.
  ASSERT_EQ(dialogs.shown().back().kind, platform::ScriptedDialogs::Shown::Input);
  EXPECT_EQ(dialogs.shown().back().text, S("Введите название Команды:"));
  EXPECT_EQ(dialogs.shown().back().title, S("Команда"));
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, before, grtest::snapshot(Table::FLOWS)), "")
      << "an empty answer leaves the day as it was";

  dialogs.answerInput(S("Тверь, Тренер А, Ж"));
  dialogs.answer(Answer::Yes);
  save(w);
  // The panel joins the typed team name and the chosen stage, and FLOW_FULLNAME must end with the
  // same text.
  EXPECT_EQ(w.Panel[7]->text(), S("Группа: Тверь, Тренер А, Ж. Финал"));
  const auto g = db().first(Table::FLOWS, data::Where::eq(fld::FLOW_ART, true));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->text(fld::FLOW_FULLNAME).endsWith(S(" Группа: Тверь, Тренер А, Ж. Финал")));
  // The stored number is the position 11 picked in the category box above.
  EXPECT_EQ(g->integer(fld::FLOW_ART_AGE_NUMBER), 11);
  EXPECT_FALSE(g->yes(fld::FLOW_ART_TYPE));
  EXPECT_TRUE(
      db().first(Table::DATES, data::keyIs(Table::DATES, comp->day.key))->yes(fld::DATE_ART));
}

// Stored groups of each discipline open on their discipline, its own
// settings and the locked choices.
TEST_F(SaveWindowTest, EveryDisciplineLoadsForARebuild) {
  // The fields in more are added to the discipline's basic ones; item is the discipline number
  // expected in the window, and check looks at its own controls.
  struct Case {
    support::Sport sport;
    data::FieldValues more;
    int item;
    std::function<void(frmList&)> check;
  };
  const Case cases[] = {
      {support::Sport::Rhythmic,
       {{"FLOW_MAX_D", 12}, {"FLOW_PROG", "0"}, {"FLOW_V1", 6}, {"FLOW_VID", S("1 вид")}},
       1,
       [](frmList& w) {
         EXPECT_EQ(w.Combo8->currentIndex(), 2) << "12 keeps the opening's choice";
         EXPECT_TRUE(w.Option1[1]->isChecked());
         // Code 6 reads as "3+2" in the standard list. The men's case below stores the same 6 and
         // must show an item of its own list, so the list has to fit the discipline before the
         // code is looked up.
         EXPECT_EQ(w.ImageCombo1[0]->currentText(), "3+2");
         EXPECT_TRUE(w.ImageCombo2->isHidden() || !w.ImageCombo2->isEnabled());
       }},
      {support::Sport::Aesthetic,
       {{"FLOW_EST_GR", 2}, {"FLOW_EST_SHORT", 1}, {"FLOW_MAX_D", 8}},
       4,
       [](frmList& w) {
         EXPECT_EQ(w.Combo9->currentIndex(), 2);
         EXPECT_TRUE(w.Check7->isChecked());
         // The stored 8 selects the first item, while the 12 of the rhythmic case selects the
         // third.
         EXPECT_EQ(w.Combo8->currentIndex(), 0);
         EXPECT_EQ(w.memberSlots(), 15);
       }},
      {support::Sport::Aerobics,
       {{"FLOW_AER_CAT", 2}, {"FLOW_AER_AGE", 1}},
       5,
       [](frmList& w) {
         EXPECT_EQ(w.Combo10->currentIndex(), 2);
         EXPECT_FALSE(w.Combo10->isEnabled());
         EXPECT_EQ(w.Combo11->currentIndex(), 1);
       }},
      {support::Sport::Men,
       {{"FLOW_MAN_CAT", 2}, {"FLOW_V1", 6}, {"FLOW_VID", S("1 вид")}},
       6,
       [](frmList& w) {
         EXPECT_EQ(w.Combo12->currentIndex(), 2);
         EXPECT_FALSE(w.Combo12->isEnabled());
         EXPECT_EQ(w.ImageCombo1[0]->currentText(), S("1+1 произвольная программа"));
       }},
      {support::Sport::Kata,
       {{"FLOW_KAT_TYPE", 1}, {"FLOW_KAT_AGE", 1}},
       7,
       [](frmList& w) {
         EXPECT_EQ(w.Combo14->currentIndex(), 1);
         EXPECT_FALSE(w.Combo14->isEnabled());
         EXPECT_EQ(w.memberSlots(), 3);
       }},
      {support::Sport::Artistic,
       {{"FLOW_SEC", 150}},
       8,
       [](frmList& w) {
         EXPECT_EQ(w.SecBox[8]->text(), "150");
         // The stored 150 must reach box 8 alone; box 0 keeps its initial 120.
         EXPECT_EQ(w.SecBox[0]->text(), "120");
       }},
  };
  // The groups pile up on the same day, so each round selects its group by key and sets chFlowCode
  // anew before the window is built.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    data::FieldValues f = support::disciplineFields(c.sport);
    for (const auto& m : c.more) f.emplace_back(m);
    const data::NewRow g = comp->group(QStringLiteral("g%1").arg(c.item), f);
    comp->girl(comp->flow(g, S("Поток 1")), "A", 1);
    showTree(g.key);
    core::state().ChangeFlow = true;
    core::state().chFlowCode = g.key;
    frmList w;
    EXPECT_EQ(w.discipline(), c.item);
    // A stored group keeps its discipline, so the choice is locked during a re-build.
    EXPECT_FALSE(w.ImageCombo2->isEnabled());
    EXPECT_EQ(w.list().count(), 1);
    c.check(w);
  }
}

// What a save stores, a re-build loads: the settings read from the window
// before the save and from the re-built window agree.
TEST_F(SaveWindowTest, ASavedGroupReopensWithTheSameSettings) {
  // The function set changes the controls of a newly opened window; whatever it leaves alone is
  // compared with its opening value.
  struct Case {
    const char* what;
    std::function<void(frmList&)> set;
  };
  const Case cases[] = {
      {"individual, two apparatus, rotation, by grade",
       [](frmList& w) {
         w.Combo23->setCurrentIndex(4);
         w.Combo3->setCurrentIndex(2);
         w.ImageCombo1[0]->setCurrentIndex(3);
         w.ImageCombo1[1]->setCurrentIndex(5);
         w.Check5->setChecked(true);
         w.Option1[1]->setChecked(true);
         w.Combo5->setCurrentText("B");
         w.SecBox[0]->setText("95");
         w.UpDown1[0]->setValue(4);
         w.Combo8->setCurrentIndex(1);
       }},
      {"group of trios",
       [](frmList& w) {
         w.ImageCombo2->setCurrentIndex(1);
         w.ImageCombo2_Click();
         w.Combo21->setCurrentIndex(2);
         w.Combo3->setCurrentIndex(1);
         w.ImageCombo1[0]->setCurrentIndex(2);
       }},
      {"aesthetic, short programme",
       [](frmList& w) {
         w.ImageCombo2->setCurrentIndex(3);
         w.ImageCombo2_Click();
         w.Check7->setChecked(true);
         w.Combo9->setCurrentIndex(2);
       }},
      {"men's groups",
       [](frmList& w) {
         w.ImageCombo2->setCurrentIndex(5);
         w.ImageCombo2_Click();
         w.Combo12->setCurrentIndex(2);
         w.Combo3->setCurrentIndex(1);
         w.ImageCombo1[0]->setCurrentIndex(4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round ended in re-build mode; without this the window would load that round's
    // group instead of starting a new one.
    core::state().ChangeFlow = false;
    showTree(comp->day.key);
    frmList w;
    c.set(w);
    addRows(w, 2);
    w.MixDone = true;
    // Read before the save, because the window stays open and may change its controls for the next
    // group.
    const saving::GroupSettings a = saving::readSettings(w);
    dialogs.answer(Answer::No);
    save(w);
    ASSERT_EQ(dialogs.messages().last(), kCloseQuestion);
    // Staying open proposes the next group's start: the saved group's end,
    // on the day.
    const auto g = core::db().first(Table::FLOWS, data::Where(), QStringLiteral("FLOW_ID DESC"));
    ASSERT_TRUE(g);
    const QString key = g->text(fld::FLOW_KEY);
    EXPECT_EQ(tree::SelectedKey(*main->tv), comp->day.key);
    EXPECT_EQ(w.Text2->text() + ":" + w.Text3->text(),
              g->text(fld::FLOW_HOUR_TO) + ":" + g->text(fld::FLOW_MIN_TO));

    core::state().ChangeFlow = true;
    core::state().chFlowCode = key;
    frmList r;
    const saving::GroupSettings b = saving::readSettings(r);
    EXPECT_EQ(b.discipline, a.discipline);
    EXPECT_EQ(b.group, a.group);
    EXPECT_EQ(b.est, a.est);
    EXPECT_EQ(b.groupType, a.groupType);
    EXPECT_EQ(b.vidPos, a.vidPos);
    EXPECT_EQ(b.wa, a.wa);
    // Boxes that are not enabled take no part in the group, so their positions need not survive
    // the round trip.
    for (int i = 0; i < 6; ++i)
      if (a.orderEnabled[size_t(i)]) {
        EXPECT_EQ(b.orderPos[size_t(i)], a.orderPos[size_t(i)]) << i;
      }
    EXPECT_EQ(b.vert, a.vert);
    EXPECT_EQ(b.byYear, a.byYear);
    EXPECT_EQ(b.maxDPos, a.maxDPos);
    EXPECT_EQ(b.letter, a.letter);
    EXPECT_EQ(b.numSf, a.numSf);
    EXPECT_EQ(b.minSf, a.minSf);
    EXPECT_EQ(b.sec, a.sec);
    EXPECT_EQ(b.manCat, a.manCat);
    EXPECT_EQ(b.estGr, a.estGr);
    EXPECT_EQ(b.estShort, a.estShort);
    EXPECT_EQ(b.memberSlots, a.memberSlots);
    // The cases here with a higher number are 4 and 6, which do not use these age and year
    // settings, so their values are not compared.
    if (a.discipline <= 3) {
      EXPECT_EQ(b.ageGroup, a.ageGroup);
      EXPECT_EQ(b.categoryPos, a.categoryPos);
      EXPECT_EQ(b.yearFrom, a.yearFrom);
      EXPECT_EQ(b.yearTo, a.yearTo);
    }
    EXPECT_EQ(r.list().count(), 2);
  }
}

// A stored team group with marks, re-built: loaded, saved in its place,
// the old rows gone.
struct RebuildTest : SaveWindowTest {
  // The group to be re-built stands first on the day, the other one runs from 10:00 to 11:00 and
  // shows what happens to its neighbours.
  data::NewRow group, later;
  // The start numbers 7, 2, 5 and 9 are spread unsorted over two flows to show that loading sorts
  // across flows. The mark and the result on the old entries must not reach the new ones. The
  // re-build state is set last, since the base SetUp resets it.
  void SetUp() override {
    SaveWindowTest::SetUp();
    group = comp->group("old", {{"FLOW_GROUP", 1},
                                {"FLOW_GROUP_TYPE", 0},
                                {"FLOW_VID", S("1 вид")},
                                {"FLOW_V1", 3},
                                {"FLOW_NUM_SF", 3},
                                {"FLOW_MIN_SF", 1},
                                {"FLOW_SEC", 150},
                                {"FLOW_AGE_GROUP_NUM", 12},
                                {"FLOW_AGE_FROM", "2012"},
                                {"FLOW_AGE_TO", "2014"}});
    const auto f = comp->flow(group, S("Поток 1"));
    comp->girl(f, S("Седьмая"), 7, {{"GIRL_POST", S("Автор")}})
        .team({S("Аня"), S("Вера")})
        .marks({{"RES_V1D1", 2.5}});
    comp->girl(f, S("Вторая"), 2, {{"GIRL_RESULT", 12.5}});
    const auto f2 = comp->flow(group, S("Поток 2"));
    comp->girl(f2, S("Пятая"), 5);
    comp->girl(f2, S("Девятая"), 9);
    later = comp->group("later", {}, nullptr, "10:00", "11:00");
    comp->girl(comp->flow(later, S("Поток 1")), S("Оля"), 1);
    showTree(group.key);
    core::state().ChangeFlow = true;
    core::state().chFlowCode = group.key;
  }
};

// Sorted by start number the entries are 2, 5, 7, 9, so the entry with 7 is at index 2 and gets
// the new number 3.
TEST_F(RebuildTest, TheGroupLoadsWithItsSettingsAndEntries) {
  frmList w;
  EXPECT_EQ(w.discipline(), 2);
  EXPECT_FALSE(w.ImageCombo2->isEnabled());
  EXPECT_FALSE(w.Combo21->isEnabled());
  EXPECT_EQ(w.Combo3->currentText(), S("1 вид"));
  EXPECT_EQ(w.ImageCombo1[0]->currentText(), S("Мяч"));
  EXPECT_EQ(w.SecBox[1]->text(), "150");
  EXPECT_EQ(w.SecBox[0]->text(), "120") << "only the group's own seconds box";
  EXPECT_EQ(w.Combo1->currentText(), "2012");
  // The boxes show the group's own start, not the end of the day that a new group would be
  // offered.
  EXPECT_EQ(w.Text2->text() + w.Text3->text(), "0900");
  ASSERT_EQ(w.list().count(), 4);
  EXPECT_EQ(w.list().rows()[0].name, S("Вторая"));
  EXPECT_EQ(w.list().rows()[2].name, S("Седьмая"));
  EXPECT_EQ(w.list().rows()[2].number, "3");
  // A member slot reads name*birth*grade and ends with a bar. Two named slots and seven blank ones
  // make the nine of a team, and the author follows the last bar.
  EXPECT_EQ(w.list().rows()[2].members,
            S("Аня**|Вера**|") + QString("**|").repeated(7) + S("Автор"));
  // Three a flow, at least one in the last: flows of 3 and 1.
  EXPECT_EQ(w.Text6[0]->text(), "3");
  EXPECT_EQ(w.list().rows()[2].flow, "1");
  EXPECT_EQ(w.list().rows()[3].flow, "2");
  // Loading does not count as a draw, so saving this group asks the question again.
  EXPECT_FALSE(w.MixDone);
  // The proposed start was the day's end, 11:00 after "later"; the group
  // stands on the day already, so its length comes off.
  EXPECT_GT(w.flowTable().duration, 0);
  // In seconds since midnight: with a duration of 10 minutes, 39600 - 600 = 39000, that is 10:50.
  EXPECT_EQ(w.StartSeconds, 11 * 3600 - w.flowTable().duration * 60);
  support::shot(w, QStringLiteral("builder-rebuild-loaded"));
}

TEST_F(RebuildTest, SavedInPlaceOfTheOldGroup) {
  frmList w;
  w.show();
  dialogs.answer(Answer::No);  // no draw
  save(w);
  ASSERT_EQ(dialogs.messages(),
            QStringList({S("Не проведена жеребьевка! Провести?"), S("Группа пересоздана.")}));
  EXPECT_FALSE(w.isVisible());

  EXPECT_FALSE(db().first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key)));
  EXPECT_EQ(db().count(Table::SUBFLOWS, data::branchOf(Table::SUBFLOWS, group.fullKey)), 0);
  // The one mark belonged to the old group and goes with it.
  EXPECT_EQ(db().count(Table::RES), 0);
  EXPECT_EQ(db().count(Table::GIRLS), 5) << "four re-built and the later group's";
  EXPECT_EQ(db().count(Table::GIRLS, data::Where(QStringLiteral("\"GIRL_RESULT\" > 0"))), 0);
  EXPECT_EQ(db().count(Table::TEAMS), 4) << "one per team, the old one gone";
  EXPECT_FALSE(node(group.key)) << "the old node left the tree";

  // The new group keeps the old one's place: first in the day, at 09:00.
  QTreeWidgetItem* day = node(comp->day.key);
  ASSERT_EQ(day->childCount(), 2);
  const QString first = tree::nodeKey(day->child(0));
  EXPECT_NE(first, later.key);
  const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, first));
  EXPECT_EQ(g->text(fld::FLOW_HOUR_FROM) + g->text(fld::FLOW_MIN_FROM), "0900");
  EXPECT_EQ(g->integer(fld::FLOW_GROUP), 1);
  const auto l = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, later.key));
  EXPECT_EQ(l->text(fld::FLOW_HOUR_FROM) + ":" + l->text(fld::FLOW_MIN_FROM),
            g->text(fld::FLOW_HOUR_TO) + ":" + g->text(fld::FLOW_MIN_TO))
      << "the recomputation chains the later group after it";
  support::shot(*main->tv, QStringLiteral("builder-rebuilt-tree"));
}

TEST_F(RebuildTest, CancellingLeavesTheOldGroupUntouched) {
  // Six tables are copied in full, so a changed value is noticed as well as a changed number of
  // rows.
  std::vector<std::vector<QVariantList>> before;
  for (Table t :
       {Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::RES, Table::TEAMS, Table::DATES})
    before.push_back(grtest::snapshot(t));
  {
    // The inner block destroys the window before the comparison, so whatever it does on its way
    // out is covered too.
    frmList w;
    w.show();
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(w.closeStep());
  }
  // Counts along with the loop, which must list the tables in the same order as the first one for
  // the snapshots to pair up.
  int i = 0;
  for (Table t :
       {Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::RES, Table::TEAMS, Table::DATES})
    EXPECT_EQ(grtest::describeDiff(t, before[size_t(i++)], grtest::snapshot(t)), "");
  EXPECT_TRUE(node(group.key));
}

// With a key that finds no group the window opens as for a new one: an empty list and a free
// choice of discipline.
TEST_F(RebuildTest, AGroupNoLongerStoredLoadsNothing) {
  core::state().chFlowCode = "999F";
  frmList w;
  EXPECT_EQ(w.list().count(), 0);
  EXPECT_TRUE(w.ImageCombo2->isEnabled());
}

}  // namespace
