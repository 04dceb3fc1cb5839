#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "data/records.h"
#include "event/judges.h"
#include "office/workbook.h"
#include "testutil.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace evtest {

inline data::NewRow addEvent(data::Database& db, const QString& name, data::FieldValues more = {}) {
  more.emplace_back("EVENT_NAME", name);
  more.emplace_back("EVENT_FULLNAME", name);
  return data::addTreeRow(db, data::Table::EVENTS, 'R', QString(), more);
}

inline qint64 addJudgeRow(data::Database& db, const QString& eventKey, const QString& name, QVariant pos,
                          data::FieldValues more = {}) {
  more.emplace_back("JUDGE_EVENT", eventKey);
  more.emplace_back("JUDGE_NAME", name);
  more.emplace_back("JUDGE_POS", pos);
  return db.insert(data::Table::JUDGES, more);
}

// A workbook of judges: sheet "Судьи" with `rows` rows (name, city, region,
// category, role, title) from row `from`; sheet "Другой" empty.
inline QString writeJudgesBook(const QString& path, const std::vector<std::array<QString, 6>>& rows, int from = 1) {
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
