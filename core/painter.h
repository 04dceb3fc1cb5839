#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <functional>

class QPainter;

// The one painter of the program's pictures (menus, toolbar, popups, tree,
// list, apparatus): pictures are drawn at run time on a small grid and
// scaled to the size asked for, so they stay sharp at every size and need
// no image files. Each picture library keeps its own figures and colours and
// draws them with these strokes.
namespace core::paint {

using Draw = std::function<void(QPainter&)>;

// A pen with round caps and joins.
QPen pen(const QColor& c, qreal width = 1.0);

// A path filled with `fill` and outlined with `line` of width `w`; an
// invalid colour leaves the fill or the outline out.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line,
           qreal w = 0.8);
void rect(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line, qreal w = 0.8,
          qreal radius = 0);
void ellipse(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line, qreal w = 0.8);
void ellipse(QPainter& p, QPointF centre, qreal rx, qreal ry, const QColor& fill,
             const QColor& line, qreal w = 0.8);
void line(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal w = 1.0);
// Text centred in `r`, `size` grid units high, drawn at four times the
// grid so that small sizes keep their shape.
void text(QPainter& p, const QRectF& r, const QString& t, qreal size, const QColor& c,
          bool bold = true);
// A five-pointed star around `c`, first point straight up.
QPolygonF star(QPointF c, qreal outer, qreal inner);

// `size` pixels, transparent, with `draw` painting on a grid of `grid`
// units scaled to fill it (antialiased).
QImage canvas(QSize size, QSizeF grid, const Draw& draw);
// An icon painted at whatever size is asked for, on a square grid of
// `grid` units; its disabled form is grey and faint.
QIcon icon(Draw draw, qreal grid = 16);

}  // namespace core::paint
