/*
 * Turns drawing callbacks into images and icons. The filled figures all end in shape(), which sets
 * pen and brush on the caller's painter and leaves them set, so each stroke states its own
 * colours. canvas() runs a callback once into an image, while icon() keeps it in an engine that
 * runs it again for each paint or pixmap request, so whatever the callback captures must outlive
 * the icon and its copies.
 */
#include "core/painter.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <cmath>

namespace core::paint {

QPen pen(const QColor& c, qreal w) {
  QPen p(c, w);
  p.setJoinStyle(Qt::RoundJoin);
  p.setCapStyle(Qt::RoundCap);
  return p;
}

void shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line, qreal w) {
  p.setPen(line.isValid() ? pen(line, w) : Qt::NoPen);
  p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
  p.drawPath(path);
}

void rect(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line, qreal w,
          qreal radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  shape(p, path, fill, line, w);
}

void ellipse(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line, qreal w) {
  QPainterPath path;
  path.addEllipse(r);
  shape(p, path, fill, line, w);
}

void ellipse(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& fill, const QColor& line,
             qreal w) {
  ellipse(p, QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), fill, line, w);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal w) {
  p.setPen(pen(c, w));
  p.drawLine(a, b);
}

void text(QPainter& p, const QRectF& r, const QString& t, qreal size, const QColor& c, bool bold) {
  QFont f(QStringLiteral("DejaVu Sans"));
  // Pixel sizes are whole numbers, so the fourfold scale keeps quarter units: 5.3 gives 21 pixels,
  // drawn as 5.25 units. The minimum of 1 is needed because Qt rejects a pixel size of zero.
  f.setPixelSize(qMax(1, int(size * 4)));
  f.setBold(bold);
  p.save();
  p.scale(0.25, 0.25);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(r.x() * 4, r.y() * 4, r.width() * 4, r.height() * 4), Qt::AlignCenter, t);
  p.restore();
}

QPolygonF star(QPointF c, qreal outer, qreal inner) {
  QPolygonF s;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 ? inner : outer;
    // The y axis points down, so -90 degrees is straight up; point 1 follows at -54 degrees on the
    // inner radius.
    const qreal a = qDegreesToRadians(-90 + i * 36.0);
    s << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  return s;
}

QImage canvas(QSize size, QSizeF grid, const Draw& draw) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (draw) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Each axis has its own factor, so a grid of other proportions is stretched.
    if (QSizeF(size) != grid) p.scale(size.width() / grid.width(), size.height() / grid.height());
    draw(p);
  }
  return img;
}

namespace {

class PaintedEngine : public QIconEngine {
 public:
  PaintedEngine(Draw d, qreal grid) : draw_(std::move(d)), grid_(grid) {}
  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::TextAntialiasing);
    const qreal side = qMin(rect.width(), rect.height());
    // Centres the square grid: a 32 by 16 rectangle gives side 16 and a shift of 8 to the right.
    p->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    p->scale(side / grid_, side / grid_);
    if (mode == QIcon::Disabled) p->setOpacity(0.45);
    draw_(*p);
    p->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      // Painted as Normal even when disabled, since the fading follows below; passing the mode on
      // would fade twice. The block ends the painter before the pixels are changed.
      paint(&p, QRect(QPoint(0, 0), size), QIcon::Normal, state);
    }
    if (mode == QIcon::Disabled) {
      for (int y = 0; y < img.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          const int g = qGray(px[x]);
          // Whole-number 45 percent, matching the opacity in paint(): 255 becomes 114.
          const int a = qAlpha(px[x]) * 45 / 100;
          px[x] = qPremultiply(qRgba(g, g, g, a));
        }
      }
    }
    return QPixmap::fromImage(img);
  }
  QIconEngine* clone() const override { return new PaintedEngine(draw_, grid_); }

 private:
  Draw draw_;
  qreal grid_;
};

}  // namespace

// The QIcon owns the engine and deletes it.
QIcon icon(Draw draw, qreal grid) { return QIcon(new PaintedEngine(std::move(draw), grid)); }

}  // namespace core::paint
