#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/discipline.h"
#include "scoring/rhythmic/sheet.h"

// The panel's marks buffers: one apparatus row or every rhythmic mark of the
// entry shown. Held in memory; each remembers the kind of group it came from
// so that marks are never pasted into a group judged another way.
namespace scoring {

// What must agree between the group copied from and the group pasted into.
struct MarksOrigin {
  core::Sport sport = core::Sport::Rhythmic;
  bool man = false;    // artistic: men's apparatus differ from women's
  bool model = false;  // artistic: the scoring model (D1D2 and four E, or D1, D2 and three E)
};
MarksOrigin originOf(const core::Discipline& d);

// Empty when marks copied in `from` may go to `to`; otherwise the message.
QString pasteRefusal(const MarksOrigin& from, const MarksOrigin& to);

// The first cell of the artistic grid row whose apparatus picture Image5(i) is.
int gridRowFirstCell(int image5Index);
using GridRow = std::array<QString, 6>;

struct RowMarks {
  std::array<QString, rhythmic::kJudges> D, A, E;
  QString penalty;
};

class MarksClipboard {
 public:
  // One apparatus row.
  void copyRow(const rhythmic::Sheet& s, int r, const MarksOrigin& o);
  // Empties the row's marks, scores, deductions and penalty after copying.
  void cutRow(rhythmic::Sheet& s, int r, const MarksOrigin& o);
  // Puts the row buffer into row r: a mark goes only where `enabledD/A/E`
  // say its cell is in use; the penalty always. False with `refusal` set
  // when the origin differs; the paste item is then still available.
  bool pasteRow(rhythmic::Sheet& s, int r, const MarksOrigin& to,
                const std::array<bool, rhythmic::kJudges>& enabledD, QString* refusal);
  static void clearRow(rhythmic::Sheet& s, int r);

  void copyAll(const rhythmic::Sheet& s, const MarksOrigin& o);
  void cutAll(rhythmic::Sheet& s, const MarksOrigin& o);
  bool pasteAll(rhythmic::Sheet& s, const MarksOrigin& to, QString* refusal);
  static void clearAll(rhythmic::Sheet& s);

  // One row of the artistic grid.
  void copyGridRow(const GridRow& cells, const MarksOrigin& o);
  // The texts to paste, or nullopt with `refusal` set when the origin differs.
  std::optional<GridRow> pasteGridRow(const MarksOrigin& to, QString* refusal);

  bool rowPasteEnabled() const { return rowPaste_; }
  bool allPasteEnabled() const { return allPaste_; }
  bool gridPasteEnabled() const { return gridPaste_; }

 private:
  GridRow grid_;
  MarksOrigin gridOrigin_;
  bool gridPaste_ = false;
  RowMarks row_;
  std::array<RowMarks, rhythmic::kRows> all_;
  MarksOrigin rowOrigin_, allOrigin_;
  bool rowPaste_ = false, allPaste_ = false;
};

}  // namespace scoring
