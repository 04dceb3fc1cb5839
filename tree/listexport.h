#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "tree/participantlist.h"

class QTreeWidget;
class QWidget;

namespace office {
class Sheet;
class Workbook;
}  // namespace office

// The participant list copied into a new workbook as one table: title,
// header row with filter buttons, frozen header, the list's column order,
// numbers as numbers; left open unsaved for the user.
namespace tree {

struct ListExport {
  QString title;                               // A1
  std::array<QString, kDataColumns> captions;  // column header k + 1 of sub-item k
  std::array<int, kDataColumns> positions{};   // sheet column from 1
  std::vector<std::array<QString, kDataColumns>> rows;
};
ListExport listExportOf(const QTreeWidget& lv, const QString& title);

// A cell's number as the export reads it: commas become points and the
// number at the start of the text counts (blanks ignored); 0 when none.
double exportNumber(const QString& text);
// Sub-items written as numbers with three decimals.
bool isResultColumn(int subItem);
// Rows in place order: places by their number, "ВК", other texts and empty
// places last; rows with equal places keep the list order.
std::vector<int> placeOrder(const ListExport& e);

// Fills the first sheet. `progress` gets each row number as it is written.
void buildListSheet(office::Sheet& sh, const ListExport& e, bool sortByPlace,
                    const std::function<void(int)>& progress = {});

enum class ExportResult { Empty, Cancelled, Opened, Failed };
inline constexpr const char* kExportFileName = "Список спортсменов";
// The command: asks for the order, builds the sheet under the progress
// window and opens it unsaved.
ExportResult toExcel(const QTreeWidget& lv, const QString& title, QWidget* owner);

}  // namespace tree
