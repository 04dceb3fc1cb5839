// The team member import in the real program, with real clicks: from a
// team's card of the competition tree, a long list chosen and previewed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "core/mainwindow.h"
#include "core/readbook.h"
#include "groups/import/frmopengroupfile.h"
#include "importfixture.h"
#include "participants/frmgirl.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/escape.h"
#include "support/wait.h"

using importfixture::S;

namespace {

void settled() {
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
}

// A rhythmic group's team card opens the import through its button; a list
// of 200,000 members is chosen in the file dialog and previewed up to row
// 1000. An Escape pressed while a later preview works stops it and closes
// nothing; the preview made again loads the first nine members (the card's
// limit) after the question, and the window closes with its report.
TEST(MemberImportWalk, ALongListPreviewedStoppedAndLoadedIntoATeamsCard) {
  QTemporaryDir dir;
  const QString list = dir.filePath(S("Состав.csv"));
  importfixture::writeMemberCsv(list, 200000);
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto f = b.event(S("Кубок"))
                 .day(S("1-й день"))
                 .group(S("Группа: Команды"), support::Sport::Rhythmic, {{"FLOW_GROUP", 1}})
                 .flow(S("Поток 1"));
    f.girl(S("Грация"), 1, {{"GIRL_IS_GROUP", 1}});
    flowKey = f.key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  bool walked = false;
  QStringList members, said;
  support::whenShown(
      [] { return static_cast<QWidget*>(core::Card::current<groups::frmOpenGroupFile>()); },
      [&] {
        groups::frmOpenGroupFile& w = *core::Card::current<groups::frmOpenGroupFile>();
        ASSERT_TRUE(support::focusOn(w));
        EXPECT_EQ(w.limit(), 9);
        p.dialogs.answerFile(list);
        ASSERT_TRUE(support::clickAt(w.Command2));
        ASSERT_EQ(w.Text1->text(), QDir::toNativeSeparators(list));
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
        EXPECT_EQ(w.ListView1->topLevelItem(999)->text(0), S("Участница 1000"));
        EXPECT_EQ(w.Label4->text(), S("1000"));
        settled();

        // Pressed while the click on the grade's "Загружать" works, then let go.
        ASSERT_TRUE(support::escapeWhileClicking(w.Check2[2]));
        EXPECT_EQ(core::Card::current<groups::frmOpenGroupFile>(), &w);
        EXPECT_EQ(w.Text1->text(), QDir::toNativeSeparators(list));
        EXPECT_EQ(w.ListView1->topLevelItemCount(), 0) << "the preview was stopped";
        settled();

        ASSERT_TRUE(support::clickAt(w.Check2[2]));
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
        EXPECT_EQ(w.ListView1->topLevelItem(1)->text(2), S("КМС"));
        p.dialogs.answer(platform::Answer::Yes);
        ASSERT_TRUE(support::clickAt(w.Command1[0]));
        walked = true;
      });
  support::whenShown(
      [] { return static_cast<QWidget*>(core::Card::current<participants::frmGirl>()); },
      [&] {
        participants::frmGirl& card = *core::Card::current<participants::frmGirl>();
        support::clickAt(card.Command2[0]);
        said = p.dialogs.messages();
        for (QLineEdit* t : card.Text2) members << t->text();
        p.dialogs.answer(platform::Answer::No);  // not saved
        support::clickAt(card.Command1[1]);
      });
  // On the name, within what the list shows of the row.
  QTreeWidgetItem* row = lv->topLevelItem(0);
  const QPoint at(lv->header()->sectionViewportPosition(0) + lv->header()->sectionSize(0) / 2,
                  lv->visualItemRect(row).center().y());
  support::doubleClickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  support::waitUntil([] { return !core::Card::current<participants::frmGirl>(); }, 30000);
  ASSERT_TRUE(walked);
  ASSERT_GE(said.size(), 2);
  EXPECT_EQ(said[said.size() - 2],
            S("Отмечено 1000 спортсменов. Будут загружены только первые 9! Продолжить?"));
  EXPECT_EQ(said.last(), S("Загрузка завершена. Загружено спортсменов: 9"));
  ASSERT_GE(members.size(), 10);
  EXPECT_EQ(members[0], S("Участница 1"));
  EXPECT_EQ(members[8], S("Участница 9"));
  EXPECT_EQ(members[9], QString()) << "the card takes nine";
  p.close();
}

}  // namespace
