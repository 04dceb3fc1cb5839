#pragma once

#include <QLabel>

namespace app {

// A one-line caption that ends in "…" where its room ends, rather than cut
// mid-word; its text stays whole (tooltip and text()). Its room ends where
// a sibling above it (the find strip over the list title) begins.
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
  // The text as painted.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRect room() const;
};

}  // namespace app
