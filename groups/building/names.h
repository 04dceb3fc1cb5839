#pragma once

#include <QString>
#include <array>

// The names of built groups, composed from the builder's settings.
namespace groups::building {

// The age-group names without the rules' suffixes, by Combo23 item
// (empty for "Произвольный диапазон" and outside the list).
QString ageGroupName(int item);
inline constexpr int kFreeRangeItem = 12;
// The stage names by Combo22 item: "Квалификация", "Финал", and nothing
// for "В один этап".
QString stageName(int item);
inline constexpr int kOneStageItem = 2;

struct ArtName {
  QString category, grade, yearFrom, yearTo;
  bool qualification = false, final = false;  // Option5(0), Option5(1)
  QString subgroup;
};
// "Группа: Мальчики, 3 юношеский разряд (2012-2014 г.). Квалификация"
QString ART_Name(const ArtName& in);

struct AerName {
  int kind = 0;  // Combo10 item; 1 "Смешанные пары"
  QString kindText;
  int sex = -1;  // first chosen of Option2(0..2)
  std::array<QString, 2> sexCaptions;
  QString ageText;
  QString subgroup;
  bool qualification = false, final = false;  // Option3(0), Option3(1)
};
// "Группа: Индивидуальные Мальчики (9-11 лет), Квалификация"
QString AER_Name(const AerName& in);

struct NameSettings {
  int discipline = 1;  // 1..8, 0 none
  QString yearFrom, yearTo;
  int ageGroup = 0;  // Combo23
  int stage = kOneStageItem;
  QString programme;  // Combo4
  QString subgroup;   // Combo5
  int vid = 0;        // Combo3 item
  QString vidText;
  bool bp = false;
  bool group = false;
  int groupType = 0;  // 0 five and more, 1 duets, 2 trios
  bool ofp = false;
  bool est = false;
  QString estCategory;  // Combo9
  int manType = 0;      // Combo12
  QString kataCaption;  // Label16
  ArtName art;
  AerName aer;
};
// The general rule, with the artistic and aerobics rules in their places.
QString groupName(const NameSettings& s);

}  // namespace groups::building
