// The judges' import of the event card in the real program, with real
// clicks: a long list chosen, previewed, a preview stopped, the panel loaded.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "core/app.h"
#include "core/readbook.h"
#include "data/database.h"
#include "event/frmevent.h"
#include "event/frmopenjudges.h"
#include "fixture.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/escape.h"
#include "support/wait.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void settled() {
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
}

// The event card's "Загрузить" on the judges' tab opens the import; a list
// of 1,500 judges previews its first 1000. An Escape pressed while a later
// preview works stops it (the rows shown stay) and closes nothing; the
// preview made again is loaded whole into the event's panel, the first
// judge ticked as signing.
TEST(JudgesImportWalk, ALongListPreviewedStoppedAndLoadedIntoTheEventsPanel) {
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  for (int i = 1; i <= 1500; ++i)
    rows.push_back(
        {S("Судья %1").arg(i), S("Казань"), S("Татарстан"), S("ССВК"), QString(), QString()});
  const QString list = evtest::writeJudgesBook(dir.filePath(S("Судьи.xlsx")), rows);
  QString eventKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_CITY", S("Тверь")}});
    ev.day(S("1-й день"));
    eventKey = ev.key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(eventKey);

  bool walked = false, closed = false;
  int panel = -1;
  QStringList said;
  support::whenShown(
      [] { return static_cast<QWidget*>(core::Card::current<event::frmOpenJudges>()); },
      [&] {
        event::frmOpenJudges& w = *core::Card::current<event::frmOpenJudges>();
        ASSERT_TRUE(support::focusOn(w));
        p.dialogs.answerFile(list);
        ASSERT_TRUE(support::clickAt(w.Command2));
        ASSERT_EQ(w.Text1->text(), QDir::toNativeSeparators(list));
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
        EXPECT_EQ(w.Label4->text(), S("1000"));
        settled();

        // "Область" no longer loaded, Escape pressed while the click works.
        ASSERT_TRUE(support::escapeWhileClicking(w.Check2[2]));
        EXPECT_EQ(core::Card::current<event::frmOpenJudges>(), &w);
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000) << "the stopped preview stays";
        EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2), S("Татарстан"));
        settled();

        ASSERT_TRUE(support::clickAt(w.Check2[2]));  // loaded again: the preview made
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
        EXPECT_EQ(w.ListView1->topLevelItem(999)->text(2), S("Татарстан"));
        w.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ASSERT_TRUE(support::clickAt(w.Command1[0]));
        walked = true;
      });
  support::whenShown([] { return static_cast<QWidget*>(core::Card::current<event::frmEvent>()); },
                     [&] {
                       event::frmEvent& card = *core::Card::current<event::frmEvent>();
                       QTabBar* tabs = card.SSTab1->tabBar();
                       support::clickAt(tabs, Qt::LeftButton, Qt::NoModifier,
                                        tabs->tabRect(1).center());
                       ASSERT_EQ(card.SSTab1->currentIndex(), 1);
                       support::clickAt(card.Command2[6]);  // "Загрузить"
                       said = p.dialogs.messages();
                       panel = card.ListView1->topLevelItemCount();
                       support::clickAt(card.Command1[1]);
                       closed = true;
                     });
  p.clickNode(eventKey, Qt::RightButton);
  ASSERT_TRUE(RealProgram::clickPopupItem(QStringLiteral("mnuEventEdit")));
  support::waitUntil([&] { return closed; }, 30000);
  ASSERT_TRUE(walked);
  ASSERT_FALSE(said.isEmpty());
  EXPECT_EQ(said.last(), S("Загрузка завершена. Загружено судей: 1000"));
  EXPECT_EQ(panel, 1000);
  EXPECT_EQ(core::db().count(data::Table::JUDGES), 1000);
  p.close();
}

}  // namespace
