#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <vector>

#include "office/workbook.h"
#include "support/builder.h"
#include "support/printers.h"

namespace evtest {

// A workbook of judges: sheet "Судьи" with `rows` rows (name, city, region,
// category, role, title) from row `from`; sheet "Другой" empty.
inline QString writeJudgesBook(const QString& path, const std::vector<std::array<QString, 6>>& rows,
                               int from = 1) {
  office::Workbook wb;
  office::Sheet& sh = wb.sheetCount() > 0 ? wb.sheet(1) : wb.addSheet();
  sh.setName(QStringLiteral("Судьи"));
  int r = from;
  for (const auto& row : rows) {
    for (int c = 0; c < 6; ++c)
      if (!row[size_t(c)].isEmpty()) sh.setText(r, c + 1, row[size_t(c)]);
    ++r;
  }
  wb.addSheet().setName(QStringLiteral("Другой"));
  wb.save(path);
  return path;
}

inline QImage solidImage(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

}  // namespace evtest
