#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "testutil.h"

using namespace platform;

TEST(Dialogs, ScriptedAnswersAreRecordedAndReplied) {
  ScriptedDialogs d;
  d.answer(Answer::No);
  EXPECT_EQ(msgBox(QStringLiteral("Удалить?"), Buttons::YesNo, Icon::Question), Answer::No);
  // No queued answer: the default button.
  EXPECT_EQ(msgBox(QStringLiteral("Сохранить?"), Buttons::YesNoCancel, Icon::Question,
                   QString(), nullptr, 2),
            Answer::No);
  errorBox(13, QStringLiteral("Type mismatch"));
  EXPECT_EQ(d.messages(), (QStringList{"Удалить?", "Сохранить?", "Ошибка 13, Type mismatch"}));
  EXPECT_EQ(d.shown()[2].icon, Icon::Critical);

  d.answerInput(QStringLiteral("5"));
  d.answerInput(std::nullopt);
  EXPECT_EQ(inputBox(QStringLiteral("Номер")).value_or(QString()), QStringLiteral("5"));
  EXPECT_FALSE(inputBox(QStringLiteral("Номер")).has_value());

  d.answerFile(QStringLiteral("/tmp/a.xlsx"));
  EXPECT_EQ(saveFileName(nullptr, QStringLiteral("Сохранить"), QStringLiteral("/tmp/x.xlsx"),
                         QString()),
            QStringLiteral("/tmp/a.xlsx"));
  EXPECT_TRUE(openFileName(nullptr, QStringLiteral("Открыть"), QString(), QString()).isEmpty());
}

TEST(Dialogs, AnswererUninstallsItself) {
  {
    ScriptedDialogs outer;
    {
      ScriptedDialogs inner;
      msgBox(QStringLiteral("inner"));
      EXPECT_EQ(inner.messages().size(), 1);
    }
    msgBox(QStringLiteral("outer"));
    EXPECT_EQ(outer.messages(), QStringList{"outer"});
  }
}

TEST(Shell, OpeningIsRecordedNotDone) {
  ASSERT_TRUE(noOpen());
  clearOpenedDocuments();
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("Протокол.xlsx"));
  QFile(f).open(QIODevice::WriteOnly);
  EXPECT_TRUE(openDocument(f));
  EXPECT_FALSE(openDocument(dir.filePath(QStringLiteral("missing.xlsx"))));
  EXPECT_TRUE(shellOpen(QStringLiteral("https://example.org/rules")));
  EXPECT_EQ(openedDocuments(), (QStringList{f, "https://example.org/rules"}));
}

TEST(Shell, ProgramsGetAnArgumentList) {
  QString prog;
  QStringList args;
  setProgramStarter([&](const QString& p, const QStringList& a) {
    prog = p;
    args = a;
    return true;
  });
  EXPECT_TRUE(startProgram(QStringLiteral("Pellory"), {QStringLiteral("12F|3R; rm -rf /")}));
  EXPECT_EQ(args, QStringList{"12F|3R; rm -rf /"});
  setProgramStarter(nullptr);
  EXPECT_FALSE(startProgram(QStringLiteral("/nonexistent/program"), {}));
}

TEST(Folders, DataFolderFromTheEnvironment) {
  QTemporaryDir dir;
  const QString sub = dir.filePath(QStringLiteral("comp"));
  qputenv("TARVEX_DATA_DIR", sub.toUtf8());
  EXPECT_EQ(dataDir(), QDir(sub).absolutePath());
  EXPECT_TRUE(QDir(sub).exists());
  EXPECT_EQ(dataFile(QStringLiteral("VelskoDB.mdb")), QDir(sub).filePath(QStringLiteral("VelskoDB.mdb")));
  qunsetenv("TARVEX_DATA_DIR");
  // Without it: the program folder, which is writable in the build tree.
  EXPECT_EQ(dataDir(), QDir(programDir()).absolutePath());
}
