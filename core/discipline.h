#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {
class Row;
}

// The discipline of a group, read once from its FLOWS row. Every window
// that needs to know how a group is judged, listed or drawn takes it from
// here; the main window's state holds the selected group's.
namespace core {

// None of the discipline flags set means rhythmic gymnastics.
enum class Sport { Rhythmic, OFP, EST, AER, MAN, KAT, ART };

// The discipline fields as stored. Null is kept apart from every value:
// the tree's pictures compare them as they stand.
struct DisciplineFields {
  std::optional<bool> OFP, EST, AER, MAN, KAT, ART, ART_MAN;
  std::optional<qint64> GROUP, GROUP_TYPE, MAN_CAT, KAT_TYPE, ART_GRADE_NUMBER;
  // A field the row's query did not select reads as Null.
  static DisciplineFields of(const data::Row& flowRow);
};

// The artistic age class number (FLOW_ART_AGE_NUMBER) of the mixed group:
// gymnasts of several age classes in one team, with no summary protocol
// and no ranking of its own.
inline constexpr qint64 kMixedArtAge = 11;
constexpr bool isMixedArtGroup(qint64 artAgeNumber) { return artAgeNumber == kMixedArtAge; }

struct Discipline {
  // The first of fitness tests, aesthetic, aerobics, men's, kata and
  // artistic whose flag is True; an empty field is False.
  Sport sport = Sport::Rhythmic;
  // Group exercise (FLOW_GROUP 1: entries are teams); duets and trios by
  // FLOW_GROUP_TYPE 1 and 2 of a group exercise.
  bool group = false;
  bool DUET = false, TRIO = false;

  // Only the selected sport's values are read; the others stay at their
  // defaults, as do values whose field is empty.
  // fitness tests: number of test elements and their names (15)
  int OFP_ExN = 0;
  QStringList OFP_EX;
  // aesthetic: age category and short programme
  int EST_GR = 0;
  bool EST_SHORT = false;
  // aerobics: event, sex, age group, birth years, final, D coefficient
  int AER_CAT = 0, AER_SEX = 0, AER_AGE = 0;
  QString AER_YEAR;
  bool AER_FINAL = false;
  float AER_cfD = 0.0f;
  // men's
  int MAN_CAT = 0;
  // kata: competition type, sex, rounds
  int KAT_TYPE = 0, KAT_SEX = 0, KAT_EX = 0;
  // artistic: men's apparatus, the FIG scoring model (else the simplified
  // one), no grade class (grade number 0), age class
  bool ART_MAN = false, ART_FIG = false, ART_YG = false;
  int ART_AGE = 0;

  DisciplineFields stored;

  static Discipline fromFlow(const data::Row& flowRow);

  bool is(Sport s) const { return sport == s; }
  // Rhythmic gymnastics, men's included.
  bool rhythmic() const { return sport == Sport::Rhythmic || sport == Sport::MAN; }
  // The artistic team class, the mixed group (see isMixedArtGroup).
  bool artTeam() const;
  // This discipline with one sport's flag set or cleared: setting makes it
  // that sport, clearing the current sport leaves rhythmic gymnastics.
  Discipline withFlag(Sport s, bool on) const;
};

inline bool Discipline::artTeam() const { return sport == Sport::ART && isMixedArtGroup(ART_AGE); }

// The apparatus an artistic group is judged on, as slot numbers in the
// score panel's row order: men 1 floor, 2 pommel horse, 3 rings, 4 vault,
// 5 parallel bars, 6 high bar; women 1 vault, 2 uneven bars, 3 beam,
// 4 floor. The panel shows and adds up exactly these rows at every grade
// (young gymnasts get other pictures on three rows, not fewer rows), and
// every document that prints a group's apparatus scores takes the same
// slots, so that a printed row adds up to its total.
std::vector<int> artApparatus(bool men);
inline std::vector<int> artApparatus(const Discipline& d) { return artApparatus(d.ART_MAN); }

}  // namespace core
