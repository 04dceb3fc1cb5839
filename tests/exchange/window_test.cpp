#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <limits>
#include <map>

#include "core/readbook.h"
#include "data/fields.h"
#include "exchange/format.h"
#include "exchange/frmeventload.h"
#include "exchange/frmeventunload.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "support/asuser.h"
#include "support/builder.h"
#include "support/child.h"
#include "support/click.h"
#include "support/fakemain.h"
#include "support/zipfile.h"
#include "tree/competitiontree.h"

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
      {t.ev.key, true},       {t.day.key, true},   {t.group.key, true},
      {t.brake.key, true},    {t.flow.key, true},  {t.item.key, true},
      {t.results.key, false}, {t.girl.key, false}, {QString(), false},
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
  EXPECT_EQ(w.Text1->text(),
            QDir(platform::dataDir()).filePath(QStringLiteral("Б-первенство.xlsx")));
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
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.sheetCount(), 9);
  EXPECT_EQ(r.lastRow(6), 2);
  // The closing line counts the whole workbook (the event, two days, two
  // groups, two flows, one entry), though the journal, written last, was empty.
  EXPECT_EQ(w.Label1[0]->text(), QStringLiteral("100%"));
  EXPECT_EQ(w.Label1[1]->text(), QStringLiteral("Выгружено 8 записей из 8"));
  EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());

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

// An event larger than the import reads, and a value no cell holds: the
// window says why, writes no file and is ready again.
TEST(EventUnloadWindow, RefusedExportWritesNoFile) {
  for (const bool tooLarge : {true, false}) {
    SCOPED_TRACE(tooLarge ? "too large" : "infinite result");
    Tree t;
    if (!tooLarge)
      t.b.database().updateWhere(data::Table::GIRLS, data::Where::eq(fld::GIRL_KEY, t.girl.key),
                                 {{fld::GIRL_RESULT, std::numeric_limits<double>::infinity()}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    platform::ScriptedDialogs dialogs;
    frmEventUnload w(t.b.database(), t.ev.key);
    if (tooLarge) w.limits.maxCells = 10;
    w.Text1->setText(path);
    EXPECT_FALSE(w.UnloadEvent());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        tooLarge
            ? QStringLiteral("Соревнование слишком велико для выгрузки: в файле было бы ")
            : QStringLiteral("Значение нельзя записать в файл выгрузки: таблица GIRLS, строка 2")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(
        dialogs.messages()[0].endsWith(QStringLiteral("Выгрузка не выполнена, файл не записан.")));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_TRUE(w.Command1[1]->isEnabled());
  }
}

// ---------------------------------------------------------------- the import

namespace {

QString s8(const char* text) { return QString::fromUtf8(text); }

// A small exchange workbook: an event with a day (a group with one flow
// and an entry with marks and a team, and a day item), a results day and a
// journal row.
struct Book {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("Кубок города.xlsx"));
  office::Workbook wb;
  Book() {
    support::Builder b;
    auto ev = b.event(s8("Кубок города"));
    auto day = ev.day(s8("1-й день"));
    day.group(s8("Юниорки"))
        .flow(s8("Поток 1"))
        .girl(s8("Анна"), 1, {{fld::GIRL_RESULT, 27.5}, {fld::GIRL_IS_GROUP, 1}})
        .marks({{"RES_V1D1", 2.5}})
        .team({s8("Оля"), s8("Катя")});
    b.brake(day, s8("Перерыв"));
    b.day(ev, s8("Итоги"), QLatin1Char('V'));
    b.database().insert(data::Table::RESTABLE,
                        {{fld::RESTABLE_EVENT_KEY, ev.key}, {fld::RESTABLE_BALL, 8.5}});
    exchange::writeEvent(b.database(), ev.key, wb);
  }
  QString save() {
    EXPECT_TRUE(wb.save(path));
    return path;
  }
};

// The program's database with an event of its own, a tree of it in a
// stand-in main window.
struct Target {
  TreeFakeMain main;
  Target() {
    support::Builder b;
    b.event(s8("Своё")).day(s8("День")).group(s8("Г")).flow(s8("П")).girl(s8("Своя"), 1);
    core::setDb(b.release());
    main.BuildTree();
  }
  ~Target() { core::closeDb(); }
  data::Database& db() { return core::db(); }
  std::vector<std::vector<QVariantList>> snapshot() {
    std::vector<std::vector<QVariantList>> out;
    for (data::Table t : data::kAllTables) out.push_back(support::snapshot(db(), t));
    return out;
  }
  QString newEvent() {
    for (const data::Row& r : db().select(data::Table::EVENTS))
      if (r.text(fld::EVENT_NAME) != s8("Своё")) return r.text(fld::EVENT_KEY);
    return {};
  }
};

}  // namespace

// Nothing written for a missing choice, a file that cannot be read, or a
// workbook that is none of ours; the window stays ready.
TEST(EventLoadWindow, RefusalsWriteNothing) {
  Target t;
  const auto before = t.snapshot();
  QTemporaryDir dir;
  office::Workbook foreign;
  foreign.sheet(1).setName(s8("Лист1"));
  foreign.sheet(1).setText(1, 1, s8("Фамилия"));
  const QString foreignPath = dir.filePath(QStringLiteral("list.xlsx"));
  ASSERT_TRUE(foreign.save(foreignPath));
  const QString junk = dir.filePath(QStringLiteral("junk.xlsx"));
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook at all");
  }
  Book renamed;
  renamed.wb.sheet(2).setName(s8("Dates"));
  renamed.save();

  const QString notOurs = s8("Указанный файл не является файлом загрузки или поврежден!\n");
  const std::pair<QString, QString> cases[] = {
      {QString(), s8("Укажите файл для загрузки!")},
      {dir.filePath(QStringLiteral("gone.xlsx")),
       s8("Указанный файл не найден! Проверьте имя файла и папку и повторите загрузку.")},
      {dir.path(),
       s8("Указанный файл не найден! Проверьте имя файла и папку и повторите загрузку.")},
      {foreignPath, notOurs},
      {junk, notOurs},
      {renamed.path, notOurs + s8("Лист 2 называется \"Dates\"")},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path.toStdString());
    platform::ScriptedDialogs dialogs;
    exchange::frmEventLoad w(t.db());
    w.Text1->setText(path);
    EXPECT_FALSE(w.LoadEvent());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(message)) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Exclamation);
    // A refusal of the workbook says why on its second line.
    if (message.startsWith(notOurs)) {
      EXPECT_GT(dialogs.messages()[0].size(), notOurs.size());
    }
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_TRUE(w.Command1[1]->isEnabled());
    EXPECT_EQ(w.Frame3->title(), s8("Прогресс"));
  }
  const auto after = t.snapshot();
  for (int i = 0; i < data::kTableCount; ++i)
    EXPECT_EQ(support::describeDiff(t.db(), data::kAllTables[size_t(i)], before[size_t(i)],
                                    after[size_t(i)]),
              QString());
}

// A workbook of another kind, as large as the import reads: a million rows
// of 50 numbers (43 MB) and none of the event's sheets. Its sheet list is
// checked before a cell is read, so the refusal comes at once.
TEST(EventLoadWindow, ForeignWorkbookIsRefusedOnItsSheetList) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
  ASSERT_TRUE(support::writeNumberGrid(path, 1000000, 50));
  ASSERT_GT(QFileInfo(path).size(), 10 << 20);
  const support::Outcome out = support::inChild([&] {
    Target t;
    platform::ScriptedDialogs dialogs;
    exchange::frmEventLoad w(t.db(), &t.main.window);
    w.Text1->setText(path);
    if (w.LoadEvent()) return 3;
    return dialogs.messages() ==
                   QStringList{s8("Указанный файл не является файлом загрузки или поврежден!\n"
                                  "В книге листов: 1, а нужно не меньше 8.")}
               ? 0
               : 4;
  });
  EXPECT_EQ(out.code, 0);
  // Bounds for a loaded machine; reading the cells took 20-60 s and 1.6 GB.
  EXPECT_LT(out.cpuSeconds, 10);
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(out.grownMb, 400);
#endif
}

// The file chosen in the data folder, "Загрузить" clicked: the new event is
// selected in the rebuilt tree with its days open down to their groups,
// the message names it and the window closes. Progress counts the units of
// each table: sheet rows (the header among them) for the days, parents for
// the levels below.
TEST(EventLoadWindow, LoadSelectsTheNewEventAndCloses) {
  Book book;
  const QString path = book.save();
  Target t;
  const qint64 res = t.db().count(data::Table::RES), teams = t.db().count(data::Table::TEAMS);
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  EXPECT_TRUE(w.Check1->isChecked());
  EXPECT_EQ(w.Label1[0]->text(), s8("0%"));
  dialogs.answerFile(path);
  w.Command2_Click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].path, platform::dataDir());
  EXPECT_EQ(w.Text1->text(), QDir::toNativeSeparators(path));

  std::map<data::Table, std::vector<std::pair<qint64, int>>> units;
  w.onUnit = [&](int sheet, qint64 unit) {
    units[data::kAllTables[size_t(sheet)]].push_back({unit, w.ProgressBar1->maximum()});
  };
  w.show();
  support::clickAt(w.Command1[0]);
  EXPECT_FALSE(w.isVisible());
  const QString key = t.newEvent();
  ASSERT_FALSE(key.isEmpty());
  EXPECT_EQ(dialogs.messages().last(),
            s8("Загрузка соревнования 'Кубок города' успешно завершена."));
  EXPECT_EQ(dialogs.shown().back().icon, platform::Icon::Information);

  QTreeWidgetItem* node = t.main.tv->currentItem();
  ASSERT_TRUE(node);
  EXPECT_EQ(tree::nodeKey(node), key);
  EXPECT_TRUE(node->isExpanded());
  ASSERT_EQ(node->childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // The day with a group and a day item opens; the results day has nothing to open.
    QTreeWidgetItem* day = node->child(i);
    EXPECT_EQ(day->isExpanded(), tree::nodeKey(day).endsWith(u'D'))
        << tree::nodeKey(day).toStdString();
  }
  // The captions were counted again.
  EXPECT_TRUE(node->text(0).endsWith(s8(" (1)"))) << node->text(0).toStdString();
  EXPECT_EQ(t.db().count(data::Table::RES), res + 1);
  EXPECT_EQ(t.db().count(data::Table::TEAMS), teams + 1);

  using P = std::vector<std::pair<qint64, int>>;
  EXPECT_EQ(units[data::Table::DATES], (P{{2, 3}, {3, 3}}));
  EXPECT_EQ(units[data::Table::FLOWS], (P{{1, 2}, {2, 2}}));
  EXPECT_EQ(units[data::Table::SUBFLOWS], (P{{1, 2}, {2, 2}}));
  EXPECT_EQ(units[data::Table::GIRLS], (P{{1, 1}}));
  EXPECT_EQ(units[data::Table::RESTABLE], (P{{2, 2}}));
  EXPECT_FALSE(units.count(data::Table::JUDGES));  // an empty sheet is passed over
  EXPECT_EQ(w.Label1[0]->text(), s8("100%"));
  EXPECT_EQ(w.Label1[2]->text(), s8("Оставшееся время: 0 мин. 0 сек."));
}

// A path typed into the box is taken as a chosen one would be: blanks and
// quotes around it dropped, a bare name looked for in the data folder.
TEST(EventLoadWindow, TypedPathIsUsed) {
  Book book;
  // Typed keys are Latin here: the test's key events take no others.
  const QString path = QFileInfo(book.save()).dir().filePath(QStringLiteral("typed.xlsx"));
  ASSERT_TRUE(QFile::copy(book.path, path));
  Target t;
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.show();
  QTest::keyClicks(w.Text1, QStringLiteral(" \"") + path + QStringLiteral("\" "));
  support::clickAt(w.Command1[0]);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0], s8("Загрузка соревнования 'Кубок города' успешно завершена."));
  EXPECT_FALSE(t.newEvent().isEmpty());

  exchange::frmEventLoad again(t.db());
  again.Text1->setText(QStringLiteral("нет такого.xlsx"));
  EXPECT_EQ(again.chosenPath(),
            QDir(platform::dataDir()).filePath(QStringLiteral("нет такого.xlsx")));
  dialogs.clear();
  EXPECT_FALSE(again.LoadEvent());
  EXPECT_EQ(dialogs.messages(),
            QStringList{s8("Указанный файл не найден! Проверьте имя файла и папку и повторите "
                           "загрузку.")});
}

// Rows whose parent the file lacks: the load keeps the rest and says what
// was left out, never a plain success.
TEST(EventLoadWindow, LeftOutRowsAreNamed) {
  Book book;
  const data::TableDef& girls = data::tableDef(data::Table::GIRLS);
  office::Sheet& sheet = book.wb.sheet(6);
  sheet.setText(3, girls.indexOf(fld::GIRL_KEY) + 1, s8("99G"));
  sheet.setText(3, girls.indexOf(fld::GIRL_PARENT) + 1, s8("98S"));
  sheet.setText(3, girls.indexOf(fld::GIRL_NAME) + 1, s8("Без потока"));
  const QString path = book.save();
  Target t;
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.Text1->setText(path);
  EXPECT_TRUE(w.LoadEvent());
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0],
            s8("Загрузка соревнования 'Кубок города' завершена, но загружено не всё.\n"
               "Не загружены строки, родительских строк которых нет в файле:\n"
               "лист GIRLS: 1 (строка 3)"));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_FALSE(t.newEvent().isEmpty());
}

// Results left out: no marks rows, the team still comes.
TEST(EventLoadWindow, WithoutResultsNoMarks) {
  Book book;
  const QString path = book.save();
  Target t;
  const qint64 res = t.db().count(data::Table::RES), teams = t.db().count(data::Table::TEAMS);
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db());
  w.Text1->setText(path);
  w.Check1->setChecked(false);
  EXPECT_TRUE(w.LoadEvent());
  EXPECT_EQ(t.db().count(data::Table::RES), res);
  EXPECT_EQ(t.db().count(data::Table::TEAMS), teams + 1);
  const auto girl = t.db().first(data::Table::GIRLS, data::Where::eq(fld::GIRL_NAME, s8("Анна")));
  ASSERT_TRUE(girl);
  EXPECT_TRUE(girl->isNull(fld::GIRL_RESULT));
}

// A value the journal cannot take, on the last sheet: the message names the
// place, nothing of the event stays and the window is still open and ready.
TEST(EventLoadWindow, FailureOnTheLastSheetKeepsNothing) {
  Book book;
  const int col = data::tableDef(data::Table::RESTABLE).indexOf(fld::RESTABLE_DATETIME) + 1;
  book.wb.sheet(9).setText(2, col, s8("вчера"));
  const QString path = book.save();
  Target t;
  const auto before = t.snapshot();
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.Text1->setText(path);
  w.show();
  support::clickAt(w.Command1[0]);
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(dialogs.messages().size(), 1);
  const QString m = dialogs.messages()[0];
  EXPECT_TRUE(m.startsWith(s8("При загрузке файла возникла ошибка 3421, "))) << m.toStdString();
  EXPECT_TRUE(m.contains(s8("лист RESTABLE, строка 2, столбец"))) << m.toStdString();
  EXPECT_TRUE(m.endsWith(s8(". Проверьте файл загрузки или обратитесь к разработчику.")));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Critical);
  EXPECT_TRUE(w.Command1[0]->isEnabled());
  EXPECT_TRUE(w.Command1[1]->isEnabled());
  const auto after = t.snapshot();
  for (int i = 0; i < data::kTableCount; ++i)
    EXPECT_EQ(support::describeDiff(t.db(), data::kAllTables[size_t(i)], before[size_t(i)],
                                    after[size_t(i)]),
              QString());
  // The tree was left as it was.
  EXPECT_EQ(t.main.tv->topLevelItemCount(), 1);
}

// An event whose day has no groups: the levels below it have nothing to
// walk (a bar maximum of 0) and the load still ends in success.
TEST(EventLoadWindow, EmptyLevelsStillLoad) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
  {
    support::Builder b;
    auto ev = b.event(s8("Пустое"));
    ev.day(s8("1-й день"));
    office::Workbook wb;
    exchange::writeEvent(b.database(), ev.key, wb);
    ASSERT_TRUE(wb.save(path));
  }
  Target t;
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.Text1->setText(path);
  std::vector<QString> unitsOf;
  w.onUnit = [&](int sheet, qint64) {
    unitsOf.push_back(data::tableName(data::kAllTables[size_t(sheet)]));
  };
  EXPECT_TRUE(w.LoadEvent());
  EXPECT_EQ(dialogs.messages().last(), s8("Загрузка соревнования 'Пустое' успешно завершена."));
  // Units came for the day and its (empty) group level only.
  EXPECT_EQ(unitsOf, (std::vector<QString>{QStringLiteral("DATES"), QStringLiteral("FLOWS")}));
  EXPECT_EQ(tree::nodeKey(t.main.tv->currentItem()), t.newEvent());
}

// One stray cell far out in GIRLS: refused at once with its place named,
// never a check over every empty place of the used range (a whole sheet).
TEST(EventLoadWindow, StrayFarCellIsRefusedAtOnce) {
  const int name = data::tableDef(data::Table::GIRLS).indexOf(fld::GIRL_NAME) + 1;
  ASSERT_LT(name, 27);
  const QString nameCol(QChar(u'A' + name - 1));
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("XFD1048576"),
       s8("Лист 6 (GIRLS), строка 1048576: у столбца XFD нет имени поля.")},
      {nameCol + QStringLiteral("1048576"),
       s8("Лист 6 (GIRLS), строка 1048576: нет ключа GIRL_KEY.")},
  };
  for (const auto& [ref, reason] : cases) {
    SCOPED_TRACE(ref.toStdString());
    Book book;
    const QString path = book.save();
    const QString part = QStringLiteral("xl/worksheets/sheet6.xml");
    QByteArray xml = support::zipEntry(path, part);
    ASSERT_TRUE(xml.contains("</sheetData>"));
    xml.replace("</sheetData>", QStringLiteral("<row r=\"1048576\"><c r=\"%1\" t=\"inlineStr\">"
                                               "<is><t>x</t></is></c></row></sheetData>")
                                    .arg(ref)
                                    .toUtf8());
    ASSERT_TRUE(support::addZipEntries(path, {{part, xml}}));
    Target t;
    const auto before = t.snapshot();
    platform::ScriptedDialogs dialogs;
    exchange::frmEventLoad w(t.db(), &t.main.window);
    w.Text1->setText(path);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(w.LoadEvent());
    // A hang guard only; the speed is the benchmark's.
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{s8("Указанный файл не является файлом загрузки или поврежден!\n") + reason});
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_EQ(t.snapshot(), before);
  }
}

// A workbook that takes long to read (its nine sheets named as the tables,
// so its sheet list passes): "Отмена" in the progress of the read stops it
// within a second; the load says so, nothing is written, and the window is
// ready again.
TEST(EventLoadWindow, CancelStopsTheRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("large.xlsx"));
  QStringList names;
  for (const data::Table table : data::kAllTables) names << data::tableName(table);
  // 9 million cells: seconds to read.
  ASSERT_TRUE(support::writeNumberGrid(path, 100000, 10, names));
  Target t;
  const auto before = t.snapshot();
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.Text1->setText(path);
  w.show();
  QElapsedTimer pressed;
  QString title;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* bar = w.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
    if (pressed.isValid() || !bar || !bar->isVisible()) return;
    title = w.Frame3->title();
    support::clickAt(bar->findChild<QPushButton*>());
    pressed.start();
  });
  watch.start(10);
  EXPECT_FALSE(w.LoadEvent());
  ASSERT_TRUE(pressed.isValid());
  EXPECT_LT(pressed.elapsed(), 1000);
  EXPECT_EQ(title, s8("Чтение файла"));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0],
            s8("Загрузка соревнования прервана. В базу данных ничего не записано."));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Information);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Command1[0]->isEnabled());
  EXPECT_TRUE(w.Command1[1]->isEnabled());
  EXPECT_EQ(w.Frame3->title(), s8("Прогресс"));
  EXPECT_EQ(t.snapshot(), before);
}

// A workbook whose sheet list alone takes seconds to read (an .ods spells
// its tables out along its whole content, and this one is long): the
// progress of the read shows within a second, and "Отмена", pressed where
// it shows, stops the load, and the read on its thread with it. So again
// at once.
TEST(EventLoadWindow, SheetListReadShowsAndStops) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.ods"));
  // Its sheet list takes some 4 s to read here.
  ASSERT_TRUE(support::writeBomb(path, QStringLiteral("ods"), 250));
  Target t;
  const auto before = t.snapshot();
  platform::ScriptedDialogs dialogs;
  exchange::frmEventLoad w(t.db(), &t.main.window);
  w.Text1->setText(path);
  w.show();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    QElapsedTimer started, pressed;
    qint64 shownAfter = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* bar = w.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
      if (shownAfter >= 0 || !bar || !bar->isVisible()) return;
      shownAfter = started.elapsed();
      auto* button = bar->findChild<QPushButton*>();
      ASSERT_NE(button, nullptr);
      ASSERT_EQ(button->text(), s8("Отмена"));
      support::clickAt(button);
      pressed.start();
    });
    watch.start(10);
    started.start();
    EXPECT_FALSE(w.LoadEvent());
    ASSERT_GE(shownAfter, 0);
    EXPECT_LT(shownAfter, 1500);
    EXPECT_LT(pressed.elapsed(), 1000);
    ASSERT_EQ(dialogs.shown().size(), size_t(round));
    EXPECT_EQ(dialogs.messages().back(),
              s8("Загрузка соревнования прервана. В базу данных ничего не записано."));
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    // Not seconds later, when the whole content would have been parsed.
    while (core::stoppedReadsRunning() > 0 && pressed.elapsed() < 1200) QTest::qWait(10);
    EXPECT_EQ(core::stoppedReadsRunning(), 0);
  }
  EXPECT_EQ(t.snapshot(), before);
}
