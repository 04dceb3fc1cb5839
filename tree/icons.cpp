/*
 * Draws the small pictures of the tree and the participant list in code and hands them out by
 * number as pixmaps and icons. Tree numbers and list numbers are separate ranges, each with its
 * own cache, and a picture is drawn when the cache has none. A tree number leads straight to a
 * case of drawTree. A list number is first turned into a figure and a tint; numbers without a
 * figure go to drawOtherListPicture, which borrows several tree pictures. The drawing helpers
 * leave pen, brush and font changed on the painter, so the order of calls within a picture
 * matters.
 */
#include "tree/icons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "core/painter.h"

namespace tree {
namespace {

using core::paint::ellipse;
using core::paint::pen;
using core::paint::rect;

// Everything is drawn on a 32 x 32 grid and scaled to the wanted size.
QPixmap render(int size, const core::paint::Draw& draw) {
  // The drawing code never sees the pixel size. At size 16 two grid units fall on one pixel, so
  // details finer than that blur together.
  return QPixmap::fromImage(core::paint::canvas(QSize(size, size), QSizeF(32, 32), draw));
}

// Tree and list pictures share these colours: a change to kBlue alters tree figures as well as the
// plain list figures.
const QColor kInk(40, 40, 48);
const QColor kBlue(47, 109, 181);
const QColor kSky(120, 175, 230);
const QColor kGold(232, 180, 20);
const QColor kSilver(168, 172, 180);
const QColor kBronze(196, 122, 60);
const QColor kRed(214, 40, 40);
const QColor kGreen(46, 158, 68);
const QColor kGrey(150, 150, 150);
const QColor kBrown(140, 90, 50);
const QColor kWhite(255, 255, 255);

// ---- figures (cx: centre, top: top of the head, h: height of the figure)
void woman(QPainter& p, double cx, double top, double h, const QColor& c, bool armsUp = false) {
  // The proportions are laid out for a height of 28, so k is 1 there. With top 2 the head is
  // centred at y 5.5 and the feet end at y 29; with top 6 and height 22, k is 0.79 and the feet
  // end near 27.2.
  const double k = h / 28.0;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QPointF(cx, top + 3.5 * k), 3.5 * k, 3.5 * k);
  QPainterPath dress;
  dress.moveTo(cx - 2.5 * k, top + 8 * k);
  dress.lineTo(cx + 2.5 * k, top + 8 * k);
  dress.lineTo(cx + 6.5 * k, top + 20 * k);
  dress.lineTo(cx - 6.5 * k, top + 20 * k);
  dress.closeSubpath();
  p.drawPath(dress);
  // Head and dress are filled without an outline, while limbs are strokes. The pen width is scaled
  // too, so that small figures do not get clumsy legs.
  p.setPen(pen(c, 2.2 * k));
  p.drawLine(QPointF(cx - 2 * k, top + 20 * k), QPointF(cx - 2 * k, top + 27 * k));
  p.drawLine(QPointF(cx + 2 * k, top + 20 * k), QPointF(cx + 2 * k, top + 27 * k));
  if (armsUp) {
    // Raised hands end beside the head at top + 2k, so the figure needs no room above its own top,
    // but it spreads to 7k on each side.
    p.drawLine(QPointF(cx - 2 * k, top + 9 * k), QPointF(cx - 7 * k, top + 2 * k));
    p.drawLine(QPointF(cx + 2 * k, top + 9 * k), QPointF(cx + 7 * k, top + 2 * k));
  } else {
    p.drawLine(QPointF(cx - 2.5 * k, top + 9 * k), QPointF(cx - 6 * k, top + 15 * k));
    p.drawLine(QPointF(cx + 2.5 * k, top + 9 * k), QPointF(cx + 6 * k, top + 15 * k));
  }
}

void man(QPainter& p, double cx, double top, double h, const QColor& c, bool armsUp = false) {
  // The same scale as in woman: with equal top and height, the heads and feet of both figures line
  // up. The legs start at 17k, inside the body that ends at 18k, so no gap shows.
  const double k = h / 28.0;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QPointF(cx, top + 3.5 * k), 3.5 * k, 3.5 * k);
  p.drawRoundedRect(QRectF(cx - 4 * k, top + 8 * k, 8 * k, 10 * k), 1.5 * k, 1.5 * k);
  p.setPen(pen(c, 2.8 * k));
  p.drawLine(QPointF(cx - 2.2 * k, top + 17 * k), QPointF(cx - 2.5 * k, top + 27 * k));
  p.drawLine(QPointF(cx + 2.2 * k, top + 17 * k), QPointF(cx + 2.5 * k, top + 27 * k));
  if (armsUp) {
    p.drawLine(QPointF(cx - 3.5 * k, top + 9.5 * k), QPointF(cx - 8 * k, top + 2 * k));
    p.drawLine(QPointF(cx + 3.5 * k, top + 9.5 * k), QPointF(cx + 8 * k, top + 2 * k));
  } else {
    p.drawLine(QPointF(cx - 4 * k, top + 9.5 * k), QPointF(cx - 6 * k, top + 17 * k));
    p.drawLine(QPointF(cx + 4 * k, top + 9.5 * k), QPointF(cx + 6 * k, top + 17 * k));
  }
}

// A karate figure: jacket with a belt, one fist forward.
void karateka(QPainter& p, double cx, double top, double h, const QColor& c, const QColor& belt) {
  // The scale of the other figures, but not symmetrical: the forward fist reaches 10k to the right
  // and the other arm 6k to the left. Centred at 13 with height 28 the arms span x 7 to 23.
  const double k = h / 28.0;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QPointF(cx, top + 3.5 * k), 3.5 * k, 3.5 * k);
  QPainterPath gi;
  gi.moveTo(cx - 4.5 * k, top + 8 * k);
  gi.lineTo(cx + 4.5 * k, top + 8 * k);
  gi.lineTo(cx + 5 * k, top + 18 * k);
  gi.lineTo(cx - 5 * k, top + 18 * k);
  gi.closeSubpath();
  p.drawPath(gi);
  // Painted after the jacket, which would otherwise cover it.
  p.setBrush(belt);
  p.drawRect(QRectF(cx - 5 * k, top + 14 * k, 10 * k, 2.2 * k));
  p.setPen(pen(c, 2.8 * k));
  p.drawLine(QPointF(cx - 2.5 * k, top + 18 * k), QPointF(cx - 6 * k, top + 27 * k));
  p.drawLine(QPointF(cx + 2.5 * k, top + 18 * k), QPointF(cx + 6 * k, top + 27 * k));
  p.drawLine(QPointF(cx + 4 * k, top + 10 * k), QPointF(cx + 10 * k, top + 10 * k));
  p.drawLine(QPointF(cx - 4 * k, top + 10 * k), QPointF(cx - 6 * k, top + 15 * k));
}

void ribbon(QPainter& p, const QColor& c) {
  QPainterPath r;
  // Fixed grid coordinates, made for the gymnast of picture 12. Both curves run in the direction
  // (-6, 2) at the shared point (24, 16), so the join has no corner.
  r.moveTo(21, 9);
  r.cubicTo(30, 4, 30, 14, 24, 16);
  r.cubicTo(18, 18, 22, 26, 30, 26);
  p.setPen(pen(c, 2.0));
  // Without this the open path would be filled with the brush that woman left behind.
  p.setBrush(Qt::NoBrush);
  p.drawPath(r);
}

// A small round badge with a text (grade, kind, "N").
void badge(QPainter& p, const QRectF& r, const QColor& fill, const QString& text,
           const QColor& textColor = kWhite) {
  ellipse(p, r, fill, kInk, 1.0);
  QFont f = p.font();
  f.setBold(true);
  // Font sizes are in grid units and must be whole: a height of 12 gives 9, and 11 gives 8.25, cut
  // to 8. The bold font and text pen stay set afterwards, and the pictures with a badge draw it
  // last.
  f.setPixelSize(int(r.height() * 0.75));
  p.setFont(f);
  p.setPen(textColor);
  p.drawText(r, Qt::AlignCenter, text);
}

void cup(QPainter& p, const QColor& c) {
  p.setPen(pen(kInk, 1.2));
  p.setBrush(c);
  QPainterPath bowl;
  bowl.moveTo(8, 4);
  bowl.lineTo(24, 4);
  bowl.cubicTo(24, 14, 20, 18, 16, 18);
  // Ends at the starting point (8, 4), so the outline is complete without closing the path.
  bowl.cubicTo(12, 18, 8, 14, 8, 4);
  p.drawPath(bowl);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(c.darker(130), 2.0));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
  // 90 and spanning 180 gives the left half, starting at 270 the right half, so the two handles
  // bulge outwards.
  p.drawArc(QRectF(3, 5, 7, 8), 90 * 16, 180 * 16);
  p.drawArc(QRectF(22, 5, 7, 8), 270 * 16, 180 * 16);
  p.setPen(pen(kInk, 1.2));
  p.setBrush(c);
  p.drawRect(QRectF(14.5, 18, 3, 5));
  p.drawRoundedRect(QRectF(9, 23, 14, 5), 1, 1);
}

void calendar(QPainter& p, const QColor& head, const QString& text) {
  rect(p, QRectF(4, 6, 24, 23), kWhite, kInk, 1.2, 2);
  p.setBrush(head);
  p.drawRect(QRectF(4, 6, 24, 7));
  p.setPen(pen(kInk, 2.0));
  p.drawLine(QPointF(10, 3), QPointF(10, 8));
  p.drawLine(QPointF(22, 3), QPointF(22, 8));
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(13);
  p.setFont(f);
  p.setPen(kInk);
  // The text area starts at y 13, where the coloured head ends. An empty text leaves the page free
  // for the chart of picture 45.
  p.drawText(QRectF(4, 13, 24, 16), Qt::AlignCenter, text);
}

void flag(QPainter& p, double x, double y, double s, const QColor& c) {
  // Pole and cloth scale with s, while the cloth's outline keeps its width of 1. At s = 1 the pole
  // is 26 long and the cloth 17 wide.
  p.setPen(pen(kBrown, 2.0 * s));
  p.drawLine(QPointF(x, y), QPointF(x, y + 26 * s));
  p.setPen(pen(kInk, 1.0));
  p.setBrush(c);
  QPainterPath f;
  f.moveTo(x, y + 1 * s);
  f.cubicTo(x + 6 * s, y - 2 * s, x + 10 * s, y + 4 * s, x + 17 * s, y + 1 * s);
  f.lineTo(x + 17 * s, y + 12 * s);
  // The lower edge runs back along the upper one with its points 11 lower: the controls at -2 and
  // 4 return as 9 and 15. The cloth thus keeps the same height along the wave.
  f.cubicTo(x + 10 * s, y + 15 * s, x + 6 * s, y + 9 * s, x, y + 12 * s);
  f.closeSubpath();
  p.drawPath(f);
}

void clockFace(QPainter& p, const QColor& rim) {
  // Centred at y 17 rather than 16: the face begins at y 5, which leaves room above for the
  // stopwatch button of picture 23.
  ellipse(p, QPointF(16, 17), 12, 12, kWhite, rim, 2.5);
  p.setPen(pen(kInk, 2.0));
  p.drawLine(QPointF(16, 17), QPointF(16, 9));
  p.drawLine(QPointF(16, 17), QPointF(22, 20));
}

void listLines(QPainter& p, const QColor& frame, const QColor& fill) {
  rect(p, QRectF(4, 4, 24, 24), fill, frame, 1.5, 3);
  // The line colour is derived from the frame, so a caller chooses two colours and the rows, at y
  // 10, 16 and 22, still stand out from the border.
  p.setPen(pen(frame.darker(140), 2.0));
  for (int i = 0; i < 3; ++i) {
    const double y = 10 + i * 6;
    p.drawEllipse(QPointF(9, y), 1, 1);
    p.drawLine(QPointF(13, y), QPointF(24, y));
  }
}

void dumbbell(QPainter& p, const QColor& c) {
  // Keeps to y 19 and below. The man drawn above it, with top 1 and height 18, has his feet at
  // about y 18.4, so the two do not overlap.
  p.setPen(pen(kInk, 1.0));
  p.setBrush(c);
  p.drawRect(QRectF(5, 19, 4, 11));
  p.drawRect(QRectF(23, 19, 4, 11));
  p.drawRect(QRectF(2, 21, 3, 7));
  p.drawRect(QRectF(27, 21, 3, 7));
  p.setBrush(kInk);
  p.drawRect(QRectF(9, 23.5, 14, 2));
}

// ---- tree pictures
void drawTree(QPainter& p, int n) {
  // The callers check the range first; a number without a case would simply draw nothing.
  switch (n) {
    case 1:  // flow
      listLines(p, kBlue, QColor(220, 234, 250));
      break;
    case 2:  // flow, selected: the open sheet
      listLines(p, QColor(200, 110, 10), QColor(255, 225, 150));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 110, 10));
      p.drawPolygon(QPolygonF({QPointF(0, 6), QPointF(6, 10), QPointF(0, 14)}));
      break;
    case 3:  // opening
      flag(p, 7, 3, 1.0, kRed);
      break;
    case 4:  // clock
      clockFace(p, kBlue);
      break;
    case 5: {  // break: a cup of tea
      p.setPen(pen(kInk, 1.2));
      p.setBrush(QColor(250, 250, 245));
      QPainterPath c;
      c.moveTo(5, 12);
      c.lineTo(23, 12);
      c.lineTo(21, 26);
      c.lineTo(7, 26);
      c.closeSubpath();
      p.drawPath(c);
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(19, 14, 9, 8), 270 * 16, 180 * 16);
      p.drawLine(QPointF(3, 29), QPointF(25, 29));
      p.setPen(pen(kGrey, 1.5));
      // A left half arc above x 9 to 14 and a right half arc above x 14 to 19 stand for the steam.
      p.drawArc(QRectF(9, 2, 5, 8), 90 * 16, 180 * 16);
      p.drawArc(QRectF(14, 2, 5, 8), 270 * 16, 180 * 16);
      break;
    }
    case 6: {  // awards: podium
      // The blocks have heights 17, 12 and 9 for first, second and third place, and all end at y
      // 29.
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kGold);
      p.drawRect(QRectF(11, 12, 10, 17));
      p.setBrush(kSilver);
      p.drawRect(QRectF(2, 17, 9, 12));
      p.setBrush(kBronze);
      p.drawRect(QRectF(21, 20, 9, 9));
      QFont f = p.font();
      f.setBold(true);
      f.setPixelSize(9);
      p.setFont(f);
      p.setPen(kInk);
      p.drawText(QRectF(11, 12, 10, 10), Qt::AlignCenter, QStringLiteral("1"));
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawEllipse(QPointF(16, 6), 4, 4);
      break;
    }
    case 7:  // sheet
      p.setPen(pen(kInk, 1.2));
      p.setBrush(kWhite);
      p.drawRect(QRectF(7, 3, 18, 26));
      p.setPen(pen(kGrey, 1.5));
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(10, 9 + i * 5), QPointF(22, 9 + i * 5));
      break;
    case 8:  // folder
      p.setPen(pen(kInk, 1.2));
      p.setBrush(kGold);
      p.drawRect(QRectF(3, 9, 26, 18));
      p.drawRect(QRectF(3, 6, 10, 4));
      break;
    case 9:  // other: an information sign
      badge(p, QRectF(4, 4, 24, 24), kBlue, QStringLiteral("i"));
      break;
    case 10:  // competition
      cup(p, kGold);
      break;
    case 11:  // two people
      woman(p, 10, 3, 26, kBlue);
      man(p, 22, 3, 26, kBlue.darker(130));
      break;
    case 12:  // rhythmic gymnastics, individual
      woman(p, 12, 2, 28, QColor(190, 40, 130), true);
      ribbon(p, kRed);
      break;
    case 13: {  // exhibition: a star
      const QPolygonF s = core::paint::star(QPointF(16, 17), 13.0, 5.5);
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kGold);
      p.drawPolygon(s);
      break;
    }
    // At scale 0.8 the left cloth reaches x 17.6, past the right pole at 16, so the right flag is
    // drawn second and lies in front.
    case 14:  // parade: two flags
      flag(p, 4, 4, 0.8, kBlue);
      flag(p, 16, 4, 0.8, kRed);
      break;
    case 15: {  // outline star
      const QPolygonF s = core::paint::star(QPointF(16, 17), 13.0, 5.5);
      p.setPen(pen(kGold.darker(130), 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(s);
      break;
    }
    case 16:  // rhythmic group exercise
      // The outer two come first so that the middle figure stands in front. Their tops and heights
      // differ, yet the feet meet near y 27: 6 + 27 * 22 / 28 is 27.2 and 2 + 27 * 26 / 28 is
      // 27.1.
      woman(p, 8, 6, 22, QColor(190, 40, 130));
      woman(p, 24, 6, 22, QColor(190, 40, 130));
      woman(p, 16, 2, 26, QColor(150, 20, 100), true);
      break;
    case 17:  // competition day
      calendar(p, kRed, QStringLiteral("1"));
      break;
    case 18: {  // judges' meeting: a table with two judges
      man(p, 9, 2, 20, kBlue);
      man(p, 23, 2, 20, kBlue.darker(130));
      // The table is drawn over the judges: their legs end near y 21.3 and the top starts at 19,
      // so they appear to sit behind it.
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kBrown);
      p.drawRect(QRectF(2, 19, 28, 4));
      p.drawRect(QRectF(5, 23, 3, 7));
      p.drawRect(QRectF(24, 23, 3, 7));
      break;
    }
    case 19: {  // arrival / departure: a suitcase
      rect(p, QRectF(3, 10, 26, 17), kBrown, kInk, 1.2, 2);
      p.setBrush(Qt::NoBrush);
      p.setPen(pen(kInk, 2.0));
      p.drawRoundedRect(QRectF(11, 5, 10, 6), 2, 2);
      p.drawLine(QPointF(10, 10), QPointF(10, 27));
      p.drawLine(QPointF(22, 10), QPointF(22, 27));
      break;
    }
    case 20: {  // music
      ellipse(p, QPointF(10, 24), 4, 3, kInk, kInk, 2.0);
      p.drawEllipse(QPointF(23, 21), 4, 3);
      // Each stem stands on the right edge of its note head: 10 + 4 = 14 and 23 + 4 = 27. The beam
      // then joins the two upper ends.
      p.drawLine(QPointF(14, 24), QPointF(14, 6));
      p.drawLine(QPointF(27, 21), QPointF(27, 3));
      p.drawLine(QPointF(14, 6), QPointF(27, 3));
      break;
    }
    case 21: {  // trying the floor: the mat with a gymnast
      p.setPen(pen(kInk, 1.0));
      p.setBrush(QColor(80, 150, 220));
      QPolygonF mat({QPointF(2, 24), QPointF(30, 24), QPointF(26, 30), QPointF(6, 30)});
      p.drawPolygon(mat);
      // At height 23 the feet end near y 23.2, just above the mat's far edge at 24.
      woman(p, 16, 1, 23, kRed, true);
      break;
    }
    case 22: {  // whistle
      ellipse(p, QPointF(13, 19), 8, 8, kSilver, kInk, 1.2);
      p.drawRect(QRectF(13, 11, 16, 6));
      p.setBrush(kInk);
      p.drawEllipse(QPointF(13, 19), 2.5, 2.5);
      break;
    }
    case 23:  // stopwatch
      clockFace(p, kRed);
      p.setPen(pen(kInk, 2.5));
      p.drawLine(QPointF(16, 2), QPointF(16, 5));
      break;
    case 24: {  // clipboard
      rect(p, QRectF(5, 4, 22, 26), kBrown, kInk, 1.2, 2);
      p.setBrush(kWhite);
      p.drawRect(QRectF(8, 8, 16, 19));
      p.setBrush(kSilver);
      p.drawRect(QRectF(11, 2, 10, 5));
      break;
    }
    case 25:  // fitness tests
      man(p, 16, 1, 18, kGreen.darker(120), true);
      dumbbell(p, kGrey.darker(120));
      break;
    case 26: {  // ball
      // The gradient's centre lies up and left of the ball's centre, which places the highlight
      // there. Beyond its radius of 14 the end colour continues, so the far edge of the ball is
      // plain red.
      QRadialGradient g(QPointF(12, 12), 14);
      g.setColorAt(0, kWhite);
      g.setColorAt(1, kRed);
      p.setPen(pen(kInk, 1.0));
      p.setBrush(g);
      p.drawEllipse(QPointF(16, 16), 12, 12);
      break;
    }
    case 27:  // hoop
      ellipse(p, QPointF(16, 16), 12, 12, QColor(), kGreen, 3.5);
      break;
    case 28:  // aesthetic group: a wave of five
      // The centres are 6 apart, from x 4 to 28, and the tops alternate between 4 and 8 to form
      // the wave.
      for (int i = 0; i < 5; ++i) woman(p, 4 + i * 6, (i % 2) ? 8 : 4, 20, QColor(120, 60, 170));
      break;
    case 29:  // aerobics: a star jump
      woman(p, 16, 2, 28, QColor(230, 110, 0), true);
      break;
    case 30:  // men's rhythmic, individual
      man(p, 16, 2, 28, kBlue, true);
      break;
    case 31:  // men's rhythmic, mixed pairs
      man(p, 10, 3, 26, kBlue);
      woman(p, 22, 3, 26, QColor(190, 40, 130));
      break;
    case 32:  // men's rhythmic, groups
      man(p, 8, 6, 22, kBlue);
      man(p, 24, 6, 22, kBlue);
      man(p, 16, 2, 26, kBlue.darker(130), true);
      break;
    case 33:  // kata, individual
      karateka(p, 13, 2, 28, QColor(90, 90, 100), kInk);
      break;
    case 34:  // kata group
      karateka(p, 8, 6, 20, QColor(90, 90, 100), kInk);
      karateka(p, 20, 2, 24, QColor(60, 60, 70), kRed);
      break;
    case 35:  // belt
      p.setPen(pen(kInk, 4.0));
      p.drawLine(QPointF(3, 14), QPointF(29, 14));
      p.drawLine(QPointF(16, 14), QPointF(10, 27));
      p.drawLine(QPointF(16, 14), QPointF(22, 27));
      break;
    case 36:  // gloves
      rect(p, QRectF(4, 6, 11, 16), kRed, kInk, 1.0, 5);
      p.drawRoundedRect(QRectF(17, 10, 11, 16), 5, 5);
      break;
    case 37:    // artistic gymnastics, men, by grade
    case 39: {  // artistic gymnastics, men
      p.setPen(pen(kInk, 1.5));
      p.drawLine(QPointF(4, 2), QPointF(28, 2));
      p.drawLine(QPointF(10, 2), QPointF(10, 9));
      p.drawLine(QPointF(22, 2), QPointF(22, 9));
      ellipse(p, QPointF(10, 11), 2.5, 2.5, QColor(), kBrown, 2.0);
      p.drawEllipse(QPointF(22, 11), 2.5, 2.5);
      // At height 21, k is 0.75, so the raised hands end at x 16 - 6 = 10 and 16 + 6 = 22, y 10.5.
      // That is inside the rings centred at (10, 11) and (22, 11); moving either part breaks the
      // grip.
      man(p, 16, 9, 21, kBlue, true);
      if (n == 37) badge(p, QRectF(19, 19, 12, 12), kGold, QStringLiteral("р"), kInk);
      break;
    }
    case 38:    // artistic gymnastics, women, by grade
    case 40: {  // artistic gymnastics, women
      // At height 20 the feet end near y 20.3, so she stands on the beam whose top is at 21. The
      // figure and the beam have to be moved together.
      woman(p, 16, 1, 20, QColor(190, 40, 130), true);
      p.setPen(pen(kInk, 1.0));
      p.setBrush(kBrown);
      p.drawRect(QRectF(2, 21, 28, 3));
      p.drawRect(QRectF(7, 24, 2, 7));
      p.drawRect(QRectF(23, 24, 2, 7));
      if (n == 38) badge(p, QRectF(19, 19, 12, 12), kGold, QStringLiteral("р"), kInk);
      break;
    }
    case 41: {  // warm-up on the apparatus: ball and clubs
      QRadialGradient g(QPointF(10, 18), 10);
      g.setColorAt(0, kWhite);
      g.setColorAt(1, kBlue);
      p.setPen(pen(kInk, 1.0));
      p.setBrush(g);
      p.drawEllipse(QPointF(11, 21), 8, 8);
      p.setBrush(kRed);
      for (int i = 0; i < 2; ++i) {
        const double x = 21 + i * 5;
        QPainterPath club;
        club.moveTo(x, 3);
        club.cubicTo(x + 3, 3, x + 3, 12, x + 2, 20);
        club.lineTo(x + 1, 29);
        club.lineTo(x - 1, 29);
        club.lineTo(x - 2, 20);
        club.cubicTo(x - 3, 12, x - 3, 3, x, 3);
        p.drawPath(club);
      }
      break;
    }
    case 42: {  // the n-th rotation
      p.setPen(pen(kGreen.darker(110), 3.0));
      p.setBrush(Qt::NoBrush);
      // Runs from 30 degrees through 300, leaving a gap of 60 degrees at the right. The arc begins
      // near (26.4, 10), where the arrowhead below is placed.
      p.drawArc(QRectF(4, 4, 24, 24), 30 * 16, 300 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen.darker(110));
      p.drawPolygon(QPolygonF({QPointF(23, 2), QPointF(30, 10), QPointF(21, 11)}));
      QFont f = p.font();
      f.setBold(true);
      f.setPixelSize(13);
      p.setFont(f);
      p.setPen(kInk);
      p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("N"));
      break;
    }
    case 43:  // list
      listLines(p, kGrey.darker(130), kWhite);
      break;
    case 44: {  // key
      ellipse(p, QPointF(9, 16), 5, 5, QColor(), kGold.darker(140), 3.0);
      p.drawLine(QPointF(14, 16), QPointF(29, 16));
      p.drawLine(QPointF(25, 16), QPointF(25, 21));
      p.drawLine(QPointF(29, 16), QPointF(29, 21));
      break;
    }
    case 45: {  // results day: a calendar with a result chart
      calendar(p, kGreen, QString());
      // The bars follow the podium's order with gold in the middle, and all stand on y 27 within
      // the blank page.
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawRect(QRectF(13, 16, 6, 11));
      p.setBrush(kSilver);
      p.drawRect(QRectF(7, 20, 6, 7));
      p.setBrush(kBronze);
      p.drawRect(QRectF(19, 22, 6, 5));
      break;
    }
    case 46: {  // printer
      p.setPen(pen(kInk, 1.2));
      // Painted from back to front: the paper going in, the body over its lower end, then the
      // printed sheet over the body.
      p.setBrush(kWhite);
      p.drawRect(QRectF(9, 3, 14, 10));
      p.setBrush(kGrey);
      p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
      p.setBrush(kWhite);
      p.drawRect(QRectF(9, 20, 14, 9));
      break;
    }
    case 47:  // final
      // The three finals share one design and differ in the metal of the cup and the colour of the
      // badge.
      cup(p, kGold);
      badge(p, QRectF(10, 5, 12, 12), kRed, QStringLiteral("Ф"));
      break;
    case 48:  // duets
      woman(p, 10, 3, 26, QColor(190, 40, 130));
      woman(p, 22, 3, 26, QColor(150, 20, 100), true);
      break;
    case 49:  // trios
      woman(p, 7, 6, 21, QColor(190, 40, 130));
      woman(p, 25, 6, 21, QColor(190, 40, 130));
      woman(p, 16, 2, 25, QColor(150, 20, 100), true);
      badge(p, QRectF(20, 20, 11, 11), kWhite, QStringLiteral("3"), kInk);
      break;
    case 50:  // final of the second kind
      cup(p, kSilver);
      badge(p, QRectF(10, 5, 12, 12), kBlue, QStringLiteral("Ф"));
      break;
    case 51:  // final of the third kind
      cup(p, kBronze);
      badge(p, QRectF(10, 5, 12, 12), kGreen, QStringLiteral("Ф"));
      break;
    default: break;
  }
}

// ---- list pictures
struct SetDef {
  Figure figure;
  // The order must match kTints in listPictureMeaning, which uses the same index for both.
  std::array<int, 5> numbers;  // plain, place 1, place 2, place 3, not performing
};
// The numbers follow no single formula: Woman skips 2, and Fitness has its plain picture after the
// places. Numbers 1 to 56 each occur once except 2, which listPictureMeaning handles by itself.
constexpr std::array<SetDef, 11> kSets = {{
    {Figure::Woman, {1, 3, 4, 5, 10}},
    {Figure::RhythmicGroup, {6, 7, 8, 9, 11}},
    {Figure::Fitness, {15, 12, 13, 14, 16}},
    {Figure::Aesthetic, {17, 18, 19, 20, 21}},
    {Figure::AerWoman, {22, 23, 24, 25, 26}},
    {Figure::AerMan, {27, 28, 29, 30, 31}},
    {Figure::AerPair, {32, 33, 34, 35, 36}},
    {Figure::AerGroup, {37, 38, 39, 40, 41}},
    {Figure::Man, {42, 43, 44, 45, 46}},
    {Figure::MixedPair, {47, 48, 49, 50, 51}},
    {Figure::MenGroup, {52, 53, 54, 55, 56}},
}};

QColor tintColor(Tint t) {
  switch (t) {
    case Tint::Plain: return kBlue;
    case Tint::Place1: return kRed;
    case Tint::Place2: return QColor(226, 178, 0);
    case Tint::Place3: return kGreen;
    case Tint::NotPerforming: return kGrey;
    case Tint::Other: return kSky.darker(120);
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return kBlue;
}

void drawFigure(QPainter& p, Figure f, const QColor& c) {
  // Companions and equipment get a darker shade of the same tint, so the figures stay distinct
  // while the whole picture still carries one meaning.
  const QColor second = c.darker(125);
  switch (f) {
    case Figure::Woman: woman(p, 16, 2, 28, c); break;
    case Figure::RhythmicGroup:
      woman(p, 8, 6, 22, second);
      woman(p, 24, 6, 22, second);
      woman(p, 16, 2, 26, c);
      break;
    case Figure::Fitness:
      man(p, 16, 1, 18, c, true);
      dumbbell(p, second);
      break;
    case Figure::Aesthetic:
      // The shade alternates along with the height, because neighbours only 6 apart overlap.
      for (int i = 0; i < 5; ++i) woman(p, 4 + i * 6, (i % 2) ? 8 : 3, 21, (i % 2) ? second : c);
      break;
    case Figure::AerWoman: woman(p, 16, 2, 28, c, true); break;
    case Figure::AerMan: man(p, 16, 2, 28, c, true); break;
    case Figure::AerPair:
      man(p, 10, 3, 26, second, true);
      woman(p, 22, 3, 26, c, true);
      break;
    case Figure::AerGroup:
      woman(p, 7, 6, 21, second, true);
      man(p, 25, 6, 21, second, true);
      woman(p, 16, 2, 25, c, true);
      break;
    case Figure::Man: man(p, 16, 2, 28, c); break;
    case Figure::MixedPair:
      man(p, 10, 3, 26, second);
      woman(p, 22, 3, 26, c);
      break;
    case Figure::MenGroup:
      man(p, 8, 6, 22, second);
      man(p, 24, 6, 22, second);
      man(p, 16, 2, 26, c);
      break;
    case Figure::Other: break;
  }
}

void drawOtherListPicture(QPainter& p, int n) {
  switch (n) {
    // The argument is a tree picture number, a different range from the list number in the case
    // label.
    case 57: drawTree(p, 20); break;  // music chosen
    case 58: {                        // medal
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawPolygon(QPolygonF({QPointF(9, 2), QPointF(15, 2), QPointF(18, 14), QPointF(12, 14)}));
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(23, 2), QPointF(20, 14), QPointF(14, 14)}));
      // Drawn last to cover the ends of both ribbons: they stop at y 14 and the disc begins at 13.
      ellipse(p, QPointF(16, 21), 8, 8, kGold, kInk, 1.0);
      break;
    }
    case 59: drawTree(p, 13); break;  // star
    case 60: drawTree(p, 3); break;   // flag
    case 61: drawTree(p, 23); break;  // stopwatch
    case 62: drawTree(p, 9); break;   // information
    default:                          // out of competition
      badge(p, QRectF(1, 6, 30, 20), kSilver, QStringLiteral("ВК"), kInk);
      break;
  }
}

}  // namespace

ListPictureMeaning listPictureMeaning(int number) {
  static constexpr Tint kTints[5] = {Tint::Plain, Tint::Place1, Tint::Place2, Tint::Place3,
                                     Tint::NotPerforming};
  // Number 13 is found at index 2 of the Fitness row and so means Fitness with Place2. A number in
  // no row, such as 57, falls through to Other for both values.
  for (const auto& s : kSets)
    for (int i = 0; i < 5; ++i)
      if (s.numbers[size_t(i)] == number) return {s.figure, kTints[i]};
  if (number == 2) return {Figure::Woman, Tint::Other};
  return {Figure::Other, Tint::Other};
}

QPixmap treePicture(int number, int size) {
  if (number < 1 || number > kTreePictureCount || size <= 0) return QPixmap();
  static QHash<quint64, QPixmap> cache;
  // The size fills the upper 32 bits and the number the lower ones, so the same picture at 16 and
  // at 32 pixels has two separate entries.
  const quint64 k = (quint64(size) << 32) | quint64(number);
  auto it = cache.constFind(k);
  if (it != cache.constEnd()) return *it;
  QPixmap pm = render(size, [number](QPainter& p) { drawTree(p, number); });
  // Entries are never removed, so the cache holds one pixmap for each number and size asked for.
  // It has no lock; like QPixmap itself, it belongs to the GUI thread.
  cache.insert(k, pm);
  return pm;
}

QIcon treeIcon(int number, int size) {
  const QPixmap pm = treePicture(number, size);
  return pm.isNull() ? QIcon() : QIcon(pm);
}

namespace {

// A tree picture drawn when it is first painted or asked for, not when its
// node is made: most nodes of a large event are never on screen. Once
// drawn it is the same icon as one made from the pixmaps.
class LazyTreeEngine : public QIconEngine {
 public:
  // Expects a number and size that treeIcon has already checked; the selected number may be out of
  // range.
  LazyTreeEngine(int number, int selected, int size)
      : number_(number), selected_(selected), size_(size) {}
  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(p, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // As the pixmaps' engine: the picture's size, shrunk to fit.
    QSize s(size_, size_);
    // Answers from the stored size alone, so a layout that merely measures does not cause drawing.
    // With a size of 16, a request for 24 x 24 gives 16 x 16 and one for 12 x 20 gives 12 x 12.
    if (s.width() > size.width() || s.height() > size.height()) s.scale(size, Qt::KeepAspectRatio);
    return s;
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(size_, size_)}; }
  // True to the result because treeIcon makes no engine for an invalid number or size, and
  // answered without drawing.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("tarvexTreePicture"); }
  QIconEngine* clone() const override {
    auto* e = new LazyTreeEngine(number_, selected_, size_);
    // A copy made after drawing shares the finished pixmaps; one made before stays undrawn and
    // draws at its own first use.
    e->icon_ = icon_;
    return e;
  }

 private:
  const QIcon& icon() {
    // The null icon serves as the mark for not yet drawn, so both pictures are fetched once per
    // engine. Engines with the same numbers and size still share pixmaps through the cache of
    // treePicture.
    if (icon_.isNull()) {
      const QPixmap normal = treePicture(number_, size_);
      icon_.addPixmap(normal, QIcon::Normal);
      const QPixmap sel = treePicture(selected_, size_);
      // An invalid selected number gives a null pixmap, and the normal picture then serves for the
      // selected state as well.
      icon_.addPixmap(sel.isNull() ? normal : sel, QIcon::Selected);
    }
    return icon_;
  }
  int number_, selected_, size_;
  QIcon icon_;
};

}  // namespace

QIcon treeIcon(int number, int selected, int size) {
  // Checked here because the engine reports itself as not null from the start. The QIcon made
  // below takes ownership of the engine.
  if (number < 1 || number > kTreePictureCount || size <= 0) return QIcon();
  return QIcon(new LazyTreeEngine(number, selected, size));
}

QPixmap listPicture(int number) {
  if (number < 1 || number > kListPictureCount) return QPixmap();
  // List pictures have the fixed size 16, so the number alone is enough as the key.
  static QHash<int, QPixmap> cache;
  auto it = cache.constFind(number);
  if (it != cache.constEnd()) return *it;
  const ListPictureMeaning m = listPictureMeaning(number);
  QPixmap pm = render(16, [&](QPainter& p) {
    // The figure decides, not the tint: number 2 has the tint Other but the figure Woman, and is
    // drawn as a woman in the darker sky blue.
    if (m.figure == Figure::Other)
      drawOtherListPicture(p, number);
    else
      drawFigure(p, m.figure, tintColor(m.tint));
  });
  cache.insert(number, pm);
  return pm;
}

QIcon listIcon(int number) {
  // Unlike the tree icon with a selected picture, this draws at once if the cache has no entry; an
  // invalid number gives a null icon.
  const QPixmap pm = listPicture(number);
  return pm.isNull() ? QIcon() : QIcon(pm);
}

}  // namespace tree
