/*
 * Builds four fixed sets of captions, keys and picture numbers and decides which one a discipline
 * calls for. apparatusSet keeps the sets, setFor maps a discipline to a kind, and setChange
 * compares that kind with the name in the third row, so the row names are data for that test as
 * well as captions.
 */
#include "scoring/apparatus.h"

namespace scoring {
namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

ApparatusPosition pos(const char* row, const char* list, const char* music, const char* popup) {
  return {s(row), s(list), s(music), s(popup), true, true};
}

// The three numbers are rowBank, smallBank and smallCount: the small pictures here are 9 to 16.
// The keys skip I, so they are listed, not counted up from B.
ApparatusSet women() {
  ApparatusSet a{ApparatusKind::Women, {}, {}, 7, 9, 8};
  const char* keys[] = {"B", "C", "D", "E", "F", "G", "H", "J"};
  const char* texts[] = {"Б.П.", "Скак.", "Обруч", "Мяч", "Булавы", "Лента", "3+2", "Выбор"};
  for (int i = 0; i < 8; ++i) a.chooser.push_back({i + 1, s(keys[i]), i + 1, s(texts[i])});
  a.positions = {
      pos("Без предмета", "Без предмета", "Музыка (Б.П.)", "Без предмета"),
      pos("Скакалка", "Скакалка", "Музыка (Скак.)", "Скакалка"),
      pos("Обруч", "Обруч", "Музыка (Обруч)", "Обруч"),
      pos("Мяч", "Мяч", "Музыка (Мяч)", "Мяч"),
      pos("Булавы", "Булавы", "Музыка (Булавы)", "Булавы"),
      pos("Лента", "Лента", "Музыка (Лента)", "Лента"),
      pos("3+2 групповые", "3+2", "Музыка (3+2)", "3+2 (для групповых)"),
      pos("", "", "", ""),
  };
  return a;
}

// Chooser pictures come from a table because they do not follow the item numbers: item 3, key D,
// takes picture 11.
ApparatusSet men() {
  ApparatusSet a{ApparatusKind::Men, {}, {}, 14, 17, 7};
  const char* keys[] = {"B", "C", "D", "E", "F", "G", "H", "J"};
  const int images[] = {10, 2, 11, 12, 5, 13, 14, 8};
  const char* texts[] = {"Б.П.",   "Скак.",   "Кольца",  "Палка",
                         "Булавы", "1+1 об.", "1+1 пр.", "Выбор"};
  for (int i = 0; i < 8; ++i) a.chooser.push_back({i + 1, s(keys[i]), images[i], s(texts[i])});
  a.positions = {
      pos("Без предмета", "Без предмета", "Музыка (Б.П.)", "Без предмета"),
      pos("Скакалка", "Скакалка", "Музыка (Скак.)", "Скакалка"),
      pos("Кольца", "Кольца", "Музыка (Кольца)", "Кольца"),
      pos("Гимнастическая палка", "Палка", "Музыка (Палка)", "Палка"),
      pos("Булавы", "Булавы", "Музыка (Булавы)", "Булавы"),
      pos("2 предмета - М и Ж (обязательная программа)", "1+1 об.", "Музыка (1+1) об",
          "1+1 обязательная пр."),
      pos("2 предмета - М и Ж (произвольная программа)", "1+1 пр.", "Музыка (1+1) пр",
          "1+1 произвольная пр."),
      pos("", "", "", ""),
  };
  return a;
}

ApparatusSet teams(ApparatusKind kind) {
  const bool duet = kind == ApparatusKind::Duet;
  ApparatusSet a{kind, {}, {}, duet ? 21 : 28, duet ? 27 : 35, 7};
  if (duet)
    a.chooser = {{1, s("A"), 20, s("1 Без предмета")},
                 {2, s("B"), 15, s("1 тип")},
                 {3, s("C"), 16, s("2 типа")}};
  else
    a.chooser = {{1, s("B"), 20, s("Без предмета")},
                 {2, s("C"), 17, s("1 тип")},
                 {3, s("D"), 18, s("2 типа")}};
  // The apparatus columns of these groups are headed by the node selection.
  a.positions[0] = pos("Без предмета", "", "Музыка (БП)", "Без предмета");
  a.positions[1] = pos("1 тип предметов", "", "Музыка (1 тип)", "1 тип предметов");
  a.positions[2] = pos("2 типа предметов", "", "Музыка (2 типа)", "2 типа предметов");
  // Positions 3 to 6 are disabled and their popup items hidden. Position 7 hides its popup item
  // too but stays enabled.
  for (int p = 3; p < 8; ++p)
    a.positions[size_t(p)] = {QString(), QString(), QString(), QString(), false, p == 7};
  return a;
}

}  // namespace

const ApparatusSet& apparatusSet(ApparatusKind kind) {
  // The order must follow the ApparatusKind enumerators, since the kind is the index.
  static const std::array<ApparatusSet, 4> sets = {women(), men(), teams(ApparatusKind::Duet),
                                                   teams(ApparatusKind::Trio)};
  return sets[size_t(kind)];
}

std::optional<ApparatusKind> setFor(const core::Discipline& d) {
  // The order of the tests decides: a discipline with DUET set gets the duet set even if its sport
  // is one of the three that otherwise give none.
  if (d.is(core::Sport::MAN)) return ApparatusKind::Men;
  if (d.DUET) return ApparatusKind::Duet;
  if (d.TRIO) return ApparatusKind::Trio;
  if (d.is(core::Sport::OFP) || d.is(core::Sport::EST) || d.is(core::Sport::AER))
    return std::nullopt;
  return ApparatusKind::Women;
}

SetChange setChange(const core::Discipline& d, const QString& thirdRowName) {
  const auto want = setFor(d);
  // These names are the rowName of position 2 in women() and men(), so a change there must be made
  // here too. Duets and trios share one third name and are not tested, so they are applied on each
  // call.
  if (want == ApparatusKind::Women && thirdRowName == QStringLiteral("Обруч")) return {};
  if (want == ApparatusKind::Men && thirdRowName == QStringLiteral("Кольца"))
    return {std::nullopt, true};
  return {want, false};
}

}  // namespace scoring
