/*
 * Turns a picture number into a paint function made of simple vector shapes on one 32 x 32 grid,
 * and that function into a pixmap or PNG bytes. apparatusPng checks the range, apparatusPicture
 * has the canvas run what apparatusDraw returns, and pngBytes encodes the result. The small
 * drawing functions keep no state of their own, but several leave their pen and brush set on the
 * painter, so a new one must set what it needs before it draws.
 */
#include "pictures/apparatus.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace pictures {

namespace {

using core::paint::Draw;
using core::paint::ellipse;
using core::paint::line;
using core::paint::pen;
using core::paint::rect;
using core::paint::shape;
using core::paint::text;

const QColor kRed(0xd9, 0x30, 0x2c), kRedDark(0x9a, 0x1b, 0x18);
const QColor kBlueDark(0x1a, 0x47, 0x8f);

// The head, the trunk and the limbs meet on the axis x = 16: the head spans 13.5 to 18.5, and the
// legs start at y = 18 where the trunk ends. Moving one of these points means moving its
// neighbours too. `armsUp` changes the limbs and nothing else.
void figure(QPainter& p, bool armsUp, const QColor& c) {
  ellipse(p, QRectF(13.5, 2, 5, 5), c, QColor(), 0);
  QPainterPath b;
  b.moveTo(16, 7.5);
  b.lineTo(16, 18);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(c, 3));
  p.drawPath(b);
  if (armsUp) {
    p.drawLine(QPointF(16, 9), QPointF(9, 3));
    p.drawLine(QPointF(16, 9), QPointF(23, 3));
    p.drawLine(QPointF(16, 18), QPointF(11, 29));
    p.drawLine(QPointF(16, 18), QPointF(24, 27));
  } else {
    p.drawLine(QPointF(16, 9.5), QPointF(11, 17));
    p.drawLine(QPointF(16, 9.5), QPointF(21, 17));
    p.drawLine(QPointF(16, 18), QPointF(13, 29));
    p.drawLine(QPointF(16, 18), QPointF(19, 29));
  }
}
void rope(QPainter& p) {
  QPainterPath r;
  r.moveTo(7, 26);
  r.cubicTo(2, 6, 30, 6, 25, 26);
  // drawPath also fills an open curve, as if its ends were joined, so a brush left on the painter
  // would colour the area inside the rope.
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(QColor(0x1e, 0x88, 0xe5), 2));
  p.drawPath(r);
  // The handles are drawn around the rope's ends. Their top edge is at 27 - 1 = 26, the height at
  // which the curve stops.
  for (QPointF c : {QPointF(7, 27), QPointF(25, 27)}) {
    p.save();
    p.translate(c);
    rect(p, QRectF(-1.8, -1, 3.6, 6), kRed, kRedDark, 0.7, 1);
    p.restore();
  }
}
void hoop(QPainter& p) {
  ellipse(p, QRectF(4, 4, 24, 24), QColor(), QColor(0xfb, 0x8c, 0x00), 3);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(QColor(0xff, 0xe0, 0xb2), 1));
  // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock: the highlight runs
  // from 100 to 160 degrees, at the upper left of the hoop.
  p.drawArc(QRectF(4, 4, 24, 24), 100 * 16, 60 * 16);
}
void ball(QPainter& p) {
  // The gradient starts up and left of the ball's centre (16, 16), which gives the lit spot. Past
  // its radius of 14 the last colour goes on to the rim.
  QRadialGradient g(QPointF(12, 11), 14);
  g.setColorAt(0, QColor(0xff, 0xab, 0xd0));
  g.setColorAt(1, QColor(0xd8, 0x1b, 0x60));
  p.setBrush(g);
  p.setPen(pen(QColor(0x88, 0x0e, 0x4f), 1));
  p.drawEllipse(QRectF(5, 5, 22, 22));
}
// The path is laid out upright around the origin, which translate puts at (16, 17), so the club
// turns about that point. Without save and restore the second club would start from the first
// one's rotation.
void club(QPainter& p, qreal angle) {
  p.save();
  p.translate(16, 17);
  p.rotate(angle);
  QPainterPath c;
  c.moveTo(0, -14);
  c.cubicTo(1.6, -14, 1.6, -10, 1.2, -7);
  c.cubicTo(4.5, -2, 4.5, 7, 2.2, 11);
  c.lineTo(-2.2, 11);
  c.cubicTo(-4.5, 7, -4.5, -2, -1.2, -7);
  c.cubicTo(-1.6, -10, -1.6, -14, 0, -14);
  shape(p, c, QColor(0x43, 0xa0, 0x47), QColor(0x1b, 0x5e, 0x20), 1);
  ellipse(p, QRectF(-2, -15.5, 4, 3), kRed, kRedDark, 0.6);
  p.restore();
}
void clubs(QPainter& p) {
  club(p, -20);
  club(p, 20);
}
void ribbon(QPainter& p) {
  line(p, {4, 28}, {11, 16}, QColor(0x6d, 0x4c, 0x41), 2);
  QPainterPath r;
  // The curves start at (11, 16), the tip of the stick drawn above, and each goes on from the end
  // of the one before.
  r.moveTo(11, 16);
  r.cubicTo(14, 6, 22, 4, 20, 12);
  r.cubicTo(18, 20, 28, 22, 29, 12);
  r.cubicTo(30, 4, 24, 2, 26, 6);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(QColor(0xe5, 0x39, 0x35), 2.4));
  p.drawPath(r);
}
void rings(QPainter& p) {
  // QColor takes a plain RGB number as opaque, so no alpha byte is needed. The rings overlap
  // between x = 14 and x = 18.
  ellipse(p, QRectF(3, 8, 15, 15), QColor(), QColor(0x3949ab), 2.6);
  ellipse(p, QRectF(14, 8, 15, 15), QColor(), QColor(0xfb8c00), 2.6);
}
void stick(QPainter& p) {
  line(p, {5, 27}, {27, 5}, QColor(0x8d, 0x6e, 0x63), 3);
  line(p, {5, 27}, {8, 24}, QColor(0x5d, 0x40, 0x37), 3.4);
}
void lettering(QPainter& p, const QString& top, const QString& bottom = QString()) {
  if (bottom.isEmpty()) {
    // The size follows the length so that longer text still fits: "1" gets 24, "3+2" gets 13 and
    // the four characters of "Б.П." get 11.5.
    const qreal size = top.size() <= 1 ? 24 : top.size() <= 3 ? 13 : 11.5;
    text(p, QRectF(-2, 0, 36, 32), top, size, kBlueDark);
  } else {
    text(p, QRectF(-2, 0, 36, 16), top, 12, kBlueDark);
    text(p, QRectF(-2, 15, 36, 16), bottom, 12, kRedDark);
  }
}

}  // namespace

// Some numbers share a drawing, such as 8 and 15. Within 7..34 the numbers 24 to 27 and 31 to 34
// have none and give an empty Draw. The colour is captured by value because the returned function
// outlives this call.
Draw apparatusDraw(int i) {
  const QColor c(0x5e, 0x35, 0xb1);
  switch (i) {
    case 7: return [c](QPainter& p) { figure(p, true, c); };
    case 8:
    case 15: return [](QPainter& p) { rope(p); };
    case 9: return [](QPainter& p) { hoop(p); };
    case 10: return [](QPainter& p) { ball(p); };
    case 11:
    case 18: return [](QPainter& p) { clubs(p); };
    case 12: return [](QPainter& p) { ribbon(p); };
    case 13: return [](QPainter& p) { lettering(p, QStringLiteral("3+2")); };
    case 14: return [c](QPainter& p) { figure(p, false, c); };
    case 16: return [](QPainter& p) { rings(p); };
    case 17: return [](QPainter& p) { stick(p); };
    case 19: return [](QPainter& p) { lettering(p, QStringLiteral("1+1"), QStringLiteral("ОБ")); };
    case 20: return [](QPainter& p) { lettering(p, QStringLiteral("1+1"), QStringLiteral("ПР")); };
    case 21:
    case 28: return [](QPainter& p) { lettering(p, QStringLiteral("Б.П.")); };
    case 22:
    case 29: return [](QPainter& p) { lettering(p, QStringLiteral("1")); };
    case 23: return [](QPainter& p) { lettering(p, QStringLiteral("1+1")); };
    case 30: return [](QPainter& p) { lettering(p, QStringLiteral("2+1")); };
    default: return {};
  }
}

QPixmap apparatusPicture(int index) {
  return QPixmap::fromImage(
      core::paint::canvas(QSize(32, 32), QSizeF(32, 32), apparatusDraw(index)));
}

QByteArray pngBytes(const QPixmap& picture) {
  if (picture.isNull()) return {};
  QByteArray bytes;
  // The buffer writes straight into `bytes`, which is declared first so that it outlives the
  // buffer.
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  picture.save(&buf, "PNG");
  return bytes;
}

// The range decides here, not whether a drawing exists: 25 still goes through the canvas and is
// encoded, while 6 and 35 give an empty array.
QByteArray apparatusPng(int index) {
  return index >= 7 && index <= 34 ? pngBytes(apparatusPicture(index)) : QByteArray();
}

}  // namespace pictures
