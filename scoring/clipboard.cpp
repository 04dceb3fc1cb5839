/*
 * Holds three independent buffers: one rhythmic row, all rhythmic rows and one artistic grid row.
 * Copying stores the texts with their MarksOrigin and raises that buffer's paste flag; pasting
 * first compares origins through pasteRefusal and lowers the flag on success. The methods work on
 * a Sheet in memory, so the caller must show and save it.
 */
#include "scoring/clipboard.h"

namespace scoring {

using rhythmic::kJudges;
using rhythmic::kRows;
using rhythmic::Row;
using rhythmic::Sheet;

MarksOrigin originOf(const core::Discipline& d) {
  MarksOrigin o;
  o.sport = d.sport;
  if (d.is(core::Sport::ART)) {
    // Outside artistic gymnastics both flags keep their defaults, so the sport alone decides
    // there.
    o.man = d.ART_MAN;
    o.model = d.ART_FIG;
  }
  return o;
}

QString pasteRefusal(const MarksOrigin& from, const MarksOrigin& to) {
  if (from.sport != to.sport)
    return QString::fromUtf8(
        "Оценки скопированы в группе другой дисциплины и не могут быть вставлены!");
  if (from.sport == core::Sport::ART && (from.man != to.man || from.model != to.model))
    return QString::fromUtf8(
        "Оценки скопированы в группе с другим набором видов или другой системой оценки "
        "и не могут быть вставлены!");
  return {};
}

// Rows are six cells apart and some pictures share one: 2 and 7 both give 12. Pictures 9 and 10
// are out of order, giving 54 and 48. Other numbers fall back to the first row.
int gridRowFirstCell(int i) {
  switch (i) {
    case 1:
    case 6: return 6;
    case 2:
    case 7: return 12;
    case 3: return 18;
    case 4:
    case 12: return 24;
    case 5: return 30;
    case 8: return 42;
    case 10: return 48;
    case 9: return 54;
    case 11: return 60;
    default: return 0;
  }
}

void MarksClipboard::copyGridRow(const GridRow& cells, const MarksOrigin& o) {
  grid_ = cells;
  gridOrigin_ = o;
  gridPaste_ = true;
}

std::optional<GridRow> MarksClipboard::pasteGridRow(const MarksOrigin& to, QString* refusal) {
  const QString no = pasteRefusal(gridOrigin_, to);
  if (!no.isEmpty()) {
    if (refusal) *refusal = no;
    return std::nullopt;
  }
  gridPaste_ = false;
  return grid_;
}

namespace {

// Deductions and scores are not buffered, so a paste leaves those of the target row alone.
RowMarks take(const Row& row) {
  RowMarks m;
  m.D = row.D;
  m.A = row.A;
  m.E = row.E;
  m.penalty = row.penalty;
  return m;
}

}  // namespace

void MarksClipboard::clearRow(Sheet& s, int r) {
  Row& row = s.rows[size_t(r)];
  row.D = row.A = row.E = {};
  row.dDeduction.clear();
  row.eDeduction.clear();
  row.aDeduction.clear();
  row.penalty.clear();
  row.dScore.clear();
  row.eScore.clear();
  row.aScore.clear();
  row.result.clear();
  row.eStruck = row.aStruck = {};
}

void MarksClipboard::copyRow(const Sheet& s, int r, const MarksOrigin& o) {
  row_ = take(s.rows[size_t(r)]);
  rowOrigin_ = o;
  rowPaste_ = true;
}

void MarksClipboard::cutRow(Sheet& s, int r, const MarksOrigin& o) {
  // Copy first: clearing the row would leave only blanks to buffer.
  copyRow(s, r, o);
  clearRow(s, r);
}

bool MarksClipboard::pasteRow(Sheet& s, int r, const MarksOrigin& to,
                              const std::array<bool, kJudges>& enabledD, QString* refusal) {
  const QString no = pasteRefusal(rowOrigin_, to);
  if (!no.isEmpty()) {
    if (refusal) *refusal = no;
    return false;
  }
  Row& row = s.rows[size_t(r)];
  for (int j = 0; j < kJudges; ++j) {
    // Only the D marks depend on the cell being enabled; A and E are always overwritten, with
    // blanks too.
    if (enabledD[size_t(j)]) row.D[size_t(j)] = row_.D[size_t(j)];
    row.A[size_t(j)] = row_.A[size_t(j)];
    row.E[size_t(j)] = row_.E[size_t(j)];
  }
  row.penalty = row_.penalty;
  rowPaste_ = false;
  return true;
}

void MarksClipboard::clearAll(Sheet& s) {
  for (int r = 0; r < kRows; ++r) clearRow(s, r);
}

void MarksClipboard::copyAll(const Sheet& s, const MarksOrigin& o) {
  for (int r = 0; r < kRows; ++r) all_[size_t(r)] = take(s.rows[size_t(r)]);
  allOrigin_ = o;
  allPaste_ = true;
}

void MarksClipboard::cutAll(Sheet& s, const MarksOrigin& o) {
  copyAll(s, o);
  clearAll(s);
}

bool MarksClipboard::pasteAll(Sheet& s, const MarksOrigin& to, QString* refusal) {
  const QString no = pasteRefusal(allOrigin_, to);
  if (!no.isEmpty()) {
    if (refusal) *refusal = no;
    return false;
  }
  for (int r = 0; r < kRows; ++r) {
    Row& row = s.rows[size_t(r)];
    const RowMarks& m = all_[size_t(r)];
    row.D = m.D;
    row.A = m.A;
    row.E = m.E;
    row.penalty = m.penalty;
  }
  // Only the flag changes. The buffer keeps its marks, and pasteAll itself does not test the flag.
  allPaste_ = false;
  return true;
}

}  // namespace scoring
