#pragma once

#include <QString>
#include <array>

// The aerobics panel's computation as plain data: the E and A brigades of
// up to six judges with the extreme marks dropped and the deviation bands,
// the difficulty from D1D2 and the group's coefficient, the penalties and
// the score of the performance by the group's category.
namespace scoring::aerobics {

inline constexpr int kJudges = 6;

// The cells' texts.
struct Marks {
  std::array<QString, kJudges> E, A;
  QString D1D2;
  std::array<QString, 3> penalties;  // DD, CJP, L
};

struct Brigade {
  QString score, tip;  // three decimals; empty when fewer than four marks
  float value = 0;
  std::array<bool, kJudges> struck{};
  // The two middle marks of a disputed brigade, marked only under Check2.
  std::array<bool, kJudges> red{};
  bool disputed = false;
  bool over10 = false;  // the score is shown red with the warning in its tip
};

enum class DifficultyRow { Enabled, Disabled, Unchanged };

struct Result {
  Brigade E, A;
  QString D, dTip;
  float d = 0;
  QString penalty, penaltyTip;  // two decimals; empty without penalties
  float penaltySum = 0;
  QString total, totalTip;
  DifficultyRow difficulty = DifficultyRow::Unchanged;
  QString coefCaption, coefText;  // "Коэфф=" and the coefficient, one decimal
  bool note = false;              // the deviation note is shown
};

// The tooltip ending of a brigade score above 10.
QString over10Warning();

// The limit of the middle marks' distance for their mean: 0.3 from 8, 0.4
// from 7, 0.5 from 6, 0.6 below, in hundredths. The mean is taken in
// decimal, so 7.99 is 7.99 and a mean between two bands takes the lower.
int limitHundredths(double middleMean);

// One brigade: four-mark rule for 4 or 5 marks above 0 (cells 0 to 3), the
// six-mark rule for six; E takes the last of equal extremes, A the first.
Brigade brigade(const std::array<QString, kJudges>& cells, bool eBrigade, bool check2);

// category: 0 individual, 1 mixed pairs, 2 trio, 3 group of five (with a
// difficulty score), 4 dance gymnastics, 5 gymnastic platform (without).
Result compute(const Marks& m, int category, float cfD, bool check2);

}  // namespace scoring::aerobics
