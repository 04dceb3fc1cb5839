#pragma once

#include <QString>
#include <map>

#include "core/discipline.h"

// The score panel's geometry in twips as plain data, and the discipline
// layouts that fit the sub-panels to the width of Picture1. The panel's
// widgets copy their geometry in and out; tests and the benchmark run the
// layouts on a Geometry of their own.
namespace scoring {

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  QString parent;  // the container the position is relative to; empty: the main window
  double right() const { return left + width; }
};

class Geometry {
 public:
  Rect& operator[](const QString& name) { return boxes_[name]; }
  Rect& at(const QString& name);  // adds an empty one when missing
  const Rect* find(const QString& name) const;
  Rect& add(const QString& name, Rect r) { return boxes_[name] = std::move(r); }
  const std::map<QString, Rect>& boxes() const { return boxes_; }
  // Left and top in the main window, through the parents.
  Rect absolute(const QString& name) const;

 private:
  std::map<QString, Rect> boxes_;
};

QString item(const char* name, int index);  // "Name(i)"

// The six sub-panels, in the order the start of judging shows them.
inline constexpr const char* kSubPanels[] = {"Picture20", "Picture27", "Picture32",
                                             "Picture33", "Picture37", "Picture38"};

// The design geometry of Picture1's rhythmic container and of every
// sub-panel with its cells (sub-panels hidden, Picture1 at 3775 high).
Geometry designGeometry();

// The sub-panel of a discipline; empty for rhythmic gymnastics.
QString subPanelOf(const core::Discipline& d);

// The layouts. Each fits its sub-panel under Picture1 and shares the free
// width among the judge columns; false when a column would get a negative
// width, in which case the layout stopped there.
bool OFP_Format(Geometry& g, const core::Discipline& d);
bool AER_Format(Geometry& g);
bool KAT_Format(Geometry& g);
bool EST_Format(Geometry& g);
bool ART_Format(Geometry& g, const core::Discipline& d);
// The layout of the discipline's sub-panel (none for rhythmic gymnastics).
bool formatFor(Geometry& g, const core::Discipline& d);

// Judging on or off: Picture1, the placeholder and the discipline's
// sub-panel shown or hidden, then the discipline's layout.
void startEvent(Geometry& g, const core::Discipline& d, bool pressed, bool groupOrFlow);

// The rhythmic rows by the all-apparatus switch: every row one under the
// other, or only the chooser's current item (1..7; 0 or 8: none) shown.
struct RhythmicRows {
  double containerTop = 0;  // Picture2(0)
  struct RowBox {
    bool visible = false;
    double top = 0;  // in Picture2(0), for the row and its picture holder
  };
  RowBox rows[7];
  QString tip;  // Check1's tooltip
};
RhythmicRows rhythmicRows(bool all, int chooserItem);

// Header captions of the artistic grid for the group's scoring model.
struct ArtHeaders {
  QString captions[5];
  unsigned column1Back;  // BGR colour of header 1
  unsigned cell1Back;    // BGR colour of cell 1 of every block
};
ArtHeaders artHeaders(bool fig);

}  // namespace scoring
