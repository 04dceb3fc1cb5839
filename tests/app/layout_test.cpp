/*
 * Checks the geometry rules of the main window without creating a widget. Controls are plain boxes
 * kept by name in a Form, while window size, discipline and display modes come in an Env. The
 * tests fill both, run sizeControls for the tree and list split or sizeControlsV for the panel's
 * height, and read the changed boxes back. Calls the layout would make into the program arrive
 * through Env::callOut, where a test can record them.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "app/layout.h"
#include "support/printers.h"

using namespace app::layout;

namespace {

// Fields not set here, such as the scroll bar's range, keep their defaults.
Box box(double l, double t, double w, double h, bool visible = true) {
  Box b;
  b.left = l;
  b.top = t;
  b.width = w;
  b.height = h;
  b.visible = visible;
  return b;
}

// The frame controls of the main window at their design places.
Form frame() {
  // Tests for skipped layouts compare against these start values, such as tree width 5000, list
  // left 5040 and list height 6000, so changing them changes those tests. Grid headers, row cells
  // and buttons are absent, and the layout has to manage without them; tests that need them add
  // their own.
  Form f;
  f.add("picTitles", box(0, 0, 18000, 300));
  f.add("tvTreeView", box(0, 300, 5000, 6000));
  f.add("imgSplitter", box(5000, 300, 150, 6000));
  f.add("lvListView", box(5040, 300, 9000, 6000));
  f.add("imgSplitterV", box(5040, 5000, 9000, 150));
  f.add("Picture1", box(5040, 5100, 9000, 3775, false));
  f.add("FlatScrollBar1", box(0, 0, 255, 1000, false));
  f.add("Picture39", box(0, 0, 0, 0));
  f.add("Picture40", box(0, 0, 795, 555));
  f.add("Label37", box(0, 0, 100, 300));
  f.add("Label36", box(0, 0, 100, 300));
  f.add("Picture5", box(0, 0, 0, 0, false));
  f.add("Picture6", box(0, 0, 795, 555));
  f.add("Picture8", box(0, 0, 6195, 300));
  f.add(item("lblTitle", 0), box(0, 0, 1000, 300));
  f.add(item("lblTitle", 1), box(0, 0, 1000, 300));
  return f;
}

Env env(double w = 18000, double h = 11000) {
  Env e;
  e.windowWidth = w;
  e.windowHeight = h;
  // The client area is 980 lower than the window: a window height of 9000 leaves 8020.
  e.clientHeight = h - 980;
  return e;
}

}  // namespace

TEST(Layout, TreeWidthClampsAtFifteenHundredAndHalfTheWindow) {
  struct Case {
    double x, window, want;
  };
  // Half the window is the stronger limit: in a window of 2000 a drag to 1000 stays at 1000,
  // although the usual minimum is 1500.
  for (const Case c : {Case{1000, 12000, 1500}, Case{7000, 12000, 6000}, Case{3000, 12000, 3000},
                       Case{1000, 2000, 1000}, Case{6000, 12000, 6000}}) {
    EXPECT_DOUBLE_EQ(clampTreeWidth(c.x, c.window), c.want) << c.x << " in " << c.window;
  }
}

TEST(Layout, DragBarsStayInsideTheirMargins) {
  EXPECT_DOUBLE_EQ(dragLeft(5000, -4800, 12000), 500);
  EXPECT_DOUBLE_EQ(dragLeft(5000, 9000, 12000), 11500);
  EXPECT_DOUBLE_EQ(dragLeft(5000, 100, 12000), 5100);
  // Vertically the margin is 1170 at both ends: 500 becomes 1170, and 11000 becomes 10000 - 1170 =
  // 8830.
  EXPECT_DOUBLE_EQ(dragTop(5000, -4500, 10000), 1170);
  EXPECT_DOUBLE_EQ(dragTop(5000, 6000, 10000), 8830);
  // The bar is half as thick as the grip and 20 shorter.
  const Box bar = dragBar(box(5000, 300, 150, 6000), false);
  EXPECT_DOUBLE_EQ(bar.width, 75);
  EXPECT_DOUBLE_EQ(bar.height, 5980);
  // Odd sizes show the rounding: half of 151 is 75.5, and the fraction is dropped.
  const Box barV = dragBar(box(5040, 5000, 9001, 151), true);
  EXPECT_DOUBLE_EQ(barV.width, 8981);
  EXPECT_DOUBLE_EQ(barV.height, 75);
}

TEST(Layout, SizeControlsLaysOutTheFrame) {
  Form f = frame();
  Env e = env(12000, 9000);
  // Passed by reference: the caller gets the clamped position back.
  double x = 7000;
  sizeControls(f, e, x);
  EXPECT_DOUBLE_EQ(x, 6000);  // half the window wins
  EXPECT_DOUBLE_EQ(f.get("tvTreeView")->width, 6000);
  EXPECT_DOUBLE_EQ(f.get("imgSplitter")->left, 6000);
  EXPECT_DOUBLE_EQ(f.get("lvListView")->left, 6040);
  // The list starts 40 right of the split and ends 200 before the window's edge: 6040 + 5760 =
  // 11800.
  EXPECT_DOUBLE_EQ(f.get("lvListView")->width, 12000 - 6240);
  EXPECT_DOUBLE_EQ(f.get("Picture1")->left, 6040);
  EXPECT_DOUBLE_EQ(f.get("imgSplitterV")->width, 12000 - 6240);
  EXPECT_DOUBLE_EQ(f.get("Picture8")->left, 12000 - 6390);
  // Vertically: under the title strip, down to the client's bottom.
  EXPECT_DOUBLE_EQ(f.get("tvTreeView")->top, 300);
  // 8020 - 300 = 7720 for tree, list and grip alike.
  EXPECT_DOUBLE_EQ(f.get("tvTreeView")->height, e.clientHeight - 300);
  EXPECT_DOUBLE_EQ(f.get("lvListView")->height, e.clientHeight - 300);
  EXPECT_DOUBLE_EQ(f.get("imgSplitter")->height, e.clientHeight - 300);
  EXPECT_DOUBLE_EQ(f.get(item("lblTitle", 0))->width, 6000);
  EXPECT_DOUBLE_EQ(f.get(item("lblTitle", 1))->left, 6060);
  EXPECT_DOUBLE_EQ(f.get(item("lblTitle", 1))->width, 12000 - 6240 - 5290);
  // The list placeholder covers the list, its picture centred, 1000 above the middle.
  const Box& ph = *f.get("Picture39");
  EXPECT_DOUBLE_EQ(ph.left, 6040);
  EXPECT_DOUBLE_EQ(ph.height, e.clientHeight - 300);
  EXPECT_DOUBLE_EQ(f.get("Picture40")->left, ph.width / 2 - 795 / 2.0);
  // With a height of 7720 this is 3860 - 277.5 - 1000 = 2582.5.
  EXPECT_DOUBLE_EQ(f.get("Picture40")->top, ph.height / 2 - 555 / 2.0 - 1000);
  EXPECT_DOUBLE_EQ(f.get("Label36")->top, f.get("Picture40")->top + 555 + 1500);

  // Judging mode: the list ends above the panel.
  e.panelShown = true;
  // Set again because the first call overwrote it with 6000.
  x = 5000;
  sizeControls(f, e, x);
  // 7720 - 3775 = 3945, where 3775 is the height of Picture1 in frame().
  EXPECT_DOUBLE_EQ(f.get("lvListView")->height, f.get("tvTreeView")->height - 3775);
}

TEST(Layout, SizeControlsDoesNothingWhileLoadingOrMinimised) {
  // The first pass has the form still loading, the second a client height of 0 as when minimised.
  // A position of 1000 would otherwise be clamped to 1500 and move the tree, so unchanged boxes
  // prove the early return.
  for (int c = 0; c < 2; ++c) {
    Form f = frame();
    Env e = env();
    if (c == 0) e.formLoading = true;
    if (c == 1) e.clientHeight = 0;
    QStringList calls;
    e.callOut = [&](const QString& n, int) { calls << n; };
    double x = 1000;
    sizeControls(f, e, x);
    EXPECT_DOUBLE_EQ(f.get("tvTreeView")->width, 5000);
    EXPECT_DOUBLE_EQ(f.get("lvListView")->left, 5040);
    EXPECT_TRUE(calls.isEmpty());
  }
}

TEST(Layout, SizeControlsCallsTheScorePanelInOrder) {
  struct Case {
    bool panel, ofp, art;
    std::optional<int> code;
    QStringList want;
  };
  // With the panel hidden only Marker is called. With it shown, the discipline's format call comes
  // first, then Check1_Click, then Marker; code 7 is expected to arrive as 0 and code 3 as itself.
  const Case cases[] = {
      {false, false, false, std::nullopt, {"Marker:0"}},
      {true, false, false, 7, {"Check1_Click:0", "Marker:0"}},
      {true, true, false, 3, {"OFP_Format:0", "Check1_Click:0", "Marker:3"}},
      {true, false, true, 3, {"ART_Format:0", "Check1_Click:0", "Marker:3"}},
  };
  for (const Case& c : cases) {
    Form f = frame();
    Env e = env();
    e.panelShown = c.panel;
    e.discipline.sport = c.ofp   ? core::Sport::OFP
                         : c.art ? core::Sport::ART
                                 : core::Sport::Rhythmic;
    e.firstMarkerCode = c.code;
    QStringList calls;
    // Name and argument are joined into one text, so a single list comparison covers calls,
    // arguments and order.
    e.callOut = [&](const QString& n, int a) { calls << n + ":" + QString::number(a); };
    double x = 5000;
    sizeControls(f, e, x);
    EXPECT_EQ(calls, c.want);
  }
}

TEST(Layout, PanelHeightsFollowTheApparatusSwitchAndDiscipline) {
  Env e;
  e.check1 = true;
  EXPECT_DOUBLE_EQ(panelHeights(e).panel, 4605);
  EXPECT_DOUBLE_EQ(panelHeights(e).container, 2790);
  e.check1 = false;
  e.discipline.sport = core::Sport::ART;
  e.discipline.ART_MAN = true;
  EXPECT_DOUBLE_EQ(panelHeights(e).panel, 4805);
  EXPECT_DOUBLE_EQ(panelHeights(e).container, 3070);
  e.discipline.ART_MAN = false;
  // Without ART_MAN the panel is the base height of 3775 plus 570, the same as for EST below.
  EXPECT_DOUBLE_EQ(panelHeights(e).panel, 3775 + 570);
  e.discipline.sport = core::Sport::EST;
  EXPECT_DOUBLE_EQ(panelHeights(e).panel, 3775 + 570);
  EXPECT_DOUBLE_EQ(panelHeights(e).totalsTop, 1680);
}

TEST(Layout, HorizontalGripKeepsThePanelInsideTheTreePane) {
  struct Case {
    double y, treeHeight, wantPanelTop;
  };
  // Above the tree: tree top + 100. Too low: 2400 above the pane's bottom,
  // which also wins when the pane is shorter than 2500.
  for (const Case c : {Case{0, 8000, 400}, Case{9000, 8000, 300 + 8000 - 2400},
                       Case{5000, 8000, 5100}, Case{0, 2000, 300 + 2000 - 2400}}) {
    // The panel goes 100 below the grip, so y = 5000 gives 5100. With a tree height of 8000 the
    // lower limit is 5900; with 2000 it is -100, which is accepted although it lies above the
    // pane.
    Form f = frame();
    f.get("tvTreeView")->height = c.treeHeight;
    Env e = env();
    sizeControlsV(f, e, c.y);
    EXPECT_DOUBLE_EQ(f.get("Picture1")->top, c.wantPanelTop) << c.y << " / " << c.treeHeight;
    EXPECT_DOUBLE_EQ(f.get("imgSplitterV")->top, c.wantPanelTop - 100);
    // A list height that would come out negative leaves the list as it was.
    const double list = c.wantPanelTop - 100 - 300;
    // For the first case the height is 400 - 100 - 300 = 0, which is still applied. For the last
    // it is -500, so the old 6000 stays.
    EXPECT_DOUBLE_EQ(f.get("lvListView")->height, list >= 0 ? list : 6000);
  }
}

TEST(Layout, ScrollBarRangeOrHiddenByTheRowsContainer) {
  Form f = frame();
  f.add(item("Picture2", 0), box(0, 1500, 8000, 2790));
  Env e = env(18000, 7000);
  e.panelShown = true;
  e.check1 = true;  // container 2790
  // The grip at 3000 puts the panel at 3100 and the bar at 4630. Its height is 7000 - 4630 - 1040
  // = 1330, its range 2790 - 1330 + 200 = 1660 and its small step 332.
  sizeControlsV(f, e, 3000);
  const Box* bar = f.get("FlatScrollBar1");
  const double top = 3100 + 1530;
  EXPECT_DOUBLE_EQ(bar->top, top);
  EXPECT_DOUBLE_EQ(bar->height, 7000 - top - 1040);
  // The checks below hold only if the rows don't fit, so this condition is asserted first.
  ASSERT_LT(bar->height, 2790);
  EXPECT_TRUE(bar->visible);
  EXPECT_DOUBLE_EQ(bar->max, 2790 - bar->height + 200);
  EXPECT_DOUBLE_EQ(bar->smallChange, std::floor(bar->max / 5));

  // Fitness tests never show it; a tall bar hides it.
  Form g = frame();
  g.add(item("Picture2", 0), box(0, 1500, 8000, 2790));
  e.discipline.sport = core::Sport::OFP;
  sizeControlsV(g, e, 3000);
  EXPECT_FALSE(g.get("FlatScrollBar1")->visible);
  // Back to a discipline that may show the bar, so that only its height can hide it: the panel at
  // 400 gives 11000 - 1930 - 1040 = 8030, well over 2790.
  e.discipline.sport = core::Sport::Rhythmic;
  e.windowHeight = 11000;
  sizeControlsV(g, e, 300);
  EXPECT_GE(g.get("FlatScrollBar1")->height, 2790);
  EXPECT_FALSE(g.get("FlatScrollBar1")->visible);
}

TEST(Layout, RhythmicGridSharesTheHeaderWidth) {
  for (bool pair : {false, true}) {
    Form f = frame();
    f.add("Picture16", box(0, 0, 0, 300));
    for (int c : {1, 2, 3, 4, 12, 13, 14, 15, 22, 23, 24, 25})
      f.add(item("Label3", c), box(0, 0, 500, 300));
    // These columns bring their own widths, unlike those above, whose 500 is only a start value
    // for the shared ones.
    for (auto [c, w] : {std::pair{0, 795}, {27, 795}, {6, 795}, {8, 780}, {9, 795}, {10, 705}})
      f.add(item("Label3", c), box(0, 0, w, 300));
    f.get(item("Label3", 1))->left = 300;
    f.add(item("Text1", 5), box(0, 0, 100, 300));
    f.add(item("Text8", 7), box(0, 0, 100, 300));
    f.add(item("Label4", 3), box(0, 0, 100, 300));
    Env e = env(18000, 11000);
    e.discipline.DUET = pair;
    double x = 5000;
    sizeControls(f, e, x);
    const double panel = 18000 - 5240;
    const double header = panel - 240;
    // The divisor is the number of columns sharing the width: 1 and 2, then 22 to 25, then 12 to
    // 15 make ten. A pair event drops 24 and 25, leaving eight. The width is rounded to a whole
    // number before it is divided.
    const double share = std::floor(std::nearbyint(header - kGridReserve) / (pair ? 8 : 10));
    EXPECT_DOUBLE_EQ(f.get(item("Label3", 1))->width, share);
    // A column not in use gets width 0 as well as being hidden, so the next one starts where it
    // would have.
    EXPECT_DOUBLE_EQ(f.get(item("Label3", 3))->width, 0);
    EXPECT_FALSE(f.get(item("Label3", 3))->visible);
    EXPECT_EQ(f.get(item("Label3", 24))->visible, !pair);
    // Chained: 1, 2, (3, 4 empty), 22, 23 [, 24, 25], 12 ...
    EXPECT_DOUBLE_EQ(f.get(item("Label3", 22))->left, 300 + 2 * share);
    const int judgesA = pair ? 2 : 4;
    EXPECT_DOUBLE_EQ(f.get(item("Label3", 12))->left, 300 + (2 + judgesA) * share);
    // Two columns, the judgesA columns and the four from 12 to 15 come before this one.
    EXPECT_DOUBLE_EQ(f.get(item("Label3", 0))->left, 300 + (2 + judgesA + 4) * share);
    // Row 1's cells sit under their headers, 300 to the left (the row box's inset).
    EXPECT_DOUBLE_EQ(f.get(item("Text1", 5))->left, 0);
    EXPECT_DOUBLE_EQ(f.get(item("Text1", 5))->width, share);
    EXPECT_EQ(f.get(item("Text8", 7))->visible, !pair);
    EXPECT_DOUBLE_EQ(f.get(item("Label4", 3))->left, f.get(item("Label3", 10))->left - 300);
  }
}

TEST(Layout, ButtonsAndStripControlsAlignRight) {
  for (bool scoreboard : {false, true}) {
    Form f = frame();
    f.add("Picture15", box(0, 60, 0, 795));
    f.add("Picture4", box(0, 900, 0, 555));
    f.add("Check6", box(0, 0, 400, 300));
    f.add("Check5", box(0, 0, 400, 300));
    f.add("Check1", box(0, 0, 2000, 300));
    // Its visibility is what the loop varies: a hidden Command3 takes no room in the strip.
    f.add("Command3", box(0, 0, 600, 400, scoreboard));
    f.add("Command5", box(0, 0, 500, 400));
    for (int i = 0; i < 8; ++i) f.add(item("Command1", i), box(0, 0, 100, 400));
    Env e = env(18000, 11000);
    double x = 5000;
    sizeControls(f, e, x);
    // 12520 for this window.
    const double strip = 18000 - 5240 - 240;
    EXPECT_DOUBLE_EQ(f.get("Check6")->left, strip - 450);
    EXPECT_DOUBLE_EQ(f.get("Check5")->left, strip - 1250);
    EXPECT_DOUBLE_EQ(f.get("Check1")->left, strip - 2050);
    // Eight equal buttons share what is left after 1250: 11270 / 8 = 1408.75, cut to 1408, so the
    // last one starts at 9856.
    const double b = std::floor((strip - 1250) / 8);
    EXPECT_DOUBLE_EQ(f.get(item("Command1", 7))->width, b);
    EXPECT_DOUBLE_EQ(f.get(item("Command1", 7))->left, 7 * b);
    // Command5 ends at the strip's right edge, at 12020, or moves left by the 600 of Command3 to
    // 11420 when that one is visible.
    EXPECT_DOUBLE_EQ(f.get("Command5")->left, strip - 500 - (scoreboard ? 600 : 0));
  }
}
