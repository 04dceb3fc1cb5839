#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "network/frmwinsock.h"
#include "platform/dialogs.h"
#include "support/builder.h"
#include "workplace.h"

using namespace network;
using platform::Answer;
namespace cmd = core::cmd;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

QString key(const Cell& c) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(c.array)).arg(c.index);
}

// The network window over a competition of its own, with a score panel of
// named cells and stand-ins for the scoring procedures: the save stores the
// panel's first E cell as the entry's result, or fails when told to.
struct SendResultsTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  std::unique_ptr<frmWinsock> w;
  MainView main;
  TransferPoint point;
  std::map<QString, QString> cells;
  QStringList ran;
  bool failSave = false;
  QString eventKey, girlKey;

  void SetUp() override {
    support::Builder b;
    auto ev = b.event(u("Кубок"));
    auto g = ev.day(u("1-й день")).group(u("Юниорки"));
    girlKey = g.flow(u("Поток 1")).girl(u("Анна Петрова"), 1).key;
    eventKey = ev.key;
    core::setDb(b.release());
    w = std::make_unique<frmWinsock>();
    main.listCount = 1;
    main.selected = true;
    main.participant = u("Анна Петрова");
    main.nodeKey = g.key;
    main.eventKey = ev.key;
    main.groupTag = u("09:00-10:00 Группа: Юниорки");
    main.panel.apparatus = u("Мяч");
    main.panel.secondD = QStringLiteral("DA1DA2");
    w->readMain = [this] { return main; };
    w->transferPoint = [this] { return point; };
    w->readCell = [this](const Cell& c) { return cells[key(c)]; };
    w->writeCell = [this](const Cell& c, const QString& t) { cells[key(c)] = t; };
    auto& c = core::commands();
    c.set(cmd::DefCells, [this](int i) { ran << QStringLiteral("DefCells %1").arg(i); });
    auto save = [this](const char* name, const char* cell) {
      return [this, name, cell] {
        ran << QLatin1String(name);
        core::db().update(
            data::Table::GIRLS,
            core::db().first(data::Table::GIRLS, data::Where::eq(fld::GIRL_KEY, girlKey))->id(),
            {{fld::GIRL_RESULT, cells[QLatin1String(cell)].toDouble()}});
        if (failSave) throw data::DbError(3022, u("диск полон"));
      };
    };
    c.set(cmd::SaveResults, save(cmd::SaveResults, "Text2(0)"));
    c.set(cmd::EST_SaveResults, save(cmd::EST_SaveResults, "Text12(0)"));
    c.set(cmd::ART_SaveResults, save(cmd::ART_SaveResults, "Text28(48)"));
    c.set(cmd::AER_SaveResults, save(cmd::AER_SaveResults, "Text20(0)"));
    c.set(cmd::KAT_SaveResults, save(cmd::KAT_SaveResults, "Text24(0)"));
    for (const char* calc :
         {cmd::EST_CalcResults, cmd::ART_CalcResults, cmd::AER_CalcResults, cmd::KAT_CalcResults})
      c.set(calc, [this, calc] { ran << QLatin1String(calc); });
    ASSERT_TRUE(w->server().listen(0));
  }
  void TearDown() override {
    for (const char* n :
         {cmd::DefCells, cmd::SaveResults, cmd::EST_SaveResults, cmd::ART_SaveResults,
          cmd::AER_SaveResults, cmd::KAT_SaveResults, cmd::EST_CalcResults, cmd::ART_CalcResults,
          cmd::AER_CalcResults, cmd::KAT_CalcResults})
      core::commands().remove(QLatin1String(n));
    w.reset();
    core::closeDb();
  }
  void loadAs(core::Sport s) {
    main.discipline.sport = s;
    point.discipline = main.discipline;
    w->activate();
  }
  double result() {
    return core::db()
        .first(data::Table::GIRLS, data::Where::eq(fld::GIRL_KEY, girlKey))
        ->real(fld::GIRL_RESULT);
  }
  qint64 journal() { return core::db().count(data::Table::RESTABLE); }
  // Every used row gets mark 5 + row / 10 from its judge's workplace, and
  // the chief approves.
  void judgeAll() {
    Workplace judge(w->server().port());
    Workplace chief(w->server().port());
    const int before = w->server().SocketCount;
    Workplace::pump([&] { return w->server().SocketCount == before + 2; });
    dialogs.answer(Answer::Yes);  // allow the chief
    chief.chief();
    Workplace::pump([&] { return w->server().isChief(before + 2); });
    for (int r = 0; r < kRows; ++r)
      if (w->table().row(r).enabled)
        judge.mark(r, QStringLiteral("5.%1").arg(r), u("Судья"), w->txtSendData->text());
    chief.send(QStringLiteral("Accepted"));
    Workplace::pump([&] {
      return w->server().MarksApproved && w->table().filledCount() == w->table().enabledCount();
    });
    Workplace::settle();
    dialogs.clear();
  }
};

}  // namespace

// A complete, approved set of marks of each discipline reaches the panel's
// cells of the marked apparatus, stage or round, is saved and journaled.
TEST_F(SendResultsTest, EachDisciplineReachesThePanelAndIsStored) {
  struct {
    core::Sport sport;
    std::function<void(TransferPoint&)> mark;
    const char* cell;  // the cell that takes row 0, also stored as the result
    const char* save;
    int rows;
  } cases[] = {
      {core::Sport::Rhythmic, [](TransferPoint& p) { p.markIndex = 0; }, "Text1(0)",
       cmd::SaveResults, 11},
      {core::Sport::EST, [](TransferPoint& p) { p.estPreliminary = true; }, "Text12(0)",
       cmd::EST_SaveResults, 24},
      {core::Sport::ART, [](TransferPoint& p) { p.artBlock = 48; }, "Text28(48)",
       cmd::ART_SaveResults, 6},
      {core::Sport::AER, [](TransferPoint&) {}, "Text20(0)", cmd::AER_SaveResults, 16},
      {core::Sport::KAT, [](TransferPoint& p) { p.katStage = 2; }, "Text24(0)",
       cmd::KAT_SaveResults, 5},
  };
  int journaled = 0;
  for (auto& c : cases) {
    main.participant = u("Анна Петрова ") + QString::number(int(c.sport));  // a new performance
    c.mark(point);
    if (c.sport == core::Sport::KAT) main.panel.katRound = 2;
    loadAs(c.sport);
    judgeAll();
    cells.clear();
    ran.clear();
    w->show();
    w->Command3->click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(cells[QLatin1String(c.cell)], QStringLiteral("5.00")) << c.cell;
    EXPECT_TRUE(ran.contains(QLatin1String(c.save))) << c.save;
    EXPECT_DOUBLE_EQ(result(), c.sport == core::Sport::Rhythmic ? 5.6 : 5.0) << c.cell;
    journaled += c.rows;
    EXPECT_EQ(journal(), journaled) << c.cell;
    EXPECT_TRUE(w->MarksWritten);
    EXPECT_FALSE(w->isVisible());
  }
}

TEST_F(SendResultsTest, RhythmicRunsEveryRowThenTheSave) {
  loadAs(core::Sport::Rhythmic);
  w->table().judgeMark(6, QStringLiteral("9.50"), u("Иванова"), 1);
  w->server().MarksApproved = true;
  dialogs.answer(Answer::Yes);  // 1 of 11
  w->SendResults();
  EXPECT_EQ(ran, QStringList({"DefCells 1", "DefCells 6", "DefCells 11", "DefCells 16",
                              "DefCells 21", "DefCells 26", "DefCells 31", "SaveResults"}));
  EXPECT_EQ(cells["Text2(0)"], QStringLiteral("9.50"));
  EXPECT_EQ(journal(), 1);
  auto r = core::db().first(data::Table::RESTABLE);
  EXPECT_EQ(r->text(fld::RESTABLE_JUDGE), QStringLiteral("E1"));
  EXPECT_EQ(r->text(fld::RESTABLE_MEMBER), u("Анна Петрова, Мяч"));
  EXPECT_EQ(r->text(fld::RESTABLE_GROUP), u("Группа: Юниорки"));
  EXPECT_EQ(r->text(fld::RESTABLE_EVENT_KEY), eventKey);
  EXPECT_EQ(r->text(fld::RESTABLE_EVENT), u("Кубок"));
  // Again: the cells hold marks now, so the question; no second set of records.
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::Yes);
  w->SendResults();
  EXPECT_TRUE(dialogs.messages().last().startsWith(
      u("По Анна Петрова, Мяч в таблице оценок уже есть оценки.")));
  EXPECT_EQ(journal(), 1);
}

TEST_F(SendResultsTest, QuestionsStopTheTransfer) {
  loadAs(core::Sport::Rhythmic);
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
  cells["Text1(0)"] = QStringLiteral("1.00");
  dialogs.clear();
  for (Answer a : {Answer::Yes, Answer::Yes, Answer::Cancel}) dialogs.answer(a);
  w->SendResults();
  EXPECT_EQ(dialogs.messages().size(), 3);
  EXPECT_EQ(cells["Text1(0)"], QStringLiteral("1.00"));
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_EQ(journal(), 0);
  EXPECT_FALSE(w->MarksWritten);
}

TEST_F(SendResultsTest, AnotherPerformanceSelectedStoresNothing) {
  loadAs(core::Sport::Rhythmic);
  w->table().judgeMark(6, QStringLiteral("9.50"), u("Иванова"), 1);
  w->server().MarksApproved = true;
  main.participant = u("Вера Ким");  // the secretary moved on
  dialogs.answer(Answer::Yes);
  w->SendResults();
  EXPECT_EQ(dialogs.messages().last(),
            u("Оценки получены за выступление Анна Петрова, Мяч, а в главном окне выбрано Вера "
              "Ким, Мяч. Выберите Анна Петрова, Мяч и запишите оценки снова. Ничего не записано."));
  EXPECT_TRUE(cells.empty());
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_EQ(journal(), 0);
}

TEST_F(SendResultsTest, NoBlockMarkedStoresNothing) {
  loadAs(core::Sport::ART);
  point.artBlock = -1;
  w->table().judgeMark(0, QStringLiteral("5.00"), u("Ли"), 1);
  w->server().MarksApproved = true;
  dialogs.answer(Answer::Yes);
  w->SendResults();
  EXPECT_TRUE(dialogs.messages().last().startsWith(u("Не отмечено, за что получены оценки")));
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_EQ(journal(), 0);
  EXPECT_FALSE(w->MarksWritten);
}

TEST_F(SendResultsTest, AFailedSaveLeavesResultsAndJournal) {
  loadAs(core::Sport::Rhythmic);
  for (int r = 0; r <= 10; ++r) w->table().judgeMark(r, QStringLiteral("4.00"), u("Ли"), 1);
  w->server().MarksApproved = true;
  failSave = true;
  w->show();
  w->SendResults();
  EXPECT_EQ(dialogs.messages(), QStringList(u("Ошибка преобразования данных! 3022: диск полон")));
  EXPECT_DOUBLE_EQ(result(), 0.0);  // the save's own write went back
  EXPECT_EQ(journal(), 0);
  EXPECT_EQ(cells["Text2(0)"], QStringLiteral("4.00"));  // the panel keeps what was copied
  EXPECT_FALSE(w->MarksWritten);
  EXPECT_TRUE(w->isVisible());
}
