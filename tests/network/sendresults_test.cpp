#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <map>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "network/frmwinsock.h"
#include "platform/dialogs.h"
#include "scoring/aerobics/panel.h"
#include "scoring/artistic/grid.h"
#include "scoring/fitness/panel.h"
#include "scoring/kata/panel.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "workplace.h"

using namespace network;
using data::Table;
using platform::Answer;
using support::Sport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The network window over a competition with a group of every discipline,
// and the real score panel with every discipline's computation and save:
// the transfer writes into the panel's cells and the panel stores them.
struct SendResultsTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  support::Builder b;
  support::Node ev = b.event(u("Кубок"));
  support::Node day = ev.day(u("1-й день"));
  std::map<core::Sport, support::Node> groups;
  std::map<core::Sport, QString> entries;
  std::unique_ptr<PanelFakeMain> mw;
  std::unique_ptr<frmWinsock> w;
  scoring::ScorePanel* panel = nullptr;
  MainView main;
  TransferPoint point;

  void SetUp() override {
    auto add = [&](core::Sport s, Sport kind, const char* name, const data::FieldValues& group,
                   const data::FieldValues& girl = {}) {
      const auto g = day.group(u(name), kind, group);
      groups.emplace(s, g);
      entries[s] = g.flow(u("Поток 1")).girl(u("Анна Петрова"), 1, girl).key;
    };
    add(core::Sport::Rhythmic, Sport::Rhythmic, "Юниорки", {}, {{"GIRL_V1", 1}});
    add(core::Sport::EST, Sport::Aesthetic, "Эстетика", {{"FLOW_GROUP", 1}});
    add(core::Sport::ART, Sport::Artistic, "Женщины",
        {{"FLOW_ART_MAN", false}, {"FLOW_ART_FIG", true}});
    add(core::Sport::AER, Sport::Aerobics, "Аэробика",
        {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}}, {{"GIRL_AER", true}});
    add(core::Sport::KAT, Sport::Kata, "Ката", {{"FLOW_KAT_EX", 2}});
    add(core::Sport::OFP, Sport::Fitness, "ОФП", {{"FLOW_OFP_N", 3}});
    core::setDb(b.release());
    auto& c = core::commands();
    scoring::registerCommands(c);
    scoring::fitness::registerCommands(c);
    scoring::aerobics::registerCommands(c);
    scoring::kata::registerCommands(c);
    scoring::artistic::registerCommands(c);
    w = std::make_unique<frmWinsock>();
    w->readMain = [this] { return main; };
    w->transferPoint = [this] { return point; };
    ASSERT_TRUE(w->server().listen(0));
  }
  void TearDown() override {
    w.reset();
    mw.reset();
    core::closeDb();
  }
  // The group of the discipline selected, its entry loaded into the panel
  // and the network window activated for it.
  void show(core::Sport s) {
    mw.reset();  // the old stand-in unregisters itself
    mw = std::make_unique<PanelFakeMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(300, 300, 1000, 400);
    const support::Node& g = groups.at(s);
    ASSERT_TRUE(mw->showGroup(g.key, day.key));
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
    mw->window.show();
    panel->startEvent(core::state().discipline, true, true);
    if (s == core::Sport::ART) core::commands().run(core::cmd::ART_Format);
    mw->lv->setCurrentItem(mw->lv->topLevelItem(0));
    panel->FillLabels();
    ASSERT_EQ(panel->ShownKey, entries.at(s));
    main.listCount = 1;
    main.selected = true;
    main.participant = u("Анна Петрова");
    main.participantKey = entries.at(s);
    main.nodeKey = g.key;
    main.eventKey = ev.key;
    main.groupTag = u("09:00-10:00 Группа: ") + g.row().text(fld::FLOW_FULLNAME);
    main.discipline = core::state().discipline;
    main.panel.apparatus = u("Б.П.");
    main.panel.secondD = QStringLiteral("DA1DA2");
    main.panel.katRound = s == core::Sport::KAT ? 2 : 0;
    point = TransferPoint();
    point.discipline = main.discipline;
    point.markIndex = 0;
    point.estPreliminary = true;
    point.artBlock = 48;
    point.katStage = 2;
    w->activate();
  }
  QString cell(const char* array, int i) {
    QLineEdit* e = panel->Text(array)(i);
    return e ? e->text() : QStringLiteral("<none>");
  }
  // Every row that takes a mark gets 5 + row / 100, and the chief's
  // approval.
  void judgeAll() {
    for (int r = 0; r < kRows; ++r)
      if (w->table().row(r).enabled)
        w->table().judgeMark(r, QStringLiteral("5.%1").arg(r, 2, 10, QLatin1Char('0')), u("Судья"),
                             1);
    w->server().MarksApproved = true;
  }
  qint64 journal() { return core::db().count(Table::RESTABLE); }
  std::vector<QVariantList> stored() {
    auto g = support::snapshot(core::db(), Table::GIRLS);
    const auto r = support::snapshot(core::db(), Table::RES);
    g.insert(g.end(), r.begin(), r.end());
    return g;
  }
};

// Where row 0 of each discipline's table lands, and how many rows it journals.
struct Case {
  core::Sport sport;
  const char* array;
  int index;
  int rows;
};
const Case kCases[] = {
    {core::Sport::Rhythmic, "Text1", 0, 11}, {core::Sport::EST, "Text12", 0, 24},
    {core::Sport::ART, "Text28", 48, 6},     {core::Sport::AER, "Text20", 0, 16},
    {core::Sport::KAT, "Text24", 0, 5},      {core::Sport::OFP, "Text11", 0, 3},
};

}  // namespace

// A complete, approved set of marks of each discipline reaches the panel's
// cells of the marked apparatus, stage or round, is stored by the
// discipline's own save and journaled, in one press.
TEST_F(SendResultsTest, EachDisciplineReachesThePanelAndIsStored) {
  int journaled = 0;
  for (const Case& c : kCases) {
    show(c.sport);
    judgeAll();
    const auto before = stored();
    dialogs.clear();
    w->show();
    w->Command3->click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(cell(c.array, c.index), QStringLiteral("5.00")) << c.array;
    EXPECT_NE(stored(), before) << c.array;  // the entry's marks and results
    journaled += c.rows;
    EXPECT_EQ(journal(), journaled) << c.array;
    EXPECT_TRUE(w->MarksWritten) << c.array;
    EXPECT_FALSE(w->isVisible()) << c.array;
  }
}

// A save the database refuses is no stored transfer: nothing of the entry,
// no journal record, the window stays up and the marks count as not written.
TEST_F(SendResultsTest, ARefusedSaveStoresNothingInAnyDiscipline) {
  for (const Case& c : kCases) {
    show(c.sport);
    core::db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON GIRLS WHEN "
                                   "NEW.GIRL_KEY = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(entries.at(c.sport)));
    judgeAll();
    const auto before = stored();
    dialogs.clear();
    w->show();
    w->Command3->click();
    ASSERT_EQ(dialogs.messages().size(), 1) << c.array;
    EXPECT_TRUE(dialogs.messages()[0].startsWith(u("Ошибка преобразования данных! ")))
        << c.array << dialogs.messages()[0].toStdString();
    EXPECT_EQ(stored(), before) << c.array;
    EXPECT_EQ(journal(), 0) << c.array;
    EXPECT_FALSE(w->MarksWritten) << c.array;
    EXPECT_TRUE(w->isVisible()) << c.array;
    EXPECT_TRUE(w->server().MarksApproved) << c.array;
    EXPECT_EQ(cell(c.array, c.index), QStringLiteral("5.00")) << c.array;  // as copied
    core::db().exec(QStringLiteral("DROP TRIGGER temp.refuse"));
    // Pressed again once the database takes it: every mark is journaled,
    // none counted as done by the refused press.
    dialogs.clear();
    dialogs.answer(Answer::Yes);  // replace the marks copied before
    w->Command3->click();
    EXPECT_EQ(journal(), c.rows) << c.array;
    EXPECT_TRUE(w->MarksWritten) << c.array;
    EXPECT_NE(stored(), before) << c.array;
    core::db().exec(QStringLiteral("DELETE FROM RESTABLE"));
  }
}

// The journal takes each performance's marks once per change: pressing
// again for the same table adds no second set; the same text in another
// group (the same gymnast's final) is a new set.
TEST_F(SendResultsTest, JournalRecordsOfRepeatsAndOfAnotherGroup) {
  show(core::Sport::Rhythmic);
  w->table().judgeMark(6, QStringLiteral("9.50"), u("Иванова"), 1);
  w->table().judgeMark(7, QStringLiteral("9.40"), u("Ким"), 1);
  w->server().MarksApproved = true;
  dialogs.answer(Answer::Yes);  // 2 of 11
  w->SendResults();
  ASSERT_EQ(journal(), 2);
  const auto r = core::db().first(Table::RESTABLE, data::Where(), QStringLiteral("ID"));
  EXPECT_EQ(r->text(fld::RESTABLE_JUDGE), QStringLiteral("E1"));
  EXPECT_EQ(r->text(fld::RESTABLE_MEMBER), u("Анна Петрова, Б.П."));
  EXPECT_EQ(r->text(fld::RESTABLE_MEMBER_NAME), u("Анна Петрова"));
  EXPECT_EQ(r->text(fld::RESTABLE_GROUP), u("Группа: Юниорки"));
  EXPECT_EQ(r->text(fld::RESTABLE_EVENT_KEY), ev.key);
  EXPECT_EQ(r->text(fld::RESTABLE_EVENT), u("Кубок"));
  EXPECT_EQ(cell("Text2", 0), QStringLiteral("9.50"));
  // Again (2 of 11, and replace the marks the panel holds now), then once
  // more after a correction: only the corrected mark is journaled.
  for (Answer a : {Answer::Yes, Answer::Yes}) dialogs.answer(a);
  w->SendResults();
  EXPECT_EQ(journal(), 2);
  w->table().judgeMark(7, QStringLiteral("9.30"), u("Ким"), 1);
  for (Answer a : {Answer::Yes, Answer::Yes}) dialogs.answer(a);
  w->SendResults();
  EXPECT_EQ(journal(), 3);
  EXPECT_EQ(cell("Text2", 1), QStringLiteral("9.30"));

  // The same gymnast in another group of the same discipline, on the same
  // apparatus, with the same marks.
  const auto final = day.group(u("Финал"), Sport::Rhythmic);
  groups.insert_or_assign(core::Sport::Rhythmic, final);
  entries[core::Sport::Rhythmic] =
      final.flow(u("Поток 1")).girl(u("Анна Петрова"), 1, {{"GIRL_V1", 1}}).key;
  dialogs.clear();
  show(core::Sport::Rhythmic);
  ASSERT_EQ(w->txtSendData->text(), u("Анна Петрова, Б.П."));
  ASSERT_EQ(w->table().filledCount(), 0);  // a new table
  w->table().judgeMark(6, QStringLiteral("9.50"), u("Иванова"), 1);
  w->table().judgeMark(7, QStringLiteral("9.40"), u("Ким"), 1);
  w->server().MarksApproved = true;
  dialogs.answer(Answer::Yes);
  w->SendResults();
  EXPECT_EQ(journal(), 5);
  EXPECT_EQ(core::db().count(Table::RESTABLE,
                             data::Where::eq(fld::RESTABLE_GROUP, u("Группа: Финал")) &&
                                 data::Where::eq(fld::RESTABLE_BALL, QStringLiteral("9.50"))),
            1);
}

TEST_F(SendResultsTest, QuestionsStopTheTransfer) {
  show(core::Sport::Rhythmic);
  const auto before = stored();
  w->SendResults();
  EXPECT_EQ(dialogs.messages(), QStringList(u("Нет оценок для записи!")));
  for (int r = 0; r < 8; ++r) w->table().judgeMark(r, QStringLiteral("9.00"), u("Ли"), 1);
  w->table().chiefMark(15, QStringLiteral("1.00"), u("Главный"), 2);  // a disabled row counts not
  dialogs.clear();
  dialogs.answer(Answer::No);
  w->SendResults();
  EXPECT_EQ(dialogs.messages(),
            QStringList(u("Получены оценки не от всех судей (8 из 11). Все равно записать?")));
  dialogs.clear();
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::No);
  w->SendResults();
  EXPECT_EQ(
      dialogs.messages().value(1),
      u("Оценки не утверждены Главным судьей! (Главный судья не подключен) Все равно записать?"));
  // Cancel at the existing-marks question.
  panel->Text("Text1")(0)->setText(QStringLiteral("1.00"));
  dialogs.clear();
  for (Answer a : {Answer::Yes, Answer::Yes, Answer::Cancel}) dialogs.answer(a);
  w->SendResults();
  EXPECT_EQ(dialogs.messages().size(), 3);
  EXPECT_EQ(cell("Text1", 0), QStringLiteral("1.00"));
  EXPECT_EQ(cell("Text1", 1), QString());
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(journal(), 0);
  EXPECT_FALSE(w->MarksWritten);
}

// The marks belong to the entry they were requested for: another entry
// selected meanwhile, a namesake included, stores nothing.
TEST_F(SendResultsTest, AnotherPerformanceSelectedStoresNothing) {
  show(core::Sport::Rhythmic);
  const auto before = stored();
  struct {
    const char* name;
    const char* key;
    const char* shownAs;
  } cases[] = {{"Вера Ким", "999G", "Вера Ким, Б.П."},
               {"Анна Петрова", "998G", "другое выступление"}};
  for (const auto& c : cases) {
    w->table().judgeMark(6, QStringLiteral("9.50"), u("Иванова"), 1);
    w->server().MarksApproved = true;
    main.participant = u(c.name);
    main.participantKey = QString::fromLatin1(c.key);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    w->SendResults();
    EXPECT_EQ(dialogs.messages().last(),
              u("Оценки получены за выступление Анна Петрова, Б.П., а в главном окне выбрано ") +
                  u(c.shownAs) +
                  u(". Выберите Анна Петрова, Б.П. и запишите оценки снова. Ничего не записано."));
    EXPECT_EQ(cell("Text2", 0), QString());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(journal(), 0);
  }
}

TEST_F(SendResultsTest, NoBlockMarkedStoresNothing) {
  show(core::Sport::ART);
  point.artBlock = -1;
  w->table().judgeMark(0, QStringLiteral("5.00"), u("Ли"), 1);
  w->server().MarksApproved = true;
  dialogs.answer(Answer::Yes);
  w->SendResults();
  EXPECT_TRUE(dialogs.messages().last().startsWith(u("Не отмечено, за что получены оценки")));
  EXPECT_EQ(journal(), 0);
  EXPECT_FALSE(w->MarksWritten);
}
