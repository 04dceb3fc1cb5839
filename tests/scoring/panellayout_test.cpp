/*
 * Checks the twip geometry that the scoring layout functions compute for the judging panel. Each
 * case makes a Discipline, runs startEvent over the design geometry at a chosen Picture1 width and
 * then reads boxes by control name. The expected columns come from the free width: the sub-panel's
 * width less its fixed columns, divided in whole twips among the judge columns. Further cases
 * check which sub-panel shows, that visible cells stay inside it, and that a panel too narrow for
 * its fixed columns is refused.
 */
#include <gtest/gtest.h>

#include "scoring/panellayout.h"

using core::Discipline;
using core::Sport;
using scoring::Geometry;
using scoring::item;

namespace {

Discipline of(Sport s, int ofpTests = 0, bool artMan = false) {
  Discipline d;
  d.sport = s;
  d.OFP_ExN = ofpTests;
  d.ART_MAN = artMan;
  return d;
}

// Picture1 as the main window leaves it for judging: 15000 twips wide
// (the default window), its height as the main window gives it.
Geometry judging(const Discipline& d, double width = 15000) {
  // The size must be set before startEvent, because the sub-panel takes its width from Picture1,
  // 210 twips less: 15000 gives 14790 and 6000 gives 5790.
  Geometry g = scoring::designGeometry();
  auto& p1 = g[QStringLiteral("Picture1")];
  p1.width = width;
  p1.height = d.is(Sport::ART) ? (d.ART_MAN ? 4805 : 4345) : 3775;
  scoring::startEvent(g, d, true, true);
  return g;
}

// The name must exist in the geometry, since the result of find is dereferenced without a check.
double left(const Geometry& g, const QString& n) { return g.find(n)->left; }
double width(const Geometry& g, const QString& n) { return g.find(n)->width; }

}  // namespace

// Picture1 at 15000 wide gives every sub-panel 14790.
TEST(PanelLayout, JudgeColumnsShareTheFreeWidth) {
  {
    // 14790 - 2535 fixed = 12255 over 7 tests: 1750, remainder 5 left free.
    Geometry g = judging(of(Sport::OFP, 7));
    EXPECT_EQ(width(g, "Label13(6)"), 1750);
    EXPECT_EQ(left(g, "Label13(6)"), 870 + 6 * 1750);
    // Label15 starts where the seventh column ends: 870 + 7 * 1750 = 13120. Columns count from 0,
    // so index 7 below is the first one not in use.
    EXPECT_EQ(left(g, "Label15"), 13120);
    EXPECT_EQ(left(g, "Picture24"), 13945);
    EXPECT_FALSE(g.find("Label13(7)")->visible);
    EXPECT_EQ(width(g, "Text11(7)"), 0);
    EXPECT_EQ(width(g, "Text11(6)"), 1750);
  }
  {
    // 14790 - 7005 = 7785; 7785 div 6 - 20 = 1277.
    Geometry g = judging(of(Sport::AER));
    EXPECT_EQ(width(g, "Label21(11)"), 1277);
    EXPECT_EQ(left(g, "Label21(11)"), 975);
    EXPECT_EQ(left(g, "Text21(5)"), 975 + 5 * 1277);
    EXPECT_EQ(left(g, "Label21(18)"), 975 + 6 * 1277 + 1125);
    EXPECT_EQ(left(g, "Picture29(5)"), 9762 - 30);
    EXPECT_EQ(width(g, "Label21(24)"), 4 * 735);
    // The second run subtracts the widened penalty caption: 7740 div 6 - 20.
    scoring::AER_Format(g);
    // The result depends on the widths already in the geometry, so running the format twice is not
    // the same as running it once: 7740 div 6 is 1290, less 20 is 1270.
    EXPECT_EQ(width(g, "Label21(11)"), 1270);
  }
  {
    // 14790 - 5175 = 9615; div 5 - 20 = 1903.
    Geometry g = judging(of(Sport::KAT));
    EXPECT_EQ(width(g, "Text24(4)"), 1903);
    EXPECT_EQ(left(g, "Text25(5)"), 1305 + 5 * 1903);
    EXPECT_EQ(width(g, "Text25(5)"), 2190);
    EXPECT_EQ(left(g, "Picture35"), 10820 + 3285 + 150);
  }
  {
    // 14790 - 6360 = 8430; div 6 = 1405.
    Geometry g = judging(of(Sport::EST));
    EXPECT_EQ(width(g, "Label22(5)"), 1405);
    EXPECT_EQ(left(g, "Text18(3)"), left(g, "Text12(3)"));  // one grid for both stages
    EXPECT_EQ(left(g, "Label22(6)"), 9660);
    EXPECT_EQ(width(g, "Text13(6)"), 847.5);
    EXPECT_EQ(width(g, "Text14(6)"), 1695);
    EXPECT_EQ(left(g, "Picture28(12)"), 9660 + 847.5);
    EXPECT_EQ(left(g, "Label22(10)"), 13920);
    // The helper set 3775 for this discipline, so the layout itself has raised Picture1 to make
    // room.
    EXPECT_EQ(g.find("Picture1")->height, 4345);
  }
  {
    // (14790 - 420) div 8 = 1796.
    Geometry g = judging(of(Sport::ART, 0, true));
    EXPECT_EQ(left(g, "Label28(7)"), 360 + 7 * 1796);
    EXPECT_EQ(left(g, "Text28(35)"), 360 + 5 * 1796);
    EXPECT_EQ(left(g, "Text29(5)"), 360 + 7 * 1796);
    EXPECT_EQ(left(g, "Picture29(17)"), 14790 - 100);
    // The women's block keeps its design columns.
    EXPECT_EQ(left(g, "Label28(16)"), 7320);
  }
}

TEST(PanelLayout, OnlyTheDisciplinesSubPanelIsShown) {
  struct Case {
    Discipline d;
    const char* panel;
  } cases[] = {{of(Sport::OFP, 5), "Picture20"},
               {of(Sport::EST), "Picture27"},
               {of(Sport::AER), "Picture32"},
               {of(Sport::KAT), "Picture33"},
               {of(Sport::ART, 0, true), "Picture37"},
               {of(Sport::ART), "Picture38"},
               {of(Sport::Rhythmic), ""}};
  for (const auto& c : cases) {
    Geometry g = judging(c.d);
    // QLatin1String compares the characters; two bare char pointers would be compared by address.
    for (const char* p : scoring::kSubPanels)
      EXPECT_EQ(g.find(p)->visible, QLatin1String(p) == QLatin1String(c.panel)) << c.panel << p;
    EXPECT_EQ(scoring::subPanelOf(c.d), QLatin1String(c.panel));
    EXPECT_EQ(g.find("Picture25")->visible, c.d.is(Sport::OFP));
    const bool check2 = !(c.d.is(Sport::OFP) || c.d.is(Sport::KAT) || c.d.is(Sport::ART));
    EXPECT_EQ(g.find("Check2")->visible, check2) << c.panel;
    // The same geometry is used again, so this call has to undo what the first one showed.
    scoring::startEvent(g, c.d, false, true);
    for (const char* p : scoring::kSubPanels) EXPECT_FALSE(g.find(p)->visible);
    EXPECT_FALSE(g.find("Picture1")->visible);
  }
}

// Every shown control of the sub-panel lies inside it, and the sub-panel
// inside Picture1, at the default width and at a narrow one.
TEST(PanelLayout, NoCellOutsideThePanel) {
  const Discipline ds[] = {of(Sport::OFP, 1), of(Sport::OFP, 15), of(Sport::EST),
                           of(Sport::AER),    of(Sport::KAT),     of(Sport::ART, 0, true),
                           of(Sport::ART)};
  for (double w : {15000.0, 9000.0})
    for (const auto& d : ds) {
      Geometry g = judging(d, w);
      const QString panel = scoring::subPanelOf(d);
      const auto p = g.absolute(panel), p1 = g.absolute(QStringLiteral("Picture1"));
      EXPECT_GE(p.left, p1.left);
      EXPECT_LE(p.right(), p1.right());
      EXPECT_LE(p.top + p.height, p1.top + p1.height);
      int cells = 0;
      for (const auto& [name, r] : g.boxes()) {
        // Climbs the parent chain until it meets the sub-panel or a box without a parent. Controls
        // that belong elsewhere end with an empty name and are skipped, as are hidden and
        // zero-width ones such as unused test columns.
        QString up = r.parent;
        while (!up.isEmpty() && up != panel) up = g.find(up)->parent;
        if (up != panel || !r.visible || r.width == 0) continue;
        const auto a = g.absolute(name);
        EXPECT_GE(a.left, p.left) << qPrintable(name) << " at " << w;
        EXPECT_LE(a.right(), p.right()) << qPrintable(name) << " at " << w;
        EXPECT_LE(a.top + a.height, p.top + p.height) << qPrintable(name) << " at " << w;
        ++cells;
      }
      // Without this count the loop would also pass if the filter above let no control through.
      EXPECT_GT(cells, 10) << qPrintable(panel);
    }
}

TEST(PanelLayout, TooNarrowAPanelIsRefused) {
  Geometry g = judging(of(Sport::AER), 6000);  // 5790 wide, less than the fixed 7005
  EXPECT_FALSE(scoring::AER_Format(g));
  EXPECT_EQ(width(g, "Label21(11)"), 1125);  // left as designed
  // The same 5790 twips are enough here: the fixed part is only 2535, which leaves 3255 for three
  // tests.
  EXPECT_TRUE(scoring::OFP_Format(g, of(Sport::OFP, 3)));
}

TEST(PanelLayout, ArtisticHeadersFollowTheScoringModel) {
  const auto fig = scoring::artHeaders(true), plain = scoring::artHeaders(false);
  EXPECT_EQ(fig.captions[0], QStringLiteral("D1D2"));
  EXPECT_EQ(fig.captions[4], QStringLiteral("E4"));
  EXPECT_EQ(plain.captions[1], QStringLiteral("D2"));
  EXPECT_EQ(fig.cell1Back, 0xC0E0FFu);
  EXPECT_EQ(plain.cell1Back, 0x80FF80u);
  // Grade-free men's groups show the three extra pictures.
  Discipline d = of(Sport::ART, 0, true);
  d.ART_YG = true;
  Geometry g = judging(d);
  EXPECT_TRUE(g.find("Image5(12)")->visible);
  // The picture is showing at this point, so the format must also hide it, not just leave it
  // alone.
  d.ART_YG = false;
  scoring::ART_Format(g, d);
  EXPECT_FALSE(g.find("Image5(12)")->visible);
}
