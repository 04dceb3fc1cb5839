#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The builder's saved defaults and its fitness-test exercise list.
namespace groups {

inline constexpr int kMaxTicked = 15;

struct Exercise {
  QString name;
  bool ticked = false;
  bool operator==(const Exercise&) const = default;
};

// The exercises in list order, at least one; at most 15 ticked.
class ExerciseList {
 public:
  static QStringList builtInNames();
  static ExerciseList builtIn();
  // From the two stored texts: names and ticks each ended by "|"; the part
  // after the last "|" is no item. A tick other than "True", or a missing
  // one, is off; ticks past the fifteenth are dropped.
  static ExerciseList parse(const QString& names, const QString& ticks);
  QString namesText() const;
  QString ticksText() const;

  std::vector<Exercise>& items() { return items_; }
  const std::vector<Exercise>& items() const { return items_; }
  int count() const { return int(items_.size()); }
  int ticked() const;
  // Ticks or unticks item i; false when a sixteenth tick was refused.
  bool setTicked(int i, bool on);
  // False for an empty name or one the list has, ignoring letter case.
  bool contains(const QString& name) const;
  // "|" would break the stored text; it becomes a blank.
  static QString cleanName(const QString& name);
  void add(const QString& name);
  void rename(int i, const QString& name);
  // False when i is the only item.
  bool remove(int i);
  // The new position, or i when the move leaves the list.
  int move(int i, int d);

 private:
  std::vector<Exercise> items_;
};

// The defaults the builder opens with. A missing value gives its default; a
// count outside what its spin control takes, or a discipline item above 8,
// falls back to the default as well.
struct BuilderDefaults {
  QString INDsec = QStringLiteral("120"), GRsec = QStringLiteral("180"),
          OFPsec = QStringLiteral("60"), ESTsec = QStringLiteral("180"),
          ESTsecShort = QStringLiteral("120"), AERsec = QStringLiteral("120"),
          MANsec = QStringLiteral("120"), KATsec = QStringLiteral("180"),
          ARTsec = QStringLiteral("120");
  int sfNum = 8;  // 3..500
  int sfMin = 3;  // 1..10
  ExerciseList exercises = ExerciseList::builtIn();
  int prog = 1;  // 0..8; 0 applies no discipline

  static BuilderDefaults read();
  // Writes every value; the exercises only when `withExercises`.
  void write(bool withExercises) const;
};

}  // namespace groups
