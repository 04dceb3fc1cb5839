#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <map>
#include <vector>

class QFont;

// A board as plain data: named boxes in design twips with their texts,
// look and visibility. The board windows paint a scene; filling, layout and
// the appearance dialogs change it, and tests read it without any window.
namespace boards {

enum class ItemKind { Text, Panel, Line, Image };

struct Item {
  QString name;
  ItemKind kind = ItemKind::Text;
  QString parent;      // container; empty: the window
  QRectF box;          // design twips, relative to the container
  double pt = 12;      // design font size
  int align = 0x0084;  // Qt::AlignHCenter | Qt::AlignVCenter
  bool wrap = false;
  bool border = false;  // single-line cell border
  bool visible = true;
  bool strike = false;
  bool reacts = true;  // a mouse release on it closes or opens the dialog
  QString text;
  qint32 fore = 0;  // colour numbers (platform/colors.h)
  qint32 back = 0;
  bool transparent = true;  // no background of its own
  QString font = QStringLiteral("Times New Roman CYR");
  bool bold = false;
  bool italic = false;
  int order = 0;  // paint order: containers first
  QByteArray picture;
};

class Scene {
 public:
  Item& add(const QString& name, ItemKind kind, QRectF box, const QString& parent = QString());
  Item& operator[](const QString& name);
  const Item* find(const QString& name) const;
  bool has(const QString& name) const { return index_.count(name) != 0; }
  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }
  // The topmost shown item under a design point, or nullptr (the window).
  const Item* hit(QPointF twipsPoint) const;
  // Whether a mouse release there acts: on the window or a reacting item.
  bool reactsAt(QPointF twipsPoint) const {
    const Item* it = hit(twipsPoint);
    return !it || it->reacts;
  }
  // The box in window coordinates, and whether the item and its containers show.
  QRectF absBox(const Item& it) const;
  bool shown(const Item& it) const;
  void setText(const QString& name, const QString& text) { (*this)[name].text = text; }
  void show(const QString& name, bool on) { (*this)[name].visible = on; }

 private:
  std::vector<Item> items_;
  std::map<QString, size_t> index_;
};

// "Label1(3)".
QString item(const char* array, int i);

// How design twips map onto a window: one uniform scale keeps the design's
// proportions; the layout gets the design width and height that fill the
// window at that scale.
struct Fit {
  double scale = 1;   // pixels per design pixel (15 twips)
  double width = 0;   // design twips across the window
  double height = 0;  // design twips down the window
  double pixelsPerTwip() const { return scale / 15.0; }
};
Fit fitTo(double windowPx, double windowPy, double designW, double designH);

// The largest pixel size, at most `maxPx`, at which `text` in `font` fits
// the box (one line, or word-wrapped when `wrap`); never below 1.
int fitPixelSize(const QString& text, QFont font, double maxPx, double boxW, double boxH,
                 bool wrap);

}  // namespace boards
