/*
 * Keeps one candidate per folded name, from the entry that sorts first by name and then ID, so
 * rows can be added in any order.
 */
#include "results/spelling.h"

#include <algorithm>

#include "data/text.h"

namespace results {

void Spellings::add(const QString& value, const QString& entryName, qint64 id) {
  add(data::foldText(value), value, entryName, id);
}

void Spellings::add(const QString& fold, const QString& value, const QString& entryName,
                    qint64 id) {
  auto [it, fresh] = first_.try_emplace(fold);
  if (!fresh) {
    const int c = data::compareText(entryName, it->second.entry);
    // With "Anna", ID 5 held, "Anna" with ID 3 replaces it and ID 9 does not.
    if (c > 0 || (c == 0 && id > it->second.id)) return;
  }
  it->second = {value, entryName, id};
}

QString Spellings::ofFold(const QString& fold) const {
  const auto it = first_.find(fold);
  return it == first_.end() ? QString() : it->second.value;
}

QStringList Spellings::all() const {
  QStringList out;
  out.reserve(qsizetype(first_.size()));
  for (const auto& [fold, f] : first_)
    if (!f.value.isEmpty()) out << f.value;
  // The map has no order of its own, so the list gets it here.
  std::sort(out.begin(), out.end(),
            [](const QString& a, const QString& b) { return data::textLess(a, b); });
  return out;
}

}  // namespace results
