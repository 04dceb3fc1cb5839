#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace office {
class Sheet;
}

// The builder's list handed to the spreadsheet: one sheet of a new
// workbook, left open unsaved.
namespace groups::building {

struct BuilderExport {
  QString title;                              // A1: group name, ", ", the day
  std::array<QString, 15> headers;            // list columns 1..15 as they read now
  std::vector<std::array<QString, 15>> rows;  // row text and sub-items 1..14
};

// A text as the spreadsheet takes typed input: a whole or decimal number
// (either decimal sign) becomes a number, anything else stays text.
std::optional<double> typedNumber(const QString& text);

// Header row 2 on a grey bar, rows from 3, columns A..M fitted before the
// title goes in, the filter on row 2 and the panes frozen at C3.
void buildBuilderSheet(office::Sheet& sh, const BuilderExport& e,
                       const std::function<void(int)>& progress = {});

}  // namespace groups::building
