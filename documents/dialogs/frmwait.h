#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QString>

class QGroupBox;
class QLabel;
class QProgressBar;
class QTimer;

// The please-wait window every document writer and list export shows while
// it builds its document: title, a moving indicator, a progress bar and the
// percentage done.
namespace documents {

// Percentage of step k out of `maximum`, rounded to the nearest whole
// number with halves to the even neighbour (1 of 8 is 12, 3 of 8 is 38).
// Steps outside 0..maximum count as the nearest end; a maximum below 1
// counts as 1.
int waitPercent(int k, int maximum);

// The moving indicator that stands where the animation clip played.
class BusyIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit BusyIndicator(QWidget* parent = nullptr);
  int frame() const { return frame_; }
  void advance();
  bool running() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer* timer_;
  int frame_ = 0;
};

// One window for the whole program, owned by no caller and used from the
// GUI thread only (a QApplication must exist). A document run opens it
// through WaitScope, and every failure's report unloads it before its
// message, so no run leaves it on the screen: it has no close box.
class frmWait : public QFrame {
  Q_OBJECT
 public:
  // The one window, loaded on first touch; loading starts the indicator.
  static frmWait& get();
  // Nullptr while the window is not loaded.
  static frmWait* loaded();
  // Closes and destroys the window; nothing happens when it is not loaded.
  static void unload();

  // Shows the window modeless, without an owner, centred on the screen,
  // and lets it paint once.
  void showWait();
  // Title, show and paint in one step, as every writer starts.
  void start(const QString& title);
  void setTitle(const QString& title);
  void setRange(int maximum);
  int maximum() const;
  // Bar at k, and "<percent>%" beneath it.
  void setStep(int k);

  QGroupBox* Frame1;
  QLabel* Label3;
  BusyIndicator* Animation1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QLabel* Label2;

 private:
  frmWait();
  void paintNow();
  QElapsedTimer lastPaint_;
};

// Shows the window for one document run and unloads it when the scope
// ends, also when a writer leaves through an error.
class WaitScope {
 public:
  explicit WaitScope(const QString& title) { frmWait::get().start(title); }
  ~WaitScope() { frmWait::unload(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
  frmWait* operator->() const { return &frmWait::get(); }
};

}  // namespace documents
