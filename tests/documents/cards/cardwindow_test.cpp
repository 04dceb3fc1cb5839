// The card button of the real participant card, offscreen: the question,
// the writer it runs, what the document prints and the progress the user
// sees.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include "cardfixture.h"
#include "documents/cards/cardframe.h"
#include "documents/dialogs/frmwait.h"
#include "opened.h"
#include "platform/shell.h"
#include "support/docxread.h"
#include "support/shots.h"

using cardtest::S;
using documents::frmWait;
using participants::frmGirl;

namespace {

// What the progress window's percentage line reads, step after step: the
// text before each move of the bar, and the last one when the window goes.
class ProgressLog : public QObject {
 public:
  // The log has to exist before the button is pressed, because it hears only the moves made after
  // this connection. Asking for the window here also brings it up early, so the run reports into
  // the same instance that is being watched.
  ProgressLog() {
    frmWait& w = frmWait::get();
    // The handler reads the label and ignores the new bar value, so it records the text that stood
    // there when the bar moved. With `this` as context, Qt drops the connection when the log is
    // destroyed.
    connect(w.ProgressBar1, &QProgressBar::valueChanged, this,
            [this, &w] { add(w.Label2->text()); });
    // The bar's signal alone would miss the closing text, since no further move follows it; the
    // filter picks it up when the window hides.
    w.installEventFilter(this);
    label_ = w.Label2;
  }
  // Texts in order of appearance, with neighbouring repeats folded into one. The strings are
  // copies, so they can still be compared after the window is unloaded.
  QStringList texts;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The label is still alive at the Hide event, so its last text can be read here. Returning
    // false afterwards lets the window handle the event as usual.
    if (e->type() == QEvent::Hide) add(label_->text());
    return false;
  }

 private:
  void add(const QString& t) {
    // The design caption before the run started is no step of it.
    if (texts.isEmpty() && t == QLatin1String("0%")) return;
    // Only a repeat of the previous text is dropped: "10%", "10%", "20%" becomes two entries,
    // while a run that fell back from "20%" to "10%" would show as a third and fail the
    // comparison.
    if (texts.isEmpty() || texts.back() != t) texts << t;
  }
  QLabel* label_ = nullptr;
};

// The list of opened documents and the progress window are shared by the whole test process, so
// this fixture resets them around each test. The database nodes, the scripted dialogs and the card
// helpers come from the base fixture.
struct CardButton : cardtest::Card {
  void SetUp() override {
    cardtest::Card::SetUp();
    // `openedCard()` insists on exactly one document, so anything left in the list by an earlier
    // test would break the count.
    platform::clearOpenedDocuments();
  }
  // googletest runs this even after a failed ASSERT, so a test that stops halfway leaves neither a
  // progress window nor a temporary folder behind. `removeOpenedCards()` finds the folders through
  // the opened list and empties that list itself.
  void TearDown() override {
    frmWait::unload();
    cardtest::removeOpenedCards();
  }

  // Presses the card button, answering the question with `answer`.
  void press(frmGirl& card, platform::Answer answer = platform::Answer::Yes) {
    // The answer is set before the click because the question, the writing and the opening all
    // happen inside it. When `press()` returns the run is over and its results can be checked at
    // once.
    dialogs.answer(answer);
    QTest::mouseClick(card.Command1[2], Qt::LeftButton);
  }
  support::Docx openedCard() {
    const QStringList opened = platform::openedDocuments();
    // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded and
    // the function goes on. With nothing opened the caller gets a default document in place of a
    // call to `back()` on an empty list.
    EXPECT_EQ(opened.size(), 1);
    return opened.isEmpty() ? support::Docx{} : support::readDocx(opened.back());
  }
};

// The first entry is the caption shown before any percentage. There is no "90%" here: the team
// test inserts it at index 9, just before "100%", so adding or removing a step means changing that
// index too.
const QStringList kIndividualSteps = {S("Карточка"), "10%", "20%", "30%", "40%",
                                      "50%",         "60%", "70%", "80%", "100%"};

TEST_F(CardButton, PrintsTheUnsavedNameAndRunsTheIndividualProgress) {
  auto g = day.group(S("10:00-11:00 Группа: Юниорки"));
  auto f = g.flow(S("Поток 1"));
  auto anna = f.girl(S("Анна"), 1,
                     {{"GIRL_CITY", S("Тверь")},
                      {"GIRL_RESULT_V2", 12.5},
                      {"GIRL_POS_V2", 3},
                      {"GIRL_RESULT", 12.5},
                      {"GIRL_POS", 3},
                      {"GIRL_POST", S("Сидорова")}});
  listRow(anna, f);
  frmGirl card(open(f.key, discOf(g), false));
  ASSERT_TRUE(card.Command1[2]->isEnabled());
  // The stored name is replaced in the box and never saved, so the document can show the new name
  // only if the card's own fields are read.
  card.Text1[0]->clear();
  cardtest::typeText(card.Text1[0], S("Анна Петрова"));

  ProgressLog log;
  press(card);
  // This one is fatal because the next lines index the first dialog. The exact count comes last
  // and prints all the messages, so an unexpected error box is named in the failure.
  ASSERT_GE(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, S("Cформировать документ 'Карточка спортсмена'?"));
  EXPECT_EQ(dialogs.shown()[0].text[0], QLatin1Char('C'));  // Latin, as the users know it
  EXPECT_EQ(dialogs.shown()[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Question);
  EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.messages().join(u'\n').toStdString();

  EXPECT_EQ(log.texts, kIndividualSteps);
  EXPECT_EQ(frmWait::loaded(), nullptr);
  const support::Docx d = openedCard();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  EXPECT_EQ(d.texts().first(), S("Кубок"));  // the entry's own event
  EXPECT_TRUE(d.texts().contains(S("Анна Петрова")));
  EXPECT_TRUE(d.texts().contains(S("Тверь")));
  // `contains` compares whole texts, so "Анна Петрова" does not count as "Анна"; the check fails
  // only if the stored name is printed by itself.
  EXPECT_FALSE(d.texts().contains(S("Анна")));
  // No team block for an individual gymnast, composer or not.
  EXPECT_EQ(d.tables().size(), 3u);
  const auto& results = d.tables()[2]->rows;
  // The fatal row count guards the fixed indexes below. The place from GIRL_POS_V2 is expected in
  // row 2 and the one from GIRL_POS in the total, row 8.
  ASSERT_EQ(results.size(), 9u);
  EXPECT_EQ(results[2][0].text(), S("Скакалка"));
  EXPECT_EQ(results[2][2].text(), "3");
  EXPECT_EQ(results[8][0].text(), S("Итого:"));
  EXPECT_EQ(results[8][2].text(), "3");
  // The card window stays as it is.
  EXPECT_EQ(card.Text1[0]->text(), S("Анна Петрова"));
}

TEST_F(CardButton, TeamProgressShowsNinetyAndPrintsTheMembers) {
  auto g = day.group(S("Группа: Команды"), support::Sport::Rhythmic, {{"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(S("Звезда"), 1, {{"GIRL_IS_GROUP", 1}, {"GIRL_POST", S("Сидорова")}});
  t.team({S("Анна"), S("Вера"), S("Оля")});
  listRow(t, f);
  frmGirl card(open(f.key, discOf(g), false));
  // The switch is ticked by opening the stored team entry; the test does not touch it.
  ASSERT_TRUE(card.Check1->isChecked());
  ProgressLog log;
  press(card);
  QStringList want = kIndividualSteps;
  // The list becomes "80%", "90%", "100%": the extra step goes with the team block.
  want.insert(9, "90%");
  EXPECT_EQ(log.texts, want);
  const support::Docx d = openedCard();
  ASSERT_EQ(d.tables().size(), 4u);
  // The third member stands in row 3, below the heading, but the table has 10 rows for three
  // members. Here the row count does not follow the team size, unlike in the aesthetic, aerobics
  // and kata cards below.
  EXPECT_EQ(d.tables()[3]->rows.size(), 10u);
  EXPECT_EQ(d.tables()[3]->rows[3][0].text(), S("Оля"));
  EXPECT_EQ(d.texts().back(), S("Постановщик: Сидорова"));
}

TEST_F(CardButton, ArtisticTeamLeavesTheTeamBlockOut) {
  auto g = day.group(S("Группа: Мужчины"), support::Sport::Artistic,
                     {{"FLOW_ART_MAN", 1}, {"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(S("Сборная"), 1, {{"GIRL_IS_GROUP", 1}, {"GIRL_POST", S("Сидорова")}});
  t.team({S("Иван"), S("Пётр")});
  listRow(t, f);
  frmGirl card(open(f.key, discOf(g), false));
  // Ticking the switch explicitly makes sure that the missing team block comes from the discipline
  // and not from an unticked box.
  card.Check1->setChecked(true);
  ASSERT_TRUE(card.Command1[2]->isEnabled());
  press(card);
  const support::Docx d = openedCard();
  ASSERT_EQ(d.tables().size(), 3u);
  EXPECT_EQ(d.tables()[2]->rows.size(), 8u);
  EXPECT_EQ(d.tables()[2]->rows[6][0].text(), S("Перекладина"));
  EXPECT_FALSE(d.texts().contains(S("Состав команды:")));
}

TEST_F(CardButton, NoWritesNothingAndEveryDisciplineHasItsCard) {
  auto g = day.group(S("Группа: Юниорки"));
  auto f = g.flow(S("Поток 1"));
  auto anna = f.girl(S("Анна"), 1);
  listRow(anna, f);
  {
    frmGirl card(open(f.key, discOf(g), false));
    // No `ProgressLog` is used here, since its constructor asks for the progress window and would
    // defeat the check below that none was loaded.
    press(card, platform::Answer::No);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(platform::openedDocuments().isEmpty());
    EXPECT_EQ(frmWait::loaded(), nullptr);
  }
  for (support::Sport s : {support::Sport::Rhythmic, support::Sport::Men, support::Sport::Aesthetic,
                           support::Sport::Aerobics, support::Sport::Kata, support::Sport::Artistic,
                           support::Sport::Fitness}) {
    auto other = day.group(S("Группа: другая"), s);
    auto of = other.flow(S("Поток 1"));
    // These cards are opened for a new entry, and only the state of the button is checked, with no
    // document written. The number printed on failure tells which discipline it was.
    frmGirl card(open(of.key, discOf(other), true));
    EXPECT_TRUE(card.Command1[2]->isEnabled()) << int(s);
  }
}

// A fitness-test card from the real card: the test list and the total as
// the card shows them, progress 10 to 80 and 100.
TEST_F(CardButton, FitnessCardPrintsTheTestsAndItsProgress) {
  auto g = day.group(S("Группа: ОФП"), support::Sport::Fitness,
                     {{"FLOW_OFP_N", 3},
                      {"FLOW_OFP_EX1", S("Бег 30 м")},
                      {"FLOW_OFP_EX2", S("Прыжок")},
                      {"FLOW_OFP_EX3", S("Шпагат")}});
  auto f = g.flow(S("Поток 1"));
  auto anna = f.girl(S("Анна"), 1,
                     {{"GIRL_OFP", true},
                      {"GIRL_RESULT_OFP1", 8.5},
                      {"GIRL_RESULT_OFP3", 9.0},
                      {"GIRL_RESULT", 17.5},
                      {"GIRL_POS", 2}});
  listRow(anna, f);
  frmGirl card(open(f.key, discOf(g), false));
  ASSERT_TRUE(card.Command1[2]->isEnabled());
  card.Check1->setChecked(true);  // no team block on this card, whatever the switch says
  ProgressLog log;
  press(card);
  EXPECT_EQ(log.texts, kIndividualSteps);
  const support::Docx d = openedCard();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  ASSERT_EQ(d.tables().size(), 3u);
  const auto& rows = d.tables()[2]->rows;
  // One heading, the three tests set by FLOW_OFP_N and the total make five rows. The second test
  // has no stored result, so row 2 must keep its name and show an empty mark, not a zero.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][0].text(), S("Элемент ОФП"));
  EXPECT_EQ(rows[1][0].text(), S("Бег 30 м"));
  EXPECT_EQ(rows[2][1].text(), "");  // no mark
  // Only the end is compared, because the place follows other text in the same cell.
  EXPECT_TRUE(rows[4][1].text().endsWith(S(" место: 2")));
  EXPECT_TRUE(d.texts().contains(S("Результаты ОФП:")));
  EXPECT_FALSE(d.texts().contains(S("Состав команды:")));
}

// An aesthetic card opened on a flow prints its group's category; members
// up to the first empty box; progress 10 to 60, 90, 100.
TEST_F(CardButton, AestheticCardPrintsTheCategoryAndMembers) {
  auto g = day.group(S("Группа: Эстетика"), support::Sport::Aesthetic,
                     {{"FLOW_GROUP", 1}, {"FLOW_EST_GR", 3}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(
      S("Звезда"), 1,
      {{"GIRL_EST", true}, {"GIRL_POST", S("Сидорова")}, {"GIRL_RESULT", 21.5}, {"GIRL_POS", 1}});
  t.team({S("Анна"), S("Вера"), S("Оля")});
  listRow(t, f);
  frmGirl card(open(f.key, discOf(g), false));
  ASSERT_TRUE(card.Command1[2]->isEnabled());
  ProgressLog log;
  press(card);
  EXPECT_EQ(log.texts,
            (QStringList{S("Карточка"), "10%", "20%", "30%", "40%", "50%", "60%", "90%", "100%"}));
  const support::Docx d = openedCard();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  ASSERT_EQ(d.tables().size(), 4u);
  // The category comes from the group's FLOW_EST_GR value; the caption "Эстетика" in the group's
  // name is not what gets printed.
  EXPECT_EQ(d.tables()[1]->rows[0][1].text(), S("Юниорки 14-16 лет"));
  EXPECT_EQ(d.tables()[1]->rows[4][1].text(), S("Сидорова"));
  EXPECT_EQ(d.tables()[2]->rows[0][6].text(), S("ИТОГ"));
  EXPECT_EQ(d.tables()[3]->rows.size(), 4u);
  EXPECT_EQ(d.tables()[3]->rows[3][0].text(), S("Оля"));
}

// The bar goes from 60 straight to 90, with no 70 or 80. Both the aerobics pair and the kata group
// are expected to run through these steps.
const QStringList kCategorySteps = {S("Карточка"), "10%", "20%", "30%", "40%",
                                    "50%",         "60%", "90%", "100%"};

// An aerobics pair: the group caption the card shows, even after the user
// chose the person's other entry without saving; the brigades' results as
// the card shows them, a zero penalty empty; always the member table.
TEST_F(CardButton, AerobicsCardPrintsTheShownCategoryResultsAndMembers) {
  auto g = day.group(S("10:00-11:00 Группа: Смешанные пары"), support::Sport::Aerobics,
                     {{"FLOW_GROUP", 1}, {"FLOW_AER_CAT", 1}});
  auto f = g.flow(S("Поток 1"));
  // These values go into both entries of the pair, so that together with the equal name the card
  // finds them as one person and offers two choices in Combo5.
  const data::FieldValues person = {
      {"GIRL_DOB", "2010"}, {"GIRL_CITY", S("Тверь")}, {"GIRL_POST", S("Сидорова")}};
  // The numbers agree with each other: 8.1 + 7.9 + 0.85 - 0.0 = 16.85. The second day's entry gets
  // none of them, so the marks in the document can only come from the first.
  data::FieldValues marks = {{"GIRL_AER", true},          {"GIRL_IS_GROUP", 1},
                             {"GIRL_RESULT_AER_E", 8.1},  {"GIRL_RESULT_AER_A", 7.9},
                             {"GIRL_RESULT_AER_D", 0.85}, {"GIRL_PENALTY_AER", 0.0},
                             {"GIRL_RESULT_AER", 16.85},  {"GIRL_POS", 2}};
  marks.insert(marks.end(), person.begin(), person.end());
  auto pair = f.girl(S("Орлова - Орлов"), 1, marks);
  pair.team({S("Анна Орлова"), S("Иван Орлов")});
  // The same pair on the second day, in another group.
  auto day2 = ev.day(S("2-й день"), {{"DATE_VALUE", "11.05.2026"}});
  auto g2 = day2.group(S("10:00-11:00 Группа: Финал пар"), support::Sport::Aerobics,
                       {{"FLOW_GROUP", 1}, {"FLOW_AER_CAT", 1}});
  g2.flow(S("Поток 1")).girl(S("Орлова - Орлов"), 1, person);
  listRow(pair, f);
  frmGirl card(open(f.key, discOf(g), false));
  ASSERT_TRUE(card.Command1[2]->isEnabled());
  EXPECT_EQ(card.Text3->text(), S("Смешанные пары"));
  ASSERT_EQ(card.Combo5->count(), 2);
  card.Combo5->setCurrentIndex(1);
  // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user, so
  // the signal is sent by hand to run the card's handler.
  emit card.Combo5->activated(1);
  ASSERT_EQ(card.Text3->text(), S("Финал пар"));

  ProgressLog log;
  press(card);
  EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.messages().join(u'\n').toStdString();
  EXPECT_EQ(log.texts, kCategorySteps);
  const support::Docx d = openedCard();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  ASSERT_EQ(d.tables().size(), 4u);
  EXPECT_EQ(d.tables()[1]->rows[0][0].text(), S("Категория:"));
  EXPECT_EQ(d.tables()[1]->rows[0][1].text(), S("Финал пар"));
  EXPECT_EQ(d.tables()[1]->rows[4][1].text(), S("Сидорова"));
  const auto& r = d.tables()[2]->rows;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0][0].text(), S(" Бригада"));
  EXPECT_EQ(r[1][1].text(), "8.100");
  EXPECT_EQ(r[2][1].text(), "7.900");
  EXPECT_EQ(r[3][1].text(), "0.850");
  EXPECT_EQ(r[1][2].text(), "");  // the zero penalty
  // "restart" opens a vertically merged cell and "continue" extends it, so the penalty is one cell
  // shared by the brigade rows and its text is looked for in row 1.
  EXPECT_EQ(r[1][2].vMerge, "restart");
  EXPECT_EQ(r[2][2].vMerge, "continue");
  EXPECT_EQ(r[1][3].text(), "16.850");
  EXPECT_EQ(r[1][4].text(), "2");
  const auto& m = d.tables()[3]->rows;
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2][0].text(), S("Иван Орлов"));
}

TEST_F(CardButton, AerobicsIndividualWithoutResultsGetsTheMemberHeadingAlone) {
  auto g = day.group(S("10:00-11:00 Группа: Женщины"), support::Sport::Aerobics);
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  card.Text1[0]->setText(S("Анна"));
  press(card);
  const support::Docx d = openedCard();
  ASSERT_EQ(d.tables().size(), 4u);
  const auto& r = d.tables()[2]->rows;
  // Column 0 holds the row labels, which stay even without results, so the check for empty cells
  // starts at column 1.
  for (int row = 1; row <= 3; ++row)
    for (size_t c = 1; c < r[size_t(row)].size(); ++c)
      EXPECT_EQ(r[size_t(row)][c].text(), "") << row << "," << c;
  EXPECT_EQ(r[3][0].text(), S("Оценка Сложности (D)"));
  EXPECT_EQ(d.tables()[3]->rows.size(), 1u);
  EXPECT_TRUE(d.texts().contains(S("Состав команды:")));
}

namespace {

// Round 1 of five marks (8.5 highest, 7.9 lowest), round 2 of four; no
// stored sums: the card computes them.
data::FieldValues kataMarks() {
  // Round 1 without its highest and lowest marks is 8.2 + 8.0 + 8.3 = 24.5. Round 2 without its
  // highest is 8.0 + 8.1 + 7.9 = 24.0, and the two together make 48.5.
  return {{"GIRL_KAT", true},        {"GIRL_KAT_1_RES_0", 8.5}, {"GIRL_KAT_1_RES_1", 8.2},
          {"GIRL_KAT_1_RES_2", 8.0}, {"GIRL_KAT_1_RES_3", 7.9}, {"GIRL_KAT_1_RES_4", 8.3},
          {"GIRL_KAT_2_RES_0", 8.0}, {"GIRL_KAT_2_RES_1", 8.1}, {"GIRL_KAT_2_RES_2", 7.9},
          {"GIRL_KAT_2_RES_3", 8.2}, {"GIRL_KAT_1_2_POS", 1}};
}

// A kata group of `type` with one entry of `kataMarks()` in its flow,
// selected in the list.
struct KataEntry {
  support::Node group, flow, entry;
};
KataEntry kataEntry(cardtest::Card& t, const char* group, int type, const QString& name) {
  auto g =
      t.day.group(S(group), support::Sport::Kata, {{"FLOW_KAT_TYPE", type}, {"FLOW_KAT_EX", 3}});
  auto f = g.flow(S("Поток 1"));
  auto e = f.girl(name, 1, kataMarks());
  t.listRow(e, f);
  return {g, f, e};
}

bool struck(const support::DocxCell& c) {
  // Only the first run of the first paragraph is looked at. A cell without text counts as not
  // struck, which the blank fifth mark of round 2 relies on.
  return !c.paragraphs.empty() && !c.paragraphs[0].runs.empty() && c.paragraphs[0].runs[0].strike;
}

}  // namespace

TEST_F(CardButton, KataCardComputesTheEntrysOwnMarks) {
  const KataEntry k = kataEntry(*this, "10:00-11:00 Группа: Юноши. Ката", 0, S("Ким"));
  frmGirl card(open(k.flow.key, discOf(k.group), false));
  ASSERT_FALSE(card.Check1->isChecked());
  ProgressLog log;
  press(card);
  EXPECT_EQ(log.texts,
            (QStringList{S("Карточка"), "10%", "20%", "30%", "40%", "50%", "60%", "100%"}));
  const support::Docx d = openedCard();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  // No member block for an individual athlete.
  ASSERT_EQ(d.tables().size(), 3u);
  EXPECT_FALSE(d.texts().contains(S("Состав команды:")));
  EXPECT_EQ(d.tables()[1]->rows[0][1].text(), S("Юноши. Ката"));
  const auto& r = d.tables()[2]->rows;
  ASSERT_EQ(r.size(), 4u);
  const QStringList round1 = {"8.5", "8.2", "8.0", "7.9", "8.3", "24.5", "48.5", "1"};
  const QStringList round2 = {"8.0", "8.1", "7.9", "8.2", "", "24.0"};
  // Cell 0 is the round's label, hence c + 1. Indexes 0 to 4 are the marks, 5 the round's sum, 6
  // the total and 7 the place; the struck ones are 8.5 at index 0 and 7.9 at index 3.
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(r[1][size_t(c + 1)].text(), round1[c]) << c;
    EXPECT_EQ(struck(r[1][size_t(c + 1)]), c == 0 || c == 3) << c;
  }
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(r[2][size_t(c + 1)].text(), round2[c]) << c;
    EXPECT_FALSE(struck(r[2][size_t(c + 1)])) << c;
  }
  // The final was not judged.
  for (size_t c = 1; c < r[3].size(); ++c) EXPECT_EQ(r[3][c].text(), "") << c;
  EXPECT_EQ(r[0][0].text(), QStringLiteral("Этап") + QChar(u'\\') + S("Судья"));
}

TEST_F(CardButton, KataGroupOfThreeListsItsMembers) {
  const KataEntry k = kataEntry(*this, "10:00-11:00 Группа: Ката-группы", 1, S("Сборная"));
  // The members are added after the row was listed but before the card opens, which is early
  // enough for the card to read them.
  k.entry.team({S("Ким"), S("Пак"), S("Ли")});
  frmGirl card(open(k.flow.key, discOf(k.group), false));
  ProgressLog log;
  press(card);
  EXPECT_EQ(log.texts, kCategorySteps);
  const support::Docx d = openedCard();
  ASSERT_EQ(d.tables().size(), 4u);
  EXPECT_EQ(d.tables()[3]->rows.size(), 4u);
  EXPECT_EQ(d.tables()[3]->rows[3][0].text(), S("Ли"));
}

// A new entry has no marks of its own: its card's table is empty, whatever
// entry was looked at before.
TEST_F(CardButton, KataCardOfANewEntryHasAnEmptyTable) {
  const KataEntry k = kataEntry(*this, "10:00-11:00 Группа: Юноши. Ката", 0, S("Ким"));
  frmGirl card(open(k.flow.key, discOf(k.group), true));
  card.Text1[0]->setText(S("Пак"));
  card.Check1->setChecked(true);  // an individual card with the switch ticked lists members
  press(card);
  const support::Docx d = openedCard();
  ASSERT_EQ(d.tables().size(), 4u);
  // The ticked switch brings the member table, but no member was entered, so only its heading row
  // is left.
  EXPECT_EQ(d.tables()[3]->rows.size(), 1u);
  const auto& r = d.tables()[2]->rows;
  for (size_t row = 1; row < 4; ++row)
    for (size_t c = 1; c < r[row].size(); ++c) EXPECT_EQ(r[row][c].text(), "") << row << "," << c;
}

}  // namespace
