/*
 * Draws small apparatus pictures from simple shapes on a 32 by 32 unit canvas, which is scaled to
 * the pixel size asked for. apparatusPicture maps sex and slot to a Kind, and draw paints it with
 * the shared colours and the post and bar helpers.
 */
#include "scoring/artistic/pictures.h"

#include <QPainter>

#include "core/painter.h"

namespace scoring::artistic {
namespace {

namespace paint = core::paint;

const QColor kSteel(90, 90, 110), kWood(176, 120, 64), kLeather(150, 80, 40), kMat(120, 170, 230);

// Posts run from `top` down to y = 29, so the apparatus drawn with them share one floor level.
void post(QPainter& p, qreal x, qreal top) { paint::line(p, {x, top}, {x, 29}, kSteel, 1.6); }
void bar(QPainter& p, qreal y, qreal x0 = 4, qreal x1 = 28) {
  paint::line(p, {x0, y}, {x1, y}, kWood, 2.2);
}

enum class Kind { Floor, Horse, Rings, Vault, Parallel, High, Uneven, Beam };

void draw(QPainter& p, Kind k) {
  switch (k) {
    // The gymnast is painted after the mat because the legs reach y = 17, below the mat's back
    // edge at 16.
    case Kind::Floor: {
      QPainterPath mat;
      mat.moveTo(6, 16);
      mat.lineTo(26, 16);
      mat.lineTo(30, 27);
      mat.lineTo(2, 27);
      mat.closeSubpath();
      paint::shape(p, mat, kMat, kSteel, 1.0);
      paint::ellipse(p, {16, 6}, 2.2, 2.2, kLeather, QColor());
      paint::line(p, {16, 8}, {16, 13}, kLeather, 1.6);
      paint::line(p, {10, 7}, {22, 7}, kLeather, 1.4);
      paint::line(p, {16, 13}, {12, 17}, kLeather, 1.4);
      paint::line(p, {16, 13}, {20, 17}, kLeather, 1.4);
      break;
    }
    case Kind::Horse:
      paint::rect(p, {3, 12, 26, 7}, kLeather, kSteel, 1.0, 3);
      for (qreal x : {11.0, 21.0}) paint::rect(p, {x - 2, 8, 4, 4}, QColor(), kSteel, 1.4, 1);
      post(p, 8, 19);
      post(p, 24, 19);
      break;
    case Kind::Rings:
      paint::line(p, {4, 3}, {28, 3}, kSteel, 1.6);
      // Each strap ends at y = 17, the top of a ring centred at 21 with radius 4.
      for (qreal x : {10.0, 22.0}) {
        paint::line(p, {x, 3}, {x, 17}, kSteel, 1.0);
        paint::ellipse(p, {x, 21}, 4, 4, QColor(), kWood, 2.0);
      }
      break;
    case Kind::Vault:
      paint::rect(p, {6, 9, 20, 6}, kLeather, kSteel, 1.0, 3);
      paint::line(p, {16, 15}, {16, 26}, kSteel, 2.4);
      paint::line(p, {9, 28}, {23, 28}, kSteel, 2.0);
      break;
    case Kind::Parallel:
      // The second bar is shifted by 4 units right and down to suggest depth; the posts stand 3
      // units in from the ends of their own bar.
      bar(p, 11, 3, 25);
      bar(p, 15, 7, 29);
      for (qreal x : {6.0, 22.0}) post(p, x, 11);
      for (qreal x : {10.0, 26.0}) post(p, x, 15);
      break;
    case Kind::High:
      bar(p, 5);
      post(p, 6, 5);
      post(p, 26, 5);
      break;
    case Kind::Uneven:
      bar(p, 6, 3, 20);
      bar(p, 14, 12, 29);
      post(p, 5, 6);
      post(p, 18, 6);
      post(p, 14, 14);
      post(p, 27, 14);
      break;
    case Kind::Beam:
      paint::rect(p, {2, 12, 28, 4}, kWood, kSteel, 0.8, 1);
      post(p, 8, 16);
      post(p, 24, 16);
      break;
  }
}

}  // namespace

QPixmap apparatusPicture(bool man, int n, int size) {
  static const Kind men[] = {Kind::Floor, Kind::Horse,    Kind::Rings,
                             Kind::Vault, Kind::Parallel, Kind::High};
  static const Kind women[] = {Kind::Vault, Kind::Uneven, Kind::Beam, Kind::Floor};
  // The limits must match the lengths of the two tables. Slot 3 is the rings for men and the beam
  // for women; slot 5 for women gives a null pixmap.
  if (n < 1 || n > (man ? 6 : 4)) return QPixmap();
  const Kind k = man ? men[n - 1] : women[n - 1];
  return QPixmap::fromImage(
      paint::canvas(QSize(size, size), QSizeF(32, 32), [k](QPainter& p) { draw(p, k); }));
}

}  // namespace scoring::artistic
