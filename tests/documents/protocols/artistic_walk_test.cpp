// In the real program: the artistic summary protocol from the main menu on a
// flow node, through the kind dialog and the save dialog, with real clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <cmath>

#include "app/frmmain.h"
#include "core/mainwindow.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ArtisticSummaryInTheProgram, BothSheetsFromTheMenuOnAFlow) {
  QString groupKey, flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")},
                                        {"EVENT_CITY", S("Тверь")},
                                        {"EVENT_START", S("01.03.2024")},
                                        {"EVENT_END", S("01.03.2024")}});
    auto g = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                 .group(S("10:00-11:00 Группа: Юноши"), support::Sport::Artistic,
                        {{"FLOW_ART_MAN", true},
                         {"FLOW_ART_GRADE_NUMBER", 2},
                         {"FLOW_ART_GRADE_NAME", S("2 разряд")},
                         {"FLOW_ART_AGE_NAME", S("Юноши (12-13 лет)")},
                         {"FLOW_ART_AGE_NUMBER", 2},
                         {"FLOW_AGE_FROM", S("2011")},
                         {"FLOW_AGE_TO", S("2012")}});
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    flowKey = f.key;
    f.girl(S("Пётр"), 1,
           {{"GIRL_RESULT_V5", 12.5}, {"GIRL_POS_V5", 1}, {"GIRL_RESULT", 12.5}, {"GIRL_POS", 1}});
    ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Итоги.xlsx");

  p.clickNode(flowKey);
  options.answer({.kind = 2});
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod")));
  ASSERT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(core::mainWindow()->SelectedKey(), groupKey);
  ASSERT_EQ(options.shown().size(), 1u);
  EXPECT_EQ(options.shown()[0].dialog, S("frmDocFormatART"));
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.sheetName(1), S("Многоборье"));
  EXPECT_EQ(r.text(1, 5, 1), S("Юноши, 2 разряд  (2011-2012 г.)"));
  EXPECT_EQ(r.text(1, 7, 4), S("Пётр"));
  EXPECT_EQ(r.text(1, 10, 5), S("Смирнова ()"));  // base row 8
  EXPECT_EQ(r.sheetName(2), S("Отдельные виды"));
  // Parallel bars: the second row of blocks from 6 + 1 + 3, second block.
  EXPECT_EQ(r.text(2, 10, 8), S("Параллельные брусья"));
  EXPECT_EQ(r.text(2, 11, 7), S("Пётр"));
  EXPECT_EQ(r.displayText(2, 11, 8), S("12.500"));
  p.close();
}

namespace {

// Scores typed per gymnast, apparatus 1..6 of a men's group, as the panel
// computes them from D1 = D2 = score + 0.5 and three E of 0.5 (simplified
// model): (D1 + D2) / 2 - (E1 + E2 + E3) / 3.
const double kScores[2][6] = {{11.85, 12.0, 11.15, 11.0, 11.2, 10.95},  // 68.15
                              {10.5, 10.5, 10.5, 10.5, 10.5, 10.5}};    // 63.0
const double kTotals[2] = {68.15, 63.0};
const char* const kMen[6] = {"Вольные упражнения",  "Конь",       "Кольца", "Опорный прыжок",
                             "Параллельные брусья", "Перекладина"};

struct MenGroup {
  QString group, flow;
  QStringList gymnasts;
};

MenGroup menGroup(support::Node& day, const QVariant& grade, const QString& name) {
  MenGroup m;
  auto g = day.group(S("10:00-11:00 Группа: ") + name, support::Sport::Artistic,
                     {{"FLOW_ART_MAN", true},
                      {"FLOW_ART_FIG", false},
                      {"FLOW_ART_GRADE_NUMBER", grade},
                      {"FLOW_ART_GRADE_NAME", name},
                      {"FLOW_ART_AGE_NAME", S("Мальчики (9-10 лет)")},
                      {"FLOW_ART_AGE_NUMBER", 1},
                      {"FLOW_ART_TYPE", true},
                      {"FLOW_AGE_FROM", S("2015")},
                      {"FLOW_AGE_TO", S("2016")}});
  m.group = g.key;
  auto f = g.flow(S("Поток 1"));
  m.flow = f.key;
  m.gymnasts << f.girl(S("Андреев"), 1, {{"GIRL_CITY", S("Тверь")}}).key
             << f.girl(S("Борисов"), 2, {{"GIRL_CITY", S("Тула")}}).key;
  return m;
}

QLineEdit* cell(QWidget& w, int i) {
  return w.findChild<QLineEdit*>(QStringLiteral("Text28(%1)").arg(i));
}

// Clicks into the floor's D1 and types every row, Enter after each cell,
// as the secretary does.
void typeAllApparatus(QWidget& w, const double (&scores)[6]) {
  QLineEdit* first = cell(w, 0);
  ASSERT_TRUE(first && first->isVisible() && first->isEnabled());
  support::clickAt(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
  QCoreApplication::processEvents();
  for (double score : scores) {
    const QString d = QString::number(score + 0.5, 'f', 2);
    for (const QString& mark : {d, d, S("0.5"), S("0.5"), S("0.5"), QString()}) {
      auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(now);
      QTest::keyClicks(now, mark);
      QTest::keyClick(now, Qt::Key_Return);
      QCoreApplication::processEvents();
    }
  }
}

}  // namespace

// A men's group is judged on the six apparatus the panel shows, at young
// gymnasts' grade 0 and without a grade alike; its protocol prints those
// six, so that every all-around row adds up to its total, and each
// apparatus has its block.
TEST(ArtisticSummaryInTheProgram, MensGroupsScoredInThePanelAddUp) {
  std::vector<MenGroup> groups;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Первенство"), {{"EVENT_PARENT", S("0")},
                                        {"EVENT_CITY", S("Тверь")},
                                        {"EVENT_START", S("01.03.2024")},
                                        {"EVENT_END", S("01.03.2024")}});
    auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    groups.push_back(menGroup(day, 0, S("Юный гимнаст")));
    groups.push_back(menGroup(day, -1, S("Без разряда")));
  });
  ASSERT_TRUE(p.started());
  app::frmMain& w = p.main();
  w.resize(1366, 740);
  platform::clearOpenedDocuments();
  documents::ScriptedDocDialogs options;
  p.main().action(S("Start"))->trigger();

  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const MenGroup& m = groups[gi];
    const std::string what = gi == 0 ? "grade 0" : "grade -1";
    // The last protocol's progress window took the activation with it.
    QApplication::setActiveWindow(&w);
    p.clickNode(m.flow);
    // The panel shows the six rows it adds up.
    for (int i = 0; i < 36; ++i) ASSERT_TRUE(cell(w, i)->isVisible()) << what << " cell " << i;
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(p.clickListRow(m.gymnasts[k])) << what;
      typeAllApparatus(w, kScores[k]);
    }
    const QString file = p.dataDir() + QStringLiteral("/Итоги%1.xlsx").arg(gi);
    options.answer({.kind = 2});
    p.dialogs.answerFile(file);
    ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuSvod"))) << what;
    ASSERT_TRUE(platform::openedDocuments().contains(file)) << what;

    office::SheetReader r;
    ASSERT_EQ(r.open(file).message, QString()) << what;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(r.text(1, 6, 8 + c), S(kMen[c])) << what;
    EXPECT_EQ(r.text(1, 6, 14), S("Сумма многоборья")) << what;
    EXPECT_EQ(r.text(1, 6, 15), S("Место")) << what;
    for (int k = 0; k < 2; ++k) {
      const int row = 7 + k;  // places 1 and 2 in that order
      double sum = 0;
      for (int c = 0; c < 6; ++c) {
        const double v = r.number(1, row, 8 + c).value_or(-1);
        EXPECT_EQ(v, kScores[k][c]) << what << " row " << row << " col " << 8 + c;
        sum += v;
      }
      const double total = r.number(1, row, 14).value_or(-1);
      EXPECT_EQ(total, kTotals[k]) << what << " row " << row;
      EXPECT_EQ(std::round(sum * 1000) / 1000, total) << what << " row " << row;
      EXPECT_EQ(r.number(1, row, 15).value_or(0), k + 1.0) << what;
    }
    // The apparatus sheet: the six blocks, both gymnasts in each.
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(r.text(2, 6, 5 * c + 3), S(kMen[c])) << what;
      EXPECT_EQ(r.text(2, 11, 5 * c + 3), S(kMen[c + 3])) << what;  // 6 + 2 + 3
      EXPECT_EQ(r.number(2, 12, 5 * c + 3).value_or(-1), kScores[0][c + 3]) << what;
    }
  }
  p.close();
}
