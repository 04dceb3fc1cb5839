/*
 * Computes where the score panel's boxes stand, as a table of named rectangles in twips, without
 * touching a widget. designGeometry fills the table with starting boxes, each placed relative to
 * its parent. The format functions then fit one discipline's sub-panel to Picture1's current width
 * by sharing out what the fixed columns leave and chaining headers from left to right, with the
 * cells following their headers. startEvent sets the visibility flags first and formats
 * afterwards, because the formats read those flags to decide which other panels to hide.
 * Formatting changes the same table again and again, so a step may rely on values left by the
 * design or by an earlier call.
 */
#include "scoring/panellayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scoring {

// An unknown name is inserted with a default box instead of failing, so a misspelled name quietly
// creates a new entry. Use find() to test whether a box exists.
Rect& Geometry::at(const QString& name) { return boxes_[name]; }

// Never inserts: an unknown name gives nullptr. The pointer leads into the table itself, so it
// shows later changes to the box.
const Rect* Geometry::find(const QString& name) const {
  auto i = boxes_.find(name);
  return i == boxes_.end() ? nullptr : &i->second;
}

// Adds up left and top along the chain of parents; size and visibility stay those of the box
// itself. In the design, Text11(0) at -30, 330 lies in Picture22(0) at 870, 1020, which lies in
// Picture20 at 5160, 1830, giving 6000, 3180. An unknown name gives a default box, and a parent
// missing from the table ends the walk. Parents must not form a circle, or the loop would not end.
Rect Geometry::absolute(const QString& name) const {
  const Rect* r = find(name);
  if (!r) return {};
  Rect a = *r;
  for (QString p = r->parent; !p.isEmpty();) {
    const Rect* q = find(p);
    if (!q) break;
    a.left += q->left;
    a.top += q->top;
    p = q->parent;
  }
  return a;
}

// Builds the table key of an array element: item("Text11", 3) gives "Text11(3)". Keys written out
// by hand, such as "Picture3(5)", must have exactly this form to reach the same box.
QString item(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

// Single-precision rounding with halves to even, as the widths are kept.
double roundEven(double x) { return double(std::nearbyint(float(x))); }
// Whole-number division dropping the remainder.
int idiv(double x, int n) { return int(x) / n; }

// Shorthand for the design tables below: name, parent, left, top, width, height. An empty parent
// means the box stands in the main window itself, not in another box. One overload takes literal
// names, the other the names built by item().
struct Adder {
  Geometry& g;
  Rect& operator()(const QString& name, const char* parent, double l, double t, double w, double h,
                   bool visible = true) {
    return g.add(name, Rect{l, t, w, h, visible, QString::fromLatin1(parent)});
  }
  Rect& operator()(const char* name, const char* parent, double l, double t, double w, double h,
                   bool visible = true) {
    return (*this)(QString::fromLatin1(name), parent, l, t, w, h, visible);
  }
};

// Columns are 885 wide but only 870 apart, so neighbours overlap by 15 and their borders fall
// together. The fifteenth ends at 13050 + 885 = 13935, just over Label15's left edge at 13920.
// Fifteen columns are made whatever the group needs; OFP_Format later decides how many are used.
void designFitness(Adder& add) {
  add("Picture20", "", 5160, 1830, 15555, 1955, false);
  add("Label12", "Picture20", 0, 0, 885, 1005);
  add("Label14", "Picture20", 30, 300, 795, 405);
  add("Picture21", "Picture20", 0, 1020, 885, 915);
  add("Image4", "Picture21", 210, 180, 480, 480);
  for (int i = 0; i < 15; ++i) {
    add(item("Label13", i), "Picture20", 870 + 870 * i, 0, 885, 1005);
    add(item("Picture22", i), "Picture20", 870 + 870 * i, 1020, 885, 915);
    // The pointer from qPrintable lives only until the end of this statement. That is enough,
    // because the adder copies the parent's name into a QString before returning.
    add(item("Text11", i), qPrintable(item("Picture22", i)), -30, 330, 915, 270);
  }
  add("Label15", "Picture20", 13920, 0, 825, 1005);
  add("Label17", "Picture20", 14730, 0, 825, 1005);
  add("Picture23", "Picture20", 13920, 1020, 825, 915);
  add("Label16", "Picture23", 30, 300, 765, 285);
  add("Picture24", "Picture20", 14730, 1020, 825, 915);
  add("Label18", "Picture24", 30, 300, 765, 285);
  // Four bars 40 thick frame the value row: 5 above, 6 below, 7 on the left and 8 on the right.
  // OFP_Format stretches the first two and moves the last.
  add("Picture3(5)", "Picture20", 0, 990, 15525, 40);
  add("Picture3(6)", "Picture20", 0, 1920, 15525, 40);
  add("Picture3(7)", "Picture20", 0, 990, 40, 945);
  add("Picture3(8)", "Picture20", 15510, 990, 40, 975);
}

// The numbering of Label21 matters to AER_Format, which chains header k to header k - 1: 8 to 10
// are the row captions, 11 to 23 the column headers from left to right. Label21(24) lies above 18
// to 21 and spans them, so it stands outside that chain.
void designAerobics(Adder& add) {
  add("Picture32", "", 5160, 1830, 13620, 1955, false);
  add("Label21(7)", "Picture32", 0, 0, 975, 495);
  for (int r = 0; r < 3; ++r) add(item("Label21", 8 + r), "Picture32", 0, 480 + 480 * r, 975, 495);
  for (int k = 0; k < 6; ++k)
    add(item("Label21", 11 + k), "Picture32", 960 + 1110 * k, 0, 1125, 495);
  add("Label21(17)", "Picture32", 7620, 0, 1125, 495);
  add("Label21(24)", "Picture32", 8730, 0, 2895, 255);
  for (int k = 0; k < 4; ++k)
    add(item("Label21", 18 + k), "Picture32", 8730 + 720 * k, 240, 735, 255);
  add("Label21(22)", "Picture32", 11610, 0, 1125, 495);
  add("Label21(23)", "Picture32", 12720, 0, 885, 495);
  const char* rows[] = {"Text20", "Text21", "Text22"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c <= 6; ++c) {
      const double left = c < 6 ? 960 + 1110 * c : 7620;
      add(item(rows[r], c), "Picture32", left, 480 + 480 * r, 1125, 495);
    }
  const double lefts[] = {8730, 9450, 10170, 10890, 11610, 12720};
  const double widths[] = {735, 735, 735, 735, 1125, 885};
  // Each holder is as high as the three rows together, and its cell sits at 480 inside it, level
  // with the middle row. The cells continue Text20 at 7, after the seven grid cells 0 to 6.
  for (int j = 0; j < 6; ++j) {
    add(item("Picture28", 6 + j), "Picture32", lefts[j], 480, widths[j], 1455);
    add(item("Text20", 7 + j), qPrintable(item("Picture28", 6 + j)), 0, 480, widths[j], 405);
  }
  add("Picture29(4)", "Picture32", 0, 480, 40, 495);
  add("Picture29(5)", "Picture32", 8730, 480, 40, 495);
  add("Picture29(6)", "Picture32", 0, 480, 8745, 60);
  add("Picture29(7)", "Picture32", 0, 930, 8745, 60);
}

void designKata(Adder& add) {
  add("Picture33", "", 5160, 1830, 11580, 1955, false);
  add("Label23(0)", "Picture33", 30, 60, 1305, 315);
  for (int r = 0; r < 3; ++r) add(item("Label23", 1 + r), "Picture33", 0, 480 + 480 * r, 1305, 495);
  for (int k = 0; k < 5; ++k)
    add(item("Label23", 4 + k), "Picture33", 1290 + 1290 * k, 0, 1305, 495);
  add("Label23(9)", "Picture33", 7740, 0, 1095, 495);
  add("Label23(10)", "Picture33", 8820, 0, 1095, 495);
  add("Label23(11)", "Picture33", 9900, 0, 1095, 495);
  add("Label23(12)", "Picture33", 10980, 0, 585, 495);
  const char* rows[] = {"Text23", "Text24", "Text25"};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 5; ++c)
      add(item(rows[r], c), "Picture33", 1290 + 1290 * c, 480 + 480 * r, 1305, 495);
    // In the third row this cell reaches across the columns of headers 9 and 10, where Text25(6)
    // also stands. KAT_Format keeps that span when it sets the widths.
    add(item(rows[r], 5), "Picture33", 7740, 480 + 480 * r, r == 2 ? 2175 : 1095, 495);
  }
  add("Text25(6)", "Picture33", 8820, 1440, 1095, 495);
  add("Text25(7)", "Picture33", 9900, 1440, 1095, 495);
  add("Picture34(0)", "Picture33", 8820, 480, 1095, 975);
  add("Picture34(1)", "Picture33", 9900, 480, 1095, 975);
  add("Text23(6)", "Picture34(0)", 0, 210, 1095, 495);
  add("Text23(7)", "Picture34(1)", 0, 210, 1095, 495);
  add("Picture36(0)", "Picture33", 10980, 480, 585, 975);
  add("Picture36(1)", "Picture33", 10980, 1440, 585, 495);
  add("Check4(0)", "Picture36(0)", 150, 360, 255, 255);
  add("Check4(1)", "Picture36(1)", 150, 120, 255, 255);
  add("Picture35", "Picture33", 11130, 120, 225, 255);
  add("Picture29(10)", "Picture33", 0, 480, 40, 495);
  add("Picture29(11)", "Picture33", 7740, 480, 40, 495);
  add("Picture29(8)", "Picture33", 0, 480, 7785, 60);
  add("Picture29(9)", "Picture33", 0, 930, 7785, 60);
}

void designAesthetic(Adder& add) {
  add("Picture27", "", 5160, 1830, 11400, 2565, false);
  add("Label21(0)", "Picture27", 0, 0, 1245, 285);
  add("Picture30(0)", "Picture27", 0, 270, 765, 1095);
  add("Label24(0)", "Picture30(0)", 0, 420, 765, 285);
  add("Picture30(1)", "Picture27", 0, 1380, 765, 1095);
  add("Label24(1)", "Picture30(1)", 0, 420, 765, 285);
  // The captions, rows and tops arrays run in parallel: index r picks the caption number, the cell
  // array and the top of one line. The lines form two blocks of four, with a gap between tops 1080
  // and 1380.
  const int captions[] = {1, 2, 25, 3, 4, 5, 26, 6};
  const char* rows[] = {"Text12", "Text13", "Text26", "Text14",
                        "Text16", "Text17", "Text27", "Text18"};
  const double tops[] = {270, 540, 810, 1080, 1380, 1650, 1920, 2190};
  const double lefts[] = {1230, 2040, 2910, 3780, 4650, 5490, 6330};
  const double widths[] = {885, 885, 885, 885, 855, 855, 1695};
  for (int k = 0; k < 7; ++k) add(item("Label22", k), "Picture27", lefts[k], 0, widths[k], 285);
  add("Label22(7)", "Picture27", 8010, 0, 855, 285);
  add("Label22(8)", "Picture27", 8850, 0, 855, 285);
  add("Label22(9)", "Picture27", 9690, 0, 855, 285);
  add("Label22(10)", "Picture27", 10530, 0, 855, 285);
  for (int r = 0; r < 8; ++r) {
    add(item("Label21", captions[r]), "Picture27", 750, tops[r], 495, 285);
    // These lines get a narrow seventh cell, because holders 12 and 13 take the right half of that
    // column beside them.
    const bool artistic = r == 1 || r == 2 || r == 5 || r == 6;
    for (int k = 0; k < 7; ++k)
      add(item(rows[r], k), "Picture27", lefts[k], tops[r], k == 6 && artistic ? 855 : widths[k],
          285);
  }
  const std::pair<int, std::array<double, 4>> holders[] = {
      {0, {8010, 270, 855, 1095}},  {1, {8850, 270, 855, 1095}}, {5, {8010, 1380, 855, 1095}},
      {4, {8850, 1380, 855, 1095}}, {2, {9690, 270, 855, 2205}}, {3, {10530, 270, 855, 2205}},
      {12, {7170, 540, 855, 555}},  {13, {7170, 1650, 855, 555}}};
  // Indexed by the holder's number and gives the Text15 cell inside it. The -1 entries are numbers
  // absent from the list above; 6 to 11 belong to the aerobics panel. A holder added to the list
  // needs a real cell number here.
  const int cellOf[] = {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, 6, 7};
  for (const auto& [h, r] : holders) {
    const QString holder = item("Picture28", h);
    add(holder, "Picture27", r[0], r[1], r[2], r[3]);
    // Centres the 315 high cell in its holder: 390 from the top in a holder 1095 high, 945 in one
    // of 2205 and 120 in one of 555.
    add(item("Text15", cellOf[h]), qPrintable(holder), 0, (r[3] - 315) / 2, r[2], 315);
  }
  add("Picture29(0)", "Picture27", 750, 270, 40, 285);
  add("Picture29(1)", "Picture27", 7140, 270, 45, 285);
  add("Picture29(2)", "Picture27", 750, 270, 6435, 30);
  add("Picture29(3)", "Picture27", 750, 510, 6435, 30);
}

// Two panels share the same arrays with separate number ranges. Picture37 has six rows with Text28
// from 0 to 35, Picture38 four rows with Text28 from 42 to 65. Text10 and Text29 use 0 to 5 and 8
// to 11, and the Label28 headers 0 to 7 and 9 to 16. ART_Format relies on these starting numbers.
void designArtistic(Adder& add) {
  add("Picture37", "", 5160, 1830, 8300, 2800, false);
  add("Picture38", "", 5160, 1830, 8300, 2150, false);
  add("Label25", "Picture37", 0, 0, 375, 315);
  add("Label27", "Picture38", 0, 0, 375, 315);
  for (int k = 0; k < 8; ++k) {
    add(item("Label28", k), "Picture37", 360 + 990 * k, 0, 1005, 315);
    add(item("Label28", 9 + k), "Picture38", k == 7 ? 7320 : 360 + 990 * k, 0, 1005, 315);
  }
  for (int n = 1; n <= 6; ++n) {
    const double top = 300 + 360 * (n - 1);
    add(item("Image5", n - 1), "Picture37", 0, top, 375, 375);
    for (int k = 0; k < 6; ++k)
      add(item("Text28", 6 * (n - 1) + k), "Picture37", 360 + 990 * k, top, 1005, 360);
    add(item("Text10", n - 1), "Picture37", 6300, top, 1005, 360);
    add(item("Text29", n - 1), "Picture37", 7290, top, 1005, 360);
  }
  // These three lie over the pictures of the second, third and fifth rows and start hidden.
  // ART_Format shows them when ART_YG is set.
  add("Image5(6)", "Picture37", 30, 660, 375, 375, false);
  add("Image5(7)", "Picture37", 0, 1020, 375, 375, false);
  add("Image5(12)", "Picture37", 0, 1740, 375, 375, false);
  // Picture numbers do not follow the row order here: the second row uses Image5(10) and the third
  // Image5(9).
  const int pictureOfRow[] = {8, 10, 9, 11};
  for (int n = 1; n <= 4; ++n) {
    const double top = 300 + 360 * (n - 1);
    add(item("Image5", pictureOfRow[n - 1]), "Picture38", 0, top, 375, 375);
    for (int k = 0; k < 6; ++k)
      add(item("Text28", 42 + 6 * (n - 1) + k), "Picture38", 360 + 990 * k, top, 1005, 360);
    add(item("Text10", 7 + n), "Picture38", 6300, top, 1005, 360);
    add(item("Text29", 7 + n), "Picture38", 7290, top, 1005, 360);
  }
  add("Label30", "Picture37", 0, 2430, 6315, 315);
  add("Label31", "Picture37", 6300, 2430, 1005, 315);
  add("Label32", "Picture37", 7290, 2430, 1005, 315);
  add("Label34", "Picture37", 60, 2460, 4305, 255);
  add("Label29", "Picture38", 0, 1740, 6315, 315);
  add("Label33", "Picture38", 6300, 1740, 1005, 315);
  add("Label26", "Picture38", 7260, 1740, 1005, 315);
  add("Label35", "Picture38", 60, 1770, 4305, 255);
  add("Picture29(12)", "Picture37", 360, 300, 7905, 45);
  add("Picture29(13)", "Picture37", 360, 660, 7935, 45);
  add("Picture29(16)", "Picture37", 360, 300, 40, 375);
  add("Picture29(17)", "Picture37", 8250, 300, 40, 375);
  add("Picture29(14)", "Picture38", 360, 300, 7935, 45);
  add("Picture29(15)", "Picture38", 360, 630, 7905, 45);
  add("Picture29(18)", "Picture38", 360, 300, 40, 375);
  add("Picture29(19)", "Picture38", 8250, 300, 40, 375);
}

// Puts a sub-panel over the lower part of Picture1, `margin` above its bottom.
void place(Geometry& g, const char* panel, double margin) {
  // This reference is still in use after the next lookup, so the table must be a container that
  // does not move its entries when one is added.
  const Rect& p1 = g["Picture1"];
  Rect& p = g[QString::fromLatin1(panel)];
  // The sub-panels stand beside Picture1 in the main window, not inside it, so its own position
  // has to be added. With Picture1 at 5040, 3000 and sized 15000 by 3775, a margin of 200 gives
  // left 5160, top 4530, width 14790 and height 2045. Picture1's height must be set before this
  // call.
  p.top = p1.top + 1530;
  p.left = p1.left + 120;
  p.width = p1.width - 210;
  p.height = p1.top + p1.height - p.top - margin;
}

Rect& at(Geometry& g, const char* name, int i) { return g[item(name, i)]; }
Rect& at(Geometry& g, const char* name) { return g[QString::fromLatin1(name)]; }
// Moves only the left edge. The width of prev must be final by then, or the columns after it stand
// at outdated places.
void chain(Rect& r, const Rect& prev) { r.left = prev.right(); }
// Copies left unchanged, which is right only when cell and header have the same parent.
void take(Rect& cell, const Rect& header) {
  cell.left = header.left;
  cell.width = header.width;
}
// Reads the box's own flag; a hidden parent is not taken into account.
bool shown(Geometry& g, const char* name) { return at(g, name).visible; }
void hide(Geometry& g, std::initializer_list<const char*> names) {
  for (const char* n : names) at(g, n).visible = false;
}

}  // namespace

Geometry designGeometry() {
  Geometry g;
  Adder add{g};
  // Picture1 and Picture5 cover the same place and both start hidden; startEvent decides which of
  // them show.
  add("Picture1", "", 5040, 3000, 15000, 3775, false);
  add("Picture5", "", 5040, 3000, 15000, 3775, false);
  add("Picture2(0)", "Picture1", 0, 1500, 15000, 2790);
  add("Picture25", "Picture1", 0, 60, 375, 375, false);
  add("Label19", "Picture1", 0, 60, 375, 255, false);
  add("Check2", "Picture1", 120, 4260, 5000, 255);
  add("Check3", "Picture1", 5400, 4260, 9000, 255);
  add("Text19(0)", "Picture1", 120, 4245, 11100, 255, false);
  add("Text19(1)", "Picture1", 120, 4245, 13320, 255, false);
  designFitness(add);
  designAerobics(add);
  designKata(add);
  designAesthetic(add);
  designArtistic(add);
  return g;
}

// Gives an empty name for a discipline without a sub-panel, so a caller has to test for that
// before looking the box up.
QString subPanelOf(const core::Discipline& d) {
  using core::Sport;
  switch (d.sport) {
    case Sport::OFP: return QStringLiteral("Picture20");
    case Sport::EST: return QStringLiteral("Picture27");
    case Sport::AER: return QStringLiteral("Picture32");
    case Sport::KAT: return QStringLiteral("Picture33");
    case Sport::ART: return d.ART_MAN ? QStringLiteral("Picture37") : QStringLiteral("Picture38");
    default: return QString();
  }
}

bool OFP_Format(Geometry& g, const core::Discipline& d) {
  at(g, "Picture1").height = 3775;
  place(g, "Picture20", 200);
  const double W = at(g, "Picture20").width;
  // A group without tests shows one empty column rather than none.
  const int n = std::clamp(d.OFP_ExN, 1, 15);
  // Width left for the test columns. From the design with Picture1 15000 wide, 14790 - 885 - 825 -
  // 825 leaves 12255: five tests get 2451 each, ten get 1225 with 5 twips unused at the right.
  const double free =
      roundEven(W - at(g, "Label12").width - at(g, "Label15").width - at(g, "Label17").width);
  // Stops before any column is changed, though Picture1's height and Picture20's box are already
  // set by now.
  if (free < 0) return false;
  const int w = idiv(free, n);
  // Runs over the unused columns too, so those left from a group with more tests are hidden and
  // shrunk to nothing. The cell inside a holder needs only the width, as its left is relative to
  // the holder.
  for (int i = 0; i < 15; ++i) {
    Rect& head = at(g, "Label13", i);
    Rect& holder = at(g, "Picture22", i);
    const bool used = i < n;
    head.visible = holder.visible = used;
    head.width = used ? w : 0;
    if (i > 0) chain(head, at(g, "Label13", i - 1));
    take(holder, head);
    at(g, "Text11", i).width = holder.width;
  }
  Rect& total = at(g, "Label15");
  // Follows the last used column, not the fifteenth: with five tests that is Label13(4).
  chain(total, at(g, "Label13", n - 1));
  at(g, "Picture23").left = total.left;
  Rect& place = at(g, "Label17");
  chain(place, total);
  at(g, "Picture24").left = place.left;
  at(g, "Picture3", 5).width = at(g, "Picture3", 6).width = W;
  // The right bar stands over the place holder's right margin, as the left
  // one over the caption's edge: 100 twips in from the panel's edge it
  // covered the place box.
  const Rect& box = at(g, "Label18");
  at(g, "Picture3", 8).left = at(g, "Picture24").left + box.left + box.width;
  // Flags of other panels change only while this one is shown, so a format during a stopped event
  // leaves them alone. Picture25 and Label19 are switched on here for fitness; the other formats
  // switch Picture25 off again when their own panel is shown.
  if (shown(g, "Picture20")) {
    for (const char* n : {"Picture25", "Label19"}) {
      at(g, n).visible = true;
      at(g, n).left = 0;
    }
    hide(g, {"Picture27", "Picture32", "Picture33"});
  }
  return true;
}

bool AER_Format(Geometry& g) {
  at(g, "Picture1").height = 3775;
  place(g, "Picture32", 250);
  const double W = at(g, "Picture32").width;
  const double b = roundEven(W - at(g, "Label21", 7).width - at(g, "Label21", 22).width -
                             at(g, "Label21", 17).width - at(g, "Label21", 23).width -
                             at(g, "Label21", 24).width);
  // Headers 11 to 16 share the free width, while 17 to 23 keep theirs and only move. From the
  // design with Picture1 15000 wide, b is 7785, so each column gets 1297 - 20 = 1277.
  for (int k = 11; k <= 23; ++k) {
    Rect& head = at(g, "Label21", k);
    if (k <= 16) {
      const int w = idiv(b, 6) - 20;
      // The second test catches a small positive rest: 100 / 6 - 20 is -4. Either case already
      // shows at k = 11, before any header has changed.
      if (b < 0 || w < 0) return false;
      head.width = w;
    }
    // For k = 11 the previous number is the last row caption, which starts at 0 and is 975 wide,
    // so the first column begins right after the captions.
    chain(head, at(g, "Label21", k - 1));
    if (k <= 17)
      for (const char* row : {"Text20", "Text21", "Text22"}) take(at(g, row, k - 11), head);
  }
  const Rect& dd = at(g, "Label21", 18);
  at(g, "Picture29", 5).left = dd.left - 30;
  at(g, "Picture29", 6).width = at(g, "Picture29", 7).width = dd.left;
  // Holder 6 + j stands under header 18 + j, so these lines must come after the loop has placed
  // the headers.
  for (int j = 0; j < 6; ++j) at(g, "Picture28", 6 + j).left = at(g, "Label21", 18 + j).left;
  Rect& penalties = at(g, "Label21", 24);
  // Starts from zero so that repeated formatting does not add to the last result; four headers of
  // 735 give 2940.
  penalties.width = 0;
  for (int k = 18; k <= 21; ++k) penalties.width += at(g, "Label21", k).width;
  penalties.left = dd.left;
  at(g, "Text19", 1).width = W - 300;
  if (shown(g, "Picture32"))
    hide(g, {"Picture25", "Picture27", "Picture33", "Picture20", "Label19"});
  return true;
}

// Works like AER_Format with five shared columns. From the design with Picture1 15000 wide, b is
// 9615 and each column gets 1923 - 20 = 1903. The 20 taken from each leaves 100 twips free at the
// right edge.
bool KAT_Format(Geometry& g) {
  at(g, "Picture1").height = 3775;
  place(g, "Picture33", 250);
  const double W = at(g, "Picture33").width;
  const double b = roundEven(W - at(g, "Label23", 0).width - at(g, "Label23", 9).width -
                             at(g, "Label23", 10).width - at(g, "Label23", 11).width -
                             at(g, "Label23", 12).width);
  for (int k = 4; k <= 12; ++k) {
    Rect& head = at(g, "Label23", k);
    if (k <= 8) {
      const int w = idiv(b, 5) - 20;
      if (b < 0 || w < 0) return false;
      head.width = w;
    }
    // For k = 4 this chains to the last row caption, Label23(3), whose right edge at 1305 starts
    // the first column.
    chain(head, at(g, "Label23", k - 1));
    if (k <= 8)
      for (const char* row : {"Text23", "Text24", "Text25"}) take(at(g, row, k - 4), head);
  }
  const Rect &l9 = at(g, "Label23", 9), &l10 = at(g, "Label23", 10), &l11 = at(g, "Label23", 11),
             &l12 = at(g, "Label23", 12);
  at(g, "Picture35").left = l12.left + 150;
  at(g, "Picture36", 0).left = at(g, "Picture36", 1).left = l12.left;
  at(g, "Picture34", 0).left = l10.left;
  at(g, "Picture34", 1).left = l11.left;
  at(g, "Text25", 6).left = l10.left;
  at(g, "Text25", 7).left = l11.left;
  for (const char* row : {"Text23", "Text24", "Text25"}) at(g, row, 5).left = l9.left;
  at(g, "Text25", 5).width = l10.width + l9.width;
  at(g, "Picture29", 11).left = l9.left - 30;
  at(g, "Picture29", 8).width = at(g, "Picture29", 9).width = l9.left;
  if (shown(g, "Picture33"))
    hide(g, {"Picture25", "Picture27", "Picture32", "Picture20", "Label19"});
  return true;
}

// This panel needs more height than the others: Picture1 grows to 4345, and that has to happen
// before place() derives the sub-panel's height from it.
bool EST_Format(Geometry& g) {
  at(g, "Picture1").height = 4345;
  at(g, "Picture2", 0).height = 2610;
  place(g, "Picture27", 250);
  const double W = at(g, "Picture27").width;
  const double a = roundEven(W - at(g, "Label21", 0).width - at(g, "Label22", 6).width -
                             at(g, "Label22", 7).width - at(g, "Label22", 8).width);
  // What remains for the six equal columns: with Picture1 15000 wide and the design widths, a is
  // 10140 and c is 8430, so each gets 1405.
  const double c = roundEven(a - at(g, "Label22", 10).width - at(g, "Label22", 9).width);
  if (c < 0) return false;
  // The order differs from the rows in designAesthetic, so the narrow lines are 2, 3, 6 and 7
  // here. They are the same four arrays there: Text13, Text26, Text17 and Text27.
  const char* rows[] = {"Text12", "Text14", "Text13", "Text26",
                        "Text16", "Text18", "Text17", "Text27"};
  for (int k = 0; k <= 10; ++k) {
    Rect& head = at(g, "Label22", k);
    if (k <= 5) head.width = idiv(c, 6);
    // Label22(0) keeps its design left of 1230 and anchors the rest of the chain.
    if (k >= 1) chain(head, at(g, "Label22", k - 1));
    if (k <= 6)
      for (int r = 0; r < 8; ++r) {
        Rect& cell = at(g, rows[r], k);
        take(cell, head);
        const bool artistic = r == 2 || r == 3 || r == 6 || r == 7;
        if (k == 6 && artistic) cell.width = head.width / 2;
      }
  }
  const Rect& sum = at(g, "Label22", 7);
  at(g, "Picture29", 1).left = sum.left - 30;
  at(g, "Picture29", 2).width = at(g, "Picture29", 3).width =
      sum.left - at(g, "Picture30", 0).width;
  at(g, "Picture28", 0).left = at(g, "Picture28", 5).left = sum.left;
  at(g, "Picture28", 1).left = at(g, "Picture28", 4).left = at(g, "Label22", 8).left;
  at(g, "Picture28", 2).left = at(g, "Label22", 9).left;
  at(g, "Picture28", 3).left = at(g, "Label22", 10).left;
  const Rect& results = at(g, "Label22", 6);
  // Starts at the middle of the results column, exactly where the halved seventh cells end. Both
  // places must use the same split.
  at(g, "Picture28", 12).left = at(g, "Picture28", 13).left = results.left + results.width / 2;
  at(g, "Text19", 0).width = W - 300;
  if (shown(g, "Picture27"))
    hide(g, {"Picture25", "Picture32", "Picture33", "Picture20", "Label19"});
  return true;
}

// Returns five captions in either case, but their meaning shifts: the second column is E1 with fig
// and D2 without it. Code that reads marks by column has to know which set applies.
ArtHeaders artHeaders(bool fig) {
  if (fig)
    return {{QStringLiteral("D1D2"), QStringLiteral("E1"), QStringLiteral("E2"),
             QStringLiteral("E3"), QStringLiteral("E4")},
            0x80C0FF,
            0xC0E0FF};
  return {{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("E1"), QStringLiteral("E2"),
           QStringLiteral("E3")},
          0x00C000,
          0x80FF80};
}

// Leaves Picture1's height as it finds it, unlike the other formats, and places both panels before
// fitting the columns of the one chosen by ART_MAN.
bool ART_Format(Geometry& g, const core::Discipline& d) {
  place(g, "Picture37", 250);
  place(g, "Picture38", 250);
  const double W = at(g, "Picture37").width;
  for (int i : {6, 7, 12}) at(g, "Image5", i).visible = d.ART_YG;
  // Cells 6 to 17 and 24 to 29 are the second, third and fifth rows of the men's grid, the same
  // rows that the three extra pictures cover. With ART_YG set their visibility is not touched
  // here.
  if (!d.ART_YG)
    for (int i = 6; i <= 29; ++i)
      if (i <= 17 || i >= 24) at(g, "Text28", i).visible = true;
  const double free = roundEven(W - at(g, "Image5", 0).width - 45);
  if (free < 0) return false;
  // With Picture1 15000 wide, free is 14790 - 375 - 45 = 14370, so each of the eight columns gets
  // 1796 and 2 twips stay unused.
  const int w = idiv(free, 8);
  // Men's block: headers 0..7, grid from 0; women's: headers 9..16, grid from 42.
  const int h0 = d.ART_MAN ? 0 : 9, cell0 = d.ART_MAN ? 0 : 42, rows = d.ART_MAN ? 6 : 4,
            score0 = d.ART_MAN ? 0 : 8;
  for (int k = 0; k < 8; ++k) {
    Rect& head = at(g, "Label28", h0 + k);
    head.width = w;
    if (k >= 1) chain(head, at(g, "Label28", h0 + k - 1));
  }
  const Rect &score = at(g, "Label28", h0 + 6), &rank = at(g, "Label28", h0 + 7);
  for (int n = 0; n < rows; ++n) {
    take(at(g, "Text10", score0 + n), score);
    take(at(g, "Text29", score0 + n), rank);
    // Example for the women's grid: row n = 1, column k = 3 is Text28(42 + 6 + 3), number 51,
    // under header Label28(12).
    for (int k = 0; k < 6; ++k) take(at(g, "Text28", cell0 + 6 * n + k), at(g, "Label28", h0 + k));
  }
  // The caption of the totals line starts at 0, so the score column's left edge is also its width.
  at(g, d.ART_MAN ? "Label30" : "Label29").width = score.left;
  take(at(g, d.ART_MAN ? "Label31" : "Label33"), score);
  take(at(g, d.ART_MAN ? "Label32" : "Label26"), rank);
  const int bars = d.ART_MAN ? 12 : 14;
  at(g, "Picture29", bars).width = at(g, "Picture29", bars + 1).width = W - 460 + 30;
  at(g, "Picture29", d.ART_MAN ? 17 : 19).left = W - 130 + 30;
  if (shown(g, "Picture37") || shown(g, "Picture38"))
    hide(g, {"Picture25", "Picture32", "Picture33", "Picture27"});
  return true;
}

// False means the width did not suffice for the columns. A discipline without a sub-panel has
// nothing to fit and gives true.
bool formatFor(Geometry& g, const core::Discipline& d) {
  using core::Sport;
  switch (d.sport) {
    case Sport::OFP: return OFP_Format(g, d);
    case Sport::EST: return EST_Format(g);
    case Sport::AER: return AER_Format(g);
    case Sport::KAT: return KAT_Format(g);
    case Sport::ART: return ART_Format(g, d);
    default: return true;
  }
}

void startEvent(Geometry& g, const core::Discipline& d, bool pressed, bool groupOrFlow) {
  using core::Sport;
  // With pressed off, Picture1, Picture5 and the sub-panels are all switched off. At most one
  // sub-panel comes on, since the conditions exclude each other.
  at(g, "Picture1").visible = pressed;
  at(g, "Picture5").visible = groupOrFlow ? false : pressed;
  at(g, "Picture20").visible = pressed && d.is(Sport::OFP);
  at(g, "Picture27").visible = pressed && d.is(Sport::EST);
  at(g, "Picture32").visible = pressed && d.is(Sport::AER);
  at(g, "Picture33").visible = pressed && d.is(Sport::KAT);
  at(g, "Picture37").visible = pressed && d.is(Sport::ART) && d.ART_MAN;
  at(g, "Picture38").visible = pressed && d.is(Sport::ART) && !d.ART_MAN;
  const Rect& block = at(g, "Picture2", 0);
  // Puts both boxes on the lower edge of the rhythmic block; with the design height that is 1500 +
  // 2790 - 30 = 4260.
  at(g, "Check2").top = at(g, "Check3").top = block.top + block.height - 30;
  // Reads the flags set just above, so it has to follow them. The box stays available for
  // aerobics, aesthetic and rhythmic, and is off for fitness, kata and artistic.
  at(g, "Check2").visible = !(shown(g, "Picture20") || shown(g, "Picture33") ||
                              shown(g, "Picture37") || shown(g, "Picture38"));
  formatFor(g, d);
}

// Chooses between seven stacked rows and a single one. chooserItem counts from 1, so 3 shows
// rows[2], and a value outside 1 to 7 shows no row; with all set it is ignored. The tip names the
// view a switch would lead to, not the current one.
RhythmicRows rhythmicRows(bool all, int chooserItem) {
  RhythmicRows r;
  // Design: the container under the button strip, rows 310 high and
  // overlapping by one line.
  constexpr double kRowHeight = 310;
  if (all) {
    r.containerTop = 1100;
    // Rows are 300 apart, so the tops run from 300 to 2100.
    for (int i = 0; i < 7; ++i) r.rows[i] = {true, 300 + i * (kRowHeight - 10)};
    r.tip = QStringLiteral("Показать только текущий вид");
  } else {
    r.containerTop = 1500;
    // The seven rows share one top, which works because at most one of them is visible.
    for (int i = 0; i < 7; ++i) r.rows[i] = {i + 1 == chooserItem, 840};
    r.tip = QStringLiteral("Показать все виды");
  }
  return r;
}

}  // namespace scoring
