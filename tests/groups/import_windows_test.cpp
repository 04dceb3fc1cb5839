#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include "support/fakemain.h"

#include "core/app.h"
#include "core/mainstate.h"
#include "core/readbook.h"
#include "groups/frmlist.h"
#include "groups/import/frmhelpaer.h"
#include "groups/import/frmlistgirl.h"
#include "groups/import/frmopenfile.h"
#include "groups/import/frmopengroupfile.h"
#include "groups/import/listread.h"
#include "importfixture.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/escape.h"
#include "support/printers.h"
#include "support/shots.h"
#include "support/wait.h"
#include "support/zipfile.h"

using namespace groups;
using importfixture::S;
using platform::Answer;

namespace {

struct ImportWindowTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QString oldStore;
  std::unique_ptr<TreeFakeMain> main;
  QString book;
  void SetUp() override {
    oldStore = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
    core::setDb(data::Database::createInMemory());
    core::state() = core::MainState{};
    main = std::make_unique<TreeFakeMain>();
    book = dir.filePath("list.xlsx");
    importfixture::writeListBook(book);
  }
  void TearDown() override {
    main.reset();
    core::closeDb();
    platform::settings::setStoreFile(oldStore);
  }
  static void discipline(frmList& b, int item) {
    b.ImageCombo2->setCurrentIndex(item - 1);
    b.ImageCombo2_Click();
  }
  // What a list view shows: a cell, a column, the row count, a header.
  static QString cell(const QAbstractItemView* v, int row, int c) {
    return v->model()->index(row, c).data().toString();
  }
  static QStringList column(const QAbstractItemView* v, int c) {
    QStringList out;
    for (int i = 0; i < v->model()->rowCount(); ++i) out << cell(v, i, c);
    return out;
  }
  static int rows(const QAbstractItemView* v) { return v->model()->rowCount(); }
  static QString header(const QAbstractItemView* v, int c) {
    return v->model()->headerData(c, Qt::Horizontal).toString();
  }
  // The row's tick cleared as a click on it does.
  static void untick(const QAbstractItemView* v, int row) {
    v->model()->setData(v->model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
  }
  // A click on the row's tick box in a shown view.
  static void clickTick(QAbstractItemView* v, int row) {
    const QModelIndex i = v->model()->index(row, 0);
    QStyleOptionViewItem opt;
    opt.initFrom(v);
    opt.rect = v->visualRect(i);
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box.center());
  }
  // Runs `drive` on the modal window of type T once it is open.
  template <class T, class F>
  static void whenOpen(F drive) {
    QTimer::singleShot(0, [drive] {
      T* w = core::Card::current<T>();
      ASSERT_NE(w, nullptr);
      drive(*w);
    });
  }
};

// Typing as a user does: a press and a release per character (QTest's own
// typing knows only ASCII).
void type(QWidget* w, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

// ---------------------------------------------------------------- card

TEST_F(ImportWindowTest, AthleteCardSavesCleanedRowsAndStaysOpenForTheNext) {
  frmList b;
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  EXPECT_EQ(c.windowTitle(), S("Карточка спортсмена"));
  EXPECT_TRUE(c.Frame2->isHidden());
  EXPECT_TRUE(c.Command2[0]->isHidden());
  EXPECT_EQ(c.Label1[0]->text(), S("Имя спортсмена"));
  EXPECT_EQ(c.Combo1[0]->count(), 12);
  EXPECT_EQ(c.Combo1[0]->currentText(), QString());
  EXPECT_EQ(c.Combo1[1]->count(), 38);
  EXPECT_EQ(c.Combo1[1]->itemText(0), QString::number(QDate::currentDate().year() - 3));
  support::shot(c, "frmListGirl-athlete");
  EXPECT_FALSE(c.changed());

  c.Text1[0]->setText(S("  Иванова\tАнна "));
  c.Text1[2]->setText(S("\"Олимп\" #1"));
  c.Combo1[1]->setCurrentText(S("2012"));
  EXPECT_TRUE(c.changed());
  c.Command1[0]->click();
  ASSERT_EQ(b.list().count(), 1);
  const BuilderRow& r = b.list().rows()[0];
  EXPECT_EQ(r.number, S("1"));
  EXPECT_EQ(r.name, S("Иванова Анна"));
  EXPECT_EQ(r.club, S("«Олимп» №1"));
  EXPECT_EQ(r.birth, S("2012"));
  EXPECT_EQ(r.city, QString());
  EXPECT_EQ(r.flow, S("1"));
  EXPECT_EQ(rows(b.ListView1), 1);
  EXPECT_FALSE(b.MixDone);
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(c.Text1[0]->text(), QString());
  EXPECT_EQ(c.Text1[2]->text(), S("«Олимп» №1"));
  EXPECT_EQ(c.Combo1[1]->currentText(), S("2012"));
  EXPECT_FALSE(c.changed());

  // The next entry without a year is refused.
  c.Text1[0]->setText(S("Петрова Ольга"));
  c.Combo1[1]->setCurrentText(QString());
  QTest::keyClicks(c.Combo1[1]->lineEdit(), "2a0-1/x");
  EXPECT_EQ(c.Combo1[1]->currentText(), S("20-1/")) << "the year box takes digits, -, . and /";
  QTest::keyClicks(c.Combo2[0]->lineEdit(), "1-2.");
  EXPECT_EQ(c.Combo2[0]->currentText(), S("12."));
  c.Combo1[1]->setCurrentText(QString());
  c.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Должен быть указан год рождения!"));
  EXPECT_EQ(b.list().count(), 1);
  EXPECT_TRUE(c.focusWidget() == c.Combo1[1] || c.focusWidget() == c.Combo1[1]->lineEdit());
}

// A typed grade is saved as typed, not as the first item beginning with it.
TEST_F(ImportWindowTest, TypedGradesStayAsTyped) {
  frmList b;
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  c.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
  const char* typed[] = {"1-й", "2-й", "3-й", "1-й юн.", "кмс"};
  int n = 0;
  for (const char* t : typed) {
    c.Text1[0]->setText(QStringLiteral("E%1").arg(++n));
    c.Combo1[1]->setCurrentText(S("2012"));
    c.Combo1[0]->setFocus();
    c.Combo1[0]->setEditText(QString());
    type(c.Combo1[0]->lineEdit(), S(t));
    c.Text1[1]->setFocus();
    c.Command1[0]->click();
    ASSERT_EQ(b.list().count(), n);
    EXPECT_EQ(b.list().rows().back().grade, S(t));
  }
  // Enter on a text that is an item chooses that item.
  c.Combo1[0]->setFocus();
  c.Combo1[0]->setEditText(QString());
  type(c.Combo1[0]->lineEdit(), S("1-й"));
  QTest::keyClick(c.Combo1[0]->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(c.Combo1[0]->currentIndex(), c.Combo1[0]->findText(S("1-й"), Qt::MatchExactly));
}

TEST_F(ImportWindowTest, AerobicsTrioComposesItsNameAndAsksForMissingMembers) {
  frmList b;
  discipline(b, 5);
  b.Combo10->setCurrentIndex(2);  // "Трио"
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  EXPECT_EQ(c.windowTitle(), S("Карточка команды"));
  EXPECT_TRUE(c.Text1[0]->isReadOnly());
  EXPECT_FALSE(c.Combo1[1]->isEnabled());
  EXPECT_EQ(c.Text1[0]->text(), S("Заполните состав команды в таблице ниже..."));
  EXPECT_FALSE(c.Text2[2]->isHidden());
  EXPECT_TRUE(c.Text2[3]->isHidden());
  c.Text2[0]->setText(S("Анна"));
  c.Text2[1]->setText(S("Вера"));
  c.Combo2[1]->setCurrentText(S("2013"));
  c.Text3->setText(S("Орлова"));
  support::shot(c, "frmListGirl-aerobics-trio");

  dialogs.answer(Answer::No);
  c.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Введен не весь состав команды. Все равно сохранить?"));
  EXPECT_TRUE(b.list().empty());
  EXPECT_EQ(c.Text1[0]->text(), S("Заполните состав команды в таблице ниже..."));

  dialogs.answer(Answer::Yes);
  c.Command1[0]->click();
  ASSERT_EQ(b.list().count(), 1);
  EXPECT_EQ(b.list().rows()[0].name, S("Анна, Вера"));
  EXPECT_EQ(b.list().rows()[0].members, S("Анна**|Вера*2013*|**|Орлова"));
  EXPECT_EQ(c.Text2[0]->text(), QString());
  EXPECT_EQ(c.Text3->text(), QString());

  // "Очитстить состав" empties all fifteen rows and keeps the author.
  c.Text2[14]->setText(S("Лишняя"));
  c.Text2[0]->setText(S("Анна"));
  c.Text3->setText(S("Орлова"));
  c.Command2[1]->click();
  EXPECT_EQ(c.Text2[0]->text(), QString());
  EXPECT_EQ(c.Text2[14]->text(), QString());
  EXPECT_EQ(c.Text3->text(), S("Орлова"));
}

TEST_F(ImportWindowTest, EditingATeamRowFillsTheMembersAndClosesAfterSaving) {
  frmList b;
  discipline(b, 2);
  b.Combo21->setCurrentIndex(2);  // "Трио"
  BuilderRow row;
  row.name = S("Заря");
  row.members = S("Анна*2012*КМС|Вера*2013*|**|Орлова");
  b.list().add(row);
  b.list().add(row);
  b.CalcLabels();
  b.selectRow(1);
  const QString flow = b.list().rows()[1].flow;
  b.AddListGirl = false;
  frmListGirl c(&b);
  c.show();
  EXPECT_TRUE(c.editing());
  EXPECT_EQ(c.Text1[0]->text(), S("Заря"));
  EXPECT_EQ(c.Text2[0]->text(), S("Анна"));
  EXPECT_EQ(c.Combo3[0]->currentText(), S("КМС"));
  EXPECT_EQ(c.Combo2[1]->currentText(), S("2013"));
  EXPECT_EQ(c.Text3->text(), S("Орлова"));
  EXPECT_FALSE(c.changed());
  c.Text1[0]->setText(S("Заря-2"));
  c.Command1[0]->click();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.result(), QDialog::Accepted);
  EXPECT_EQ(b.list().count(), 2);
  EXPECT_EQ(b.list().rows()[1].name, S("Заря-2"));
  EXPECT_EQ(b.list().rows()[1].number, S("2"));
  EXPECT_EQ(b.list().rows()[1].flow, flow);
  EXPECT_EQ(b.list().rows()[1].members, S("Анна*2012*КМС|Вера*2013*|**|Орлова"));
}

TEST_F(ImportWindowTest, ClosingWithChangesAsksAndKeepsThePromptSwitch) {
  frmList b;
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  c.Check1->setChecked(true);
  c.Combo1[1]->setCurrentText(S("2012"));
  dialogs.answer(Answer::Cancel);
  c.Command1[1]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Данные изменены, сохранить изменения?"));
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(platform::settings::read("UsePrompt"), S("1"));
  // Yes with an empty name: the warning, and the card stays.
  dialogs.answer(Answer::Yes);
  c.close();
  EXPECT_EQ(dialogs.messages().last(), S("Должно быть указано имя спортсмена!"));
  EXPECT_TRUE(c.isVisible());
  c.Check1->setChecked(false);
  dialogs.answer(Answer::No);
  c.Command1[1]->click();
  EXPECT_FALSE(c.isVisible());
  EXPECT_TRUE(b.list().empty());
  EXPECT_EQ(platform::settings::read("UsePrompt"), S("0"));
}

TEST_F(ImportWindowTest, TypeAheadCompletesFromStoredEntries) {
  support::Builder db(core::db());
  auto flow = db.event(S("Кубок")).day(S("1-й день")).group(S("Группа")).flow(S("Поток 1"));
  flow.girl(S("Иванова Анна"), 1,
            {{"GIRL_CITY", S("Москва")},
             {"GIRL_TEAM", S("Олимп")},
             {"GIRL_COACH", S("Орлова")},
             {"GIRL_DOB", S("2012")},
             {"GIRL_CATEGORY", S("КМС")},
             {"GIRL_POST", S("Смирнова")}});
  flow.girl(S("Заря"), 2, {{"GIRL_POST", S("Смирнова")}})
      .team({S("Петрова Ира"), S("Козлова Юля")}, {{"TEAM_DOB1", S("2011")}});

  frmList b;
  discipline(b, 2);  // group performances: a name fills the members too
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  QLineEdit* name = c.Text1[0];
  // Switched off: nothing is completed.
  type(name, S("Ива"));
  EXPECT_EQ(name->text(), S("Ива"));
  c.Check1->setChecked(true);
  name->clear();
  type(name, S("иВа"));
  EXPECT_EQ(name->text(), S("Иванова Анна"));
  EXPECT_EQ(name->selectedText(), S("нова Анна"));
  EXPECT_EQ(c.Text1[1]->text(), S("Москва"));
  EXPECT_EQ(c.Text1[3]->text(), S("Орлова"));
  EXPECT_EQ(c.Combo1[0]->currentText(), S("КМС"));
  EXPECT_EQ(c.Text3->text(), S("Смирнова"));
  // Backspace takes the tail away and does not complete again.
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_EQ(name->text(), S("Ива"));

  name->clear();
  type(name, S("За"));
  EXPECT_EQ(name->text(), S("Заря"));
  EXPECT_EQ(c.Text2[0]->text(), S("Петрова Ира"));
  EXPECT_EQ(c.Combo2[0]->currentText(), S("2011"));
  EXPECT_EQ(c.Text2[1]->text(), S("Козлова Юля"));

  // A member name fills that row's birth and grade only.
  c.Text2[3]->clear();
  type(c.Text2[3], S("ива"));
  EXPECT_EQ(c.Text2[3]->text(), S("Иванова Анна"));
  EXPECT_EQ(c.Combo2[3]->currentText(), S("2012"));
  EXPECT_EQ(c.Combo3[3]->currentText(), S("КМС"));
  EXPECT_EQ(c.Text1[0]->text(), S("Заря"));

  // Enter moves on: coach to grade, member row 5 to the author, author to name.
  c.keyUp(c.Text1[3], Qt::Key_Return, S("\r"));
  EXPECT_TRUE(c.focusWidget() == c.Combo1[0] || c.focusWidget() == c.Combo1[0]->lineEdit());
  c.keyUp(c.Text2[5], Qt::Key_Return, S("\r"));
  EXPECT_EQ(c.focusWidget(), c.Text3);
  c.keyUp(c.Text3, Qt::Key_Return, S("\r"));
  EXPECT_EQ(c.focusWidget(), c.Text1[0]);
}

// ---------------------------------------------------------------- member import

TEST_F(ImportWindowTest, MemberImportPreviewsChecksAndLoadsTheFirstTicked) {
  std::vector<Member> got;
  int gotLimit = 0;
  frmOpenGroupFile w(
      5,
      [&](const std::vector<Member>& m, int limit) {
        got = m;
        gotLimit = limit;
      },
      nullptr);
  w.show();
  EXPECT_EQ(w.windowTitle(), S("Загрузить состав команды"));
  EXPECT_EQ(w.Combo2[2]->currentText(), S("3 (C)"));
  EXPECT_EQ(w.Check2[0]->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(w.Check2[1]->isEnabled());
  EXPECT_EQ(w.Check2[2]->checkState(), Qt::Checked);
  EXPECT_EQ(w.Combo3[1]->currentText(), S("До конца"));
  EXPECT_EQ(w.Label5->text(), S("(Max 6)"));

  // The map is kept even when the load is refused.
  w.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Не выбран файл для загрузки!"));
  EXPECT_EQ(platform::settings::read("ColStringGroup"), S("0.1.2.2.2.1.0.0"));

  w.openWorkbook(book);
  EXPECT_EQ(w.Combo1->count(), 3);
  EXPECT_EQ(rows(w.ListView1), 5) << "the first sheet up to its empty name";
  w.Combo1->setCurrentIndex(2);
  w.Preview();
  EXPECT_EQ(w.Label4->text(), S("7"));
  support::shot(w, "frmOpenGroupFile");
  w.Option1[0]->click();
  EXPECT_EQ(w.Label4->text(), S("0"));
  w.Option1[1]->click();
  EXPECT_EQ(w.Label4->text(), S("7"));
  EXPECT_EQ(cell(w.ListView1, 1, 1), S("12.05.2013"));

  dialogs.clear();
  w.Combo2[2]->setCurrentIndex(0);
  w.Preview();
  EXPECT_EQ(dialogs.messages(),
            (QStringList{S("Номера колонок повторяются!"), S("Номера колонок повторяются!")}));
  EXPECT_EQ(cell(w.ListView1, 0, 2), S("Участница 1"));
  w.Combo2[2]->setCurrentIndex(2);
  w.Combo3[0]->setCurrentIndex(4);
  w.Combo3[1]->setCurrentIndex(3);
  w.Preview();
  EXPECT_EQ(dialogs.messages().last(), S("Номер строки ''с'' не может превышать ''по''!"));
  EXPECT_EQ(w.Label4->text(), S("0"));
  w.Combo3[0]->setCurrentIndex(0);
  w.Combo3[1]->setCurrentIndex(0);
  w.Preview();

  untick(w.ListView1, 1);
  EXPECT_EQ(w.Label4->text(), S("6"));
  dialogs.answer(Answer::Yes);
  w.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().at(dialogs.messages().size() - 2),
            S("Отмечено 6 спортсменов. Будут загружены только первые 5! Продолжить?"));
  EXPECT_EQ(dialogs.messages().last(), S("Загрузка завершена. Загружено спортсменов: 5"));
  EXPECT_EQ(gotLimit, 5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].name, S("Участница 1"));
  EXPECT_EQ(got[1].name, S("Участница 3")) << "unticked rows leave no gap";
  EXPECT_EQ(got[4].name, S("Участница 6"));
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ImportWindowTest, MemberImportFillsTheBuilderCard) {
  frmList b;
  discipline(b, 5);
  b.Combo10->setCurrentIndex(3);  // "Группа-5"
  b.AddListGirl = true;
  frmListGirl c(&b);
  c.show();
  c.Text2[5]->setText(S("Старая"));
  whenOpen<frmOpenGroupFile>([this](frmOpenGroupFile& w) {
    EXPECT_EQ(w.limit(), 5);
    w.openWorkbook(book);
    w.Combo1->setCurrentIndex(2);
    w.Preview();
    w.Command1[0]->click();
  });
  c.Command2[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Загрузка завершена. Загружено спортсменов: 5"));
  EXPECT_EQ(c.Text2[0]->text(), S("Участница 1"));
  EXPECT_EQ(c.Combo2[1]->currentText(), S("12.05.2013"));
  EXPECT_EQ(c.Combo3[2]->currentText(), QString());
  EXPECT_EQ(c.Text2[4]->text(), S("Участница 5"));
  EXPECT_EQ(c.Text2[5]->text(), S("Старая")) << "rows beyond the limit keep what they hold";
}

// "До конца" previews the rows up to 1000, of a list of any length. The
// preview runs as the program's other long steps do: an Escape pressed
// while it works (the key given as soon as the window takes events again)
// stops it, and whatever order its presses, repeats and release come in,
// it closes nothing: the window stays with the file chosen, the stopped
// preview empty. Left to run, the preview shows its 1000 rows again, and
// once the key has settled Escape closes the window as ever.
TEST_F(ImportWindowTest, MemberImportPreviewsUpToRow1000AndAnEscapeDuringItClosesNothing) {
  const QString path = dir.filePath(S("Состав.csv"));
  importfixture::writeMemberCsv(path, 200000);
  enum Ev { Press, Release, Repeat };
  frmOpenGroupFile w(9, {}, nullptr);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  dialogs.answerFile(path);
  ASSERT_TRUE(support::clickAt(w.Command2));
  const QString shown = QDir::toNativeSeparators(path);
  ASSERT_EQ(w.Text1->text(), shown);
  EXPECT_EQ(w.Combo3[1]->currentText(), S("До конца"));
  EXPECT_EQ(rows(w.ListView1), 1000);
  EXPECT_EQ(cell(w.ListView1, 999, 0), S("Участница 1000"));
  EXPECT_EQ(w.Label4->text(), S("1000"));
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);

  const struct {
    const char* what;
    std::vector<Ev> then;  // once the click has returned, 30 ms apart
  } rounds[] = {
      {"repeats, then the release", {Repeat, Repeat, Release}},
      {"plain releases and presses", {Release, Press, Release, Press, Release}},
      {"a repeat after the release", {Release, Repeat}},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.what);
    // The press comes while the click on "Загружать" of the grade works.
    ASSERT_TRUE(support::escapeWhile(&w, [&] { return support::clickAt(w.Check2[2]); }));
    for (const Ev e : round.then) {
      QTest::qWait(30);
      support::sendEscape(&w, e != Release, e == Repeat);
    }
    QTest::qWait(50);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(w.Text1->text(), shown);
    EXPECT_EQ(w.Combo1->count(), 1);
    EXPECT_EQ(rows(w.ListView1), 0) << "the preview was stopped";
    EXPECT_EQ(w.Label4->text(), S("0"));
    support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
  }
  ASSERT_TRUE(support::clickAt(w.Check2[2]));
  EXPECT_EQ(rows(w.ListView1), 1000);
  EXPECT_EQ(w.Label4->text(), S("1000"));
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
  QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

// ---------------------------------------------------------------- list import

TEST_F(ImportWindowTest, ListImportOfAthletesPreviewsFiltersAndLoads) {
  frmList b;
  b.Combo1->setCurrentText(S("2012"));
  b.Combo2->setCurrentText(S("2013"));
  frmOpenFile w(&b);
  w.show();
  EXPECT_EQ(w.windowTitle(), S("Загрузить список спортсменов"));
  EXPECT_EQ(w.Check2[1]->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(w.Check2[1]->isEnabled());
  EXPECT_EQ(w.Check2[6]->checkState(), Qt::Unchecked);
  EXPECT_FALSE(w.Combo2[6]->isEnabled());
  EXPECT_EQ(w.Combo2[6]->currentText(), S("7 (G)"));
  EXPECT_EQ(w.Combo3[1]->currentText(), S("До пустой строки"));
  EXPECT_EQ(w.Combo3[0]->count(), 999);
  EXPECT_TRUE(w.Check4->isChecked());
  EXPECT_EQ(w.Label3->text(), S(" Выберите файл для загрузки"));
  EXPECT_EQ(header(w.ListView1, 7), S("Подгруппа"));
  EXPECT_EQ(w.Combo4[0]->currentText(), S("2012"));

  w.Command3_Click();
  EXPECT_EQ(dialogs.messages().last(), S("Не выбран файл Excel для загрузки!"));
  w.openWorkbook(book);
  EXPECT_EQ(w.Label3->text(), S(" Выполните настройки и нажмите 'Обновить таблицу'"));
  EXPECT_EQ(rows(w.ListView1), 0) << "nothing is read before the refresh";
  w.Command3_Click();
  EXPECT_EQ(column(w.ListView1, 1),
            (QStringList{S("Иванова Анна"), S("Смирнова Вера"), QString()}));
  EXPECT_EQ(column(w.ListView1, 0), (QStringList{S("1"), S("2"), S("3")}));
  EXPECT_EQ(w.Label3->text(), S(" Предварительно загружено спортсменов: 3. Отмечено 3"));
  clickTick(w.ListView1, 2);
  EXPECT_EQ(w.Label3->text(), S(" Предварительно загружено спортсменов: 3. Отмечено 2"));
  clickTick(w.ListView1, 2);
  EXPECT_EQ(w.tickedCount(), 3) << "a second click ticks again";
  clickTick(w.ListView1, 2);
  support::shot(w, "frmOpenFile-athletes");
  w.Option2[1]->click();
  EXPECT_EQ(w.Label3->text(), S(" Предварительно загружено спортсменов: 3. Отмечено 0"));
  w.Option2[0]->click();
  EXPECT_EQ(w.tickedCount(), 3);
  untick(w.ListView1, 2);

  // Years typed the wrong way round are put in order.
  w.Combo4[0]->setCurrentText(S("2013"));
  EXPECT_EQ(w.Combo4[1]->currentText(), S("2013"));
  w.Combo4[1]->setCurrentText(S("2010"));
  w.Check2[6]->setChecked(true);
  w.Combo5->setCurrentText(S("B"));
  w.Command3_Click();
  EXPECT_EQ(w.Combo4[0]->currentText(), S("2010"));
  EXPECT_EQ(w.Combo4[1]->currentText(), S("2013"));
  EXPECT_EQ(column(w.ListView1, 1), (QStringList{S("Смирнова Вера"), S("Лишняя Катя")}));
  untick(w.ListView1, 0);

  w.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Загрузка завершена. Загружено спортсменов: 1"));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(b.LoadOK);
  ASSERT_EQ(b.list().count(), 1);
  EXPECT_EQ(b.list().rows()[0].name, S("Лишняя Катя"));
  EXPECT_EQ(b.list().rows()[0].city, S("Тверь"));
  EXPECT_EQ(b.list().rows()[0].members, QString());
  EXPECT_EQ(b.Combo1->currentText(), S("2010"));
  EXPECT_EQ(b.Combo5->currentText(), S("B"));
  EXPECT_EQ(platform::settings::read("ColString"), S("0.1.2.3.4.5.6.2.2.1.1.1.1.1.0.0"));

  // A second import into a list that has rows, not cleared: numbers go on.
  frmOpenFile again(&b);
  EXPECT_EQ(again.Check2[6]->checkState(), Qt::Checked) << "the saved map";
  again.Check2[6]->setChecked(false);
  again.Check4->setChecked(false);
  again.openWorkbook(book);
  again.Command3_Click();
  dialogs.answer(Answer::No);
  again.Command1[0]->click();
  EXPECT_EQ(b.list().count(), 6);
  EXPECT_EQ(b.list().rows()[5].number, S("6"));
}

// A long list: what the builder shows is its list row for row, after a
// load behind rows it kept, after a smaller load into a cleared list and
// after the next recalculation; unticked rows stay out, the order is the
// preview's and the numbers are the positions.
TEST_F(ImportWindowTest, ListImportOfALongListShowsEveryLoadedRowInOrder) {
  constexpr int kRows = 1500;
  const QString path = dir.filePath(S("long.xlsx"));
  ASSERT_TRUE(support::writeXlsxList(path, support::ListWriter::Suite,
                                     support::ListFile{kRows, QByteArray(), false, false}));
  frmList b;
  b.Combo1->setCurrentText(S("2000"));
  b.Combo2->setCurrentText(S("2020"));
  for (const char* n : {"Старая А", "Старая Б"}) {
    BuilderRow r;
    r.name = S(n);
    b.list().add(r);
  }
  b.CalcLabels();
  auto shown = [&b](int c) { return column(b.ListView1, c); };
  auto numbers = [](int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QString::number(i);
    return out;
  };
  // What the builder's list holds, field by field, as the view's columns.
  auto held = [&b](int c) {
    QStringList out;
    for (const BuilderRow& r : b.list().rows()) out << (c == 0 ? r.number : r.sub(c));
    return out;
  };

  frmOpenFile w(&b);
  w.Check4->setChecked(false);
  w.openWorkbook(path);
  w.Command3_Click();
  ASSERT_EQ(rows(w.ListView1), kRows);
  QStringList expected{S("Старая А"), S("Старая Б")};
  const QStringList preview = column(w.ListView1, 1);
  for (int i = 0; i < kRows; ++i)
    if (i % 7 == 3)
      untick(w.ListView1, i);
    else
      expected << preview[i];
  EXPECT_EQ(w.tickedCount(), kRows - 214);  // rows 4, 11, …, 1495
  dialogs.answer(Answer::No);               // keep the two rows
  ASSERT_TRUE(w.LoadToList());
  EXPECT_EQ(dialogs.messages().last(), S("Загрузка завершена. Загружено спортсменов: 1286"));
  EXPECT_EQ(rows(w.ListView1), 0) << "the preview is cleared";
  ASSERT_EQ(rows(b.ListView1), 1288);
  EXPECT_EQ(shown(1), expected);
  EXPECT_EQ(shown(0), numbers(1288));
  for (int c = 0; c < 16; ++c) EXPECT_EQ(shown(c), held(c)) << "column " << c;

  // The first ten rows only, into the cleared list.
  frmOpenFile again(&b);
  again.Check4->setChecked(false);
  again.openWorkbook(path);
  again.Combo3[1]->setCurrentIndex(10);
  again.Command3_Click();
  dialogs.answer(Answer::Yes);
  ASSERT_TRUE(again.LoadToList());
  ASSERT_EQ(rows(b.ListView1), 10);
  EXPECT_EQ(shown(1), preview.mid(0, 10));
  EXPECT_EQ(shown(0), numbers(10));

  b.UpDown1[0]->setValue(4);  // four to a flow: recalculated
  EXPECT_EQ(shown(7).first(), "1");
  EXPECT_NE(shown(7).last(), "1");
  for (int c = 0; c < 16; ++c) EXPECT_EQ(shown(c), held(c)) << "column " << c;
}

TEST_F(ImportWindowTest, ListImportOfAerobicsTrios) {
  frmList b;
  discipline(b, 5);
  b.Combo10->setCurrentIndex(2);  // "Трио"
  b.Combo11->setCurrentIndex(1);  // "12-14 лет"
  const QString year = QString::number(QDate::currentDate().year() - 13);
  frmOpenFile w(&b);
  w.show();
  EXPECT_EQ(w.windowTitle(), S("Загрузить список команд"));
  EXPECT_EQ(w.Text2[0]->text(), S("Состав команды"));
  EXPECT_EQ(header(w.ListView1, 1), S("Состав команды"));
  EXPECT_FALSE(w.Frame12->isHidden());
  EXPECT_EQ(w.Check2[1]->checkState(), Qt::Unchecked);
  w.openWorkbook(book);
  w.Combo1->setCurrentIndex(1);
  w.Command3_Click();
  ASSERT_EQ(rows(w.ListView1), 4);

  // No at the second team: the first stays in the list, the window too.
  dialogs.answer(Answer::No);
  EXPECT_FALSE(w.LoadToList());
  EXPECT_TRUE(dialogs.messages().last().startsWith(
      S("Количество спортсменов в группе не соответствует заявленной дисциплине (Трио) или "
        "неверный формат записи!\rСтрока 2 ,запись: Орлова Мария, Соколова Ирина\r")));
  EXPECT_EQ(b.list().count(), 1);
  EXPECT_FALSE(b.LoadOK);

  b.list().clear();
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::Yes);
  EXPECT_TRUE(w.LoadToList());
  const QStringList m = dialogs.messages();
  EXPECT_TRUE(m.at(m.size() - 2).contains(S("\rНе войдут в состав: Морозова Ася\r")));
  EXPECT_EQ(m.last(), S("Загрузка завершена. Загружено команд: 4"));
  ASSERT_EQ(b.list().count(), 4);
  EXPECT_EQ(b.list().rows()[0].name, S("Иванова Анна, Петрова Ольга ,Смирнова Вера"));
  EXPECT_EQ(b.list().rows()[0].members,
            S("Иванова Анна*%1*|Петрова Ольга*%1*|Смирнова Вера*%1*|").arg(year));
  EXPECT_EQ(b.list().rows()[0].city, S("Москва"));
  EXPECT_EQ(b.list().rows()[2].members.count(QLatin1Char('|')), 3);
  EXPECT_EQ(parseMembers(b.list().rows()[3].members, 3).items[0].name, S("Ан на"));

  // The next opening for individuals reads names whole.
  b.Combo10->setCurrentIndex(0);
  frmOpenFile next(&b);
  EXPECT_FALSE(next.mode().teamMembers);
  EXPECT_EQ(next.Text2[0]->text(), S("Имя спортсмена"));
}

// A 30,000-row list the office suite saved as .ods packs 45 times; it opens
// and every row comes to the preview.
TEST_F(ImportWindowTest, LargeOfficeSuiteListOpensAndPreviewsWhole) {
  const QString ods = dir.filePath(S("Список.ods"));
  ASSERT_TRUE(support::writeOfficeList(ods, 30000));
  frmList b;
  discipline(b, 2);
  b.Combo1->setCurrentText(S("2008"));
  b.Combo2->setCurrentText(S("2013"));
  frmOpenFile w(&b);
  w.show();
  dialogs.clear();
  w.openWorkbook(ods);
  EXPECT_EQ(dialogs.messages(), QStringList());
  ASSERT_EQ(w.Combo1->count(), 1);
  EXPECT_EQ(w.Combo1->itemText(0), S("Список"));
  QTest::mouseClick(w.Command3, Qt::LeftButton);
  const QStringList names = column(w.ListView1, 1);
  ASSERT_EQ(names.size(), 30000);
  EXPECT_EQ(names.first(), S("Иванова Анна"));
  EXPECT_EQ(names.last(), S("Попова Полина"));
  EXPECT_EQ(column(w.ListView1, 3).last(), S("Томск"));
}

// The list as the office suite and openpyxl save it, a long club text in
// every row, rows all alike, and ruled forms of 700,000 bordered empty
// cells: each opens, whichever tool saved it, and its rows come to the
// preview, the ruled form's one filled row up to the empty one.
TEST_F(ImportWindowTest, ListsOfEveryToolOpenAndPreviewWhole) {
  const QString longClub = support::longClub();
  ASSERT_TRUE(support::writeToolLists(dir.path(), 3000));
  auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  const struct {
    const char* file;
    int rows;
    QString last, club;  // the last row's name and club (empty: no club column)
  } cases[] = {
      {"suite.ods", 3000, S("Попова Полина"), S("СШОР №15")},
      {"suite.xlsx", 3000, S("Попова Полина"), S("СШОР №15")},
      {"openpyxl.xlsx", 3000, S("Попова Полина"), S("СШОР №15")},
      {"club.ods", 3000, S("Попова Полина"), longClub},
      {"club.xlsx", 3000, S("Попова Полина"), longClub},
      {"alike.ods", 3000, S("Иванова Анна"), S("СШОР №1")},
      {"ruled_suite.xlsx", 1, S("Иванова Анна"), QString()},
      {"ruled_openpyxl.xlsx", 1, S("Иванова Анна"), QString()},
  };
  frmList b;
  discipline(b, 2);
  b.Combo1->setCurrentText(S("2000"));
  b.Combo2->setCurrentText(S("2020"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    frmOpenFile w(&b);
    w.show();
    dialogs.clear();
    w.openWorkbook(file(c.file));
    EXPECT_EQ(dialogs.messages(), QStringList());
    ASSERT_EQ(w.Combo1->count(), 1);
    if (c.club == longClub) w.Combo2[3]->setCurrentIndex(1);  // the club in column B
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    const QStringList names = column(w.ListView1, 1);
    ASSERT_EQ(names.size(), c.rows);
    EXPECT_EQ(names.last(), c.last);
    EXPECT_EQ(column(w.ListView1, 4).last(), c.club);
  }
}

// A read that takes long shows its progress with "Отмена", which stops it;
// the book stays empty. (Shown at once here: the file reads in a fraction
// of a second.)
TEST_F(ImportWindowTest, ReadingAListShowsItsProgressAndStopsOnCancel) {
  const QString ods = dir.filePath(S("Список.ods"));
  ASSERT_TRUE(support::writeOfficeList(ods, 10000));
  QWidget owner;
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "read whole");
    QString label;
    QTimer::singleShot(0, [&] {
      auto* bar = owner.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
      ASSERT_NE(bar, nullptr);
      EXPECT_TRUE(bar->isVisible());
      label = bar->labelText();
      if (cancel) bar->findChild<QPushButton*>()->click();
    });
    office::SheetReader book;
    const office::ReadResult res = groups::readListFile(book, ods, &owner, 0);
    EXPECT_EQ(label, S("Чтение файла…"));
    if (cancel) {
      EXPECT_EQ(res.error, office::ReadError::Cancelled);
      EXPECT_FALSE(book.isOpen());
    } else {
      EXPECT_EQ(res.message, QString());
      EXPECT_EQ(book.lastRow(1), 10000);
    }
  }
}

// "Отмена" stops the read whenever it is pressed: in the string table, in
// the cells, and once the last part is inflated, while the cells that came
// out of order are sorted and the replaced ones dropped. The read then ends
// as stopped within a second, whatever the reader would have given, with the
// book left empty.
TEST_F(ImportWindowTest, CancelStopsTheReadAtAnyMoment) {
  const QString path = dir.filePath(S("Список.xlsx"));
  // 3 million cells, every copy of the 10,000 rows over the one before.
  ASSERT_TRUE(support::writeRepeatedList(path, 10000, 10, 30, 100000));
  QWidget owner;
  auto bar = [&] { return owner.findChild<QProgressDialog*>(QStringLiteral("ReadProgress")); };
  // Read whole first: the bar's last value, shown while only the late steps are left.
  int last = 0;
  {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QProgressDialog* b = bar()) last = std::max(last, b->value());
    });
    watch.start(5);
    office::SheetReader book;
    ASSERT_EQ(groups::readListFile(book, path, &owner, 0).message, QString());
    ASSERT_EQ(book.lastRow(1), 10000);
    EXPECT_EQ(book.text(1, 10000, 10), S("Участник 99999"));
  }
  ASSERT_GT(last, 900);
  const struct {
    const char* moment;
    int value, afterMs;  // pressed `afterMs` after the bar shows `value`
  } presses[] = {
      {"the string table", 1, 0},
      {"the cells", last / 2, 0},
      {"the last part told", last, 0},
      {"sorting and dropping", last, 100},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.moment);
    QElapsedTimer shown, pressed;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QProgressDialog* b = bar();
      if (pressed.isValid() || !b || b->value() < p.value) return;
      if (!shown.isValid()) shown.start();
      if (shown.elapsed() < p.afterMs) return;
      b->findChild<QPushButton*>()->click();
      pressed.start();
    });
    watch.start(5);
    office::SheetReader book;
    const office::ReadResult res = groups::readListFile(book, path, &owner, 0);
    ASSERT_TRUE(pressed.isValid());
    EXPECT_LT(pressed.elapsed(), 1000);
    EXPECT_EQ(res.error, office::ReadError::Cancelled);
    EXPECT_EQ(res.message, S("Чтение файла прервано."));
    EXPECT_FALSE(book.isOpen());
  }
}

// The list import as the builder opens it, on a long list: an Escape
// pressed, held and let go in the window that has the focus, as the system
// gives it: the press while the list is read or its rows are formatted for
// "Обновить таблицу", then repeats marked as such, repeats as plain
// releases and presses, or a repeat after the release. The read or the
// refresh stops, the table is left as it was, and the window stays open
// with its settings. Left to run, the refresh shows every row; "Выход"
// closes the window.
TEST_F(ImportWindowTest, EscapeStopsTheReadAndTheRefreshAndClosesNothing) {
  constexpr int kRows = 60000;
  const QString path = dir.filePath(S("long.xlsx"));
  ASSERT_TRUE(support::writeXlsxList(path, support::ListWriter::Suite,
                                     support::ListFile{kRows, QByteArray(), false, false}));
  enum Ev { Press, Release, Repeat };
  const auto send = [](Ev e) {
    support::sendEscape(core::Card::current<frmOpenFile>(), e != Release, e == Repeat);
  };
  const struct {
    const char* what;
    bool refresh;          // the refresh stopped, else the read of the file chosen
    std::vector<Ev> then;  // once it has stopped, 30 ms apart
  } rounds[] = {
      {"read, repeats", false, {Repeat, Repeat, Release}},
      {"read, plain releases and presses", false, {Release, Press, Release, Press, Release}},
      {"refresh, repeats", true, {Repeat, Repeat, Release}},
      {"refresh, plain releases and presses", true, {Release, Press, Release}},
      {"refresh, a repeat after the release", true, {Release, Repeat}},
  };
  frmList b;
  b.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
  bool walked = false;
  support::whenShown(
      [] { return static_cast<QWidget*>(core::Card::current<frmOpenFile>()); },
      [&] {
        frmOpenFile& w = *core::Card::current<frmOpenFile>();
        // The modal window takes the focus, as a window manager gives it.
        w.activateWindow();
        support::waitUntil([&] { return QGuiApplication::focusWindow() == w.windowHandle(); },
                           5000);
        ASSERT_EQ(QGuiApplication::focusWindow(), w.windowHandle());
        support::clickAt(w.Check4);  // "Только указанный год" off: every row
        ASSERT_FALSE(w.Check4->isChecked());
        const QString shown = QDir::toNativeSeparators(path);
        for (const auto& round : rounds) {
          SCOPED_TRACE(round.what);
          const int before = rows(w.ListView1);
          if (round.refresh && w.Text1->text() != shown) {
            dialogs.answerFile(path);
            support::clickAt(w.Command2);
            ASSERT_EQ(w.Text1->text(), shown);
          }
          // Pressed during the read (its window made, not yet shown), or while
          // the rows are formatted (its bar has moved).
          bool pressed = false;
          QTimer watch;
          QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* bar = w.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
            if (pressed || !bar || (round.refresh && bar->value() <= 0)) return;
            pressed = true;
            send(Press);
          });
          watch.start(5);
          if (round.refresh) {
            support::clickAt(w.Command3);
          } else {
            dialogs.answerFile(path);
            support::clickAt(w.Command2);
          }
          watch.stop();
          ASSERT_TRUE(pressed);
          for (const Ev e : round.then) {
            QTest::qWait(30);
            send(e);
          }
          QTest::qWait(50);
          EXPECT_TRUE(w.isVisible());
          EXPECT_EQ(core::Card::current<frmOpenFile>(), &w);
          EXPECT_EQ(rows(w.ListView1), before);
          if (!round.refresh) {
            EXPECT_TRUE(w.Text1->text().isEmpty()) << "the file is not taken";
          }
          EXPECT_FALSE(w.Check4->isChecked());
          support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
        }
        support::clickAt(w.Command3);
        EXPECT_EQ(rows(w.ListView1), kRows);
        EXPECT_EQ(w.Label3->text(),
                  S(" Предварительно загружено спортсменов: %1. Отмечено %1").arg(kRows));
        support::clickAt(w.Command1[1]);
        walked = true;
      });
  QAction* open = nullptr;
  for (QAction* a : b.Toolbar1->actions())
    if (a->objectName() == QLatin1String("tlbOpen")) open = a;
  ASSERT_NE(open, nullptr);
  open->trigger();
  EXPECT_TRUE(walked);
  EXPECT_TRUE(b.isVisible());
  EXPECT_FALSE(b.LoadOK);
}

// The preview reads the file again once it was saved since it was chosen,
// and takes the book already read while it was not.
TEST_F(ImportWindowTest, PreviewSeesTheListSavedMeanwhile) {
  const QString path = dir.filePath(S("Список.xlsx"));
  auto save = [&](const QString& first, const QDateTime& when) {
    office::Workbook wb;
    wb.activeSheet().setText(1, 1, first);
    ASSERT_TRUE(wb.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  };
  const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
  save(S("Иванова Анна"), t0);
  frmList b;
  discipline(b, 2);
  frmOpenFile w(&b);
  w.openWorkbook(path);
  w.Command3_Click();
  EXPECT_EQ(column(w.ListView1, 1), QStringList{S("Иванова Анна")});
  save(S("Петрова Вера"), t0.addSecs(10));
  w.Command3_Click();
  EXPECT_EQ(column(w.ListView1, 1), QStringList{S("Петрова Вера")});
}

TEST_F(ImportWindowTest, ListImportModesOfAestheticMenAndKata) {
  frmList b;
  discipline(b, 4);
  {
    frmOpenFile w(&b);
    EXPECT_EQ(w.windowTitle(), S("Загрузить список команд"));
    EXPECT_EQ(w.Text2[0]->text(), S("Название команды"));
    EXPECT_FALSE(w.Frame11->isHidden());
    EXPECT_TRUE(w.Frame12->isHidden());
    EXPECT_EQ(w.Combo6->count(), 7);
    // The age category and the short programme go to the builder at once.
    w.Combo6->setCurrentIndex(3);
    emit w.Combo6->activated(3);
    EXPECT_EQ(b.Combo9->currentIndex(), 3);
    w.Check5->click();
    EXPECT_EQ(b.Check7->isChecked(), w.Check5->isChecked());
  }
  discipline(b, 6);
  b.Combo12->setCurrentIndex(1);  // mixed pairs
  {
    frmOpenFile w(&b);
    EXPECT_TRUE(w.mode().teamMembers);
    EXPECT_EQ(w.mode().expected, 2);
    dialogs.clear();
    w.openWorkbook(book);
    EXPECT_TRUE(dialogs.messages().value(0).startsWith(
        S("Внимание! Оба спортсмена смешанной пары должны быть указаны в одной ячейке")));
    // The members get the year typed in the year-from box.
    w.Combo1->setCurrentIndex(1);
    w.Combo4[0]->setCurrentText(S("2009"));
    w.Command3_Click();
    for (int i = 0; i < 3; ++i) dialogs.answer(Answer::Yes);  // three cells are no pairs
    ASSERT_TRUE(w.LoadToList());
    EXPECT_EQ(b.list().rows()[1].members, S("Орлова Мария*2009*|Соколова Ирина*2009*|"));
    EXPECT_EQ(b.list().rows()[0].members.count(QLatin1Char('|')), 2)
        << "a pair never takes a third member";
  }
  discipline(b, 7);
  b.Combo14->setCurrentIndex(1);
  {
    frmOpenFile w(&b);
    EXPECT_EQ(w.Text2[0]->text(), S("Состав команды"));
    dialogs.clear();
    w.openWorkbook(book);
    EXPECT_TRUE(dialogs.messages().value(0).startsWith(
        S("Внимание! Все спортсмены группы должны быть указаны в одной ячейке")));
  }
}

TEST_F(ImportWindowTest, ListImportOfOtherFormatsAndOfFilesThatFailToRead) {
  frmList b;
  discipline(b, 2);
  b.Combo1->setCurrentText(S("2010"));
  b.Combo2->setCurrentText(S("2013"));
  auto previewOf = [&](const QString& path) {
    frmOpenFile w(&b);
    w.openWorkbook(path);
    w.Command3_Click();
    return column(w.ListView1, 1);
  };
  const QStringList names = previewOf(book);
  EXPECT_EQ(names.size(), 5);
  for (const char* f : {"list.xls", "list.ods"})
    EXPECT_EQ(previewOf(importfixture::fixtureDir() + QLatin1Char('/') + QLatin1String(f)), names)
        << f;

  for (bool cp1251 : {true, false}) {
    const QString csv = dir.filePath(cp1251 ? "cp.csv" : "utf.csv");
    importfixture::writeCsv(csv, cp1251);
    frmOpenFile w(&b);
    w.openWorkbook(csv);
    w.Command3_Click();
    EXPECT_EQ(column(w.ListView1, 1), (QStringList{S("Иванова Анна"), S("Ёлкина Вера")}));
    EXPECT_EQ(column(w.ListView1, 4), (QStringList{S("Клуб «Олимп»"), S("Заря")}));
  }

  const QString bad = dir.filePath("bad.xlsx");
  QFile f(bad);
  f.open(QIODevice::WriteOnly);
  f.write("PK\x03\x04 this is not a workbook");
  f.close();
  dialogs.clear();
  frmOpenFile w(&b);
  w.openWorkbook(bad);
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(w.Combo1->count(), 0);
  EXPECT_EQ(w.Text1->text(), QString());
  w.openWorkbook(dir.filePath("missing.xlsx"));
  EXPECT_EQ(dialogs.messages().size(), 2);
  w.Command1[0]->click();
  EXPECT_EQ(dialogs.messages().last(), S("Не выбран файл Excel для загрузки!"));
  EXPECT_TRUE(b.list().empty());

  // A file that goes bad between two refreshes empties the preview.
  const QString later = dir.filePath("later.xlsx");
  QFile::copy(book, later);
  frmOpenFile v(&b);
  v.openWorkbook(later);
  v.Command3_Click();
  EXPECT_EQ(rows(v.ListView1), 5);
  QFile::remove(later);
  QFile::copy(bad, later);
  v.Command3_Click();
  EXPECT_EQ(rows(v.ListView1), 0);
  v.Command1[0]->click();
  EXPECT_TRUE(b.list().empty());
}

TEST_F(ImportWindowTest, ListImportOfFilesSpreadsheetToolsWriteAndOfFilesItRefuses) {
  const QString readers = QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/readers/");
  const QString hostile = QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/hostile/");
  frmList b;
  b.Combo1->setCurrentText(S("2000"));
  b.Combo2->setCurrentText(S("2020"));
  {
    // Saved after its sheets were moved (sheet ids 3 and 7): each column of
    // the participants' sheet, the formula's year included, is its own.
    frmOpenFile w(&b);
    w.openWorkbook(readers + "sheetid_gap.xlsx");
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->itemText(0), S("Участники"));
    // name B, birth date C, city E, club F, coach: the YEAR() of D, grade: points G
    for (const auto& [param, col] : {std::pair{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 3}, {5, 6}})
      w.Combo2[param]->setCurrentIndex(col);
    w.Command3_Click();
    ASSERT_EQ(rows(w.ListView1), 60);  // the header's year is no year
    EXPECT_EQ(cell(w.ListView1, 0, 1), S("Сидорова Дарья"));
    EXPECT_EQ(cell(w.ListView1, 0, 2), S("12.03.2013"));
    EXPECT_EQ(cell(w.ListView1, 0, 3), S("Санкт-Петербург"));
    EXPECT_EQ(cell(w.ListView1, 0, 4), S("50% & <club>"));
    EXPECT_EQ(cell(w.ListView1, 0, 5), S("2013"));
    EXPECT_EQ(cell(w.ListView1, 0, 6), S("27.447"));
  }
  {
    // Written by a Python library: shared strings, numbers, absolute targets.
    frmOpenFile w(&b);
    w.openWorkbook(readers + "openpyxl_shared.xlsx");
    w.Command3_Click();
    ASSERT_EQ(rows(w.ListView1), 15);
    EXPECT_EQ(cell(w.ListView1, 0, 1), S("Алексеева Мария"));
    EXPECT_EQ(cell(w.ListView1, 0, 2), S("2015"));
    EXPECT_EQ(cell(w.ListView1, 0, 4), S("СШ «Олимп»"));
    EXPECT_EQ(cell(w.ListView1, 14, 5), S("Уварова Р."));
  }
  // What the reader refuses: its message, and nothing to choose or load.
  for (const QString& f :
       {hostile + "nostyles.xlsx", hostile + "badns_workbook.xlsx", hostile + "nosheets.xlsx",
        hostile + "nosheets.ods", hostile + "zeroblock.xls", hostile + "zipsize.xlsx",
        readers + "format_long_string.xls"}) {
    dialogs.clear();
    frmOpenFile w(&b);
    w.openWorkbook(f);
    EXPECT_EQ(dialogs.messages(), QStringList{S("Файл повреждён или имеет неверный формат: ") +
                                              QFileInfo(f).fileName()});
    EXPECT_EQ(w.Combo1->count(), 0) << f.toStdString();
    EXPECT_EQ(w.Text1->text(), QString());
    w.Command1[0]->click();
    EXPECT_TRUE(b.list().empty());
  }
}

TEST_F(ImportWindowTest, BuilderCommandsOpenTheCardAndTheImport) {
  frmList b;
  b.preparePopup();
  EXPECT_TRUE(b.mnuAdd->isEnabled());
  EXPECT_FALSE(b.mnuEdit->isEnabled());
  EXPECT_TRUE(b.mnuOpen->isEnabled());
  frmList::SaveDone = true;
  whenOpen<frmListGirl>([](frmListGirl& c) {
    c.Text1[0]->setText(S("Иванова Анна"));
    c.Combo1[1]->setCurrentText(S("2012"));
    c.Command1[0]->click();
    c.Command1[1]->click();
  });
  b.mnuAdd->trigger();
  EXPECT_EQ(b.list().count(), 1);
  EXPECT_FALSE(frmList::SaveDone);

  b.selectRow(0);
  whenOpen<frmListGirl>([](frmListGirl& c) {
    EXPECT_EQ(c.Text1[0]->text(), S("Иванова Анна"));
    c.Text1[1]->setText(S("Тверь"));
    c.Command1[0]->click();
  });
  emit b.ListView1->doubleClicked(b.ListView1->model()->index(0, 1));
  EXPECT_EQ(b.list().rows()[0].city, S("Тверь"));

  b.MixDone = true;
  whenOpen<frmOpenFile>([this](frmOpenFile& w) {
    w.Check4->setChecked(false);
    w.openWorkbook(book);
    w.Command3_Click();
    w.Command1[0]->click();
  });
  dialogs.answer(Answer::Yes);  // clear the list
  QAction* open = nullptr;
  for (QAction* a : b.Toolbar1->actions())
    if (a->objectName() == QLatin1String("tlbOpen")) open = a;
  ASSERT_NE(open, nullptr);
  open->trigger();
  EXPECT_EQ(b.list().count(), 5);
  EXPECT_FALSE(b.MixDone);
  EXPECT_EQ(rows(b.ListView1), 5);
  EXPECT_FALSE(b.list().rows()[4].flow.isEmpty());
}

TEST_F(ImportWindowTest, HelpPageShowsItsTextsAndCloses) {
  frmHelpAER h;
  h.show();
  EXPECT_EQ(h.windowTitle(), S("Краткая инструкция по загрузке команд Спортивной Аэробики"));
  EXPECT_EQ(h.Command1->text(), S("ОК"));
  EXPECT_FALSE(frmHelpAER::sheetPicture().isNull());
  support::shot(h, "frmHelpAER");
  EXPECT_EQ(h.Command1->y(), h.height() - platform::twips(780));
  h.Command1->click();
  EXPECT_FALSE(h.isVisible());
}

}  // namespace
