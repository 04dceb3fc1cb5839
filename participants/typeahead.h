#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace data {
class Database;
}

// The participant card's completion of typed names, cities, clubs, coaches
// and composition authors from what the whole database holds. The lists
// are read once when the card opens; a keystroke only scans them.
namespace participants {

// An earlier entry (or a team member: no key, city, club, coach or author).
struct Candidate {
  QString name, key, city, club, coach, post, grade, dob;
};

class TypeAhead {
 public:
  enum List { Names, Cities, Clubs, Coaches, Posts };

  // Entries of every event in name order, then members 1 to 6 of every
  // team; the distinct cities, clubs, coaches and authors. « and » read as
  // straight quotes in what is offered (team members stay as stored).
  void load(data::Database& db);

  // The first item of the list that begins with `typed`, letter case
  // ignored; -1 when none does or `typed` is empty.
  int find(List list, const QString& typed) const;
  QString text(List list, int p) const;
  const Candidate& person(int p) const { return people_[size_t(p)]; }
  int size(List list) const { return int(texts_[list].size()); }

 private:
  std::vector<Candidate> people_;
  std::array<QStringList, 5> texts_;
  std::array<QStringList, 5> upper_;
};

}  // namespace participants
