/*
 * Turns typed text into cell values: setValueText asks decimalNumber first and falls back to plain
 * text when it finds no number.
 */
#include "office/cellvalue.h"

#include "office/workbook.h"

namespace office {

std::optional<double> decimalNumber(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  QString plain;
  plain.reserve(t.size());
  int digits = 0, separators = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if ((c == u'+' || c == u'-') && i == 0) {
      plain += c;
    } else if (c >= u'0' && c <= u'9') {
      ++digits;
      // Only ASCII digits pass, and either separator becomes ".", so "1,5" reads as 1.5 while
      // "1.234,5" fails at its second separator.
      plain += c;
    } else if ((c == u'.' || c == u',') && separators == 0) {
      ++separators;
      plain += u'.';
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or separator gets this far without being a number.
  if (digits == 0) return std::nullopt;
  bool ok = false;
  const double v = plain.toDouble(&ok);  // QString::toDouble is locale-free
  if (!ok) return std::nullopt;
  return v;
}

void setValueText(Sheet& sheet, int row, int col, const QString& text) {
  // Only a truly empty text clears the cell; one made of blanks is stored as text.
  if (text.isEmpty()) {
    sheet.clearValue(row, col);
    return;
  }
  if (const auto n = decimalNumber(text)) {
    sheet.setNumber(row, col, *n);
    return;
  }
  sheet.setText(row, col, text);
}

}  // namespace office
