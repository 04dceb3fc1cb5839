#pragma once

// Helpers the main window's source files share. Not for use outside app/.

#include <QHash>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include "app/frmmain.h"
#include "platform/twips.h"

namespace app {

// ---------------------------------------------------------------- Grip

class Grip : public QWidget {
 public:
  Grip(frmMain* owner, QWidget* parent, bool vertical)
      : QWidget(parent), owner_(owner), vertical_(vertical) {
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    vertical_ ? owner_->imgSplitterV_MouseDown() : owner_->imgSplitter_MouseDown();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPointF p = e->position();
    vertical_ ? owner_->imgSplitterV_MouseMove(platform::toTwips(int(p.y())))
              : owner_->imgSplitter_MouseMove(platform::toTwips(int(p.x())));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    vertical_ ? owner_->imgSplitterV_MouseUp() : owner_->imgSplitter_MouseUp();
  }

 private:
  frmMain* owner_;
  bool vertical_;
};

namespace mainwin {

inline QString tr8(const char* s) { return QString::fromUtf8(s); }

// The rules count the window's outer size; Qt gives the inner one. These
// stand for the frame of the original design, so the right pane ends at the
// window's edge and the score panel's scroll bar just above its bottom.
inline constexpr double kFrameExtraWidth = 180;
inline constexpr double kFrameExtraHeight = 980;
inline constexpr double kTitleStripHeight = 300;

// Runs a procedure of another subsystem; with `quiet`, its errors end the
// command without a message, else they show in the usual error box.
void runCommand(const QString& name, int arg = 0, bool quiet = true, QWidget* owner = nullptr);

}  // namespace mainwin

// A menu item, toolbar button or drop-down item and the procedure it runs
// and needs to be live.
const QHash<QString, QString>& requirements();

}  // namespace app
