// In the real program: the entry list from the main menu on a flow, from
// the toolbar's documents menu on a day and from the event node's popup,
// with real clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/popuphost.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"

namespace {

// Decodes the UTF-8 literals of this test for comparison with the program's texts.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(EntryListInTheProgram, FromTheMenuTheToolbarAndTheEventPopup) {
  QString eventKey, dayKey, flowKey;
  // The callback fills the database that the program itself will use. The keys are captured by
  // reference and carried out, as the clicks below need them.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("01.03.2024")}});
    eventKey = ev.key;
    auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}});
    dayKey = day.key;
    auto flow = day.group(S("10:00-11:00 Группа: Юниорки"), support::Sport::Rhythmic,
                          {{"FLOW_DATE", S("01.03.2024")},
                           {"FLOW_HOUR_FROM", S("10")},
                           {"FLOW_MIN_FROM", S("00")},
                           {"FLOW_HOUR_TO", S("11")},
                           {"FLOW_MIN_TO", S("00")},
                           {"FLOW_AGE_FROM", S("2010")},
                           {"FLOW_AGE_TO", S("2011")}})
                    .flow(S("Поток 1"));
    flowKey = flow.key;
    // Entered in reverse order of their numbers: the sheet must put number 1 on row 7 and number
    // 2, with her city, on row 8.
    flow.girl(S("Анна"), 2, {{"GIRL_CITY", S("Тверь")}});
    flow.girl(S("Вера"), 1);
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  // Answers the options dialog from a script for all three runs, so it has to outlive them.
  documents::ScriptedDocDialogs options;
  const QString file = p.dataDir() + S("/Список.xlsx");
  // The three runs write to the same file. Clearing the list of opened documents here makes the
  // next run prove that it opened the file again, which matters for the third, whose texts equal
  // the second's. A failed ASSERT leaves just this lambda, not the test.
  auto check = [&](const char* date, const char* title) {
    ASSERT_EQ(platform::openedDocuments(), QStringList{file});
    platform::clearOpenedDocuments();
    office::SheetReader r;
    ASSERT_EQ(r.open(file).message, QString());
    EXPECT_EQ(r.text(1, 1, 1), S("Кубок"));
    EXPECT_EQ(r.text(1, 2, 1), S(date));
    EXPECT_EQ(r.text(1, 3, 1), S(title));
    EXPECT_EQ(r.text(1, 5, 1), S("Юниорки"));
    EXPECT_EQ(r.text(1, 5, 7), S("01.03.2024. 10:00-11:00"));
    EXPECT_EQ(r.text(1, 7, 2), S("Вера"));
    EXPECT_EQ(r.text(1, 8, 4), S("Тверь"));
    EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  };

  // The main menu on a flow.
  p.clickNode(flowKey);
  // Both answers are queued before the click, because the click carries the run through its
  // dialogs.
  options.ok();
  p.dialogs.answerFile(file);
  ASSERT_TRUE(p.clickMenuItem(S("Документы"), S("mnuListOfGirls")));
  check("01 марта 2024", "Список спортсменов");
  ASSERT_FALSE(p.dialogs.shown().empty());
  // The latest dialog shown is the save dialog; start and end are the same day, so the proposed
  // name has one date.
  EXPECT_EQ(p.dialogs.shown().back().path,
            core::documentsDir() + S("/Список спортсменов 01.03.2024"));

  // The toolbar's documents menu on the day, in Ukrainian.
  p.clickNode(dayKey);
  documents::ScriptedDocDialogs::Answer ukrainian;
  ukrainian.language = 1;
  options.answer(ukrainian);
  p.dialogs.answerFile(file);
  QAction* tlbDoc = p.main().action(S("tlbDoc"));
  ASSERT_TRUE(tlbDoc && tlbDoc->isEnabled());
  QToolButton* button = nullptr;
  // A toolbar that does not hold the action gives a null widget, and the cast passes null on, so
  // button keeps the match from the toolbar that does.
  for (QToolBar* tb : p.main().findChildren<QToolBar*>())
    if (auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(tlbDoc))) button = w;
  ASSERT_TRUE(button);
  QAction* item = p.main().action(S("tlbListOfGirls"));
  ASSERT_TRUE(item && item->isEnabled());
  // Set from inside the menu's loop. It shows that the item was really clicked, and not that the
  // menu merely closed.
  bool clicked = false;
  // The drop-down runs its own loop: the item is clicked from inside it.
  QTimer::singleShot(50, [&] { clicked = RealProgram::clickPopupItem(item); });
  // Aims at the last six pixels on the right of the button, where the drop-down arrow is.
  const QRect arrow(button->width() - 6, 0, 6, button->height());
  support::pressAt(button, Qt::LeftButton, Qt::NoModifier, arrow.center());
  QCoreApplication::processEvents();
  EXPECT_TRUE(clicked);
  check("01 березня 2024", "Список учасниць");

  // The event node's popup.
  options.ok();
  // Accepts the options without naming a language, so the Ukrainian of the previous run must still
  // be in force.
  p.dialogs.answerFile(file);
  p.clickNode(eventKey, Qt::RightButton);
  ASSERT_TRUE(RealProgram::clickPopupItem(core::popupHost()->item(S("mnuListOfGirls1"))));
  check("01 березня 2024", "Список учасниць");  // the language of the last options
  p.close();
  // The language is kept for the whole process, so it is put back for the tests that follow.
  core::app().DocLanguage = 0;
}
