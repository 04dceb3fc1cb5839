/*
 * Drives the marks journal window against a small database built for each test, then reads back
 * its list, status line, dialogs and exported sheet. The fixture writes the records and hands the
 * database to the application core before a window is constructed, because the window is given
 * only an event key. Actions go through the window's own controls and handlers, and the dialog
 * answers are queued before the call that will ask. Two tests stand outside the fixture: one
 * checks the sheet builder on literal rows, the other a list of 600 records with its own database.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "core/app.h"
#include "data/fields.h"
#include "network/frmrestable.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"

using namespace network;
using platform::Answer;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The fixed base moment; each record's offset from it decides the time order and the exported
// text, so 60 seconds later reads 10:01:00.
const QDateTime kAt(QDate(2026, 3, 14), QTime(10, 0, 0));

// Four records of one event, written a minute apart in the order E2, E1,
// A1, E1 (the last for another gymnast), and one of another event.
struct ResTableTest : ::testing::Test {
  // Keeps the asked texts in order until clear(), which is why a test's second question is found
  // at index 1.
  platform::ScriptedDialogs dialogs;
  QString event;
  void SetUp() override {
    support::Builder b;
    // The key is copied out because the builder ends with SetUp while the tests go on opening
    // windows by it.
    event = b.event(u("Кубок города")).key;
    data::Database& db = b.database();
    // The group is stored with its "Группа: " prefix, though the list and the filter show it
    // without.
    const JournalContext anna{u("Анна, Мяч"), u("Анна"), u("Группа: Юниорки"), event, u("Кубок")};
    const JournalContext vera{u("Вера, Обруч"), u("Вера"), u("Группа: Дети"), event, u("Кубок")};
    writeJournal(db, anna, {{QStringLiteral("E2"), QStringLiteral("8.10"), u("Петрова")}}, kAt);
    writeJournal(db, anna, {{QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")}},
                 kAt.addSecs(60));
    writeJournal(db, anna, {{QStringLiteral("A1"), QStringLiteral("10.00"), u("Ким")}},
                 kAt.addSecs(120));
    writeJournal(db, vera, {{QStringLiteral("E1"), QStringLiteral("7.00"), u("Иванова")}},
                 kAt.addSecs(180));
    // A foreign key keeps this record out of the event's list, yet it still counts in the table
    // total (5) and in the filter lists.
    writeJournal(db,
                 {u("Чужая"), u("Чужая"), u("Группа: Другая"), QStringLiteral("99R"), u("Иное")},
                 {{QStringLiteral("E5"), QStringLiteral("1.00"), u("Чужой")}}, kAt);
    core::setDb(b.release());
  }
  void TearDown() override { core::closeDb(); }
  // Takes a zero-based column, while ListView1_ColumnClick counts from one: marks are column 3
  // here and click 4 there.
  static QStringList column(const frmResTable& w, int c) {
    QStringList s;
    for (int i = 0; i < w.rowCount(); ++i) s << w.text(i, c);
    return s;
  }
  // Adds to the selection instead of replacing it, so successive calls build up a multiple
  // selection.
  static void select(frmResTable& w, int row) {
    w.ListView1->selectionModel()->select(w.rows->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

}  // namespace

TEST_F(ResTableTest, OpensWithTheEventsRecords) {
  frmResTable w(event);
  EXPECT_EQ(w.Text1->text(), u("Кубок города"));
  EXPECT_EQ(w.Text2->text(), QStringLiteral("4"));
  EXPECT_EQ(w.status->text(), u("Запрос: Все"));
  EXPECT_EQ(column(w, 1), QStringList({"E2", "E1", "A1", "E1"}));  // oldest first
  EXPECT_EQ(column(w, 5).value(0), u("Юниорки"));
  EXPECT_EQ(w.Combo1[3]->itemText(1), u("Дети"));  // every event's groups, without "Группа: "
  // Three groups over both events, plus the entry at index 0 that stands before them.
  EXPECT_EQ(w.Combo1[3]->count(), 4);
  frmResTable none(QStringLiteral("77R"));
  EXPECT_EQ(none.Text2->text(), QStringLiteral("0"));
  EXPECT_EQ(none.status->text(), u("Запрос: Все"));
}

TEST_F(ResTableTest, FiltersAndClearing) {
  frmResTable w(event);
  w.Combo1[4]->setCurrentText(u("Иванова"));
  EXPECT_EQ(w.Text2->text(), QStringLiteral("2"));
  w.Combo1[3]->setCurrentText(u("Юниорки"));
  // Иванова has one mark for each gymnast; the group leaves only the 9.50 of Анна.
  EXPECT_EQ(column(w, 2), QStringList(u("Анна, Мяч")));
  EXPECT_EQ(w.status->text(), u("Запрос: Группа = Юниорки И Имя судьи = Иванова"));
  // Drops the judge's name alone: the group condition stays and lists the three records of Анна.
  w.Command3[4]->click();
  EXPECT_EQ(w.Text2->text(), QStringLiteral("3"));
  w.Combo1[1]->setCurrentText(QStringLiteral("E5"));  // only in another event
  EXPECT_EQ(w.Text2->text(), QStringLiteral("0"));
  // Conditions follow the order of the combo boxes, not the order of choosing: the workplace comes
  // first though it was set last.
  EXPECT_EQ(w.status->text(), u("Запрос: Рабочее место Судьи = E5 И Группа = Юниорки"));
  w.Command2->click();
  EXPECT_EQ(w.Text2->text(), QStringLiteral("4"));
  EXPECT_EQ(w.status->text(), u("Запрос: Все"));
}

TEST_F(ResTableTest, SortingByColumns) {
  frmResTable w(event);
  // The first click gives the same order as opening, so it takes the second to show that the rows
  // really move.
  w.ListView1_ColumnClick(7);  // "Записано": by the moment, ascending
  EXPECT_EQ(column(w, 1), QStringList({"E2", "E1", "A1", "E1"}));
  w.ListView1_ColumnClick(7);
  EXPECT_EQ(column(w, 1), QStringList({"E1", "A1", "E1", "E2"}));
  w.ListView1_ColumnClick(1);  // "Дата" keeps the key: reversed again
  EXPECT_EQ(column(w, 1), QStringList({"E2", "E1", "A1", "E1"}));
  w.ListView1_ColumnClick(4);  // marks as texts
  // Compared character by character, "10.00" comes before "7.00" because '1' is less than '7'.
  EXPECT_EQ(column(w, 3), QStringList({"10.00", "7.00", "8.10", "9.50"}));
}

TEST_F(ResTableTest, DeletingSelectedRows) {
  frmResTable w(event);
  select(w, 0);
  dialogs.answer(Answer::No);
  w.mnuDelMark_Click();
  EXPECT_EQ(dialogs.messages(), QStringList(u("Удалить оценку 8.10 по Анна, Мяч?")));
  EXPECT_EQ(core::db().count(data::Table::RESTABLE), 5);
  // The refusal left row 0 selected, so row 2 joins it and E2 and A1 go together; with several
  // rows the question gives their number instead of the mark.
  select(w, 2);
  dialogs.answer(Answer::Yes);
  w.mnuDelMark_Click();
  EXPECT_EQ(dialogs.messages().value(1), u("Удалить 2 записи?"));
  EXPECT_EQ(column(w, 1), QStringList({"E1", "E1"}));
  EXPECT_EQ(w.Text2->text(), QStringLiteral("2"));
  EXPECT_EQ(core::db().count(data::Table::RESTABLE), 3);
  // The entry at index 0, then A1, E1, E2: the deleted workplace keeps its place.
  EXPECT_EQ(w.Combo1[1]->findText(QStringLiteral("E2")), 3);  // lists are not rebuilt
}

TEST_F(ResTableTest, ExportOpensTheListedRows) {
  frmResTable w(event);
  w.Combo1[4]->setCurrentText(u("Иванова"));
  w.ListView1_ColumnClick(7);
  w.ListView1_ColumnClick(7);  // newest first
  // Emptied first so that the size of one below counts this export alone.
  platform::clearOpenedDocuments();
  dialogs.answer(Answer::Yes);
  w.toExcel();
  EXPECT_EQ(dialogs.messages().value(0), u("Выгрузить таблицу в Excel?"));
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_EQ(r.open(platform::openedDocuments().front()).message, QString());
  EXPECT_EQ(r.text(1, 1, 1), u("Кубок города"));
  EXPECT_EQ(r.text(1, 2, 1), u("Запрос: Имя судьи = Иванова"));
  const char* heads[] = {"Дата",      "РМ Судьи", "Спортсмен/Вид", "Оценка",
                         "Имя судьи", "Группа",   "Записано"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(r.text(1, 3, c), u(heads[c - 1]));
  // Rows 1 to 3 hold the title, the filter and the headings, so data starts at row 4: the 10:03
  // mark first, the 10:01 one in row 5.
  EXPECT_EQ(r.text(1, 4, 3), u("Вера, Обруч"));
  EXPECT_EQ(r.text(1, 4, 4), QStringLiteral("7.00"));
  EXPECT_EQ(r.text(1, 5, 7), QStringLiteral("14.03.2026 10:01:00"));
  EXPECT_EQ(r.lastRow(1), 5);
  EXPECT_EQ(r.lastColumn(1), 7);

  frmResTable empty(QStringLiteral("77R"));
  dialogs.clear();
  platform::clearOpenedDocuments();
  // With nothing listed the notice is the sole message: no question is asked and no document
  // opens.
  empty.toExcel();
  EXPECT_EQ(dialogs.messages(), QStringList(u("Нет записей для выгрузки!")));
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

// The sheet's layout for two rows: merged title and description, grey
// header with the filter arrows, bordered block, marks formatted "0.00".
TEST(JournalSheet, Layout) {
  office::Workbook wb;
  office::Sheet& sh = wb.sheet(1);
  buildJournalSheet(
      sh, u("Кубок"), u("Запрос: Все"), {"a", "b", "c", "d", "e", "f", "g"},
      {{"1", "2", "3", "9.50", "5", "6", "7"}, {"1", "2", "3", "8.00", "5", "6", "7"}});
  // Asked at the last cell of the merge, the sheet answers with the whole rectangle as first row,
  // first column, last row, last column.
  EXPECT_EQ(sh.mergeAt(1, 7), std::optional<office::Rect>(office::Rect{1, 1, 1, 7}));
  EXPECT_EQ(sh.mergeAt(2, 3), std::optional<office::Rect>(office::Rect{2, 1, 2, 7}));
  EXPECT_TRUE(sh.format(1, 1).font.bold);
  EXPECT_EQ(sh.format(1, 1).hAlign, office::HAlign::Center);
  EXPECT_EQ(sh.format(3, 5).fill, std::optional<office::Rgb>(office::rgb(217, 217, 217)));
  EXPECT_FALSE(sh.format(4, 5).fill);
  EXPECT_EQ(sh.format(5, 4).numberFormat, QStringLiteral("0.00"));
  EXPECT_EQ(sh.format(5, 3).numberFormat, QStringLiteral("General"));
  EXPECT_EQ(sh.text(5, 4), QStringLiteral("8.00"));  // the list's text, as text
  // Heading row 3 plus two data rows ends the filter at row 5.
  EXPECT_EQ(sh.autoFilter(), std::optional<office::Rect>(office::Rect{3, 1, 5, 7}));
  // The first heading, the last cell and an inner one: each has all four sides drawn, so the grid
  // is not just an outline.
  for (const auto& [r, c] : {std::pair{3, 1}, {5, 7}, {4, 4}}) {
    const office::Format& f = sh.format(r, c);
    for (const office::Border* b : {&f.left, &f.top, &f.bottom, &f.right})
      EXPECT_EQ(*b, office::thinLine()) << r << "," << c;
  }
  // The column right of the block stays without a line of its own.
  EXPECT_TRUE(sh.format(5, 8).left.isNone());
}

// A journal larger than one read: rows far down the list, a sort over every
// row and a deletion there all find the right records.
TEST(ResTableLarge, RowsBeyondTheFirstReads) {
  platform::ScriptedDialogs dialogs;
  support::Builder b;
  const QString event = b.event(u("Кубок")).key;
  {
    data::Transaction tx(b.database());
    // Marks are padded to four digits so that sorting them as text agrees with their numbers, and
    // each number also gives the second it was written.
    for (int i = 0; i < 600; ++i)
      writeJournal(b.database(), {u("Анна, Мяч"), u("Анна"), u("Группа: Дети"), event, u("Кубок")},
                   {{QStringLiteral("E%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QChar('0')),
                     u("Судья")}},
                   kAt.addSecs(i));
    tx.commit();
  }
  core::setDb(b.release());
  frmResTable w(event);
  ASSERT_EQ(w.rowCount(), 600);
  EXPECT_EQ(w.text(599, 3), QStringLiteral("0599"));
  EXPECT_EQ(w.text(300, 1), QStringLiteral("E300"));
  w.ListView1_ColumnClick(4);
  w.ListView1_ColumnClick(4);  // marks descending
  EXPECT_EQ(w.text(0, 3), QStringLiteral("0599"));
  EXPECT_EQ(w.text(599, 3), QStringLiteral("0000"));
  // Descending from 0599, row 500 holds 599 - 500 = 99; once it is deleted, 0098 moves up into its
  // place.
  w.ListView1->selectionModel()->select(w.rows->index(500, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dialogs.answer(Answer::Yes);
  w.mnuDelMark_Click();
  EXPECT_EQ(dialogs.messages().value(0), u("Удалить оценку 0099 по Анна, Мяч?"));
  EXPECT_EQ(w.rowCount(), 599);
  EXPECT_EQ(core::db().count(data::Table::RESTABLE,
                             data::Where::eq(fld::RESTABLE_BALL, QStringLiteral("0099"))),
            0);
  EXPECT_EQ(w.text(500, 3), QStringLiteral("0098"));
  // Asked out of list order with an unknown id between: the answer keeps the order and length of
  // the request, so callers can match it by position.
  const std::vector<JournalRow> some =
      journalRowsOf(core::db(), {w.rows->id(1), 999999, w.rows->id(0)});
  ASSERT_EQ(some.size(), 3u);
  EXPECT_EQ(some[0].mark, QStringLiteral("0598"));
  EXPECT_EQ(some[1].id, 0);  // gone: an empty row
  EXPECT_EQ(some[2].mark, QStringLiteral("0599"));
  // No fixture stands behind this test, so it closes the database itself.
  core::closeDb();
}
