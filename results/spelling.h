#pragma once

#include <QString>
#include <QStringList>
#include <unordered_map>

// How a name that groups entries (a city, a club, a coach) is shown. Its
// entries may write it in several letter cases; every window, document and
// export that groups by it shows the one spelling chosen here: that of the
// group's first entry in name order (the earlier entry among equal names).
namespace results {

class Spellings {
 public:
  // An entry whose name is `entryName` and ID `id` writes the group's name
  // as `value`; `fold` is data::foldText(value), for callers that hold it.
  void add(const QString& value, const QString& entryName, qint64 id);
  void add(const QString& fold, const QString& value, const QString& entryName, qint64 id);
  // The spelling shown for the group of `fold`; empty for a group no entry
  // was added to.
  QString ofFold(const QString& fold) const;
  // Every group's spelling (empty ones left out) in alphabetical order.
  QStringList all() const;

 private:
  struct First {
    QString value, entry;
    qint64 id = 0;
  };
  std::unordered_map<QString, First> first_;
};

}  // namespace results
