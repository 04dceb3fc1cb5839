#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>
#include <stdexcept>

namespace data {
class Database;
}

// A final competition made from a rhythmic gymnastics qualification: the
// final event with its judges, its one day, one final group per qualifying
// source group with its flow (or one flow per apparatus), the qualified
// gymnasts with their team rows, optionally their marks, and an optional
// draw of start numbers.
namespace finals {

struct FinalOptions {
  QString sourceKey;   // the source event
  QString sourceCity;  // EVENT_CITY of the source as the window loaded it
  int kindIndex = 0;   // 0 No.1 (every qualified), 1 No.2 (all-around final), 2 No.3 (apparatus)
  int gradeFrom = 2, gradeTo = 4;  // indexes of "3-й", "2-й", "1-й", "КМС", "МС"
  int limit = 1000;                // finalists per flow; 0 or below: every ranked gymnast
  QString name;
  QDate date;
  bool groupExercises = false;
  bool copyMarks = false;  // kind index 0 only
  bool draw = false;
};

// A source group whose final group cannot be made (its kind of exercise or
// its apparatus are missing): the run stops with this message.
class FinalError : public std::runtime_error {
 public:
  explicit FinalError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }

 private:
  QString message_;
};

struct FinalResult {
  QString eventKey, dayKey;
  QStringList groupKeys;
  QStringList flowKeys;
  int entries = 0;
};

// Progress after each source entry: the counter and the maximum (the number
// of entries of the source event).
using FinalProgress = std::function<void(int counter, int maximum)>;

// The name rule: the last `parts` comma-separated parts of a group's full
// name give way to `ending`.
QString finalGroupName(const QString& fullName, int parts, const QString& ending);

// Builds the final in one transaction; a failure (data::DbError or
// FinalError) leaves the database as it was.
FinalResult makeFinal(data::Database& db, const FinalOptions& o, std::mt19937_64& rng,
                      const FinalProgress& progress = {});

}  // namespace finals
