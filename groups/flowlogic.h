#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/discipline.h"

// The rules of the group settings card over plain values: names, header,
// apparatus lists, duration, the D coefficient input, the apparatus order
// of every entry and the day timeline check. The card reads its controls
// into these values and shows what comes back.
namespace groups {

// ---- lists and year tables; y is the current year
QStringList maxDItems();            // Combo6
QStringList gradeItems();           // Combo1
QStringList vidItems();             // Combo2
QStringList duetVidItems();         // Combo2 of duets and trios
QStringList letterItems();          // Combo5
QStringList birthYearItems(int y);  // Combo3: y-3 down to y-40
// Order items 1..9 as list texts (item 1 empty).
QStringList standardOrderItems();
QStringList manOrderItems();
QStringList duetOrderItems();

struct AgeItem {
  QString text;
  QString name;  // for the protocols; empty for the free range
  int from = 0;  // oldest birth year
  int to = 0;    // youngest
};
inline constexpr int kFreeRange = 12;  // "Произвольный диапазон"
std::vector<AgeItem> rhythmicAgeGroups(int y);
// Grade item that a rhythmic age group sets; -1 leaves the grade.
int gradeOfAgeGroup(int ageGroup);

struct EstItem {
  QString text;
  int from = 0, to = 0;
  QString note;
};
std::vector<EstItem> estCategories(int y);

QStringList aerKinds();
std::vector<AgeItem> aerAgeGroups(int y);
// Captions of the first two composition options by age group.
std::array<QString, 2> aerSexCaptions(int ageGroup);
std::vector<AgeItem> katAgeGroups(int y);
std::array<QString, 2> katSexCaptions(int ageGroup);
QStringList kataNames();  // the 17 kata
QStringList artAgeItems(bool man);
QStringList artGradeItems();
// Birth years of an artistic age category; nullopt outside the list.
std::optional<std::pair<int, int>> artYears(bool man, int item, int y);

// ---- group name (rhythmic, aesthetic, fitness tests)
struct FlowNameInput {
  // Fitness tests and aesthetic have names of their own; every other
  // discipline is named as rhythmic gymnastics.
  core::Discipline discipline;
  QString yearFrom, yearTo;
  QString estCategory;   // text of Combo9
  int ageGroup = -1;     // Combo23 item
  QString ageGroupName;  // AgeGroupName of that item
  QString subgroup, grade;
  int vid = 0;  // Combo2 index
  QString vidText;
  bool bp = false;  // "Б.П."
  bool groupPerformance = false;
};
QString MakeFlowName(const FlowNameInput& in);

struct HeaderInput {
  core::Discipline discipline;
  bool groupPerformance = false;
};
QString MakeHeader(const HeaderInput& in);

// Which list the order combos get: how many of the first combos take the
// variant list; the rest keep the standard one.
struct VidLists {
  enum Kind { Standard, Man, DuetTrio } kind = Standard;
  int combos = 0;
  QStringList order;      // the variant list
  bool shortVid = false;  // Combo2 becomes "", "1 вид", "2 вида"
};
VidLists ChangeVID(bool man, bool duet, bool trio);

struct OrderCombos {
  int enabled = 0;         // combos 1..enabled are enabled
  bool firstIsBP = false;  // combo 1 shows "Б.П."
};
OrderCombos EnableOrderCombos(int vid, bool bp);

// ---- duration
int lengthFactor(core::Sport d, int vid, bool bp, bool artMan, int artGrade);
QString twoDigits(qint64 v);
// Whole number of a box as a reader of leading digits would take it.
qint64 leadingInt(const QString& text);

// ---- artistic, aerobics and kata names
struct ArtNameInput {
  QString category, grade, yearFrom, yearTo;
  int stage = -1;  // 0 "Квалификация", 1 "Финал"
  QString subgroup;
};
QString ART_MakeName(const ArtNameInput& in);

struct AerNameInput {
  int kind = -1;
  QString kindText;
  int sex = -1;  // chosen composition option
  std::array<QString, 2> sexCaptions;
  QString ageText;
  QString subgroup, grade;
  int stage = -1;
};
QString AER_Name(const AerNameInput& in);

struct KatNameInput {
  int sex = -1;
  std::array<QString, 3> sexCaptions;
  int age = -1;
  QString ageText;
  QString subgroup, grade;
};
QString KAT_MakeKat(const KatNameInput& in);

struct DCoefficient {
  bool captionEnabled = true;
  std::optional<QString> text;  // nullopt: the box keeps its text
};
DCoefficient AER_CalcD(int kind, int sex);

// The D coefficient box: what a typed character becomes (nullopt: dropped),
// and the text when the box is left.
std::optional<QChar> coefficientKey(QChar c, const QString& current);
QString normaliseCoefficient(const QString& t);
// The stored coefficient as the box shows it: up to two decimals, at least one.
QString coefficientText(double v);
std::optional<double> parseCoefficient(const QString& t);

// FLOW_AER_YEAR by the age group; nullopt for no item.
std::optional<QString> aerYearText(int ageGroup, const QString& y0, const QString& y1);

// ---- saving
// The five-minute move of the start after a pick in the start-time list.
std::pair<int, int> shiftStart(int hour, int minute, int newIndex, int oldIndex);
// The group name within FLOW_FULLNAME: everything after the time prefix.
QString nameOfFullName(const QString& fullName);
// Hour box text ("0" in front of one digit, empty stays empty) and minute
// box text (also "00" when empty).
QString padHour(const QString& t);
QString padMinute(const QString& t);
// The hidden up-downs: 24 -> 0, -1 -> 23; minutes in fives 12 -> 0, -1 -> 11.
int wrapHour(int v);
int wrapFiveMinutes(int v);

}  // namespace groups
