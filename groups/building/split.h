#pragma once

#include <QString>
#include <array>
#include <vector>

#include "groups/builderlist.h"

// The builder's recalculation over plain values: the counts of the
// settings, the cut of the list into flows, their times and the texts the
// status bar shows.
namespace groups::building {

// The settings the counts come from, as the builder's controls hold them.
struct CountSettings {
  int discipline = 1;  // discipline item 1..8
  bool ofp = false;    // fitness tests
  bool group = false;  // group performances
  bool est = false;    // aesthetic group gymnastics
  bool shortProgram = false;
  // Seconds boxes: individual, group, fitness test, aesthetic normal and
  // short, aerobics, men's rhythmic, kata, artistic.
  std::array<QString, 9> seconds;
  int vid = 0;  // number of apparatus, 0..6
  bool bp = false;
  bool artMan = true;
  int artGrade = 0;  // 0 "Юный гимнаст"
  QString perFlow = QStringLiteral("8"), minLast = QStringLiteral("3");
};

struct Counts {
  int seconds = 0;    // per performance
  int apparatus = 0;  // performances per entry, 0..7
  int rows = 0;
  int perFlow = 8, minLast = 3;
  int flowCount = 1;
  int remainder = 0;
};

// A box's whole number: a fraction rounds half to even, text after the
// number is ignored, anything else is 0. Never negative.
int wholeNumber(const QString& text);
// The box the seconds come from (index into CountSettings::seconds).
int secondsBox(const CountSettings& s);
Counts countFlows(const CountSettings& s, int rows);

struct FlowSpan {
  int first = 1, last = 0;  // rows, counted from 1
  int start = 0, end = 0;   // minutes of the day; hours are not wrapped
  int rows() const { return last - first + 1; }
};
struct Split {
  std::vector<FlowSpan> flows;
  int duration = 0;      // minutes from the start of flow 1 to the end of the last
  QString durationText;  // "1 час 5 мин."
  QString timeRange;     // "09:00-10:05"
};
// Cuts `c.rows` rows into `c.flowCount` flows (a remainder too small for a
// flow of its own goes to the last flows) and times them one after another
// from `start`, each flow by the program's one duration rule.
Split splitToFlows(const Counts& c, bool ofp, int start);

// Writes the flow number and time of every row, by position.
void writeFlows(std::vector<BuilderRow>& rows, const Split& s);

}  // namespace groups::building
