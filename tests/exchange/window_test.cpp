#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "data/fields.h"
#include "exchange/frmeventunload.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "support/asuser.h"
#include "support/builder.h"

using exchange::frmEventUnload;

namespace {

struct Tree {
  support::Builder b;
  support::Node first = b.event(QStringLiteral("Б-первенство"));
  support::Node ev = b.event(QStringLiteral("А: Кубок..."));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node results = b.day(ev, QStringLiteral("Итоги"), QLatin1Char('V'));
  support::Node group = day.group(QStringLiteral("Юниорки"));
  support::Node brake = b.brake(day, QStringLiteral("Перерыв"));
  support::Node flow = group.flow(QStringLiteral("Поток 1"));
  support::Node item = b.flow(group, QStringLiteral("Награждение"), {}, QLatin1Char('K'));
  support::Node girl = flow.girl(QStringLiteral("Анна"), 1);
};

}  // namespace

// The event of the selected node is chosen and its file proposed.
TEST(EventUnloadWindow, PreselectsTheEventOfTheSelectedNode) {
  Tree t;
  const QString proposed = QDir(platform::dataDir()).filePath(QStringLiteral("А  Кубок.xlsx"));
  const std::pair<QString, bool> rows[] = {
      {t.ev.key, true},    {t.day.key, true},   {t.group.key, true}, {t.brake.key, true},
      {t.flow.key, true},  {t.item.key, true},  {t.results.key, false},
      {t.girl.key, false}, {QString(), false},
  };
  for (const auto& [node, chosen] : rows) {
    frmEventUnload w(t.b.database(), node);
    // Events are listed by full name.
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->itemText(0), QStringLiteral("А: Кубок..."));
    EXPECT_EQ(w.Combo1->currentIndex(), chosen ? 0 : -1) << node.toStdString();
    EXPECT_EQ(w.Text1->text(),
              chosen ? proposed : QDir(platform::dataDir()).filePath(QStringLiteral(".xlsx")))
        << node.toStdString();
  }
  frmEventUnload w(t.b.database(), t.ev.key);
  w.Combo1->setCurrentIndex(1);
  w.Combo1_Click();
  EXPECT_EQ(w.Text1->text(), QDir(platform::dataDir()).filePath(QStringLiteral("Б-первенство.xlsx")));
}

TEST(EventUnloadWindow, EmptyDatabaseAndMissingChoices) {
  support::Builder empty;
  {
    frmEventUnload w(empty.database(), QString());
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_TRUE(w.Text1->text().isEmpty());
  }
  Tree t;
  platform::ScriptedDialogs dialogs;
  frmEventUnload w(t.b.database(), t.ev.key);
  w.Text1->setText(QStringLiteral("  "));
  EXPECT_FALSE(w.UnloadEvent());
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Не указан файл для выгрузки!")});
  EXPECT_TRUE(w.Command1[0]->isEnabled());
  EXPECT_TRUE(w.Command1[1]->isEnabled());
  // No event chosen: stopped before anything is written.
  QTemporaryDir dir;
  frmEventUnload none(t.b.database(), t.results.key);
  none.Text1->setText(dir.filePath(QStringLiteral("x.xlsx")));
  EXPECT_FALSE(none.UnloadEvent());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.xlsx"))));
}

// The question comes after the save; an existing file is replaced only
// after the user agrees; ".xls" names get ".xlsx".
TEST(EventUnloadWindow, SavesThenAsksAndAsksBeforeReplacing) {
  Tree t;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.xlsx"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  platform::ScriptedDialogs dialogs;
  frmEventUnload w(t.b.database(), t.ev.key);
  w.Text1->setText(path);
  dialogs.answer(platform::Answer::No);  // do not replace
  EXPECT_FALSE(w.UnloadEvent());
  EXPECT_EQ(QFileInfo(path).size(), 3);

  dialogs.clear();
  dialogs.answer(platform::Answer::Yes);  // replace
  dialogs.answer(platform::Answer::No);   // do not open
  EXPECT_TRUE(w.UnloadEvent());
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[1].startsWith(QStringLiteral("Выгрузка успешно завершена.")));
  office::SheetReader r;
  ASSERT_EQ(r.open(path), QString());
  EXPECT_EQ(r.sheetCount(), 9);
  EXPECT_EQ(r.lastRow(6), 2);
  EXPECT_EQ(w.Label1[0]->text(), QStringLiteral("100%"));

  dialogs.clear();
  dialogs.answer(platform::Answer::No);
  w.Text1->setText(dir.filePath(QStringLiteral("old.xls")));
  EXPECT_TRUE(w.UnloadEvent());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("old.xlsx"))));
}

// A folder the user may not write to: the cause is said, the success
// question never comes and both buttons are enabled again.
TEST(EventUnloadWindow, ReadOnlyFolderNamesTheFailure) {
  if (asuser::childDir().isEmpty()) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("ro"))).constData(), 0555);
    const asuser::Run run = asuser::runChild(
        QStringLiteral("EventUnloadWindow.ReadOnlyFolderNamesTheFailure"), dir.path());
    if (!run.skipReason.isEmpty()) GTEST_SKIP() << run.skipReason.toStdString();
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
    return;
  }
  Tree t;
  platform::ScriptedDialogs dialogs;
  frmEventUnload w(t.b.database(), t.ev.key);
  const QString path = QDir(asuser::childDir()).filePath(QStringLiteral("ro/out.xlsx"));
  w.Text1->setText(path);
  EXPECT_FALSE(w.UnloadEvent());
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_FALSE(dialogs.messages()[0].startsWith(QStringLiteral("Выгрузка успешно")));
  EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("out.xlsx")));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(w.Command1[0]->isEnabled());
  EXPECT_TRUE(w.Command1[1]->isEnabled());
}
