/*
 * Orders a day's rows by start time: startMinutes turns a row into minutes after midnight, and
 * sortByStart uses that number as a key computed once per row.
 */
#include "documents/frame/timeorder.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace documents {

std::optional<int> startMinutes(const data::Row& r, const char* hourField, const char* minField,
                                const char* textField) {
  bool okH = false, okM = false;
  const int h = r.text(hourField).trimmed().toInt(&okH);
  const int m = r.text(minField).trimmed().toInt(&okM);
  // "9" and "30" give 570; an unreadable or out-of-range minute counts as 0, so "9" and "75" give
  // 540.
  if (okH && h >= 0 && h < 24) return h * 60 + (okM && m >= 0 && m < 60 ? m : 0);
  static const QRegularExpression time(QStringLiteral("(\\d{1,2}):(\\d{2})"));
  const QRegularExpressionMatch t = time.match(r.text(textField));
  // Only the first match counts. In "Поток 1: 10:00" the space after "1:" prevents a match there,
  // so 10:00 gives 600.
  if (t.hasMatch() && t.captured(1).toInt() < 24 && t.captured(2).toInt() < 60)
    return t.captured(1).toInt() * 60 + t.captured(2).toInt();
  return std::nullopt;
}

void sortByStart(std::vector<data::Row>& rows, const char* hourField, const char* minField,
                 const char* textField) {
  std::vector<std::pair<int, data::Row>> keyed;
  keyed.reserve(rows.size());
  // INT_MAX puts rows without a time last. The key is read before the row moves, since std::move
  // is only a cast.
  for (data::Row& r : rows)
    keyed.emplace_back(startMinutes(r, hourField, minField, textField).value_or(INT_MAX),
                       std::move(r));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.clear();
  for (auto& [k, r] : keyed) rows.push_back(std::move(r));
}

}  // namespace documents
