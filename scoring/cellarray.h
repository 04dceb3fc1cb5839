#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <vector>

// A control array of the panel: widgets reached by their index as
// `Text1(k)`. Indexes may leave gaps; a gap names no widget, so asking for
// it gives nullptr and loops over the array never see it.
namespace scoring {

template <class W>
class CellArray {
 public:
  explicit CellArray(QString name = QString()) : name_(std::move(name)) {}

  const QString& name() const { return name_; }
  // Takes `w` as element `index` and names it "Name(index)", the name the
  // other windows find it by.
  W* add(int index, W* w) {
    w->setObjectName(QStringLiteral("%1(%2)").arg(name_).arg(index));
    cells_[index] = w;
    return w;
  }
  W* operator()(int index) const {
    auto i = cells_.find(index);
    return i == cells_.end() ? nullptr : i->second;
  }
  bool has(int index) const { return cells_.count(index) != 0; }
  int count() const { return int(cells_.size()); }
  std::vector<int> indexes() const {
    std::vector<int> r;
    r.reserve(cells_.size());
    for (const auto& [i, w] : cells_) r.push_back(i);
    return r;
  }
  template <class F>
  void forEach(F f) const {
    for (const auto& [i, w] : cells_) f(i, w);
  }

 private:
  QString name_;
  std::map<int, W*> cells_;
};

}  // namespace scoring
