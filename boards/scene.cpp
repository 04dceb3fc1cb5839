/*
 * Keeps a board's boxes in a vector, with a map from name to position for lookup. Boxes are stored
 * relative to their container, so position and visibility are worked out by following parent names
 * upwards. The functions at the end convert between window pixels and twips and pick font sizes.
 */
#include "boards/scene.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <stdexcept>

namespace boards {

// A known name gets only its new box, so laying out again keeps text and look. The reference holds
// until the next new item, which may move the vector's storage.
Item& Scene::add(const QString& name, ItemKind kind, QRectF box, const QString& parent) {
  auto i = index_.find(name);
  if (i != index_.end()) {
    Item& it = items_[i->second];
    it.box = box;
    return it;
  }
  Item it;
  it.name = name;
  it.kind = kind;
  it.box = box;
  it.parent = parent;
  it.order = int(items_.size());
  if (kind != ItemKind::Text) it.reacts = kind == ItemKind::Panel;
  index_[name] = items_.size();
  items_.push_back(std::move(it));
  return items_.back();
}

Item& Scene::operator[](const QString& name) {
  auto i = index_.find(name);
  if (i == index_.end()) throw std::out_of_range(name.toStdString());
  return items_[i->second];
}

const Item* Scene::find(const QString& name) const {
  auto i = index_.find(name);
  return i == index_.end() ? nullptr : &items_[i->second];
}

QRectF Scene::absBox(const Item& it) const {
  QRectF r = it.box;
  for (const Item* p = find(it.parent); p; p = find(p->parent)) r.translate(p->box.topLeft());
  return r;
}

bool Scene::shown(const Item& it) const {
  if (!it.visible) return false;
  for (const Item* p = find(it.parent); p; p = find(p->parent))
    if (!p->visible) return false;
  return true;
}

// An item inside a hidden container is skipped even if its own flag is on.
const Item* Scene::hit(QPointF p) const {
  // Later items lie over earlier ones.
  for (auto i = items_.rbegin(); i != items_.rend(); ++i)
    if (shown(*i) && absBox(*i).contains(p)) return &*i;
  return nullptr;
}

QString item(const char* array, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
}

Fit fitTo(double px, double py, double designW, double designH) {
  Fit f;
  if (px <= 0 || py <= 0) return f;
  // The tighter direction sets the scale: 800x600 pixels for a 12000x6000 design gives min(1, 1.5)
  // = 1, and the height grows to 9000 twips.
  f.scale = std::min(px * 15.0 / designW, py * 15.0 / designH);
  f.width = px * 15.0 / f.scale;
  f.height = py * 15.0 / f.scale;
  return f;
}

int fitPixelSize(const QString& text, QFont font, double maxPx, double boxW, double boxH,
                 bool wrap) {
  int size = std::max(1, int(maxPx));
  if (text.isEmpty()) return size;
  auto fits = [&](int px) {
    font.setPixelSize(px);
    const QFontMetricsF m(font);
    if (!wrap) return m.horizontalAdvance(text) <= boxW && m.height() <= boxH * 1.08;
    const QRectF r = m.boundingRect(QRectF(0, 0, boxW, 1e6), Qt::TextWordWrap, text);
    return r.width() <= boxW + 0.5 && r.height() <= boxH * 1.08;
  };
  if (fits(size)) return size;
  // Bisect: fonts grow monotonically with their pixel size.
  int lo = 1, hi = size;
  while (lo < hi) {
    // Rounding up matters: with lo 4 and hi 5, rounding down would try 4 forever.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace boards
