#include "groups/building/listexport.h"

#include <QRegularExpression>

#include "office/workbook.h"
#include "platform/numbers.h"

namespace groups::building {

std::optional<double> typedNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
  const QString t = text.trimmed();
  // A digit string too long for a number without loss (a code) stays text.
  if (!number.match(t).hasMatch() || t.size() > 15) return std::nullopt;
  return platform::parseNumber(t);
}

void buildBuilderSheet(office::Sheet& sh, const BuilderExport& e,
                       const std::function<void(int)>& progress) {
  // Background 1, darker by 15 %: the light grey of the header bar.
  const office::Rgb grey = office::themeColor(office::ThemeDark1, -0.149998474074526);
  for (int c = 1; c <= 15; ++c) {
    sh.setText(2, c, e.headers[size_t(c - 1)]);
    sh.cell(2, c).setFill(grey);
  }
  int row = 3;
  for (size_t r = 0; r < e.rows.size(); ++r, ++row) {
    for (int c = 1; c <= 15; ++c) {
      const QString& v = e.rows[r][size_t(c - 1)];
      if (v.isEmpty()) continue;
      if (const auto n = typedNumber(v))
        sh.setNumber(row, c, *n);
      else
        sh.setText(row, c, v);
    }
    if (progress) progress(int(r) + 1);
  }
  // Apparatus 5 and 6 keep the default width.
  for (int c = 1; c <= 13; ++c) sh.autofitColumn(c);
  sh.setText(1, 1, e.title);
  sh.setAutoFilterRow(2);
  sh.freezePanes(3, 3);
}

}  // namespace groups::building
