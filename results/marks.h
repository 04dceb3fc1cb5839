#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "data/database.h"

// The tables of the judges' marks view as plain texts: the rhythmic marks
// of one performance from its RES row and the list row it was opened on,
// and the stored stage, brigade and apparatus results of the other
// disciplines.
namespace results {

// What the view reads of the source list's selected row.
struct SourceRow {
  QString name, dob, city;
  QString total, place;
  std::array<QString, 7> slotPlace, slotScore;
  QString key;
};
// Name, ", " year " г.р." when there is one, then ", " and the city.
QString athleteLine(const SourceRow& r);

// Cell texts named after the view's controls: the judge marks D (Text1),
// E (Text2) and A (Text3) at 5a + j - 1 for slot a (0..6) and judge j
// (1..4); per slot the computed D (Text9), A (Text4), E (Text10), the
// penalty (Text11), the score (Text5) and the place (Text6); the totals.
struct RhythmicTable {
  std::array<QString, 35> D, E, A;
  std::array<QString, 7> compD, compA, compE, penalty, score, place;
  QString total, totalPlace;  // Text7, Text8
  QString scoreSum;           // Text13: the computed values added as shown
  QString penaltySum;         // Text12
};
RhythmicTable rhythmicTable(const SourceRow& src, const std::optional<data::Row>& res);

// Artistic gymnastics: 6 apparatus for men, 4 for women; index 6 the total.
struct ArtTable {
  bool men = false;
  int count = 4;
  std::array<QString, 6> names;
  std::array<QString, 7> score, place;
};
ArtTable artTable(const data::Row& girl);

// Kata: round 1, round 2, final, rounds 1+2, place after the rounds,
// place in the final (Label27(0..5)).
std::array<QString, 6> kataCells(const data::Row& girl);
// Aerobics: E, A, D, penalty, score, place (Label24(0..5)).
std::array<QString, 6> aerobicsCells(const data::Row& girl);
// Aesthetic groups: Label18(0..11).
std::array<QString, 12> aestheticCells(const data::Row& girl);

struct FitnessTable {
  std::vector<std::pair<QString, QString>> rows;  // exercise, mark
  QString sum, place;
};
FitnessTable fitnessTable(const data::Row& girl, const data::Row* group);

// Number forms of the tables: regional with N decimals; with "." whatever
// the regional settings; the stored value as it is.
QString regional(double v, int decimals);
QString withPoint(double v, int decimals);
QString asStored(double v);

}  // namespace results
