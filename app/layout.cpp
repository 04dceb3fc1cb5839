/*
 * Computes the main window's geometry by rewriting the boxes of a Form in two passes. sizeControls
 * derives the widths and the left pane from the tree width. sizeControlsV splits the right pane at
 * the horizontal grip, reading the tree's top and height and the list's left and width that
 * sizeControls writes. Both write through a Setter and share the helpers for panel heights, rule
 * texts and placeholders. Later steps read back boxes set by earlier ones, so the order of the
 * steps matters. Work on the score panel's contents is requested by procedure name through
 * Env::callOut.
 */
#include "app/layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/numbers.h"

namespace app::layout {

// The pointer stays valid while other boxes are added, because std::map does not move its
// elements.
Box* Form::get(const QString& name) {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : &it->second;
}
const Box* Form::get(const QString& name) const {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : &it->second;
}
// Adding a name that exists overwrites its whole box; pointers taken earlier then see the new
// values.
Box& Form::add(const QString& name, Box b) { return boxes_[name] = b; }

QString item(const char* name, int index) {
  return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

namespace {

// Setters that skip a missing control or an impossible size.
struct Setter {
  Form& f;
  Box* operator()(const QString& n) { return f.get(n); }
  void left(const QString& n, double v) {
    if (Box* b = f.get(n)) b->left = v;
  }
  void top(const QString& n, double v) {
    if (Box* b = f.get(n)) b->top = v;
  }
  void width(const QString& n, double v) {
    // A negative width is dropped and the old one stays. Positions have no such test, since a left
    // or top may be negative.
    if (Box* b = f.get(n); b && v >= 0) b->width = v;
  }
  void height(const QString& n, double v) {
    if (Box* b = f.get(n); b && v >= 0) b->height = v;
  }
  void visible(const QString& n, bool v) {
    if (Box* b = f.get(n)) b->visible = v;
  }
  // The readers give 0 for a missing control, so a sum that includes one treats it as taking no
  // room.
  double w(const QString& n) const {
    const Box* b = f.get(n);
    return b ? b->width : 0;
  }
  double h(const QString& n) const {
    const Box* b = f.get(n);
    return b ? b->height : 0;
  }
  double l(const QString& n) const {
    const Box* b = f.get(n);
    return b ? b->left : 0;
  }
  double t(const QString& n) const {
    const Box* b = f.get(n);
    return b ? b->top : 0;
  }
  bool vis(const QString& n) const {
    const Box* b = f.get(n);
    return b && b->visible;
  }
};

const QString P1 = QStringLiteral("Picture1");
const QString Tree = QStringLiteral("tvTreeView");
const QString List = QStringLiteral("lvListView");
const QString Grip = QStringLiteral("imgSplitter");
const QString GripV = QStringLiteral("imgSplitterV");
const QString Bar = QStringLiteral("FlatScrollBar1");
const QString Titles = QStringLiteral("picTitles");
QString n(const char* s) { return QString::fromLatin1(s); }
QString n(const char* s, int i) { return item(s, i); }

// These move with the score panel: sizeControlsV puts each 1530 below the panel's top, level with
// the scroll bar.
const char* const kSubPanels[] = {"Picture20", "Picture27", "Picture32",
                                  "Picture33", "Picture37", "Picture38"};

void call(const Env& e, const char* what, int arg = 0) {
  if (e.callOut) e.callOut(QString::fromLatin1(what), arg);
}

// The flag asks for FormatTable as the fallback when none of the five sports applies. Only
// sizeControlsV sets it, so the table is formatted once the panel's height is settled.
void formats(const Env& e, bool formatTableWhenNone) {
  if (e.discipline.is(core::Sport::OFP)) call(e, "OFP_Format");
  if (e.discipline.is(core::Sport::EST)) call(e, "EST_Format");
  if (e.discipline.is(core::Sport::AER)) call(e, "AER_Format");
  if (e.discipline.is(core::Sport::KAT)) call(e, "KAT_Format");
  if (e.discipline.is(core::Sport::ART)) call(e, "ART_Format");
  if (formatTableWhenNone && !e.discipline.is(core::Sport::OFP) &&
      !e.discipline.is(core::Sport::EST) && !e.discipline.is(core::Sport::AER) &&
      !e.discipline.is(core::Sport::KAT) && !e.discipline.is(core::Sport::ART))
    call(e, "FormatTable", e.imageCombo1Index);
}

// Both passes take the three values from one panelHeights result, which keeps panel, rows
// container and totals row consistent.
void applyHeights(Setter& s, const Env& e) {
  const PanelHeights ph = panelHeights(e);
  s.height(P1, ph.panel);
  s.height(n("Picture2", 0), ph.container);
  s.top(n("Picture17"), ph.totalsTop);
}

// Check2, Check3 and the rule texts under the rows container.
void underGrid(Setter& s, bool check3Width, bool text19Left) {
  // Needs the container's height from applyHeights first. With a container at top 1500 and height
  // 2040 the check boxes go to 3510 and the texts to 3495.
  const QString c0 = n("Picture2", 0);
  const double top = s.t(c0) + s.h(c0) - 30;
  s.top(n("Check2"), top);
  s.top(n("Check3"), top);
  if (check3Width) s.width(n("Check3"), s.w(P1) - s.l(n("Check3")) - 170);
  for (int i = 0; i < 2; ++i) {
    s.top(n("Text19", i), top - 15);
    if (text19Left) s.left(n("Text19", i), 330);
  }
}

// A placeholder picture 1000 above the middle, its labels below it.
void placeholderInside(Setter& s, const QString& holder, const QString& pic, bool centreLeft) {
  // The holder must have its final size before this runs. A holder 5000 high with a picture 1000
  // high gives 2500 - 500 - 1000 = 1000.
  if (centreLeft) s.left(pic, s.w(holder) / 2 - s.w(pic) / 2);
  s.top(pic, s.h(holder) / 2 - s.h(pic) / 2 - 1000);
}

// Copies the list's box, so it has to follow every change to the list; both passes call it last.
void listPlaceholder(Setter& s) {
  const QString ph = n("Picture39"), pic = n("Picture40");
  s.left(ph, s.l(List));
  s.top(ph, s.t(List));
  s.width(ph, s.w(List));
  s.height(ph, s.h(List));
  placeholderInside(s, ph, pic, true);
  const double below = s.t(pic) + s.h(pic);
  s.top(n("Label37"), below + 500);
  s.top(n("Label36"), below + 1500);
  s.width(n("Label37"), s.w(ph));
  s.width(n("Label36"), s.w(ph));
}

// Reads the picture's top, so placeholderInside must have placed the picture before.
void scorePlaceholderLabels(Setter& s) {
  const QString pic = n("Picture6");
  const double below = s.t(pic) + s.h(pic) + 500;
  s.top(n("Label7"), below);
  s.top(n("Label9"), below);
}

void rhythmicGrid(Setter& s, const Env& e) {
  const bool pair = e.discipline.DUET || e.discipline.TRIO;
  const double header = s.w(n("Picture16"));
  // Ten columns share the width left by the fixed cells, or eight for a duet or trio. A header of
  // 13065 leaves 8000, so 800 or 1000 each. A negative share is refused by the width setter and
  // the old widths stay.
  const double share = std::floor(platform::roundHalfEven(header - kGridReserve) / (pair ? 8 : 10));
  for (int c : {1, 2, 3, 4, 12, 13, 14, 15, 22, 23, 24, 25}) s.width(n("Label3", c), share);
  // Columns 3 and 4 are closed in both cases; 24 and 25 only for a pair, which leaves the ten or
  // eight columns counted above. Zero width matters as much as hiding, since the chain below adds
  // up widths.
  for (int c : {3, 4}) {
    s.width(n("Label3", c), 0);
    s.visible(n("Label3", c), false);
  }
  for (int c : {24, 25}) {
    s.visible(n("Label3", c), true);
    if (pair) {
      s.width(n("Label3", c), 0);
      s.visible(n("Label3", c), false);
    }
  }
  // Heads from left to right. Each starts where the one before ends, so widths must be set first;
  // Label3(1) keeps its own left and anchors the row.
  static const int kChain[] = {1, 2, 3, 4, 22, 23, 24, 25, 12, 13, 14, 15, 0, 27, 6, 8, 9, 10};
  for (size_t i = 1; i < std::size(kChain); ++i) {
    const QString prev = n("Label3", kChain[i - 1]);
    s.left(n("Label3", kChain[i]), s.l(prev) + s.w(prev));
  }
  // The heads of no column stay hidden: where the panel put them they lie
  // over the columns' own heads and would take their clicks.
  for (int c = 0; c < 28; ++c)  // Label3(0) to Label3(27)
    if (std::find(std::begin(kChain), std::end(kChain), c) == std::end(kChain))
      s.visible(n("Label3", c), false);
  // Cells sit 300 left of their head's position. The columns of variable width also take over
  // width and visibility, so a closed column closes its cells.
  auto under = [&](const QString& cell, int header, bool takeSize) {
    const QString h = n("Label3", header);
    s.left(cell, s.l(h) - 300);
    if (takeSize) {
      s.width(cell, s.w(h));
      s.visible(cell, s.vis(h));
    }
  };
  // Seven rows, with five indexes per row in Text1, Text8 and Text2, of which the first four are
  // placed. Row 2, j = 1 is Text1(11), under head 2.
  for (int r = 0; r < 7; ++r) {
    for (int j = 0; j < 4; ++j) {
      under(n("Text1", 5 * r + j), 1 + j, true);
      under(n("Text8", 5 * r + j), 22 + j, true);
      under(n("Text2", 5 * r + j), 12 + j, true);
    }
    under(n("Text3", 2 * r), 0, false);
    under(n("Text9", 2 * r), 27, false);
    under(n("Text4", 2 * r), 6, false);
    under(n("Text6", r), 8, false);
    under(n("Label4", 2 * r), 9, false);
    under(n("Label4", 2 * r + 1), 10, false);
  }
  s.width(n("Label5"), s.l(n("Label3", 0)));
  s.left(n("Label4", 17), s.l(n("Label3", 0)));
  s.left(n("Label4", 16), s.l(n("Label3", 8)));
  s.left(n("Label4", 14), s.l(n("Label3", 9)));
  s.left(n("Label4", 15), s.l(n("Label3", 10)));
  s.width(n("Picture26"), s.w(n("Label5")) - 2600);
}

}  // namespace

double clampTreeWidth(double x, double windowWidth) {
  // The order decides for narrow windows: at width 2000 a request of 800 is raised to 1500, then
  // cut to 1000.
  if (x < kMinTreeWidth) x = kMinTreeWidth;
  if (x > windowWidth / 2) x = windowWidth / 2;
  return x;
}

double dragLeft(double gripLeft, double mouseX, double windowWidth) {
  // The mouse position is relative to the grip, so the sum is in window coordinates. Grip at 3000
  // and mouse at -2800 give 200, held at 500.
  const double p = gripLeft + mouseX;
  if (p < kDragMargin) return kDragMargin;
  if (p > windowWidth - kDragMargin) return windowWidth - kDragMargin;
  return p;
}

double dragTop(double gripTop, double mouseY, double windowHeight) {
  const double p = gripTop + mouseY;
  if (p < kDragMarginV) return kDragMarginV;
  if (p > windowHeight - kDragMarginV) return windowHeight - kDragMarginV;
  return p;
}

Box dragBar(const Box& grip, bool vertical) {
  Box b;
  b.left = grip.left;
  b.top = grip.top;
  // The flag means the direction of dragging: a grip dragged vertically lies flat, so its height
  // is the thickness to halve.
  if (vertical) {
    b.width = grip.width - 20;
    b.height = std::floor(grip.height / 2);
  } else {
    b.width = std::floor(grip.width / 2);
    b.height = grip.height - 20;
  }
  return b;
}

PanelHeights panelHeights(const Env& e) {
  // With all rows shown the heights are fixed and the discipline adds nothing. Otherwise panel and
  // container grow by the same amount: ART with ART_MAN gives 4805 and 3070, while the totals stay
  // at 1680.
  if (e.check1) return {4605, 2790, 2400};
  double add = 0;
  if (e.discipline.is(core::Sport::EST)) add += 570;
  if (e.discipline.is(core::Sport::ART)) add += e.discipline.ART_MAN ? 1030 : 570;
  return {3775 + add, 2040 + add, 1680};
}

void sizeControls(Form& f, const Env& e, double& x) {
  Setter s{f};
  // 1
  if (e.formLoading || !(e.clientHeight > 0)) return;
  // 2
  x = clampTreeWidth(x, e.windowWidth);
  const double W = e.windowWidth;
  // 3
  s.width(Tree, x);
  // The list starts 40 right of the grip's left and ends 200 short of the window width: W = 15000
  // and x = 4000 give left 4040, width 10760.
  s.left(Grip, x);
  s.left(List, x + 40);
  s.width(List, W - (x + 240));
  const double listLeft = s.l(List), listWidth = s.w(List);
  s.left(P1, listLeft);
  s.width(P1, listWidth);
  for (const QString& g : {GripV, n("picSplitterV")}) {
    s.left(g, listLeft);
    s.width(g, listWidth);
  }
  s.left(n("Picture8"), W - 6390);
  s.left(n("Command4", 0), W - 1455);
  s.left(n("Command4", 1), W - 1455);
  // 4
  const double pl = s.l(P1), pt = s.t(P1), pw = s.w(P1);
  s.left(Bar, pl + pw - s.w(Bar));
  s.top(Bar, pt + 1530);
  s.height(Bar, e.windowHeight - s.t(Bar) - 1040);
  if (Box* b = f.get(Bar)) b->value = 0;
  // 5
  for (int i = 0; i < 3; ++i) s.width(n("Picture19", i), pw);
  s.width(n("Picture19", 3), pw - 240);
  // 6, 7
  applyHeights(s, e);
  underGrid(s, true, false);
  // 8
  const QString P5 = n("Picture5");
  s.left(P5, pl);
  s.width(P5, pw);
  s.top(P5, s.t(P1));
  s.height(P5, s.h(P1));
  placeholderInside(s, P5, n("Picture6"), true);
  s.width(n("Label7"), s.w(P5));
  s.width(n("Label9"), s.w(P5));
  scorePlaceholderLabels(s);
  // 9
  for (const char* c : {"Picture4", "Picture15", "Picture16", "Picture17"}) s.width(n(c), pw - 240);
  s.width(n("Picture2", 0), pw - 240);
  for (int i = 1; i <= 7; ++i) s.width(n("Picture2", i), pw - 300);
  s.width(n("Picture3", 4), s.w(n("Picture16")));
  s.width(n("Label6", 0), s.w(n("Picture2", 0)));
  s.width(n("Label6", 1), s.w(n("Picture2", 0)));
  s.left(n("Check1"), s.w(n("Picture4")) - s.w(n("Check1")) - 50);
  // 10
  {
    const double strip = s.w(n("Picture15"));
    const double c = s.w(n("Check6"));
    s.left(n("Check6"), strip - c - 50);
    s.left(n("Check7"), strip - 2 * c - 50);
    s.left(n("Check5"), strip - 3 * c - 50);
    // The eight buttons share the space before Check5, rounded down so they cannot overrun it: a
    // strip of 10000 with boxes of 1000 leaves 6950, or 868 each.
    const double b = std::floor(platform::roundHalfEven(strip - 3 * c - 50) / 8);
    for (int i = 0; i < 8; ++i) {
      s.width(n("Command1", i), b);
      if (i > 0) s.left(n("Command1", i), s.l(n("Command1", i - 1)) + s.w(n("Command1", i - 1)));
    }
  }
  // 11
  rhythmicGrid(s, e);
  // 12
  formats(e, false);
  // 13
  {
    const double strip = s.w(n("Picture4"));
    s.left(n("Command3"), strip - s.w(n("Command3")));
    if (s.vis(n("Command3")))
      s.left(n("Command5"), strip - s.w(n("Command5")) - s.w(n("Command3")));
    else
      s.left(n("Command5"), strip - s.w(n("Command5")));
  }
  // 14
  s.width(n("lblTitle", 0), s.w(Tree));
  s.left(n("lblTitle", 1), listLeft + 20);
  s.width(n("lblTitle", 1), listWidth - 5290);
  // 15
  const double titleH = s.h(Titles);
  s.top(Tree, e.toolbarHeight + titleH);
  s.top(List, s.t(Tree));
  s.height(Tree, e.clientHeight - (s.t(Titles) + titleH + e.statusBarHeight));
  // 16
  s.height(List, e.panelShown ? s.h(Tree) - s.h(P1) : s.h(Tree));
  // 17
  s.top(Grip, s.t(Tree));
  s.height(Grip, s.h(Tree));
  // 18
  if (e.panelShown) call(e, "Check1_Click");
  // 19
  if (!e.firstMarkerCode || *e.firstMarkerCode == 7)
    call(e, "Marker", 0);
  else
    call(e, "Marker", *e.firstMarkerCode);
  // 20
  listPlaceholder(s);
}

void sizeControlsV(Form& f, const Env& e, double y) {
  Setter s{f};
  // 1
  if (!(e.clientHeight > 0)) return;
  // 2-4
  s.top(GripV, y);
  double top = y + 100;
  const double treeTop = s.t(Tree), treeH = s.h(Tree);
  // The panel's top is kept 2400 above the tree's bottom, and this limit is applied last. Tree top
  // 1000, height 8000 and y = 7500 give 7600, cut to 6600, with the grip at 6500.
  if (top < treeTop) top = treeTop + 100;
  if (top > treeTop + treeH - kPanelMinBottom) top = treeTop + treeH - kPanelMinBottom;
  s.top(P1, top);
  // 5
  for (const char* p : kSubPanels) s.top(n(p), top + 1530);
  // 6
  s.top(GripV, top - 100);
  s.height(List, s.t(GripV) - (e.toolbarHeight + s.h(Titles)));
  // 7
  applyHeights(s, e);
  if (!e.check1)
    if (Box* b = f.get(n("Check1"))) b->tip = QStringLiteral("Показать все виды");
  // 8
  underGrid(s, false, true);
  // 9
  if (Box* bar = f.get(Bar)) {
    bar->top = top + 1530;
    const double h = e.windowHeight - bar->top - 1040;
    if (h >= 0) bar->height = h;
    bar->value = 0;
    const double container = s.h(n("Picture2", 0));
    if (bar->height >= container) {
      bar->visible = false;
    } else {
      // The range is the hidden part of the container plus 200: container 2040 and bar 1430 give
      // 810, in steps of 162.
      bar->max = platform::roundHalfEven(container - bar->height + 200);
      bar->smallChange = bar->largeChange = std::floor(bar->max / 5);
      if (e.panelShown && !e.discipline.is(core::Sport::OFP)) bar->visible = true;
    }
  }
  // 10
  s.left(GripV, s.l(List));
  s.width(GripV, s.w(List));
  // 11
  formats(e, true);
  // 12
  const QString P5 = n("Picture5");
  s.top(P5, s.t(P1));
  s.height(P5, s.h(P1));
  placeholderInside(s, P5, n("Picture6"), false);
  scorePlaceholderLabels(s);
  // 13
  listPlaceholder(s);
}

}  // namespace app::layout
