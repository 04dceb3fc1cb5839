/*
 * Composes the display name of a group from plain setting values. groupName() hands discipline 5
 * to AER_Name() and 8 to ART_Name(), takes a ready caption for 7, and builds the rest part by
 * part, where an optional part brings its own separator. The results begin with "Группа: ", which
 * the two special functions add themselves.
 */
#include "groups/building/names.h"
#include "platform/strings.h"

namespace groups::building {

namespace {
using platform::S;
}  // namespace

QString ageGroupName(int item) {
  static const char* const names[] = {
      "Девочки (5 лет и младше)",  "Девочки (6 – 7 лет)",   "Девочки (8 лет)",
      "Девочки (9 лет)",           "Девочки (10 – 11 лет)", "Юниорки (12 – 13 лет)",
      "Женщины (14 лет и старше)", "Девушки (17 – 25 лет)", "Девушки (14 лет и старше)",
      "Женщины (16 лет и старше)", "Юниорки (14 – 15 лет)", "Девочки (11 – 13 лет)"};
  // kFreeRangeItem doubles as the length of the table, so a name added or removed has to change
  // the constant too.
  return item >= 0 && item < kFreeRangeItem ? S(names[item]) : QString();
}

QString stageName(int item) {
  // The stage choice's own texts; a one-stage group has none.
  switch (item) {
    case 0: return S("Квалификация");
    case 1: return S("Финал");
    default: return QString();
  }
}

QString ART_Name(const ArtName& in) {
  // The years are compared as texts: equal ones give " (2012 г.)", different ones " (2012-2014
  // г.)".
  const QString years = in.yearFrom != in.yearTo
                            ? S(" (") + in.yearFrom + QLatin1Char('-') + in.yearTo + S(" г.)")
                            : S(" (") + in.yearFrom + S(" г.)");
  QString category = in.category;
  // "Мальчики (6 лет и младше)" -> "Мальчики": the blank before the bracket goes too.
  if (const int p = category.indexOf(QLatin1Char('(')); p >= 0)
    category.truncate(std::max(0, p - 1));
  QString s = category + S(", ") + in.grade + years;
  if (in.qualification) s += S(". Квалификация");
  if (in.final) s += S(". Финал");
  if (!in.subgroup.isEmpty()) s += S(", ") + in.subgroup;
  return S("Группа: ") + s;
}

QString AER_Name(const AerName& in) {
  QString s = S("Группа: ") + in.kindText;
  // Kind 1, the mixed pairs, has no sex caption. The test for 0 or 1 also keeps the index inside
  // the two captions when nothing is chosen (-1).
  if (in.kind != 1 && (in.sex == 0 || in.sex == 1))
    s += QLatin1Char(' ') + in.sexCaptions[size_t(in.sex)];
  s += S(" (") + in.ageText + QLatin1Char(')');
  if (!in.subgroup.isEmpty()) s += S(", ") + in.subgroup;
  if (in.qualification) s += S(", Квалификация");
  if (in.final) s += S(", Финал");
  return s;
}

QString groupName(const NameSettings& s) {
  const int d = s.discipline;
  if (d == 5) return AER_Name(s.aer);
  if (d == 7) return S("Группа: ") + s.kataCaption;
  if (d == 8) return ART_Name(s.art);
  QString name = S("Группа: ");
  // Disciplines above 2 are named by birth years whatever the age group says; the lower ones do so
  // just for the free range.
  if (d > 2 || s.ageGroup == kFreeRangeItem) {
    name += s.yearFrom;
    if (s.yearTo != s.yearFrom) name += QLatin1Char('-') + s.yearTo;
    name += S(" г.р., ");
  } else {
    name += ageGroupName(s.ageGroup) + S(", ");
  }
  if (!s.programme.isEmpty()) name += s.programme + S(", ");
  if (!s.subgroup.isEmpty()) name += s.subgroup + S(", ");
  // vid above 0 with bp gives "Б.П.+" and the apparatus text, bp alone gives "Б.П.", and neither
  // adds nothing.
  if (s.vid > 0)
    name += s.bp ? S("Б.П.+") + s.vidText : s.vidText;
  else if (s.bp)
    name += S("Б.П.");
  if (s.group)
    name += s.groupType == 1 ? S(", дуэты") : s.groupType == 2 ? S(", трио") : S(", групповые");
  if (d <= 2 && s.stage >= 0 && s.stage != kOneStageItem) name += S(". ") + stageName(s.stage);
  if (s.ofp) name += S("ОФП");
  // Starts the name afresh, dropping years, programme, apparatus and stage, so it must come after
  // the parts above. The suffix for discipline 6 is still appended to the new name.
  if (s.est) {
    name = S("Группа: ") + s.estCategory;
    if (!s.subgroup.isEmpty()) name += S(", ") + s.subgroup;
  }
  if (d == 6) {
    switch (s.manType) {
      case 0: name += S(" (Муж.)"); break;
      case 1: name += S(" (Муж.+Жен.) смешанные пары"); break;
      case 2: name += S(" (Муж.) групповые"); break;
      default: break;
    }
  }
  return name;
}

}  // namespace groups::building
