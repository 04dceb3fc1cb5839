/*
 * Shows one label as the tooltip of one watched widget, driven by that widget's events.
 * SetToolTipObj installs an event filter; entering or moving starts a one-shot delay, whose
 * timeout places and shows the label and starts a second one-shot timer that hides it. Leaving,
 * pressing a button, hiding or window deactivation ends both phases. Label and tool are guarded
 * pointers that turn null when the widget is destroyed elsewhere.
 */
#include "tree/ctooltip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

namespace tree {

QString tipHtml(const QString& text) {
  QString t = text;
  // CRLF goes first: converting lone CRs before it would turn each CRLF into two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The label renders rich text, so the text is escaped to show "<" and "&" literally; pre-wrap
  // keeps the line breaks that HTML would otherwise collapse.
  return QStringLiteral("<div style='white-space:pre-wrap'>") + t.toHtmlEscaped() +
         QStringLiteral("</div>");
}

cToolTip::cToolTip() {
  label_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label_->setObjectName(QStringLiteral("cToolTip"));
  label_->setTextFormat(Qt::RichText);
  label_->setWordWrap(true);
  label_->setMaximumWidth(kMaxTipWidth);
  label_->setMargin(3);
  label_->setFrameShape(QFrame::Box);
  label_->setAutoFillBackground(true);
  QPalette pal = label_->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 0));
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label_->setPalette(pal);
  label_->setStyleSheet(
      QStringLiteral("QLabel#cToolTip { background: rgb(255,255,0); color: rgb(0,0,255); "
                     "border: 1px solid black; }"));
  initial_.setSingleShot(true);
  initial_.setInterval(kInitialDelayMs);
  autoPop_.setSingleShot(true);
  autoPop_.setInterval(kAutoPopMs);
  connect(&initial_, &QTimer::timeout, this, &cToolTip::showTip);
  connect(&autoPop_, &QTimer::timeout, this, &cToolTip::hideTip);
}

cToolTip::~cToolTip() {
  if (tool_) tool_->removeEventFilter(this);
  // The label has no parent widget to release it. If it is already gone the pointer is null, and
  // deleting null does nothing.
  delete label_.data();
}

QWidget* cToolTip::window() const { return label_; }

bool cToolTip::tipVisible() const { return label_ && label_->isVisible(); }

void cToolTip::SetToolTipObj(QWidget* objHwnd, const QString& sTipText, bool bCenter) {
  if (tool_) tool_->removeEventFilter(this);
  tool_ = objHwnd;
  text_ = sTipText;
  center_ = bCenter;
  if (label_) label_->setText(tipHtml(sTipText));
  if (tool_) {
    // Without tracking, a widget gets move events only while a button is held, so resting could
    // not be detected.
    tool_->setMouseTracking(true);
    tool_->installEventFilter(this);
  }
}

void cToolTip::DelToolTip(QWidget* objHwnd, int nItem) {
  if (!tool_ || objHwnd != tool_) return;
  if (nItem > 0) return;  // item ids are the window's own; no other tool exists
  tool_->removeEventFilter(this);
  tool_ = nullptr;
  text_.clear();
  initial_.stop();
  hideTip();
}

bool cToolTip::eventFilter(QObject* o, QEvent* e) {
  if (o != tool_) return QObject::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
      // Resting means not moving: each move starts the wait again.
      if (p != lastPos_) {
        lastPos_ = p;
        // A visible tip stays put while the pointer moves; once it has timed out, the next move
        // starts a new wait.
        if (!tipVisible()) initial_.start();
      }
      break;
    }
    case QEvent::Enter:
      lastPos_ = QCursor::pos();
      initial_.start();
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      initial_.stop();
      hideTip();
      break;
    case QEvent::ToolTip: {
      // A row's own tip ("Не выступает") still shows; the tool's own tip
      // stays quiet.
      if (auto* view = qobject_cast<QAbstractItemView*>(tool_->parentWidget());
          view && view->viewport() == tool_) {
        // The help event's position is relative to the viewport, which is what indexAt expects.
        const QModelIndex at = view->indexAt(static_cast<QHelpEvent*>(e)->pos());
        if (at.isValid() && !at.data(Qt::ToolTipRole).toString().isEmpty()) {
          initial_.stop();
          hideTip();
          return false;
        }
      }
      // Swallowing the event keeps Qt from showing the widget's own tip as well.
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(o, e);
}

void cToolTip::showTip() {
  if (!label_ || !tool_ || text_.isEmpty()) return;
  // Only while the window holding the tool is active.
  if (!tool_->window()->isActiveWindow()) return;
  // The size must be settled before placing, since the centring and the clamping use it.
  label_->adjustSize();
  QPoint at;
  if (center_) {
    const QPoint bottom = tool_->mapToGlobal(QPoint(tool_->width() / 2, tool_->height()));
    at = bottom - QPoint(label_->width() / 2, 0);
  } else {
    at = lastPos_ + QPoint(2, 20);
  }
  if (QScreen* s = QGuiApplication::screenAt(lastPos_)) {
    const QRect r = s->availableGeometry();
    // The inner qMax keeps the upper bound from falling below the lower one when the label is
    // wider than the screen. With a screen from 0 to 1919 and a label of 300, x = 1902 becomes
    // 1619.
    at.setX(qBound(r.left(), at.x(), qMax(r.left(), r.right() - label_->width())));
    at.setY(qBound(r.top(), at.y(), qMax(r.top(), r.bottom() - label_->height())));
  }
  label_->move(at);
  label_->show();
  autoPop_.start();
}

void cToolTip::hideTip() {
  autoPop_.stop();
  if (label_) label_->hide();
}

}  // namespace tree
