/*
 * Shows one shared progress window while a document is being written. get() creates the window on
 * first use, start() shows it with a title, setRange() and setStep() move the bar and the
 * percentage, and unload() destroys it. Because the work runs without returning to the event loop,
 * setStep() paints the window itself and also moves the busy indicator on. The functions that open
 * the window do run pending events, though without user input.
 */
#include "documents/dialogs/frmwait.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/numbers.h"
#include "platform/twips.h"

namespace documents {
namespace {

// The single window, owned here: get() creates it, unload() deletes it, and it is null in between.
frmWait* g_wait = nullptr;

QRect twipRect(int left, int top, int width, int height) {
  return QRect(platform::twips(left), platform::twips(top), platform::twips(width),
               platform::twips(height));
}

QFont formFont(double points, bool bold) {
  // The constructor takes whole points only, so the size is set afterwards to allow 8.25 and 9.75.
  QFont f(QStringLiteral("Arial Unicode MS"), -1);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void setTextColor(QWidget* w, QColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

constexpr int kSpokes = 12;

}  // namespace

int waitPercent(int k, int maximum) {
  const int max = std::max(maximum, 1);
  const int step = std::clamp(k, 0, max);
  return static_cast<int>(platform::roundHalfEven(static_cast<double>(step) / max * 100.0));
}

// ---- BusyIndicator

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  // Twelve spokes at 80 ms make about one turn a second, as long as the event loop runs; otherwise
  // frmWait::paintNow() calls advance().
  timer_->setInterval(80);
  connect(timer_, &QTimer::timeout, this, &BusyIndicator::advance);
  timer_->start();
}

bool BusyIndicator::running() const { return timer_->isActive(); }

void BusyIndicator::advance() {
  frame_ = (frame_ + 1) % kSpokes;
  // Only schedules the painting; it happens with the next paint event or a repaint() of the
  // window.
  update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width(), height());
  p.translate(width() / 2.0, height() / 2.0);
  // With a side of 60 the spokes run from 12.15 to 27 pixels from the centre. The pen is then 5
  // wide, and its round cap of 2.5 fits in the margin of 3.
  const double outer = side / 2.0 - 3.0, inner = outer * 0.45;
  QPen pen;
  pen.setWidthF(std::max(2.0, side / 12.0));
  pen.setCapStyle(Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    // The spoke at the current frame is darkest; the ones behind it fade.
    const int age = (frame_ - i + kSpokes) % kSpokes;
    QColor c(0, 0, 192);
    // At frame 2, spoke 2 has age 0 and is opaque, spoke 1 has age 1 and about 0.93, and spoke 3,
    // the oldest at 11, about 0.22.
    c.setAlphaF(1.0 - age / double(kSpokes) * 0.85);
    pen.setColor(c);
    p.setPen(pen);
    // Each spoke is rotated from the upright position; without the save and restore the angles
    // would add up.
    p.save();
    p.rotate(360.0 / kSpokes * i);
    p.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    p.restore();
  }
}

// ---- frmWait

frmWait::frmWait()
    : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmWait"));
  // Keeps the keyboard focus in the window the user was working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFixedSize(platform::twips(5010), platform::twips(2160));
  setCursor(Qt::WaitCursor);

  const QColor blue(0, 0, 192), darkRed(128, 0, 0);
  Frame1 = new QGroupBox(QStringLiteral("Формирование документа"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(twipRect(0, 5, 4995, 2115));
  Frame1->setFont(formFont(8.25, false));
  setTextColor(Frame1, blue);

  Label3 = new QLabel(QStringLiteral("Документ"), Frame1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(twipRect(120, 240, 4695, 375));
  Label3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setFont(formFont(9.75, true));
  setTextColor(Label3, darkRed);

  Animation1 = new BusyIndicator(Frame1);
  Animation1->setObjectName(QStringLiteral("Animation1"));
  Animation1->setGeometry(twipRect(120, 720, 915, 915));

  Label1 = new QLabel(QStringLiteral("Пожалуйста, подождите, документ формируется..."), Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(twipRect(1020, 840, 3675, 615));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setFont(formFont(9.75, true));
  Label1->setCursor(Qt::WaitCursor);
  setTextColor(Label1, blue);

  ProgressBar1 = new QProgressBar(Frame1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(twipRect(60, 1620, 4875, 195));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  Label2 = new QLabel(QStringLiteral("0%"), Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(twipRect(120, 1800, 4695, 255));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setFont(formFont(8.25, true));
  setTextColor(Label2, blue);
}

frmWait& frmWait::get() {
  if (!g_wait) {
    g_wait = new frmWait();
    // Runs when the window is created and not on later calls. User input stays queued, but timers
    // and other events may run code here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return *g_wait;
}

// Unlike get(), this never creates the window, so callers must expect null.
frmWait* frmWait::loaded() { return g_wait; }

void frmWait::unload() {
  frmWait* w = g_wait;
  // Cleared before the delete so that loaded() never returns a window being destroyed. References
  // obtained from get() are invalid afterwards; a call with no window does nothing.
  g_wait = nullptr;
  delete w;
}

void frmWait::showWait() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // move() sets the top left corner, hence half the size is taken off the centre.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmWait::start(const QString& title) {
  showWait();
  setTitle(title);
  // A second round of events, so the new title can appear before the work begins.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmWait::setTitle(const QString& title) { Label3->setText(title); }

void frmWait::setRange(int maximum) {
  // The bar needs a range: a job of no steps shows as one step.
  ProgressBar1->setRange(0, std::max(maximum, 1));
}

int frmWait::maximum() const { return ProgressBar1->maximum(); }

void frmWait::setStep(int k) {
  const int max = ProgressBar1->maximum();
  // Steps outside the range are clamped, so a writer that counts too far stays at 100%. setRange()
  // should come first, as both the bar and the percentage use its maximum.
  ProgressBar1->setValue(std::clamp(k, 0, max));
  Label2->setText(QString::number(waitPercent(k, max)) + u'%');
  paintNow();
}

// The writers work without returning to the event loop; the window is
// painted directly (no other events run), a few times a second at most.
void frmWait::paintNow() {
  if (!isVisible()) return;
  // Allows at most one full repaint every 40 ms, so thousands of quick steps do not slow the work.
  // The timer is invalid before the first call, which therefore always paints.
  if (lastPaint_.isValid() && lastPaint_.elapsed() < 40) return;
  lastPaint_.start();
  // The indicator's own timer cannot fire while the writer is busy, so it is moved by hand.
  Animation1->advance();
  repaint();
}

}  // namespace documents
