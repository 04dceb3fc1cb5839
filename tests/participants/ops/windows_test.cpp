/*
 * Tests the small windows that replace a value across an event or choose a flow. The Rename
 * fixture builds its entries, opens a flow in the list and selects the first row, from which each
 * rename window takes the old value. A test then types a new value, presses a button, and checks
 * the messages, the stored rows and sometimes the list. The flow chooser needs no list and is
 * tested directly on a builder's database.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fixture.h"
#include "participants/ops/frmchange.h"

using data::Table;

namespace {

// The percent sign and underscore are LIKE wildcards and the quotes are special to SQL or to the
// text cleaning, so the name must be matched as plain text.
const char* const kClub = "Клуб \"Сокол\" 100%_А";

// One event over two days, a second event with the same club, and a club
// that a pattern made of the old name would also match.
class Rename : public OpsTest {
 protected:
  // These members are initialised in declaration order, after the base class and before SetUp, so
  // the rows here exist before the ones SetUp adds.
  support::Node ev = b.event(S("Кубок"));
  support::Node d1 = ev.day(S("1-й день"));
  support::Node g1 = d1.group(S("Юниорки"), support::Sport::Rhythmic);
  support::Node f1 = g1.flow(S("Поток 1"));
  support::Node g2 = ev.day(S("2-й день")).group(S("Финал"), support::Sport::Rhythmic);
  support::Node f2 = g2.flow(S("Поток 1"));
  support::Node other = b.event(S("Другой"))
                            .day(S("1-й день"))
                            .group(S("Г"), support::Sport::Rhythmic)
                            .flow(S("Поток 1"))
                            .girl(S("Чужая"), 1, {{"GIRL_TEAM", S(kClub)}});
  // As a LIKE pattern, 100%_А would match 100XYА, with X for the percent sign and Y for the
  // underscore.
  support::Node look = f1.girl(S("Похожая"), 4, {{"GIRL_TEAM", S("Клуб \"Сокол\" 100XYА")}});

  void SetUp() override {
    OpsTest::SetUp();
    f1.girl(S("Анна"), 1,
            {{"GIRL_TEAM", S(kClub)},
             {"GIRL_CITY", S("Тверь")},
             {"GIRL_COACH", S("Иванова")},
             {"GIRL_CATEGORY", S("КМС")}})
        .team({S("Член")}, {{"TEAM_CATEGORY1", S("КМС")}});
    f1.girl(S("Бета"), 2, {{"GIRL_TEAM", S(kClub)}, {"GIRL_CITY", S("Тверь")}});
    // The same club in lower case. SQLite's own case folding covers ASCII only, so finding this
    // Cyrillic name takes more than a plain LIKE or NOCASE.
    f1.girl(S("Вера"), 3, {{"GIRL_TEAM", S("клуб \"сокол\" 100%_а")}});
    f2.girl(S("Галя"), 1, {{"GIRL_TEAM", S(kClub)}});
    f2.girl(S("Дина"), 2, {{"GIRL_TEAM", S(kClub)}, {"GIRL_CITY", S("Тверь")}});
    show();
    select(f1.key);
    // The first row is Анна by start number, and she has a club, city, coach and grade, so every
    // rename window has an old value to show.
    lv->setCurrentItem(lv->topLevelItem(0));
  }
  QStringList column(int col) const {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(col);
    return out;
  }
  // Counts exact matches in the whole database, the other event included. The value is bound, but
  // the field name goes into the SQL as it is.
  qint64 holding(const char* field, const QString& value) {
    return db.count(Table::GIRLS, data::Where(QStringLiteral("%1 = ?").arg(field), {value}));
  }
};

TEST_F(Rename, AClubChangesInEveryEntryOfTheEventOnly) {
  participants::frmChangeClub w(c, &owner);
  EXPECT_EQ(w.windowTitle(), S("Изменить название Клуба"));
  EXPECT_EQ(w.Text1[0]->text(), S(kClub));
  EXPECT_TRUE(w.Text1[0]->isReadOnly());
  EXPECT_EQ(w.Text1[1]->text(), S(kClub));
  w.show();
  w.Text1[1]->setText(S("  Спарта #1 \"Олимп\"  "));
  QTest::mouseClick(w.Command1[0], Qt::LeftButton);
  // Outer spaces are trimmed, # becomes № and straight quotes become «».
  const QString cleaned = S("Спарта №1 «Олимп»");
  EXPECT_EQ(w.Text1[1]->text(), cleaned);
  EXPECT_EQ(dialogs.messages(), QStringList{S("Выполнено замен - 5")});
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Анна, Бета, Вера, Галя and Дина: both days of the event, and the lower-case spelling too.
  EXPECT_EQ(holding("GIRL_TEAM", cleaned), 5);
  EXPECT_EQ(girl(other.key).text("GIRL_TEAM"), S(kClub));
  EXPECT_EQ(girl(look.key).text("GIRL_TEAM"), S("Клуб \"Сокол\" 100XYА"));
  // The list shows the rows the database changed, letter case aside.
  EXPECT_EQ(column(tree::colTeam),
            (QStringList{cleaned, cleaned, cleaned, S("Клуб \"Сокол\" 100XYА")}));
}

TEST_F(Rename, TheSameCityAgainChangesNothingAndTheWindowStays) {
  lv->setCurrentItem(lv->topLevelItem(0));
  participants::frmChangeCity w(c, &owner);
  w.show();
  // After trimming this equals the old value, so the comparison has to be made on the cleaned
  // text.
  w.Text1[1]->setText(S("  Тверь "));
  QTest::mouseClick(w.Command1[0], Qt::LeftButton);
  EXPECT_EQ(w.Text1[1]->text(), S("Тверь"));
  EXPECT_EQ(dialogs.messages(), QStringList{S("Ничего не изменено!")});
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_TRUE(w.isVisible());
  // A change of letter case alone is a change.
  dialogs.clear();
  w.Text1[1]->setText(S("ТВЕРЬ"));
  QTest::mouseClick(w.Command1[0], Qt::LeftButton);
  // Анна and Бета on the first day and Дина on the second.
  EXPECT_EQ(dialogs.messages(), QStringList{S("Выполнено замен - 3")});
  EXPECT_EQ(holding("GIRL_CITY", S("ТВЕРЬ")), 3);
}

TEST_F(Rename, ACoachIsStoredAsTypedAndAGradeLeavesTheMembers) {
  {
    participants::frmChangeCoach w(c, &owner);
    EXPECT_EQ(w.Text1[0]->text(), S("Иванова"));
    w.show();
    w.Text1[1]->setText(S(" Иванова \"Н\" "));
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    // A coach's name keeps its outer spaces and straight quotes, unlike a club's name.
    EXPECT_EQ(holding("GIRL_COACH", S(" Иванова \"Н\" ")), 1);
    EXPECT_EQ(girl(lv->topLevelItem(0)->text(tree::colKey)).text("GIRL_TEAM"), S(kClub));
  }
  {
    participants::frmChangeCategory w(c, &owner);
    w.show();
    w.Text1[1]->setText(S("Мастер\tспорта"));
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    // In a grade the tab is turned into a space.
    EXPECT_EQ(holding("GIRL_CATEGORY", S("Мастер спорта")), 1);
    EXPECT_EQ(db.first(Table::TEAMS)->text("TEAM_CATEGORY1"), S("КМС"));
  }
}

TEST_F(Rename, CancelClosesWithoutChanges) {
  participants::frmChangeClub w(c, &owner);
  w.show();
  w.Text1[1]->setText(S("Другое"));
  QTest::mouseClick(w.Command1[1], Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // Four exact spellings in this event and one in the other; Вера's lower-case club is not
  // counted.
  EXPECT_EQ(holding("GIRL_TEAM", S(kClub)), 4 + 1);
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(FlowSelect, OffersTheGroupsFlowsByNameAndReturnsTheChosenOne) {
  support::Builder b;
  auto g = b.event(S("Кубок")).day(S("1-й день")).group(S("Юниорки"));
  auto late = g.flow(S("11:00-11:30 Поток 2"));
  // A row of kind K lies under the same group but must not be offered, which is why the count
  // below is 2.
  b.flow(g, S("10:30-10:40 Разминка"), {}, 'K');
  auto early = g.flow(S("10:00-10:30 Поток 1"));
  for (bool rows : {false, true}) {
    participants::frmFlowSelect w(b.database(), g.key, late.key, rows);
    ASSERT_EQ(w.ImageCombo3->count(), 2);
    EXPECT_EQ(w.ImageCombo3->itemText(0), S("10:00-10:30 Поток 1"));
    // With the flag set, the flow passed in is preselected; without it, the first by name is. The
    // later flow was added first, so index 0 also proves the sorting.
    EXPECT_EQ(w.ImageCombo3->currentIndex(), rows ? 1 : 0);
    w.show();
    QTest::mouseClick(w.Command1[0], Qt::LeftButton);
    EXPECT_EQ(w.chosen(), rows ? late.key : early.key);
  }
  participants::frmFlowSelect w(b.database(), g.key, late.key, true);
  EXPECT_EQ(w.windowTitle(), S("Выбрать поток"));
  w.show();
  QTest::mouseClick(w.Command1[1], Qt::LeftButton);
  // The later flow was preselected here, yet cancelling must return an empty key instead of it.
  EXPECT_TRUE(w.chosen().isEmpty());
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

}  // namespace
