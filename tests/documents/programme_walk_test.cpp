// In the real program: the team presentation from the participant list's
// popup and from the participant card, with real clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app.h"
#include "core/card.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "documents/dialogs/frmwait.h"
#include "participants/frmgirl.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/docxread.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Keys of the nodes that fill() creates, kept because its builder and node handles are local and
// gone once it returns.
struct Keys {
  QString event, group, flow, team;
};

// An aesthetic group of teams with one team and its members.
Keys fill(data::Database& db) {
  support::Builder b(db);
  Keys k;
  auto ev = b.event(
      S("Кубок"),
      {{"EVENT_PARENT", S("0")}, {"EVENT_START", S("01.03.2024")}, {"EVENT_END", S("02.03.2024")}});
  auto group = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                   .group(S("10:00-11:00 Группа: Юниорки"), support::Sport::Aesthetic,
                          {{"FLOW_GROUP", 1},
                           {"FLOW_HOUR_FROM", S("10")},
                           {"FLOW_MIN_FROM", S("00")},
                           {"FLOW_WA", S("0")}});
  auto flow = group.flow(S("Поток 1"));
  auto team = flow.girl(S("Грация"), 1, {{"GIRL_CITY", S("Тверь")}, {"GIRL_IS_GROUP", 1}});
  team.team({S("Анна"), S("Вера")});
  k = {ev.key, group.key, flow.key, team.key};
  return k;
}

// Returns the first text of the opened document, or a text that tells what went wrong: with
// nothing opened it gives "opened 0", so a failed comparison prints the reason. Exactly one opened
// document is accepted, so the test clears the list before each step that opens one.
QString presentationTitle() {
  const QStringList opened = platform::openedDocuments();
  if (opened.size() != 1) return QStringLiteral("opened %1").arg(opened.size());
  const support::Docx d = support::readDocx(opened[0]);
  return d.ok && !d.texts().isEmpty() ? d.texts().first() : d.error;
}

}  // namespace

TEST(PresentationInTheProgram, FromTheListPopupAndFromTheCard) {
  Keys k;
  // The callback writes k by reference, so k is declared first and holds the keys once the program
  // has started.
  RealProgram p([&](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  p.clickNode(k.flow);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  // Emptied so that the group key checked below must have been written after this point. The
  // clicked node was the flow, yet the group's key is expected.
  core::state().FlowKey.clear();
  p.dialogs.answer(platform::Answer::Yes);
  ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), S("mnuPredst1")));
  EXPECT_EQ(presentationTitle(), S("Представление команды Грация"));
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_EQ(p.dialogs.messages().last(),
            S("Сформировать представление команды ") + lv->topLevelItem(0)->text(0) + u'?');
  EXPECT_EQ(core::state().FlowKey, k.group);

  // The card's presentation button, for the list's selected entry.
  platform::clearOpenedDocuments();
  p.dialogs.answer(platform::Answer::Yes);
  bool seen = false, enabled = false;
  // Queued before the key press, because a card that runs its own event loop would hold up the
  // lines after it. The lambda then runs while the card is open, presses the button and closes the
  // card; with no card it leaves seen false.
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen = true;
    enabled = card->Command2[2]->isEnabled() && card->Command2[2]->isVisible();
    support::clickAt(card->Command2[2], Qt::LeftButton);
    card->close();
  });
  QTreeWidgetItem* row = lv->topLevelItem(0);
  lv->setCurrentItem(row);
  QTest::keyClick(lv, Qt::Key_Return);
  // Gives the queued lambda its turn if the key press did not already run an event loop.
  QCoreApplication::processEvents();
  ASSERT_TRUE(seen) << "no card opened";
  EXPECT_TRUE(enabled);
  EXPECT_EQ(presentationTitle(), S("Представление команды Грация"));
  p.close();
}
