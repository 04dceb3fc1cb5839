/*
 * Exercises message boxes, document opening, program starts, data folders and wheel handling
 * without a user at the screen. Scripted answers stand in for most dialogs, opened documents are
 * recorded instead of launched, and a callback replaces the program starter. Answerer, starter,
 * environment and application name are shared by the whole process, so the tests that change them
 * also put them back.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/wheel.h"
#include "support/printers.h"

using namespace platform;

// While a `ScriptedDialogs` lives, boxes take their replies from its queues and their texts are
// logged in order. Answers to boxes, inputs and file choices are queued separately.
TEST(Dialogs, ScriptedAnswersAreRecordedAndReplied) {
  ScriptedDialogs d;
  d.answer(Answer::No);
  EXPECT_EQ(msgBox(QStringLiteral("Удалить?"), Buttons::YesNo, Icon::Question), Answer::No);
  // No queued answer: the default button.
  EXPECT_EQ(msgBox(QStringLiteral("Сохранить?"), Buttons::YesNoCancel, Icon::Question, QString(),
                   nullptr, 2),
            Answer::No);
  errorBox(13, QStringLiteral("Type mismatch"));
  EXPECT_EQ(d.messages(), (QStringList{"Удалить?", "Сохранить?", "Ошибка 13, Type mismatch"}));
  EXPECT_EQ(d.shown()[2].icon, Icon::Critical);

  d.answerInput(QStringLiteral("5"));
  // An empty optional plays the user cancelling the input box, which differs from entering an
  // empty text.
  d.answerInput(std::nullopt);
  EXPECT_EQ(inputBox(QStringLiteral("Номер")).value_or(QString()), QStringLiteral("5"));
  EXPECT_FALSE(inputBox(QStringLiteral("Номер")).has_value());

  d.answerFile(QStringLiteral("/tmp/a.xlsx"));
  EXPECT_EQ(
      saveFileName(nullptr, QStringLiteral("Сохранить"), QStringLiteral("/tmp/x.xlsx"), QString()),
      QStringLiteral("/tmp/a.xlsx"));
  // The one file answer is used up, so this call gets an empty path.
  EXPECT_TRUE(openFileName(nullptr, QStringLiteral("Открыть"), QString(), QString()).isEmpty());
}

// A box never passes the screen: long lines, many lines and long texts are
// cut, never inside a pair, and end in "…".
TEST(Dialogs, LongTextsAreCutForTheBox) {
  const QString e = QString(QChar(0x2026));
  // This character takes two UTF-16 units in a QString, so a cut by length can fall in its middle.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  struct Case {
    const char* name;
    QString text, shown;
  };
  const QString many = QStringList(40, QStringLiteral("строка")).join(u'\n');
  // The cases show limits of 300 units a line, 30 lines and 1500 units in all. The key's lead-in
  // is 7 characters, which leaves 293 sevens. With 299 letters before the emoji the pair would
  // fill units 300 and 301, so it is dropped whole. Six lines of 299 with 5 breaks make 1799, cut
  // to 1500.
  const Case cases[] = {
      {"short", QStringLiteral("Удалить?"), QStringLiteral("Удалить?")},
      {"300 exactly", QString(300, u'7'), QString(300, u'7')},
      {"a key of 100,000", "Ключ: \"" + QString(100000, u'7') + "\"",
       "Ключ: \"" + QString(293, u'7') + e},
      {"a pair at the cut", QString(299, u'a') + emoji + "b", QString(299, u'a') + e},
      {"long lines each", QString(301, u'a') + "\n" + QString(301, u'b'),
       QString(300, u'a') + e + "\n" + QString(300, u'b') + e},
      {"40 lines", many, QStringList(30, QStringLiteral("строка")).join(u'\n') + e},
      {"6 lines of 299", QStringList(6, QString(299, u'x')).join(u'\n'),
       QStringList(6, QString(299, u'x')).join(u'\n').left(1500) + e},
  };
  ScriptedDialogs d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied each time so that the log holds only the current case.
    d.clear();
    msgBox(c.text);
    EXPECT_EQ(d.messages(), QStringList{c.shown});
  }
}

// The real box with a text of 100,000 characters lies on the screen, its
// OK button with it.
TEST(Dialogs, ABoxWithAHugeTextStaysOnTheScreen) {
  bool answered = false;
  // No scripted answerer here: a real box is shown, the call returns while it is open, and the
  // answer arrives through the callback.
  msgBoxLater({"Неверный ключ группы: \"" + QString(100000, u'7') + "\"", QString(), Buttons::Ok,
               Icon::Exclamation},
              nullptr, [&](Answer) { answered = true; });
  QMessageBox* box = nullptr;
  // The call hands back no box, so it is looked up among the visible top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
  ASSERT_TRUE(box);
  // Lets pending layout and resize events run before anything is measured.
  QCoreApplication::processEvents();
  const QRect screen = box->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(box->frameGeometry()))
      << box->frameGeometry().width() << "x" << box->frameGeometry().height();
  // The long key wraps: nothing of the text is clipped at the side.
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_TRUE(label);
  // A minimum width above the actual one would mean a piece of text that cannot wrap and is
  // clipped.
  EXPECT_LE(label->minimumSizeHint().width(), label->width());
  QAbstractButton* ok = box->buttons().value(0);
  ASSERT_TRUE(ok);
  // The button's corner is mapped to global coordinates because the screen rectangle is in those.
  EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
  ok->click();
  EXPECT_TRUE(answered);
}

// Answerers nest: when the inner one is destroyed the outer one takes over again, and it has
// logged nothing of the inner box.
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
  // Must hold before anything else runs, or the calls below would start real applications on the
  // desktop.
  ASSERT_TRUE(noOpen());
  clearOpenedDocuments();
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("Протокол.xlsx"));
  // An empty file is enough: the path only has to exist. The missing one is refused and leaves no
  // entry in the record.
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
  // The shell characters must arrive as one unchanged argument, which shows that no command line
  // is put together from the list.
  EXPECT_TRUE(startProgram(QStringLiteral("Pellory"), {QStringLiteral("12F|3R; rm -rf /")}));
  EXPECT_EQ(args, QStringList{"12F|3R; rm -rf /"});
  // The callback refers to locals of this test, so it has to be removed before they go. The last
  // check then uses the normal starter, which reports a program that does not exist.
  setProgramStarter(nullptr);
  EXPECT_FALSE(startProgram(QStringLiteral("/nonexistent/program"), {}));
}

TEST(Folders, DataFolderFromTheEnvironment) {
  QTemporaryDir dir;
  // The folder does not exist yet. Asking for the data folder has to create it.
  const QString sub = dir.filePath(QStringLiteral("comp"));
  qputenv("TARVEX_DATA_DIR", sub.toUtf8());
  EXPECT_EQ(dataDir(), QDir(sub).absolutePath());
  EXPECT_TRUE(QDir(sub).exists());
  EXPECT_EQ(dataFile(QStringLiteral("VelskoDB.mdb")),
            QDir(sub).filePath(QStringLiteral("VelskoDB.mdb")));
  qunsetenv("TARVEX_DATA_DIR");
  // Without it: the program folder, which is writable in the build tree.
  EXPECT_EQ(dataDir(), QDir(programDir()).absolutePath());
}

// The user data folder must not follow the application name: under either name it ends in
// "/TarvexOrganizer".
TEST(Folders, BothProgramsShareThePerUserDataFolder) {
  const QString before = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("TarvexOrganizer"));
  const QString organizer = userDataDir();
  QCoreApplication::setApplicationName(QStringLiteral("Pellory"));
  EXPECT_EQ(userDataDir(), organizer);
  // Restored before the last check, so later tests see the original name whatever its result.
  QCoreApplication::setApplicationName(before);
  EXPECT_TRUE(organizer.endsWith(QStringLiteral("/TarvexOrganizer"))) << organizer.toStdString();
}

TEST(Wheel, OneStepPerNotchInTheWheelsDirection) {
  // Carries the part of a notch not yet used from one call to the next: 100 gives no step, and 20
  // more complete one.
  int pending = 0;
  EXPECT_EQ(wheelSteps(-120, pending), -1);
  EXPECT_EQ(wheelSteps(120, pending), 1);
  EXPECT_EQ(wheelSteps(-360, pending), -1) << "a fast turn still moves one step";
  EXPECT_EQ(wheelSteps(112, pending), 1) << "112 is a notch too";
  EXPECT_EQ(wheelSteps(-112, pending), -1);
  EXPECT_EQ(wheelSteps(-112, pending), -1) << "each notch of 112 moves";
  EXPECT_EQ(wheelSteps(100, pending), 0) << "less than a notch waits";
  EXPECT_EQ(wheelSteps(20, pending), 1);
  // A touchpad's small deltas add up.
  int steps = 0;
  // Thirty deltas of -12 add up to -360, three notches of 120 and so three steps, whereas a single
  // event of -360 moves only one.
  for (int i = 0; i < 30; ++i) steps += wheelSteps(-12, pending);
  EXPECT_EQ(steps, -3);
}

TEST(Wheel, HookedScrollAreaMovesOneSingleStep) {
  QScrollArea area;
  auto* inner = new QWidget;
  // Much taller than the 200-pixel area, so there is room to scroll.
  inner->setFixedSize(100, 2000);
  area.setWidget(inner);
  area.resize(120, 200);
  area.verticalScrollBar()->setSingleStep(20);
  HookMouseWheel(&area);
  HookMouseWheel(&area);  // twice is once
  area.show();
  // Three notches in one event, with Ctrl held, still move a single step of 20. Two active hooks
  // would show here as 40.
  QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -360), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(area.viewport(), &down);
  EXPECT_EQ(area.verticalScrollBar()->value(), 20);
  QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(area.viewport(), &up);
  EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}
