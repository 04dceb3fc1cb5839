/*
 * Checks the export of the participant list to an .xlsx file, from reading single numbers to the
 * finished sheet. List fills a tree widget, listExportOf turns it into plain rows and column
 * positions, and buildListSheet lays these out in a workbook; toExcel asks for the order and opens
 * the result. Some tests read the saved file back, others look at the workbook in memory. Dialog
 * answers and the record of opened documents have to be set up before toExcel runs.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "documents/dialogs/frmwait.h"
#include "fixture.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/references.h"
#include "support/zipfile.h"
#include "tree/listexport.h"
#include "tree/participantlist.h"

using namespace tree;
using platform::Answer;

namespace {

struct List {
  core::MainState st;
  QTreeWidget lv;
  // Both stored settings are removed before BuildList, so values saved by an earlier test can't
  // influence the header it sets up.
  List() {
    platform::settings::remove(core::keys::ColPos.name);
    platform::settings::remove(core::keys::ColWidth.name);
    BuildList(lv, st);
  }
  // Creating the item with &lv as parent already appends it, so the count includes it and start
  // numbers run from 1. v7 goes into the seventh column of its block, colV1 + 6.
  void add(const QString& name, const QString& total, const QString& place, const QString& v1 = {},
           const QString& v7 = {}) {
    auto* it = new QTreeWidgetItem(&lv);
    it->setText(colName, name);
    it->setText(colStartN, QString::number(lv.topLevelItemCount()));
    it->setText(colResult, total);
    it->setText(colPos, place);
    it->setText(colKey, name + QStringLiteral("G"));
    it->setText(colV1, v1);
    it->setText(colV1 + 6, v7);
  }
};

// An .xlsx file is a zip archive; this returns one member as text, for checks on the raw XML.
QString part(const QString& xlsx, const QString& member) {
  return QString::fromUtf8(support::zipEntry(xlsx, member));
}

}  // namespace

TEST(ListExport, NumbersAndPlaceOrder) {
  EXPECT_DOUBLE_EQ(exportNumber(QStringLiteral("12,350")), 12.35);
  // Spaces inside the number are dropped, and comma and point both count as the decimal sign. Text
  // after the number is ignored; with no number at all the result is 0.
  EXPECT_DOUBLE_EQ(exportNumber(QStringLiteral("1 234,5")), 1234.5);
  EXPECT_DOUBLE_EQ(exportNumber(QStringLiteral("7.25abc")), 7.25);
  EXPECT_DOUBLE_EQ(exportNumber(QStringLiteral("abc")), 0.0);
  ListExport e;
  // As text, "10" would come before "2". By number the order is row 4 (1), rows 3 and 5 (both 2),
  // row 1 (10); the empty place and "ВК" tie at the end and keep their list order, 0 then 2.
  for (const char* p : {"", "10", "ВК", "2", "1", "2"}) {
    std::array<QString, kDataColumns> r;
    r[colPos] = QString::fromUtf8(p);
    r[colName] = QString::number(e.rows.size());
    e.rows.push_back(r);
  }
  // Numeric order, ties in list order, "ВК" and empty places last.
  EXPECT_EQ(placeOrder(e), (std::vector<int>{4, 3, 5, 1, 0, 2}));
}

TEST(ListExport, EmptyListWarnsAndCancelStartsNothing) {
  List l;
  platform::ScriptedDialogs dlg;
  // The record is global, so entries from earlier tests would spoil the check below.
  platform::clearOpenedDocuments();
  EXPECT_EQ(toExcel(l.lv, QStringLiteral("Т"), nullptr), ExportResult::Empty);
  EXPECT_EQ(dlg.messages(), QStringList{QStringLiteral("Не заполнен список спортсменов!")});
  l.add(QStringLiteral("Анна"), QStringLiteral("1,000"), QStringLiteral("1"));
  dlg.answer(Answer::Cancel);
  EXPECT_EQ(toExcel(l.lv, QStringLiteral("Т"), nullptr), ExportResult::Cancelled);
  EXPECT_EQ(dlg.messages().value(1),
            QStringLiteral("Выгрузить список спортсменов как в таблице или отсортировать по "
                           "местам?\rДа - как в таблице\rНет - отсортировать по местам"));
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  // Cancelling must leave no wait window behind.
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
}

TEST(ListExport, SortedSheetWithReorderedColumnsReadBack) {
  List l;
  l.add(QStringLiteral("Вера"), QStringLiteral("10,100"), QStringLiteral("ВК"),
        QStringLiteral("3,300"));
  l.add(QStringLiteral("Анна"), QStringLiteral("12,350"), QStringLiteral("2"), QString(),
        QStringLiteral("12,350"));
  l.add(QStringLiteral("Бэла"), QStringLiteral("15,000"), QStringLiteral("1"));
  l.add(QStringLiteral("=Гуля"), QString(), QString());
  // The user put the place column first.
  l.lv.header()->moveSection(l.lv.header()->visualIndex(colPos), 0);
  const ListExport e = listExportOf(l.lv, QStringLiteral("Список спортсменов: Группа \\ Поток 1"));
  // Positions count from 1 and follow the header as the user sees it, not the column constants.
  ASSERT_EQ(e.positions[colPos], 1);
  const int nameCol = e.positions[colName];
  ASSERT_GT(nameCol, 1);

  platform::ScriptedDialogs dlg;
  platform::clearOpenedDocuments();
  dlg.answer(Answer::No);  // sorted by place
  ASSERT_EQ(toExcel(l.lv, e.title, nullptr), ExportResult::Opened);
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  const QString path = platform::openedDocuments().first();
  EXPECT_TRUE(path.endsWith(QStringLiteral("Список спортсменов.xlsx")));

  office::SheetReader r;
  ASSERT_TRUE(r.open(path).message.isEmpty());
  // Row 1 holds the title, row 2 the headings, and entries start at row 3.
  EXPECT_EQ(r.text(1, 1, 1), e.title);
  EXPECT_EQ(r.text(1, 2, 1), QStringLiteral("Место"));
  EXPECT_EQ(r.text(1, 2, nameCol), QStringLiteral("Спортсмен/Команда"));
  const int totalCol = e.positions[colResult], v1 = e.positions[colV1], v7 = e.positions[colV1 + 6];
  // Rows by place, each row's cells together; "ВК" and no place last.
  EXPECT_EQ(r.text(1, 3, nameCol), QStringLiteral("Бэла"));
  EXPECT_EQ(r.value(1, 3, 1), QVariant(1.0));
  EXPECT_EQ(r.text(1, 4, nameCol), QStringLiteral("Анна"));
  // The total is stored as the number 12.35 and its format shows 12.350, while the same text in
  // the v7 column remains a string.
  EXPECT_EQ(r.value(1, 4, totalCol), QVariant(12.35));
  EXPECT_EQ(r.numberFormat(1, 4, totalCol), QStringLiteral("0.000"));
  EXPECT_EQ(r.displayText(1, 4, totalCol), QStringLiteral("12.350"));
  // "3+2" stays text.
  EXPECT_EQ(r.value(1, 4, v7), QVariant(QStringLiteral("12,350")));
  EXPECT_EQ(r.text(1, 5, nameCol), QStringLiteral("Вера"));
  EXPECT_EQ(r.value(1, 5, 1), QVariant(QStringLiteral("ВК")));
  EXPECT_EQ(r.value(1, 5, v1), QVariant(3.3));
  EXPECT_EQ(r.value(1, 6, nameCol), QVariant(QStringLiteral("=Гуля")));  // text, never a formula
  // An empty total leaves the cell empty instead of writing 0.
  EXPECT_TRUE(r.isEmpty(1, 6, totalCol));

  const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  // Headings in row 2 and four entries in rows 3 to 6; AH is column 34, the last one.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<autoFilter ref=\"A2:AH6\"")));
  // Title and headings stay in view, and scrolling starts at A3.
  EXPECT_TRUE(sheet.contains(QStringLiteral("ySplit=\"2\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("topLeftCell=\"A3\"")));
  const QString styles = part(path, QStringLiteral("xl/styles.xml"));
  EXPECT_TRUE(styles.contains(QStringLiteral("FFD9D9D9")));  // background 1, 15% darker
  EXPECT_TRUE(styles.contains(QStringLiteral("<left style=\"thin\">")));
}

// The whole sheet, in both orders, against the references kept beside this
// test: values, number formats, header fill, borders, filter, frozen panes
// and the autofit widths.
TEST(ListExport, SheetMatchesItsReference) {
  List l;
  l.add(QStringLiteral("Вера"), QStringLiteral("10,100"), QStringLiteral("ВК"),
        QStringLiteral("3,300"));
  l.add(QStringLiteral("Анна"), QStringLiteral("12,350"), QStringLiteral("2"), QString(),
        QStringLiteral("12,350"));
  l.add(QStringLiteral("Бэла"), QStringLiteral("15,000"), QStringLiteral("1"));
  const ListExport e = listExportOf(l.lv, QStringLiteral("Список спортсменов: Группа \\ Поток 1"));
  // As listed, the rows are Вера, Анна, Бэла; by place they are Бэла, Анна, Вера. Each pass uses a
  // new workbook, so nothing carries over from the first.
  for (const auto& [sorted, reference] : {std::pair{false, "tree/references/list_as_listed.txt"},
                                          std::pair{true, "tree/references/list_by_place.txt"}}) {
    office::Workbook wb;
    buildListSheet(wb.sheet(1), e, sorted);
    EXPECT_TRUE(
        support::matchesReference(support::dumpWorkbook(wb), QString::fromLatin1(reference)));
  }
}

TEST(ListExport, ModelLayoutOfOneRow) {
  List l;
  l.add(QStringLiteral("Анна"), QStringLiteral("9,5"), QStringLiteral("1"));
  const ListExport e = listExportOf(l.lv, QString(80, QLatin1Char('x')));
  office::Workbook wb;
  office::Sheet& sh = wb.sheet(1);
  buildListSheet(sh, e, false);
  EXPECT_EQ(sh.autoFilter()->row1, 2);
  // One entry, so the filter ends at row 3, just below the headings.
  EXPECT_EQ(sh.autoFilter()->row2, 3);
  EXPECT_EQ(sh.autoFilter()->col2, kDataColumns);
  EXPECT_EQ(sh.frozenAt(), std::make_pair(3, 1));
  const office::Format& head = sh.format(2, e.positions[colName]);
  // The tint takes about 15% off white: 255 × 0.85 is about 217, or D9 in hex, the fill found in
  // the saved styles.
  EXPECT_EQ(head.fill, office::themeColor(office::ThemeDark1, -0.149998474074526));
  const office::Format& corner = sh.format(3, kDataColumns);
  EXPECT_EQ(corner.right, office::thinLine());
  EXPECT_EQ(corner.bottom, office::thinLine());
  EXPECT_EQ(sh.format(3, 5).left, office::thinLine());
  // The title does not widen column A: widths come first.
  office::Workbook wb2;
  // Only the title differs between the two sheets. Equal widths therefore show that its 80
  // characters don't count when column A is sized.
  ListExport shortTitle = e;
  shortTitle.title.clear();
  buildListSheet(wb2.sheet(1), shortTitle, false);
  EXPECT_EQ(sh.columnWidth(1), wb2.sheet(1).columnWidth(1));
}
