/*
 * Describes, for each discipline judged in a table, which cells and switches a deletion empties
 * and which commands run afterwards. deleteKind picks the discipline, deleteTable returns its
 * description, and levelRow finds the highlighted row by comparing widget tops. Nothing here
 * touches a widget: the panel supplies the positions and does the emptying.
 */
#include "scoring/deletemarks.h"

#include <algorithm>
#include <iterator>

#include "core/commandids.h"

namespace cmd = core::cmd;

namespace scoring {
namespace {

QString l1(const char* s) { return QString::fromLatin1(s); }

// Both ends are included: 0 to 5 gives six cells, 0 to 0 gives one.
std::vector<CellRef> range(const char* array, int from, int to) {
  std::vector<CellRef> v;
  for (int i = from; i <= to; ++i) v.push_back({l1(array), i});
  return v;
}

void append(std::vector<CellRef>& to, const std::vector<CellRef>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

DeleteTable aesthetic() {
  DeleteTable t;
  t.bar = l1("Picture29(0)");
  // Row labels and their cells, preliminary stage then final.
  const std::pair<int, const char*> rows[] = {{1, "Text12"},  {2, "Text13"}, {25, "Text26"},
                                              {3, "Text14"},  {4, "Text16"}, {5, "Text17"},
                                              {26, "Text27"}, {6, "Text18"}};
  for (const char* a :
       {"Text12", "Text13", "Text26", "Text14", "Text16", "Text17", "Text27", "Text18"})
    append(t.all, range(a, 0, 5));
  // Labels are tried by number.
  std::vector<std::pair<int, const char*>> byLabel(std::begin(rows), std::end(rows));
  // Sorting by label number gives the order 1, 2, 3, 4, 5, 6, 25, 26, and levelRow takes the first
  // match in it.
  std::sort(byLabel.begin(), byLabel.end());
  for (const auto& [label, array] : byLabel)
    t.rows.push_back({QStringLiteral("Label21(%1)").arg(label), range(array, 0, 5), {}});
  t.calc = cmd::EST_CalcResults;
  t.save = cmd::EST_SaveResults;
  return t;
}

DeleteTable aerobics() {
  DeleteTable t;
  t.bar = l1("Picture29(4)");
  append(t.all, range("Text20", 0, 5));
  append(t.all, range("Text21", 0, 5));
  append(t.all, range("Text22", 0, 0));
  // Cells 7 to 9 belong to no row, so they go only when all results are deleted; cell 6 is not in
  // the list.
  append(t.all, range("Text20", 7, 9));
  t.rows = {{l1("Label21(8)"), range("Text20", 0, 5), {}},
            {l1("Label21(9)"), range("Text21", 0, 5), {}},
            {l1("Label21(10)"), range("Text22", 0, 0), {}}};
  t.calc = cmd::AER_CalcResults;
  t.save = cmd::AER_SaveResults;
  return t;
}

DeleteTable kata() {
  DeleteTable t;
  t.bar = l1("Picture29(10)");
  for (const char* a : {"Text23", "Text24", "Text25"}) append(t.all, range(a, 0, 5));
  // The rounds' total and both places.
  for (const auto& [array, i] :
       {std::pair{"Text23", 6}, {"Text25", 6}, {"Text23", 7}, {"Text25", 7}})
    t.all.push_back({l1(array), i});
  t.allChecks = {l1("Check4(0)"), l1("Check4(1)")};
  // The first two rows share Check4(0), so deleting either unchecks it. A row covers cells 0 to 4,
  // while deleting everything also takes cell 5.
  t.rows = {{l1("Label23(1)"), range("Text23", 0, 4), {l1("Check4(0)")}},
            {l1("Label23(2)"), range("Text24", 0, 4), {l1("Check4(0)")}},
            {l1("Label23(3)"), range("Text25", 0, 4), {l1("Check4(1)")}}};
  // Both places go with any round: they are ranked again.
  t.afterRow = {{l1("Text23"), 7}, {l1("Text25"), 7}};
  t.calc = cmd::KAT_CalcResults;
  t.save = cmd::KAT_SaveResults;
  return t;
}

// Builds blocks rows of six cells from first on. artistic(42, 4) covers cells 42 to 65, with rows
// starting at 42, 48, 54 and 60; the first cell of a row also serves as its level widget.
DeleteTable artistic(int first, int blocks) {
  DeleteTable t;
  t.bar = l1(first == 0 ? "Picture29(12)" : "Picture29(14)");
  t.all = range("Text28", first, first + 6 * blocks - 1);
  for (int b = 0; b < blocks; ++b) {
    const int c = first + 6 * b;
    t.rows.push_back({QStringLiteral("Text28(%1)").arg(c), range("Text28", c, c + 5), {}});
  }
  t.computeWithoutRow = true;
  t.calc = cmd::ART_CalcResults;
  t.save = cmd::ART_SaveResults;
  return t;
}

}  // namespace

DeleteKind deleteKind(bool aestheticShown, bool aerobicsShown, bool kataShown, bool art,
                      bool artMen, bool fitness) {
  // A shown sub-panel outranks the flags, and rhythmic is what remains when nothing else applies.
  if (aestheticShown) return DeleteKind::Aesthetic;
  if (aerobicsShown) return DeleteKind::Aerobics;
  if (kataShown) return DeleteKind::Kata;
  if (art) return artMen ? DeleteKind::ArtisticMen : DeleteKind::ArtisticWomen;
  return fitness ? DeleteKind::Fitness : DeleteKind::Rhythmic;
}

const DeleteTable& deleteTable(DeleteKind k) {
  // Indexed by the enum's value, so the order must follow DeleteKind. Rhythmic and Fitness get
  // empty tables whose save is null.
  static const DeleteTable tables[] = {aesthetic(),     aerobics(),    kata(),       artistic(0, 6),
                                       artistic(42, 4), DeleteTable{}, DeleteTable{}};
  return tables[int(k)];
}

int levelRow(const DeleteTable& t, const std::function<int(const QString&)>& topOf) {
  const int bar = topOf(t.bar);
  // Without this check a missing bar would match the first row whose widget is missing too, as
  // both give -1.
  if (bar < 0) return -1;
  for (size_t r = 0; r < t.rows.size(); ++r)
    if (topOf(t.rows[r].level) == bar) return int(r);
  return -1;
}

}  // namespace scoring
