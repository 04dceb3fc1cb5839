#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace data {
class Database;
class Row;
}  // namespace data

// The artistic gymnastics classification: every entry of the competition's
// regular days copied into one group per age class and grade under a new
// results section ("Итоги"), and the removal of that section again.
namespace finals {

struct AgeClass {
  bool boys = false;
  int index = 0;  // position in the class table of its sex
  QString name;
  int firstYear = 0, lastYear = 0;  // birth years, both included
  int ageNumber = 0;                // FLOW_ART_AGE_NUMBER
};
// The classes of one sex for the competition year `year`, youngest first.
std::vector<AgeClass> ageClasses(bool boys, int year);

struct Grade {
  QString name;
  QChar first;  // first character of the grade text, lower case
  bool youth = false;
  int number = 0;  // FLOW_ART_GRADE_NUMBER, also the index in grades()
};
const std::vector<Grade>& grades();
// The grade of a GIRL_CATEGORY text, nullopt when none fits.
std::optional<int> gradeOf(const QString& category);

// The class and grade an entry goes to; nullopt when it fits none (no sex
// flag, no readable birth year, a year outside every class, no grade).
struct Placement {
  bool boys = false;
  int classIndex = 0;
  int grade = 0;
};
std::optional<Placement> placementOf(const data::Row& girl, int year);

// "Итоги: 01.03.2024-03.03.2024, Кубок"
QString sectionName(const QString& start, const QString& end, const QString& eventName);

// The competition's last regular day (by its date, then its number); empty
// when the competition has none.
QString lastRegularDay(data::Database& db, const QString& eventKey);
// The year the classes count from: that of the competition's start date,
// else of its last regular day, else `fallback`.
int competitionYear(data::Database& db, const QString& eventKey, int fallback);

struct ClassGroup {
  QString groupKey, flowKey;
  int entries = 0;
};
struct Classification {
  QString sectionKey;
  std::vector<ClassGroup> groups;  // in the order made
  int total = 0;                   // entries of the regular days
  int distributed = 0;             // entries of the results section
  QStringList missing;             // "name, birth, grade" of each entry left out
};

// Progress after each age class: step 3..40 of 40 and the group being made.
using ClassifyProgress = std::function<void(int step, const QString& label)>;

// Deletes every results section of the event with its branch, adds a new
// one and fills it. One transaction: on a failure (data::DbError) the
// database is as it was. `artFig` is the scoring model of the new groups.
Classification classify(data::Database& db, const QString& eventKey, int year, bool artFig,
                        const ClassifyProgress& progress = {});

// The entry counts of the closing check and the entries of the regular
// days that have no entry of the same name, birth and grade in a results
// section (letter case ignored, an empty field matches nothing).
void checkClassification(data::Database& db, const QString& eventKey, Classification& into);

// The closing message: the success text or the warning with the list.
QString classificationMessage(const Classification& c);

}  // namespace finals
