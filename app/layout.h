#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "core/discipline.h"

// The main window's layout arithmetic, in twips, over a plain model of its
// controls. The window copies its controls' geometry into a Form, runs the
// layout and applies the result; tests run it on a Form of their own.
// A control missing from the Form is skipped, as is a size that would come
// out negative: each step that cannot be done leaves its control as it was.
namespace app::layout {

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  // Scroll bars only.
  double value = 0, max = 0, smallChange = 0, largeChange = 0;
  QString tip;
};

// Controls by name, control arrays as "Name(i)".
class Form {
 public:
  Box* get(const QString& name);
  const Box* get(const QString& name) const;
  Box& add(const QString& name, Box b = Box());
  const std::map<QString, Box>& boxes() const { return boxes_; }

 private:
  std::map<QString, Box> boxes_;
};

QString item(const char* name, int index);  // "Name(i)"

// Design sizes the rules rely on.
inline constexpr double kMinWindowWidth = 3000;
inline constexpr double kMinTreeWidth = 1500;
inline constexpr double kDragMargin = 500;    // left grip
inline constexpr double kDragMarginV = 1170;  // horizontal grip
inline constexpr double kPanelMinBottom = 2400;
inline constexpr double kGridReserve = 5065;  // fixed cells of the rhythmic grid + margin

struct Env {
  double windowWidth = 0;
  double windowHeight = 0;
  double clientHeight = 0;  // 0 or below: minimised, nothing is laid out
  double toolbarHeight = 0;
  double statusBarHeight = 0;
  bool formLoading = false;
  bool panelShown = false;
  core::Discipline discipline;         // of the selected group
  bool check1 = false;                 // all apparatus rows shown
  int imageCombo1Index = 1;            // 1-based item selected in the apparatus combo
  std::optional<int> firstMarkerCode;  // apparatus code stored with Picture11(0)
  // Procedures of the score panel the layout calls ("Check1_Click",
  // "Marker", "OFP_Format", ..., "FormatTable") with their argument.
  std::function<void(const QString&, int)> callOut;
};

// The tree width the layout gives for a requested one: at least 1500, at
// most half the window (the second rule wins).
double clampTreeWidth(double x, double windowWidth);
// Where the drag bar of the left grip goes for the mouse at `mouseX` (grip
// relative); of the horizontal grip for `mouseY`.
double dragLeft(double gripLeft, double mouseX, double windowWidth);
double dragTop(double gripTop, double mouseY, double windowHeight);
// Drag bar of a grip: half its thickness, 20 shorter.
Box dragBar(const Box& grip, bool vertical);

// Lays out the whole window for the requested tree width x (clamped in place).
void sizeControls(Form& f, const Env& e, double& x);
// Lays out the right pane vertically for the requested grip top y.
void sizeControlsV(Form& f, const Env& e, double y);

// Score panel height and rows container height for the current apparatus
// switch and discipline.
struct PanelHeights {
  double panel, container, totalsTop;
};
PanelHeights panelHeights(const Env& e);

}  // namespace app::layout
