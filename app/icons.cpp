/*
 * Turns picture numbers into icons by drawing them with QPainter. A public function passes its
 * number to a selector, which returns a Draw callback, and make() hands that callback to
 * core::paint::icon. A callback usually paints one object on a 16 by 16 grid and then a badge or a
 * strike over it, so the order of calls inside it decides what stays visible. Menu, popup and
 * toolbar numbers are three separate sets. Helpers that draw through QPainter directly set pen and
 * brush first, because earlier helpers leave theirs behind, and those that move the coordinate
 * system restore it.
 */
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "core/painter.h"
#include "pictures/apparatus.h"

namespace app::icons {
namespace {

using core::paint::Draw;
using core::paint::ellipse;
using core::paint::line;
using core::paint::pen;
using core::paint::rect;
using core::paint::shape;
using core::paint::text;

// grid is the side of the square in which the callback's coordinates are given: 16 for the
// drawings here, 32 for the apparatus drawings.
QIcon make(Draw d, qreal grid = 16) { return core::paint::icon(std::move(d), grid); }

// ---- colours
const QColor kGreen(0x2e, 0x9e, 0x3e), kGreenDark(0x1d, 0x6b, 0x29);
// The plain tone fills a shape and its Dark partner draws the outline. kBlueDark and kGreyDark
// also serve alone, for outlines of white shapes and for thin lines.
const QColor kRed(0xd9, 0x30, 0x2c), kRedDark(0x9a, 0x1b, 0x18);
const QColor kBlue(0x2a, 0x6f, 0xd6), kBlueDark(0x1a, 0x47, 0x8f);
const QColor kYellow(0xf6, 0xc3, 0x1c), kYellowDark(0xc0, 0x8c, 0x05);
const QColor kGrey(0x8a, 0x8a, 0x8a), kGreyDark(0x55, 0x55, 0x55), kGreyLight(0xe4, 0xe4, 0xe4);
const QColor kPink(0xc2, 0x18, 0x5b), kSkin(0xf1, 0xc2, 0x9a);
const QColor kFolder(0xf2, 0xc1, 0x4e), kFolderDark(0xb8, 0x86, 0x1b);

// ---- badges in the lower right corner
void badgePlus(QPainter& p, QPointF c = {12, 12}) {
  const qreal a = 3.2;
  // Both white strokes are drawn before both green ones. Stroke by stroke, the white of the second
  // would cut through the green of the first. The widths 4.2 and 2.2 leave a white rim of 1 unit
  // on each side, which separates the badge from the object under it.
  for (auto [col, w] : {std::pair{QColor(Qt::white), 4.2}, std::pair{kGreen, 2.2}}) {
    line(p, {c.x() - a, c.y()}, {c.x() + a, c.y()}, col, w);
    line(p, {c.x(), c.y() - a}, {c.x(), c.y() + a}, col, w);
  }
}
void badgeMinus(QPainter& p, QPointF c = {12, 12}) {
  line(p, {c.x() - 3.2, c.y()}, {c.x() + 3.2, c.y()}, Qt::white, 4.2);
  line(p, {c.x() - 3.2, c.y()}, {c.x() + 3.2, c.y()}, kRed, 2.2);
}
// `a` is half the side of the square that the cross spans. The default reaches from 9.2 to 14.8 in
// both directions; centre 8,8 with a = 5 spans 3 to 13 and makes the cross a picture of its own.
void badgeCross(QPainter& p, QPointF c = {12, 12}, qreal a = 2.8) {
  for (auto [col, w] : {std::pair{QColor(Qt::white), 4.0}, std::pair{kRed, 2.0}}) {
    line(p, {c.x() - a, c.y() - a}, {c.x() + a, c.y() + a}, col, w);
    line(p, {c.x() - a, c.y() + a}, {c.x() + a, c.y() - a}, col, w);
  }
}
void badgeTick(QPainter& p, QPointF c = {12, 12}) {
  QPainterPath t;
  t.moveTo(c.x() - 3.2, c.y());
  t.lineTo(c.x() - 1, c.y() + 2.4);
  t.lineTo(c.x() + 3.4, c.y() - 2.8);
  // drawPath also fills an open path with the current brush, so the brush left by the object
  // underneath has to be cleared or the tick would become a solid triangle.
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(Qt::white, 4.0));
  p.drawPath(t);
  p.setPen(pen(kGreen, 2.1));
  p.drawPath(t);
}
void badgePencil(QPainter& p) {
  p.save();
  // The pencil is drawn upright around the origin, then turned 45 degrees clockwise. Its point at
  // (0, 5) lands near (8.5, 14.5), so it aims at the lower left. Without save and restore,
  // whatever is drawn next would be turned as well.
  p.translate(12, 11);
  p.rotate(45);
  rect(p, QRectF(-1.3, -5, 2.6, 7.5), kYellow, kYellowDark, 0.6);
  QPainterPath tip;
  tip.moveTo(-1.3, 2.5);
  tip.lineTo(1.3, 2.5);
  tip.lineTo(0, 5);
  tip.closeSubpath();
  shape(p, tip, kSkin, kYellowDark, 0.6);
  rect(p, QRectF(-1.3, -6.2, 2.6, 1.4), kRed, kRedDark, 0.5);
  p.restore();
}
// Draws two arcs with an arrow head at the end of each, both running counterclockwise inside r.
// The heads scale with the pen width w, so a small badge and a full-size picture can share this
// code.
void circularArrows(QPainter& p, QRectF r, const QColor& c, qreal w = 1.6) {
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(c, w));
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arcs
  // cover 30 to 180 and 210 to 360 degrees, and the 30 degree gaps leave room for the heads.
  p.drawArc(r, 30 * 16, 150 * 16);
  p.drawArc(r, 210 * 16, 150 * 16);
  const QPointF ctr = r.center();
  const qreal rx = r.width() / 2, ry = r.height() / 2;
  // Places a triangle on the ellipse at angle deg. The sines are negated because y grows downwards
  // on screen. dir = 1 points the head counterclockwise and -1 would point it clockwise. With r
  // from 2.5 to 13.5 and w = 1.9, the head at 180 degrees has its base centred on (2.5, 8) and its
  // tip 3.04 lower, at about (2.5, 11).
  auto head = [&](qreal deg, qreal dir) {
    const qreal rad = qDegreesToRadians(deg);
    const QPointF at(ctr.x() + rx * std::cos(rad), ctr.y() - ry * std::sin(rad));
    const qreal tr = qDegreesToRadians(deg + dir * 90);
    const QPointF t(std::cos(tr), -std::sin(tr));
    const QPointF nrm(std::cos(rad), -std::sin(rad));
    const qreal s = w * 1.6;
    QPainterPath h;
    h.moveTo(at + t * s);
    h.lineTo(at + nrm * s);
    h.lineTo(at - nrm * s);
    h.closeSubpath();
    shape(p, h, c, c, 0.4);
  };
  head(180, 1);
  head(0, 1);
}
void badgeCircular(QPainter& p, const QColor& c) {
  // The white disc plays the part of the rim in the other badges. It reaches 1.2 units beyond the
  // arrows' ellipse on every side, and both share the centre (11.8, 11.8).
  ellipse(p, QRectF(7.6, 7.6, 8.4, 8.4), Qt::white, QColor(), 0);
  circularArrows(p, QRectF(8.8, 8.8, 6, 6), c, 1.4);
}
// Crosses out the whole picture from corner to corner, so it has to be drawn after the object.
void strike(QPainter& p) {
  line(p, {2, 14}, {14, 2}, Qt::white, 3.4);
  line(p, {2, 14}, {14, 2}, kRed, 1.8);
}
// base is the tail and len the full height up to the tip. For base (10, 14) and len 12 the tip is
// at y = 2, the head ends at y = 5 and the stem stops at y = 4. That is inside the head, so the
// stem can't show beyond the tip.
void upArrow(QPainter& p, QPointF base, qreal len, const QColor& c, qreal w = 1.8) {
  line(p, base, {base.x(), base.y() - len + 2}, c, w);
  QPainterPath h;
  h.moveTo(base.x() - 2.6, base.y() - len + 3);
  h.lineTo(base.x(), base.y() - len);
  h.lineTo(base.x() + 2.6, base.y() - len + 3);
  h.closeSubpath();
  shape(p, h, c, c, 0.5);
}

// ---- objects
void disc(QPainter& p) {
  // The gradient centre lies up and left of the disc's centre (7, 7), which gives a highlight. The
  // disc ends at 13 and so leaves the lower right corner to a badge.
  QRadialGradient g(QPointF(6, 5), 8);
  g.setColorAt(0, QColor(0xff, 0xe8, 0x7a));
  g.setColorAt(1, kYellow);
  p.setBrush(g);
  p.setPen(pen(kYellowDark, 0.8));
  p.drawEllipse(QRectF(1, 1, 12, 12));
}
// Draws a sheet with its upper right corner folded down. The fold is always 3 units, whatever the
// size of r, so r has to be clearly larger than that.
void page(QPainter& p, QRectF r = QRectF(2.5, 1, 10, 14), bool lines = true) {
  QPainterPath path;
  const qreal fold = 3;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  shape(p, path, Qt::white, kGrey, 0.8);
  QPainterPath f;
  f.moveTo(r.right() - fold, r.top());
  f.lineTo(r.right() - fold, r.top() + fold);
  f.lineTo(r.right(), r.top() + fold);
  shape(p, f, kGreyLight, kGrey, 0.6);
  // Text lines start 4 units below the top, clear of the fold, and stop short of the bottom edge.
  // The default sheet gets five, at y = 5, 7, 9, 11 and 13; the sheet on the clipboard, from 4.5
  // to 14, gets two, at 8.5 and 10.5.
  if (lines)
    for (qreal y = r.top() + 4; y < r.bottom() - 1.5; y += 2)
      line(p, {r.left() + 1.8, y}, {r.right() - 1.8, y}, QColor(0x9a, 0xa6, 0xb8), 0.8);
}
void calendar(QPainter& p, QRectF r = QRectF(1, 2, 12, 12)) {
  rect(p, r, Qt::white, kGreyDark, 0.8, 1);
  rect(p, QRectF(r.left(), r.top(), r.width(), 3.2), kRed, kRedDark, 0.6, 1);
  // The two binding rings sit 3 units in from either side: x = 4 and 10 for the default rectangle.
  for (int i = 0; i < 2; ++i)
    line(p, {r.left() + 3 + i * (r.width() - 6), r.top() - 1},
         {r.left() + 3 + i * (r.width() - 6), r.top() + 1.2}, kGreyDark, 1.1);
  // The day cells are drawn straight through the painter, so the outline pen left by the rings has
  // to be switched off. Column spacing follows the width, 2.25 units for the default 12, but row
  // spacing is fixed at 2.3, so a lower rectangle would push the last row out.
  p.setPen(Qt::NoPen);
  p.setBrush(kGrey);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      p.drawRect(
          QRectF(r.left() + 1.5 + col * (r.width() - 3) / 4, r.top() + 4.6 + row * 2.3, 1.4, 1.3));
}
void clock(QPainter& p, QRectF r = QRectF(1, 1, 12, 12)) {
  ellipse(p, r, Qt::white, kBlueDark, 1.1);
  const QPointF c = r.center();
  // The long hand follows the size of r, while the short hand has a fixed offset from the centre.
  // The red hub comes last to cover the joint.
  line(p, c, {c.x(), r.top() + 2.2}, kGreyDark, 1.1);
  line(p, c, {c.x() + 2.8, c.y() + 1}, kGreyDark, 1.1);
  ellipse(p, QRectF(c.x() - 0.7, c.y() - 0.7, 1.4, 1.4), kRed, QColor(), 0);
}
void folder(QPainter& p, bool open = false) {
  QPainterPath back;
  back.moveTo(1, 3);
  back.lineTo(5.5, 3);
  back.lineTo(7, 4.5);
  back.lineTo(14, 4.5);
  back.lineTo(14, 13);
  back.lineTo(1, 13);
  back.closeSubpath();
  shape(p, back, kFolderDark, kFolderDark, 0.6);
  QPainterPath front;
  // The open front is a slanted flap that starts lower, at y = 7, and reaches past the back to
  // 15.5, so more of the dark back shows above it. The closed front is a plain rectangle from y =
  // 6.
  if (open) {
    front.moveTo(3, 7);
    front.lineTo(15.5, 7);
    front.lineTo(13.5, 13);
    front.lineTo(1, 13);
  } else {
    front.moveTo(1, 6);
    front.lineTo(14, 6);
    front.lineTo(14, 13);
    front.lineTo(1, 13);
  }
  front.closeSubpath();
  shape(p, front, kFolder, kFolderDark, 0.7);
}
void woman(QPainter& p, qreal dx = 0, const QColor& dress = kPink, qreal s = 1) {
  p.save();
  // Moving before scaling keeps dx in grid units whatever s is. With dx = 4.5 and s = 0.9 the
  // dress spans about 5.8 to 13. Scaling works from the top edge, so a smaller figure also ends
  // higher up.
  p.translate(dx, 0);
  p.scale(s, s);
  ellipse(p, QRectF(3.6, 0.8, 3.6, 3.6), kSkin, QColor(0x9c, 0x6b, 0x3e), 0.6);
  QPainterPath hair;
  hair.moveTo(3.4, 3);
  hair.cubicTo(3.2, 0, 7.6, 0, 7.4, 3);
  hair.cubicTo(6.6, 1.8, 4.2, 1.8, 3.4, 3);
  shape(p, hair, QColor(0x6d, 0x3f, 0x1c), QColor(), 0);
  QPainterPath body;
  body.moveTo(4.2, 4.8);
  body.lineTo(6.6, 4.8);
  body.lineTo(9.4, 12.4);
  body.lineTo(1.4, 12.4);
  body.closeSubpath();
  shape(p, body, dress, dress.darker(140), 0.6);
  line(p, {4.3, 12.4}, {4.3, 14.6}, kSkin.darker(120), 1.0);
  line(p, {6.5, 12.4}, {6.5, 14.6}, kSkin.darker(120), 1.0);
  p.restore();
}
// Repeats the head and dress outline of woman() in one flat colour, so the two line up when one
// stands behind the other. dx is added to each coordinate instead of moving the painter. Changes
// to one shape should be matched in the other.
void silhouette(QPainter& p, qreal dx, const QColor& c) {
  ellipse(p, QRectF(dx + 3.6, 1, 3.6, 3.6), c, QColor(), 0);
  QPainterPath b;
  b.moveTo(dx + 4.2, 5);
  b.lineTo(dx + 6.6, 5);
  b.lineTo(dx + 9.4, 13);
  b.lineTo(dx + 1.4, 13);
  b.closeSubpath();
  shape(p, b, c, QColor(), 0);
}
// Layers run from back to front: suit, white shirt triangle, red tie. Another order would hide the
// tie or the shirt.
void man(QPainter& p) {
  ellipse(p, QRectF(4, 1, 4, 4), kSkin, QColor(0x9c, 0x6b, 0x3e), 0.6);
  QPainterPath suit;
  suit.moveTo(1.5, 14);
  suit.lineTo(1.5, 9);
  suit.cubicTo(1.5, 6.5, 3.5, 5.8, 6, 5.8);
  suit.cubicTo(8.5, 5.8, 10.5, 6.5, 10.5, 9);
  suit.lineTo(10.5, 14);
  suit.closeSubpath();
  shape(p, suit, QColor(0x2c, 0x3e, 0x63), QColor(0x1b, 0x27, 0x40), 0.6);
  QPainterPath shirt;
  shirt.moveTo(4.8, 5.9);
  shirt.lineTo(7.2, 5.9);
  shirt.lineTo(6, 10);
  shirt.closeSubpath();
  shape(p, shirt, Qt::white, QColor(), 0);
  line(p, {6, 6.3}, {6, 9}, kRed, 0.9);
}
void bust(QPainter& p) {
  ellipse(p, QRectF(5, 1.5, 6, 6), kGreyLight, kGreyDark, 0.8);
  QPainterPath s;
  s.moveTo(2, 15);
  s.cubicTo(2, 10, 5, 8.5, 8, 8.5);
  s.cubicTo(11, 8.5, 14, 10, 14, 15);
  s.closeSubpath();
  shape(p, s, kGreyLight, kGreyDark, 0.8);
}
void compasses(QPainter& p) {
  ellipse(p, QRectF(4.8, 0.6, 2.6, 2.6), kGreyLight, kGreyDark, 0.7);
  line(p, {6.1, 3}, {2.2, 13.5}, kGreyDark, 1.4);
  line(p, {6.1, 3}, {10, 13.5}, kGreyDark, 1.4);
  // The bar's ends follow from the slope of the legs, which are at about x = 3.65 and 8.55 when y
  // = 9.6. Moving the legs means working these ends out again.
  line(p, {3.6, 9.6}, {8.6, 9.6}, kGrey, 0.8);
  line(p, {10, 13.5}, {10.4, 14.8}, kBlue, 1.0);
}
// Lines are drawn first and boxes over them, so the line ends need no exact fit. The same three
// heights serve both loops, and each box is centred on its line by the 1.4 offset, half of its
// height.
void branches(QPainter& p, const QColor& node = kBlue) {
  line(p, {3, 2.5}, {3, 13}, kGreyDark, 0.9);
  for (qreal y : {6.5, 10.0, 13.0}) line(p, {3, y}, {7, y}, kGreyDark, 0.9);
  rect(p, QRectF(1, 1, 4, 3), node, node.darker(140), 0.6, 0.6);
  for (qreal y : {6.5, 10.0, 13.0})
    rect(p, QRectF(7, y - 1.4, 7.5, 2.8), Qt::white, kGreyDark, 0.6, 0.6);
}
void clipboard(QPainter& p, bool withPicture = false) {
  rect(p, QRectF(2, 2, 11, 13), QColor(0xb5, 0x83, 0x4b), QColor(0x7a, 0x55, 0x2c), 0.7, 1);
  rect(p, QRectF(5, 1, 5, 2.6), kGrey, kGreyDark, 0.6, 0.8);
  if (withPicture) {
    // The picture or the sheet lies on the board below the clip, in the same place and width, so
    // either variant can be swapped without touching the rest.
    rect(p, QRectF(3.5, 4.5, 8, 8.5), QColor(0xcf, 0xe8, 0xff), kGreyDark, 0.5);
    QPainterPath m;
    m.moveTo(3.5, 13);
    m.lineTo(6.5, 8.5);
    m.lineTo(8.5, 11);
    m.lineTo(9.8, 9.6);
    m.lineTo(11.5, 13);
    m.closeSubpath();
    shape(p, m, kGreen, QColor(), 0);
  } else {
    page(p, QRectF(3.5, 4.5, 8, 9.5));
  }
}
void twoDocuments(QPainter& p) {
  page(p, QRectF(1, 1, 9, 11));
  page(p, QRectF(5.5, 4.5, 9, 11));
}
void musicNotes(QPainter& p) {
  ellipse(p, QRectF(1.5, 10, 3.4, 2.8), kBlueDark, QColor(), 0);
  ellipse(p, QRectF(7, 8.6, 3.4, 2.8), kBlueDark, QColor(), 0);
  // The stems stand 0.3 units inside the right edge of their heads, and the slanted beam starts
  // exactly at the tops of both stems. The three have to move together.
  line(p, {4.6, 11.2}, {4.6, 3.2}, kBlueDark, 1.0);
  line(p, {10.1, 9.8}, {10.1, 1.8}, kBlueDark, 1.0);
  QPainterPath beam;
  beam.moveTo(4.6, 3.2);
  beam.lineTo(10.1, 1.8);
  beam.lineTo(10.1, 3.6);
  beam.lineTo(4.6, 5);
  beam.closeSubpath();
  shape(p, beam, kBlueDark, QColor(), 0);
}
// Draws an open tray with an arrow leaving it (up) or entering it. The arrow is drawn after the
// tray, so it stays visible over the notch.
void tray(QPainter& p, bool up, const QColor& arrow) {
  QPainterPath t;
  t.moveTo(1, 9);
  t.lineTo(4, 9);
  t.lineTo(5, 11);
  t.lineTo(11, 11);
  t.lineTo(12, 9);
  t.lineTo(15, 9);
  t.lineTo(15, 15);
  t.lineTo(1, 15);
  t.closeSubpath();
  shape(p, t, kGreyLight, kGreyDark, 0.8);
  if (up) {
    upArrow(p, {8, 10}, 9.5, arrow, 2.2);
  } else {
    p.save();
    // Turns the up arrow into a down arrow by mapping y to 11 - y. The tail at 10.5 lands at 0.5
    // and the tip at 0.5 lands at 10.5, just above the bottom of the notch at 11. The flip has to
    // be undone for later drawing.
    p.translate(0, 11);
    p.scale(1, -1);
    upArrow(p, {8, 10.5}, 10, arrow, 2.2);
    p.restore();
  }
}
void spreadsheet(QPainter& p) {
  rect(p, QRectF(1, 1.5, 14, 13), Qt::white, kGreenDark, 0.9, 1);
  rect(p, QRectF(1, 1.5, 14, 3), kGreen, kGreenDark, 0.6, 1);
  for (qreal x : {5.5, 10.0}) line(p, {x, 4.5}, {x, 14.5}, QColor(0x8c, 0xc0, 0x94), 0.7);
  for (qreal y : {7.8, 11.1}) line(p, {1, y}, {15, y}, QColor(0x8c, 0xc0, 0x94), 0.7);
}
// Everything is derived from r and c, so the same globe works at full size and inside the small
// web page picture. The fill is a lighter shade of c, the lines a darker one.
void globe(QPainter& p, QRectF r, const QColor& c) {
  ellipse(p, r, c.lighter(150), c.darker(130), 0.9);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(c.darker(130), 0.7));
  p.drawEllipse(QRectF(r.center().x() - r.width() / 4, r.top(), r.width() / 2, r.height()));
  p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  // The parallels lie at 28 and 72 percent of the height, equally far from the equator. At those
  // heights the circle is narrower, and the inset of 1.2 keeps the line ends inside it for both
  // sizes used here.
  p.drawLine(QPointF(r.left() + 1.2, r.top() + r.height() * 0.28),
             QPointF(r.right() - 1.2, r.top() + r.height() * 0.28));
  p.drawLine(QPointF(r.left() + 1.2, r.top() + r.height() * 0.72),
             QPointF(r.right() - 1.2, r.top() + r.height() * 0.72));
}
void sigma(QPainter& p, const QColor& c) {
  QPainterPath s;
  s.moveTo(12.5, 3.5);
  s.lineTo(12.5, 2);
  s.lineTo(3.5, 2);
  s.lineTo(8.5, 8);
  s.lineTo(3.5, 14);
  s.lineTo(12.5, 14);
  s.lineTo(12.5, 12.5);
  // The sign is an open stroke, so a leftover brush would fill the space between its arms.
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(c, 1.8));
  p.drawPath(s);
}
void cup(QPainter& p) {
  QPainterPath c;
  c.moveTo(4, 2);
  c.lineTo(12, 2);
  c.cubicTo(12, 8, 10, 9.5, 8, 9.5);
  c.cubicTo(6, 9.5, 4, 8, 4, 2);
  c.closeSubpath();
  shape(p, c, kYellow, kYellowDark, 0.8);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(kYellowDark, 0.9));
  // Each handle is half of a small circle: 180 degrees from twelve o'clock for the left one, and
  // 180 degrees from six o'clock for the right one. The bowl's side hides no part of them, as they
  // are drawn later.
  p.drawArc(QRectF(1.5, 3, 4, 4), 90 * 16, 180 * 16);
  p.drawArc(QRectF(10.5, 3, 4, 4), 270 * 16, 180 * 16);
  line(p, {8, 9.5}, {8, 12}, kYellowDark, 1.2);
  rect(p, QRectF(4.5, 12, 7, 2.4), kYellowDark, kYellowDark, 0.5, 0.6);
}
void building(QPainter& p) {
  QPainterPath roof;
  roof.moveTo(1.5, 5.5);
  roof.lineTo(8, 1.5);
  roof.lineTo(14.5, 5.5);
  roof.closeSubpath();
  shape(p, roof, QColor(0xb0, 0x7a, 0x4b), QColor(0x7a, 0x52, 0x2e), 0.7);
  rect(p, QRectF(2.5, 5.5, 11, 9), QColor(0xe8, 0xdc, 0xc4), QColor(0x7a, 0x52, 0x2e), 0.7);
  for (qreal x : {4.0, 7.3, 10.6})
    rect(p, QRectF(x, 7, 1.6, 5.5), QColor(0x90, 0x80, 0x6a), QColor(), 0);
}
void envelope(QPainter& p) {
  rect(p, QRectF(1, 4, 12, 9), Qt::white, kGreyDark, 0.8);
  QPainterPath v;
  v.moveTo(1, 4);
  v.lineTo(7, 9);
  v.lineTo(13, 4);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(kGreyDark, 0.8));
  p.drawPath(v);
  // The arrow runs along the envelope's lower edge and covers part of it. Its stem ends at 14.4,
  // inside the head that reaches 15.8.
  line(p, {9, 13}, {14.4, 13}, kGreen, 1.8);
  QPainterPath h;
  h.moveTo(13, 10.6);
  h.lineTo(15.8, 13);
  h.lineTo(13, 15.4);
  h.closeSubpath();
  shape(p, h, kGreen, kGreen, 0.4);
}
void star(QPainter& p, QPointF c = {8, 8}, qreal R = 7, const QColor& fill = kYellow) {
  QPainterPath s;
  // The qualified name matters: core::paint::star supplies the corner points, while the plain name
  // would mean this function. The inner radius is 0.42 of the outer one, for example 2.94 for R =
  // 7. addPolygon leaves the path open, hence the closeSubpath after it.
  s.addPolygon(core::paint::star(c, R, R * 0.42));
  s.closeSubpath();
  shape(p, s, fill, fill.darker(150), 0.7);
}
// Draws a small landscape in r, with hills placed by fractions of its size. framed only changes
// the border, to a thicker brown one.
void pictureFrame(QPainter& p, QRectF r, bool framed) {
  rect(p, r, QColor(0xcf, 0xe8, 0xff), framed ? QColor(0x8b, 0x5a, 0x2b) : kGreyDark,
       framed ? 1.4 : 0.7);
  QPainterPath m;
  m.moveTo(r.left() + 0.8, r.bottom() - 0.8);
  m.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
  m.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
  m.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
  m.lineTo(r.right() - 0.8, r.bottom() - 0.8);
  m.closeSubpath();
  shape(p, m, kGreen, QColor(), 0);
  // Width is used for both diameters, which keeps the sun round in a rectangle that isn't square.
  ellipse(p, QRectF(r.right() - r.width() * 0.32, r.top() + 1, r.width() * 0.18, r.width() * 0.18),
          kYellow, QColor(), 0);
}
void listLines(QPainter& p) {
  for (int i = 0; i < 4; ++i) {
    const qreal y = 2.5 + i * 3.6;
    rect(p, QRectF(1.5, y - 1, 2, 2), kBlue, QColor(), 0);
    line(p, {5, y}, {14.5, y}, kGreyDark, 1.2);
  }
}
// The connectors are centred on the boxes: side boxes 4.4 wide starting at 0.8 and 10.8 have their
// middle at x = 3 and 13. The middle box hangs lower, at 11.2, so its connector is drawn
// separately and longer.
void treeStructure(QPainter& p) {
  rect(p, QRectF(5.5, 1, 5, 3.4), kBlue, kBlueDark, 0.6, 0.6);
  line(p, {8, 4.4}, {8, 7}, kGreyDark, 0.9);
  line(p, {3, 7}, {13, 7}, kGreyDark, 0.9);
  for (qreal x : {3.0, 13.0}) line(p, {x, 7}, {x, 9.5}, kGreyDark, 0.9);
  for (qreal x : {0.8, 10.8}) rect(p, QRectF(x, 9.5, 4.4, 3.4), kGreen, kGreenDark, 0.6, 0.6);
  line(p, {8, 7}, {8, 11.2}, kGreyDark, 0.9);
  rect(p, QRectF(5.8, 11.2, 4.4, 3.4), kYellow, kYellowDark, 0.6, 0.6);
}
void windowTable(QPainter& p) {
  rect(p, QRectF(1, 1.5, 14, 13), Qt::white, kBlueDark, 0.8, 0.8);
  rect(p, QRectF(1, 1.5, 14, 2.6), kBlue, kBlueDark, 0.6, 0.8);
  for (qreal x : {5.0, 9.5}) line(p, {x, 4.1}, {x, 14.5}, kGrey, 0.7);
  for (qreal y : {7.0, 10.0}) line(p, {1, y}, {15, y}, kGrey, 0.7);
}
void scissors(QPainter& p) {
  line(p, {4, 1.5}, {10.5, 10}, kGreyDark, 1.3);
  line(p, {12, 1.5}, {5.5, 10}, kGreyDark, 1.3);
  // The two rings sit under opposite blades, since the blades cross at x = 8 on their way down.
  ellipse(p, QRectF(2, 9.5, 4.5, 4.5), QColor(), kRed, 1.3);
  ellipse(p, QRectF(9.5, 9.5, 4.5, 4.5), QColor(), kRed, 1.3);
}
void speaker(QPainter& p) {
  QPainterPath s;
  s.moveTo(1.5, 6);
  s.lineTo(4.5, 6);
  s.lineTo(8.5, 2.5);
  s.lineTo(8.5, 13.5);
  s.lineTo(4.5, 10);
  s.lineTo(1.5, 10);
  s.closeSubpath();
  shape(p, s, kGreyDark, kGreyDark, 0.6);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(kBlue, 1.1));
  // A start of -60 degrees and a span of 120 centre each sound wave on three o'clock. Both
  // rectangles have their middle at y = 8, level with the speaker.
  p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
  p.drawArc(QRectF(6.5, 2.5, 8, 11), -60 * 16, 120 * 16);
}
// The three faces share the corner (8, 7.5) and meet along common edges. Moving one of these
// points in a single face would open a gap.
void cube(QPainter& p) {
  QPainterPath top, left, right;
  top.moveTo(8, 1.5);
  top.lineTo(14, 4.5);
  top.lineTo(8, 7.5);
  top.lineTo(2, 4.5);
  top.closeSubpath();
  left.moveTo(2, 4.5);
  left.lineTo(8, 7.5);
  left.lineTo(8, 14.5);
  left.lineTo(2, 11.5);
  left.closeSubpath();
  right.moveTo(8, 7.5);
  right.lineTo(14, 4.5);
  right.lineTo(14, 11.5);
  right.lineTo(8, 14.5);
  right.closeSubpath();
  shape(p, top, kYellow, kGreyDark, 0.6);
  shape(p, left, kRed, kGreyDark, 0.6);
  shape(p, right, kBlue, kGreyDark, 0.6);
}
// Drawn from back to front. Each sheet starts 2 units further left and 2.5 lower than the one
// before, and only the front one shows a picture.
void stackedPictures(QPainter& p) {
  rect(p, QRectF(5, 1, 10, 8), QColor(0xdd, 0xdd, 0xdd), kGreyDark, 0.6);
  rect(p, QRectF(3, 3.5, 10, 8), QColor(0xee, 0xee, 0xee), kGreyDark, 0.6);
  pictureFrame(p, QRectF(1, 6, 10, 8.5), false);
}
void pdf(QPainter& p) {
  // Text lines are left out because the red band with the letters covers the middle of the sheet.
  page(p, QRectF(2.5, 1, 11, 14), false);
  rect(p, QRectF(1, 7.5, 12, 5), kRed, kRedDark, 0.5, 0.8);
  text(p, QRectF(1, 7.5, 12, 5), QStringLiteral("PDF"), 4.2, Qt::white);
}
void binoculars(QPainter& p) {
  for (qreal x : {1.0, 9.0}) {
    rect(p, QRectF(x + 1, 2.5, 4, 5), kGreyDark, QColor(0x22, 0x22, 0x22), 0.6, 1);
    ellipse(p, QRectF(x, 6.5, 6, 7.5), QColor(0x33, 0x33, 0x33), QColor(0x11, 0x11, 0x11), 0.6);
    ellipse(p, QRectF(x + 1.2, 8, 3.6, 4.5), QColor(0x5d, 0x9c, 0xec), QColor(), 0);
  }
  // The bridge spans x = 6 to 10, exactly the gap between the two tubes, which end at 6 and begin
  // at 10.
  rect(p, QRectF(6, 5, 4, 3.5), kGreyDark, QColor(0x22, 0x22, 0x22), 0.6);
}
void medal(QPainter& p) {
  QPainterPath ribbonL, ribbonR;
  ribbonL.moveTo(3.5, 1);
  ribbonL.lineTo(6.5, 1);
  ribbonL.lineTo(9, 7);
  ribbonL.lineTo(6.5, 7.5);
  ribbonL.closeSubpath();
  ribbonR.moveTo(12.5, 1);
  ribbonR.lineTo(9.5, 1);
  ribbonR.lineTo(7, 7);
  ribbonR.lineTo(9.5, 7.5);
  ribbonR.closeSubpath();
  shape(p, ribbonL, kBlue, kBlueDark, 0.5);
  shape(p, ribbonR, kRed, kRedDark, 0.5);
  // The disc goes over the lower ends of the crossed ribbons. Its centre is (8, 11), which the
  // star repeats; the gradient centre is moved up and left for a highlight.
  QRadialGradient g(QPointF(7, 9), 6);
  g.setColorAt(0, QColor(0xff, 0xec, 0x8b));
  g.setColorAt(1, QColor(0xe0, 0xa8, 0x00));
  p.setBrush(g);
  p.setPen(pen(kYellowDark, 0.8));
  p.drawEllipse(QRectF(3.5, 6.5, 9, 9));
  star(p, {8, 11}, 2.8, QColor(0xfa, 0xd4, 0x4a));
}
void barChart(QPainter& p) {
  line(p, {1.5, 14.5}, {14.5, 14.5}, kGreyDark, 1.0);
  line(p, {1.5, 1.5}, {1.5, 14.5}, kGreyDark, 1.0);
  // Top and height of each bar add up to 14.5, the height of the axis line. A change to one of
  // them needs the opposite change in the other, or the bar leaves the axis.
  rect(p, QRectF(3, 8, 3, 6.5), kBlue, kBlueDark, 0.5);
  rect(p, QRectF(7, 4, 3, 10.5), kGreen, kGreenDark, 0.5);
  rect(p, QRectF(11, 10, 3, 4.5), kRed, kRedDark, 0.5);
}
void network(QPainter& p) {
  line(p, {8, 5.5}, {8, 9}, kGreyDark, 1.0);
  line(p, {3, 9}, {13, 9}, kGreyDark, 1.0);
  for (qreal x : {3.0, 13.0}) line(p, {x, 9}, {x, 10.5}, kGreyDark, 1.0);
  rect(p, QRectF(5, 1, 6, 4.5), QColor(0xcf, 0xe8, 0xff), kBlueDark, 0.8, 0.5);
  for (qreal x : {0.5, 10.5})
    rect(p, QRectF(x, 10.5, 5, 4), QColor(0xcf, 0xe8, 0xff), kBlueDark, 0.8, 0.5);
  // The third cable runs down between the two lower boxes, which leave x = 5.5 to 10.5 free.
  line(p, {8, 9}, {8, 14.5}, kGreyDark, 1.0);
}
void door(QPainter& p) {
  rect(p, QRectF(2, 1, 8, 14), QColor(0x8d, 0x5b, 0x33), QColor(0x5a, 0x38, 0x1c), 0.8);
  // The leaf is hinged on the frame's left side. Its free edge is shorter than the frame and
  // shifted down by up to 1.5 units, which makes it look ajar.
  QPainterPath leaf;
  leaf.moveTo(2, 1);
  leaf.lineTo(7, 2.5);
  leaf.lineTo(7, 15.5);
  leaf.lineTo(2, 15);
  leaf.closeSubpath();
  shape(p, leaf, QColor(0xb0, 0x7a, 0x4b), QColor(0x5a, 0x38, 0x1c), 0.7);
  ellipse(p, QRectF(5.5, 8, 1.2, 1.2), kYellow, QColor(), 0);
  line(p, {8.5, 8}, {14, 8}, kGreen, 2.0);
  QPainterPath h;
  h.moveTo(12.5, 5.2);
  h.lineTo(15.8, 8);
  h.lineTo(12.5, 10.8);
  h.closeSubpath();
  shape(p, h, kGreen, kGreen, 0.4);
}
void painting(QPainter& p) {
  rect(p, QRectF(1, 2, 14, 12), QColor(0xc8, 0x9a, 0x4a), QColor(0x7a, 0x55, 0x2c), 0.8);
  // The inner picture keeps 1.8 units of the brown board visible on all four sides.
  pictureFrame(p, QRectF(2.8, 3.8, 10.4, 8.4), false);
}
void key(QPainter& p) {
  ellipse(p, QRectF(1, 1, 6, 6), QColor(), kYellowDark, 2.0);
  line(p, {6, 6}, {12, 12}, kYellowDark, 2.0);
  // Both teeth start on the diagonal shaft and stand at a right angle to it, since x falls by as
  // much as y rises.
  line(p, {9.5, 9.5}, {8, 11}, kYellowDark, 1.8);
  line(p, {11, 11}, {9.5, 12.5}, kYellowDark, 1.8);
}
void book(QPainter& p) {
  QPainterPath l, r;
  l.moveTo(8, 4);
  l.cubicTo(6, 2.5, 3, 2.5, 1, 3.5);
  l.lineTo(1, 13.5);
  l.cubicTo(3, 12.5, 6, 12.5, 8, 14);
  l.closeSubpath();
  // The right page mirrors the left one, with x replaced by 16 - x, and both meet at the spine x =
  // 8. The text lines below follow the same rule and dip 0.3 units towards the spine.
  r.moveTo(8, 4);
  r.cubicTo(10, 2.5, 13, 2.5, 15, 3.5);
  r.lineTo(15, 13.5);
  r.cubicTo(13, 12.5, 10, 12.5, 8, 14);
  r.closeSubpath();
  shape(p, l, Qt::white, kBlueDark, 0.8);
  shape(p, r, Qt::white, kBlueDark, 0.8);
  for (qreal y : {6.0, 8.0, 10.0}) {
    line(p, {2.5, y}, {6.5, y + 0.3}, kGrey, 0.6);
    line(p, {9.5, y + 0.3}, {13.5, y}, kGrey, 0.6);
  }
}
void film(QPainter& p) {
  rect(p, QRectF(2, 1, 12, 14), QColor(0x33, 0x33, 0x33), QColor(0x11, 0x11, 0x11), 0.6, 0.6);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Five holes at a spacing of 2.7 start at y = 2 and end at 14.2, inside the strip that reaches
  // 15. The pen is off so that the holes stay plain white.
  for (int i = 0; i < 5; ++i) {
    p.drawRect(QRectF(2.8, 2 + i * 2.7, 1.4, 1.4));
    p.drawRect(QRectF(11.8, 2 + i * 2.7, 1.4, 1.4));
  }
  rect(p, QRectF(5.2, 2, 5.6, 5.5), QColor(0x7f, 0xb8, 0xf0), QColor(), 0);
  rect(p, QRectF(5.2, 8.5, 5.6, 5.5), QColor(0xf0, 0xb8, 0x7f), QColor(), 0);
}
void info(QPainter& p) {
  // The letter is built from a dot and a bar instead of text, so it doesn't depend on a font.
  ellipse(p, QRectF(1, 1, 14, 14), kBlue, kBlueDark, 0.8);
  ellipse(p, QRectF(7, 3.2, 2, 2), Qt::white, QColor(), 0);
  rect(p, QRectF(7.1, 6.5, 1.8, 6.3), Qt::white, QColor(), 0, 0.5);
}
void calculator(QPainter& p) {
  rect(p, QRectF(2.5, 1, 11, 14), QColor(0x4a, 0x4f, 0x57), QColor(0x2a, 0x2e, 0x33), 0.7, 1.2);
  rect(p, QRectF(4, 2.5, 8, 3), QColor(0xc8, 0xe6, 0xc9), QColor(), 0, 0.4);
  // Keys are placed at x = 4, 6.8 and 9.6 and at y = 7, 9.6 and 12.2. The condition in the fill
  // colours only the last key, at the lower right, orange.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      rect(p, QRectF(4 + c * 2.8, 7 + r * 2.6, 2.1, 1.9),
           c == 2 && r == 2 ? QColor(0xf5, 0x8c, 0x1e) : Qt::white, QColor(), 0, 0.3);
}
void bulb(QPainter& p) {
  QRadialGradient g(QPointF(7, 5), 6);
  g.setColorAt(0, QColor(0xff, 0xf6, 0xb0));
  g.setColorAt(1, kYellow);
  p.setBrush(g);
  p.setPen(pen(kYellowDark, 0.8));
  QPainterPath b;
  b.addEllipse(QRectF(2.5, 0.8, 11, 10));
  p.drawPath(b);
  rect(p, QRectF(5.5, 10.5, 5, 3.5), kGrey, kGreyDark, 0.6, 0.5);
  line(p, {5.5, 12.2}, {10.5, 12.2}, kGreyDark, 0.5);
  // The red bar and the dot under it form an exclamation mark on the glass. They come after the
  // bulb, whose fill would hide them.
  rect(p, QRectF(7.2, 2.6, 1.6, 4.6), kRed, QColor(), 0, 0.4);
  ellipse(p, QRectF(7.2, 7.8, 1.6, 1.6), kRed, QColor(), 0);
}
void webcam(QPainter& p) {
  ellipse(p, QRectF(2.5, 1, 11, 11), QColor(0xee, 0xee, 0xee), kGreyDark, 0.8);
  ellipse(p, QRectF(5, 3.5, 6, 6), QColor(0x22, 0x33, 0x55), QColor(0x11, 0x11, 0x11), 0.6);
  ellipse(p, QRectF(6.5, 5, 2, 2), QColor(0x9e, 0xc8, 0xff), QColor(), 0);
  rect(p, QRectF(4, 12.5, 8, 2.5), kGreyDark, QColor(), 0, 0.8);
}
void podium(QPainter& p) {
  // Top and height of each of the three blocks add up to 15, so they stand on one line. The middle
  // is highest and the left is higher than the right.
  rect(p, QRectF(5.5, 6, 5, 9), kBlue, kBlueDark, 0.6);
  rect(p, QRectF(1, 9, 4.5, 6), kBlue.lighter(130), kBlueDark, 0.6);
  rect(p, QRectF(10.5, 11, 4.5, 4), kBlue.lighter(150), kBlueDark, 0.6);
  text(p, QRectF(5.5, 6, 5, 9), QStringLiteral("1"), 4.5, Qt::white);
  star(p, {8, 3}, 2.6);
}
void webPage(QPainter& p) {
  rect(p, QRectF(1, 1.5, 14, 13), Qt::white, kBlueDark, 0.8, 0.8);
  rect(p, QRectF(1, 1.5, 14, 2.8), kBlue, kBlueDark, 0.6, 0.8);
  globe(p, QRectF(5, 6, 7.5, 7.5), QColor(0x2a, 0x9d, 0xd6));
}
// The pressed variant changes only colours, with a green header and a pale green sheet. The grid
// and marks stay in place, so the picture doesn't jump when the state changes.
void scoreSheet(QPainter& p, bool pressed) {
  rect(p, QRectF(1, 2, 14, 12), pressed ? QColor(0xe3, 0xf2, 0xe5) : Qt::white, kGreyDark, 0.8,
       0.8);
  rect(p, QRectF(1, 2, 14, 2.6), pressed ? kGreen : kBlue, QColor(), 0, 0.8);
  for (qreal x : {5.5, 10.0}) line(p, {x, 4.6}, {x, 14}, kGrey, 0.6);
  for (qreal y : {7.7, 10.8}) line(p, {1, y}, {15, y}, kGrey, 0.6);
  // The text rectangles are the grid cells themselves: columns split at 5.5 and 10, rows at 4.6,
  // 7.7 and 10.8. Moving a grid line means moving these too.
  text(p, QRectF(5.5, 4.6, 4.5, 3.1), QStringLiteral("9.5"), 2.3, kBlueDark);
  text(p, QRectF(10, 4.6, 5, 3.1), QStringLiteral("8.7"), 2.3, kBlueDark);
  text(p, QRectF(5.5, 7.7, 4.5, 3.1), QStringLiteral("9.1"), 2.3, kBlueDark);
}
void magnifier(QPainter& p) {
  // The lens has an alpha of 200 out of 255, so what was drawn before still shows faintly through
  // it.
  ellipse(p, QRectF(1.5, 1.5, 9, 9), QColor(0xd6, 0xea, 0xff, 200), kGreyDark, 1.5);
  line(p, {9.2, 9.2}, {14.2, 14.2}, QColor(0x6b, 0x47, 0x24), 2.6);
}

// Maps a popup picture number to its drawing. Numbers 0 to 60 each have a case, and several share
// one. Anything else, including the -1 that marks a popup item without a picture, gets the plain
// sheet, so a caller has to test for -1 itself.
Draw popupDraw(int n) {
  switch (n) {
    case 0:
      return [](QPainter& p) {
        disc(p);
        badgeTick(p);
      };
    case 1:
      return [](QPainter& p) {
        disc(p);
        badgePlus(p);
      };
    case 2:
      return [](QPainter& p) {
        disc(p);
        badgeCross(p);
      };
    case 3:
    case 44:
      return [](QPainter& p) {
        calendar(p);
        badgePlus(p);
      };
    case 4: return [](QPainter& p) { page(p); };
    case 5: return [](QPainter& p) { branches(p); };
    case 6:
      return [](QPainter& p) {
        line(p, {4, 1.5}, {4, 14.5}, kGreyDark, 1.2);
        upArrow(p, {10, 14}, 12, kGreen, 2.2);
      };
    case 7:
      return [](QPainter& p) {
        compasses(p);
        badgeTick(p);
      };
    case 8:
      return [](QPainter& p) {
        compasses(p);
        badgePlus(p);
      };
    case 9:
      return [](QPainter& p) {
        compasses(p);
        badgeCircular(p, kBlue);
      };
    case 10:
      return [](QPainter& p) {
        compasses(p);
        badgeMinus(p);
      };
    case 11:
      return [](QPainter& p) {
        clock(p);
        badgePlus(p);
      };
    case 12:
      return [](QPainter& p) {
        folder(p);
        badgePlus(p);
      };
    case 13:
      return [](QPainter& p) {
        calendar(p);
        badgeTick(p);
      };
    case 14:
      return [](QPainter& p) {
        calendar(p);
        badgeCross(p);
      };
    case 15:
      return [](QPainter& p) {
        clock(p);
        badgeTick(p);
      };
    case 16:
      return [](QPainter& p) {
        clock(p);
        badgeCross(p);
      };
    case 17:
      return [](QPainter& p) {
        woman(p);
        badgePlus(p);
      };
    case 18:
      return [](QPainter& p) {
        folder(p);
        badgeMinus(p);
      };
    case 19:
      return [](QPainter& p) {
        folder(p);
        badgePencil(p);
      };
    case 20:
      return [](QPainter& p) {
        woman(p);
        badgeTick(p);
      };
    case 21:
      return [](QPainter& p) {
        // The grey figure goes first and lies partly behind the coloured one, which is shifted 1
        // unit left to leave more of it visible.
        silhouette(p, 5.5, QColor(0xb0, 0xb0, 0xb0));
        woman(p, -1);
      };
    case 22:
    case 34:
      return [](QPainter& p) {
        // The figure at the back is drawn first; the dresses overlap between about x = 6.4 and
        // 7.9.
        woman(p, 5, QColor(0x7b, 0x1f, 0xa2));
        woman(p, -1.5);
      };
    case 23:
    case 52: return [](QPainter& p) { clipboard(p); };
    case 24:
      return [](QPainter& p) {
        woman(p);
        badgeCross(p);
      };
    case 25: return [](QPainter& p) { windowTable(p); };
    case 26:
      return [](QPainter& p) {
        musicNotes(p);
        badgePlus(p);
      };
    case 27:
      return [](QPainter& p) {
        musicNotes(p);
        badgeCross(p);
      };
    case 28:
    case 50: return [](QPainter& p) { twoDocuments(p); };
    case 29: return [](QPainter& p) { speaker(p); };
    case 30: return [](QPainter& p) { tray(p, true, kBlue); };
    case 31: return [](QPainter& p) { circularArrows(p, QRectF(2.5, 2.5, 11, 11), kGreen, 1.9); };
    case 32: return [](QPainter& p) { listLines(p); };
    case 33: return [](QPainter& p) { treeStructure(p); };
    case 35:
    case 42:
    case 48:
    case 53: return [](QPainter& p) { badgeCross(p, {8, 8}, 5); };
    case 36:
      return [](QPainter& p) {
        man(p);
        badgeCross(p);
      };
    case 37:
    case 47:
      return [](QPainter& p) {
        // The sheet sits 1 unit further left than its default, which gives the pencil more room.
        page(p, QRectF(1.5, 1, 10, 14));
        badgePencil(p);
      };
    case 38:
      return [](QPainter& p) {
        man(p);
        badgePlus(p);
      };
    case 39:
      return [](QPainter& p) {
        folder(p);
        pictureFrame(p, QRectF(7.5, 7.5, 8, 7), false);
      };
    case 40: return [](QPainter& p) { clipboard(p, true); };
    case 41: return [](QPainter& p) { stackedPictures(p); };
    case 43:
      return [](QPainter& p) {
        calendar(p);
        badgePencil(p);
      };
    case 45: return [](QPainter& p) { cube(p); };
    case 46:
      return [](QPainter& p) {
        // Centred at 8,8 because the plus is the whole picture here and not a badge on something.
        badgePlus(p, {8, 8});
        p.save();
        p.restore();
      };
    case 49: return [](QPainter& p) { bust(p); };
    case 51: return [](QPainter& p) { scissors(p); };
    case 54: return [](QPainter& p) { sigma(p, kBlueDark); };
    case 55:
      return [](QPainter& p) {
        sigma(p, kBlueDark);
        strike(p);
      };
    case 56:
      return [](QPainter& p) {
        cup(p);
        strike(p);
      };
    case 57:
      return [](QPainter& p) {
        building(p);
        strike(p);
      };
    case 58:
      return [](QPainter& p) {
        woman(p, 2.5);
        strike(p);
      };
    case 59: return [](QPainter& p) { envelope(p); };
    case 60: return [](QPainter& p) { star(p); };
    default: return [](QPainter& p) { page(p); };
  }
}

// Maps a main menu number, 0 to 25, to its drawing. The numbers are unrelated to the popup ones: 8
// means blue circular arrows here but compasses with a plus there. Other values give the plain
// sheet.
Draw menuDraw(int n) {
  switch (n) {
    case 0:
      return [](QPainter& p) {
        disc(p);
        badgePlus(p);
      };
    case 1: return [](QPainter& p) { branches(p, kGreen); };
    case 2: return [](QPainter& p) { podium(p); };
    case 3: return [](QPainter& p) { spreadsheet(p); };
    case 4: return [](QPainter& p) { door(p); };
    case 5: return [](QPainter& p) { page(p); };
    case 6: return [](QPainter& p) { binoculars(p); };
    case 7: return [](QPainter& p) { painting(p); };
    case 8: return [](QPainter& p) { circularArrows(p, QRectF(2.5, 2.5, 11, 11), kBlue, 1.9); };
    case 9: return [](QPainter& p) { tray(p, true, kBlue); };
    case 10: return [](QPainter& p) { tray(p, false, kBlue); };
    case 11:
      return [](QPainter& p) {
        key(p);
        badgePlus(p);
      };
    case 12: return [](QPainter& p) { book(p); };
    case 13: return [](QPainter& p) { film(p); };
    case 14: return [](QPainter& p) { webPage(p); };
    case 15: return [](QPainter& p) { globe(p, QRectF(1.5, 1.5, 13, 13), kBlue); };
    case 16: return [](QPainter& p) { info(p); };
    case 17: return [](QPainter& p) { folder(p, true); };
    case 18: return [](QPainter& p) { calculator(p); };
    case 19: return [](QPainter& p) { calendar(p, QRectF(1.5, 2, 13, 12.5)); };
    case 20: return [](QPainter& p) { bulb(p); };
    case 21: return [](QPainter& p) { pdf(p); };
    case 22: return [](QPainter& p) { medal(p); };
    case 23: return [](QPainter& p) { barChart(p); };
    case 24: return [](QPainter& p) { network(p); };
    case 25: return [](QPainter& p) { webcam(p); };
    default: return [](QPainter& p) { page(p); };
  }
}

// Only the listed toolbar numbers have drawings of their own, and they follow no numeric order. A
// new number shows the plain sheet until it gets a case.
Draw toolbarDraw(int n) {
  switch (n) {
    case 2:
      return [](QPainter& p) {
        disc(p);
        badgePlus(p);
      };
    case 17:
      return [](QPainter& p) {
        woman(p, 4.5, QColor(0x7b, 0x1f, 0xa2), 0.9);
        woman(p, -1, kPink, 0.9);
        badgePlus(p);
      };
    case 11: return [](QPainter& p) { scoreSheet(p, false); };
    case 12:
      return [](QPainter& p) {
        scoreSheet(p, true);
        badgeTick(p);
      };
    case 14: return [](QPainter& p) { twoDocuments(p); };
    case 10: return [](QPainter& p) { podium(p); };
    case 15:
      return [](QPainter& p) {
        // The figure has to come before the magnifier, whose translucent lens lies over part of
        // it.
        woman(p, 4.5, kPink, 0.85);
        magnifier(p);
      };
    case 8: return [](QPainter& p) { painting(p); };
    case 13:
      return [](QPainter& p) {
        // The tray covers the lower part of the table from y = 9, while the green header stays
        // visible above it.
        spreadsheet(p);
        tray(p, true, kGreen);
      };
    case 19: return [](QPainter& p) { circularArrows(p, QRectF(2.5, 2.5, 11, 11), kBlue, 1.9); };
    case 6: return [](QPainter& p) { clock(p, QRectF(1.5, 1.5, 13, 13)); };
    default: return [](QPainter& p) { page(p); };
  }
}

}  // namespace

// The three number sets meet only here. Each selector has a default, so the Draw passed to make()
// is never empty.
QIcon menuPicture(int n) { return make(menuDraw(n)); }
QIcon popupPicture(int n) { return make(popupDraw(n)); }
QIcon toolbarPicture(int n) { return make(toolbarDraw(n)); }

// Takes the picture index itself, unlike apparatusComboPicture below, which first translates its
// own numbering.
QPixmap apparatusPicture(int index) { return pictures::apparatusPicture(index); }

QIcon apparatusComboPicture(int n) {
  // Slot 0 is filler so that n can be used as the index directly. Here 1 to 6 become 7 to 12, 9
  // becomes 13, and 7 and 8 become 0. The upper bound of 9 in the next line has to follow the
  // length of this table.
  static const int kIndex[] = {0, 7, 8, 9, 10, 11, 12, 0, 0, 13};
  const int idx = n >= 1 && n <= 9 ? kIndex[n] : 0;
  const Draw d = pictures::apparatusDraw(idx);
  // An empty callback would fail when called, so the caller gets a null icon and can test it with
  // isNull().
  if (!d) return QIcon();
  return make(d, 32);
}

QPixmap placeholderPicture(bool scorePanel) {
  // The image is 53 by 37 pixels, while the drawing below uses a grid of 32 by 22 and keeps 1 unit
  // free around its panel. Like any QPixmap, the result needs a running QGuiApplication.
  return QPixmap::fromImage(
      core::paint::canvas(QSize(53, 37), QSizeF(32, 22), [scorePanel](QPainter& p) {
        if (scorePanel) {
          rect(p, QRectF(1, 1, 30, 20), Qt::white, kGrey, 0.8, 1.5);
          rect(p, QRectF(1, 1, 30, 4.5), QColor(0xbb, 0xd6, 0xf5), QColor(), 0, 1.5);
          for (qreal x : {9.0, 16.0, 23.0}) line(p, {x, 5.5}, {x, 21}, kGreyLight, 0.7);
          for (qreal y : {10.5, 15.5}) line(p, {1, y}, {31, y}, kGreyLight, 0.7);
          // Drawn last and slightly transparent, so the grid lines still show through the star.
          // With radius 4.2 around x = 26.5 it ends at 30.7, just inside the panel's edge at 31.
          star(p, {26.5, 15}, 4.2, QColor(0xf6, 0xc3, 0x1c, 200));
        } else {
          rect(p, QRectF(1, 1, 30, 20), Qt::white, kGrey, 0.8, 1.5);
          // Four rows at y = 4.5, 8.7, 12.9 and 17.1. Each dot is moved up by 1.4, half its
          // diameter, to be level with its line.
          for (int i = 0; i < 4; ++i) {
            const qreal y = 4.5 + i * 4.2;
            ellipse(p, QRectF(3.5, y - 1.4, 2.8, 2.8), QColor(0xbb, 0xd6, 0xf5), QColor(), 0);
            line(p, {8.5, y}, {27, y}, kGreyLight, 1.4);
          }
        }
      }));
}

}  // namespace app::icons
