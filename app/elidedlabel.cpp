#include "app/elidedlabel.h"

#include <QPainter>
#include <algorithm>

namespace app {

QRect ElidedLabel::room() const {
  QRect r = contentsRect().adjusted(std::max(0, indent()), 0, 0, 0);
  const QWidget* p = parentWidget();
  if (!p) return r;
  const QObjectList& kids = p->children();
  for (qsizetype i = kids.indexOf(const_cast<ElidedLabel*>(this)) + 1; i < kids.size(); ++i) {
    const auto* w = qobject_cast<const QWidget*>(kids[i]);
    if (w && !w->isHidden() && w->x() > x() && w->geometry().intersects(geometry()))
      r.setRight(std::min(r.right(), w->x() - x() - 1));
  }
  return r;
}

QString ElidedLabel::shownText() const {
  const int width = room().width();
  // A title too long for its strip drops its remark in brackets first
  // (the hint below says it again), then ends in an ellipsis.
  QString full = text();
  if (fontMetrics().horizontalAdvance(full) > width && full.endsWith(u')')) {
    const qsizetype open = full.lastIndexOf(QStringLiteral(" ("));
    if (open > 0) full = full.left(open);
  }
  return fontMetrics().elidedText(full, Qt::ElideRight, width);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QString shown = shownText();
  p.setPen(palette().color(foregroundRole()));
  p.drawText(room(), int(alignment() | Qt::TextSingleLine), shown);
  setToolTip(shown == text() ? QString() : text());
}

}  // namespace app
