// In the real program: a men's all-around entry judged in the artistic
// grid of the score panel, the panel's "Оценки в Excel", then the marks
// view opened from the results window and its button; files read back.
// The aesthetic view takes the same way from the results window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/listrows.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"
#include "support/wait.h"

using platform::Answer;

namespace {

// Runs the real program on a prepared database, goes through its windows by clicks and keys, and
// reads the exported files back. Each test seeds its data in the callback given to RealProgram,
// keeps the keys of the group and the entry, and finds its way by them once the program has
// started. viewSheetFromResults() is the path the tests share, from the menu through the results
// window to the marks view. Dialog answers are queued before the click that raises the question,
// and the list of opened documents tells which files were written.
QString S(const char* s) { return QString::fromUtf8(s); }

// A number as the reader gives it; a text that is not one gives -1.
double number(const office::SheetReader& r, int row, int col) {
  const QVariant v = r.value(1, row, col);
  return v.typeId() == QMetaType::Double ? v.toDouble() : -1;
}

// The main window at its working size, past the start screen.
void startWork(RealProgram& p) {
  p.main().resize(1366, 740);
  p.main().action(QStringLiteral("Start"))->trigger();
  // Lets the events queued by the start action run before the first click on the main window.
  QCoreApplication::processEvents();
}

// "Статистика" -> "Результаты", a click on the entry's row, the marks
// button, Yes to the score sheet's question; the view's participant line,
// empty when the view did not show. The written file is the only one opened.
QString viewSheetFromResults(RealProgram& p, const QString& key) {
  // Earlier exports, such as the two from the panel, must not be counted with the one made here.
  platform::clearOpenedDocuments();
  // The callbacks below write to these locals by reference, which is why the function waits for
  // closed before it returns the line.
  bool closed = false;
  QString line;
  // Set up before the menu click at the end, so that the handler is already in place when the
  // results window appears.
  support::whenShown(
      [] { return results::frmResults::current(); },
      [&] {
        auto* w = results::frmResults::current();
        for (int k = 0; k < w->lvListView->topLevelItemCount(); ++k) {
          QTreeWidgetItem* row = w->lvListView->topLevelItem(k);
          // visualItemRect() gives coordinates of the tree's viewport, so the click is sent to the
          // viewport and not to the tree widget itself.
          if (row->text(results::colKey) == key)
            support::clickAt(w->lvListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                             w->lvListView->visualItemRect(row).center());
        }
        // Nested for the same reason as the outer handler: it has to be waiting before the click
        // on the table button brings up the modal view.
        support::whenShown(
            [] {
              return qobject_cast<results::frmResDetalies*>(QApplication::activeModalWidget());
            },
            [&] {
              auto* v = qobject_cast<results::frmResDetalies*>(QApplication::activeModalWidget());
              // The label is copied while the view is still up; the caller compares it with cell
              // A1 of the file.
              line = v->Label5->text();
              // Queued ahead of the click on Command1[1], which raises the score sheet's question.
              p.dialogs.answer(Answer::Yes);
              support::clickAt(v->Command1[1], Qt::LeftButton);
              support::clickAt(v->Command1[0], Qt::LeftButton);
            });
        // A toolbar action is not a widget and cannot be clicked itself; widgetForAction() gives
        // the button that stands for it, or null when the toolbar has none.
        if (QWidget* table = w->Toolbar1->widgetForAction(w->tlb[S("tlbTable")]))
          support::clickAt(table, Qt::LeftButton);
        if (QWidget* exit = w->Toolbar1->widgetForAction(w->tlb[S("tlbExit")]))
          support::clickAt(exit, Qt::LeftButton);
        // Set last, so the wait below ends after the view and the toolbar clicks are done.
        closed = true;
      });
  // Without the menu item no handler would be triggered. The empty line then fails the caller's
  // check at once, without the wait.
  if (!p.clickMenuItem(S("Статистика"), S("mnuFileResults"))) return QString();
  support::waitUntil([&] { return closed; }, 10000);
  return line;
}

}  // namespace

TEST(ScoreSheetsInTheProgram, ArtisticPanelAndMarksViewWriteTheJudgedEntry) {
  QString group, ivan;
  // The callback fills group and ivan while the database is being built; the clicks below depend
  // on both keys.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto g = b.event(S("Кубок"))
                       .day(S("1-й день"))
                       .group(S("Мужчины"), support::Sport::Artistic,
                              {{"FLOW_ART_MAN", true}, {"FLOW_ART_FIG", true}});
    ivan = g.flow(S("Поток 1"))
               .girl(S("Петров Иван"), 1,
                     {{"GIRL_CITY", S("Тверь")}, {"GIRL_ART", true}, {"GIRL_ART_BOY", true}})
               .key;
    group = g.key;
  });
  ASSERT_TRUE(p.started());
  startWork(p);
  platform::clearOpenedDocuments();
  // The group node is chosen first, because the entry is then picked from the list by its own key.
  p.clickNode(group);
  ASSERT_TRUE(p.clickListRow(ivan));

  // The grid cells are found by object name. Index 0 is the D mark and 1 to 4 are the E
  // deductions.
  const auto cell = [&p](int i) {
    return p.main().findChild<QLineEdit*>(QStringLiteral("Text28(%1)").arg(i));
  };
  // Floor: D 5.3 and four E deductions; the lowest and highest are struck.
  int i = 0;
  // Digits are typed without a separator: "53" stands for 5.3 and "05" for 0.5, as the file shows
  // further down.
  for (const char* typed : {"53", "05", "07", "06", "09"}) {
    QLineEdit* c = cell(i++);
    ASSERT_TRUE(c && c->isVisible());
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, S(typed));
  }
  // Return in the last cell finishes the entry; the strikes are checked after that.
  QTest::keyClick(cell(4), Qt::Key_Return);
  QCoreApplication::processEvents();
  // Cell 1 holds 0.5, the lowest deduction, and cell 4 holds 0.9, the highest.
  ASSERT_TRUE(cell(1)->font().strikeOut());
  ASSERT_TRUE(cell(4)->font().strikeOut());

  auto* button = p.main().findChild<QPushButton*>(S("Command1(6)"));
  ASSERT_TRUE(button && button->isEnabled() && button->isVisible());
  // Answering No first shows that the question alone writes no file and leaves no progress window
  // behind.
  p.dialogs.answer(Answer::No);
  support::clickAt(button, Qt::LeftButton);
  EXPECT_EQ(p.dialogs.messages(), QStringList{S("Выгрузить таблицу оценок в Excel?")});
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  // Two exports, two files.
  p.dialogs.answer(Answer::Yes);
  support::clickAt(button, Qt::LeftButton);
  p.dialogs.answer(Answer::Yes);
  support::clickAt(button, Qt::LeftButton);
  ASSERT_EQ(platform::openedDocuments().size(), 2) << p.dialogs.messages().join("|");
  // Exporting the same entry twice has to give two different paths, so the second sheet does not
  // take the place of the first.
  EXPECT_NE(platform::openedDocuments()[0], platform::openedDocuments()[1]);
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  {
    // The inner block ends this reader's life before the second part of the test opens another
    // file under the same name.
    office::SheetReader r;
    ASSERT_EQ(r.open(platform::openedDocuments()[1]).message, QString());
    // The panel's heading has more than one line; the part before the first line break is the one
    // shown in the label.
    EXPECT_EQ(r.value(1, 1, 1).toString().section(QLatin1Char('\n'), 0, 0),
              p.main().findChild<QLabel*>(S("Label6(1)"))->text());
    EXPECT_EQ(r.value(1, 3, 2).toString(), S("D1D2"));
    EXPECT_EQ(r.value(1, 4, 1).toString(), S("Вольные упражнения"));
    EXPECT_EQ(r.value(1, 9, 1).toString(), S("Перекладина"));
    EXPECT_EQ(number(r, 4, 2), 5.3);
    // The E columns show the deductions as entered, not 10 minus the deduction.
    EXPECT_EQ(number(r, 4, 3), 0.5);
    EXPECT_EQ(number(r, 4, 6), 0.9);
    // With 0.5 and 0.9 struck, the mean of 0.7 and 0.6 is 0.65, so E is 9.35 and the score 14.65.
    // The sum goes through binary fractions, hence the tolerance.
    EXPECT_NEAR(number(r, 4, 8), 14.65, 1e-9) << "5.3 + (10 - (0.7 + 0.6) / 2)";
    EXPECT_EQ(number(r, 4, 9), 1);
    EXPECT_EQ(r.value(1, 10, 1).toString(), S("Итого:"));
    // The floor is the one apparatus judged, so the total equals its score.
    EXPECT_NEAR(number(r, 10, 8), 14.65, 1e-9);
    EXPECT_TRUE(r.value(1, 11, 1).toString().isEmpty());
  }

  // The results window, the entry's row and the marks button.
  const QString line = viewSheetFromResults(p, ivan);
  ASSERT_FALSE(line.isEmpty());
  ASSERT_EQ(platform::openedDocuments().size(), 1) << p.dialogs.messages().join("|");
  office::SheetReader r;
  ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString());
  // Here the whole cell is compared: the view's heading is the participant line and nothing more.
  EXPECT_EQ(r.value(1, 1, 1).toString(), line);
  EXPECT_EQ(r.value(1, 3, 1).toString(), S("Снаряд"));
  EXPECT_EQ(r.value(1, 3, 3).toString(), S("Место"));
  EXPECT_EQ(r.value(1, 4, 1).toString(), S("Вольные упражнения"));
  EXPECT_NEAR(number(r, 4, 2), 14.65, 1e-9) << "the view's two decimals, rounded";
  EXPECT_EQ(r.value(1, 10, 1).toString(), S("Всего"));
  EXPECT_TRUE(r.value(1, 11, 1).toString().isEmpty());
  p.close();
}

// The aesthetic view from the results window writes the stage scores.
TEST(ScoreSheetsInTheProgram, AestheticMarksViewFromTheResultsWindow) {
  QString group, team;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto g = b.event(S("Эстетика"))
                       .day(S("д"))
                       .group(S("Эстетика"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
    // The results are stored ready-made instead of being judged in the program, since this test is
    // about the view and its sheet.
    team = g.flow(S("1"))
               .girl(S("Звезда"), 1,
                     {{"GIRL_CITY", S("Вельск")},
                      {"GIRL_EST", true},
                      {"GIRL_RESULT_EST_TV", 8.25},
                      {"GIRL_RESULT_EST_PRED", 25.75},
                      {"GIRL_RESULT", 25.75},
                      {"GIRL_POS", 1}})
               .key;
    group = g.key;
  });
  ASSERT_TRUE(p.started());
  startWork(p);
  p.clickNode(group);
  const QString line = viewSheetFromResults(p, team);
  ASSERT_FALSE(line.isEmpty());
  ASSERT_EQ(platform::openedDocuments().size(), 1) << p.dialogs.messages().join("|");
  office::SheetReader r;
  ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString());
  EXPECT_EQ(r.value(1, 1, 1).toString(), line);
  EXPECT_EQ(r.value(1, 3, 1).toString(), S("Этап"));
  // Row 4 is the preliminary stage: column 2 takes the stored technical mark and column 5 the
  // stage sum.
  EXPECT_EQ(number(r, 4, 2), 8.25);
  EXPECT_EQ(number(r, 4, 5), 25.75);
  p.close();
}

// The other disciplines' marks views, each opened from the results window on
// a ranked entry: the view's button writes that discipline's sheet.
TEST(ScoreSheetsInTheProgram, EveryMarksViewFromTheResultsWindow) {
  // group and entry are extra database fields for the two records, heading is the text expected in
  // A3, columns the last used column of the sheet.
  struct Case {
    const char* name;
    support::Sport sport;
    data::FieldValues group, entry;
    const char* heading;
    int columns;
  };
  // The widths differ by discipline, and the fitness one follows its data: FLOW_OFP_N is 2, so the
  // heading column, two tests, the total and the place make 5.
  const Case cases[] = {
      {"rhythmic", support::Sport::Rhythmic, {}, {}, "Вид", 10},
      {"fitness", support::Sport::Fitness, {{"FLOW_OFP_N", 2}}, {{"GIRL_OFP", true}}, "ОФП", 5},
      {"aerobics", support::Sport::Aerobics, {}, {{"GIRL_AER", true}}, "Бригада", 5},
      {"kata", support::Sport::Kata, {}, {{"GIRL_KAT", true}}, "Этап", 4},
  };
  for (const Case& c : cases) {
    QString group, entry;
    // Every case starts a program of its own on a fresh database and closes it at the end of the
    // pass, so no entry or window carries over.
    RealProgram p([&](data::Database& db) {
      support::Builder b(db);
      const auto g = b.event(S("Кубок")).day(S("д")).group(S("Группа"), c.sport, c.group);
      // The table is const, so the fields are copied before the common ones are added to them.
      data::FieldValues fields = c.entry;
      fields.emplace_back("GIRL_CITY", S("Вельск"));
      fields.emplace_back("GIRL_RESULT", 20.5);
      fields.emplace_back("GIRL_POS", 1);
      entry = g.flow(S("1")).girl(S("Анна"), 1, fields).key;
      group = g.key;
    });
    ASSERT_TRUE(p.started()) << c.name;
    startWork(p);
    p.clickNode(group);
    const QString line = viewSheetFromResults(p, entry);
    ASSERT_FALSE(line.isEmpty()) << c.name;
    ASSERT_EQ(platform::openedDocuments().size(), 1)
        << c.name << p.dialogs.messages().join("|").toStdString();
    office::SheetReader r;
    ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString()) << c.name;
    EXPECT_EQ(r.value(1, 1, 1).toString(), line) << c.name;
    // The entry has a result and a place but no single marks, so no more than the heading and the
    // caption row is demanded.
    EXPECT_GE(r.lastRow(1), 3) << c.name;
    // Each discipline's own sheet: its heading cell and its width.
    EXPECT_EQ(r.text(1, 3, 1).trimmed(), S(c.heading)) << c.name;
    EXPECT_EQ(r.lastColumn(1), c.columns) << c.name;
    p.close();
  }
}
