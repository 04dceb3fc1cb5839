#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace tree {

// One tooltip window with one tool: the window it watches. The tip shows
// the text after the mouse has rested 500 ms over the tool, while the
// tool's window is active, and hides after 10 s; lines wider than 800
// pixels wrap, line breaks start new lines, "&" and tabs show as they are.
// Light blue text on light yellow.
class cToolTip : public QObject {
  Q_OBJECT
 public:
  static constexpr int kInitialDelayMs = 500;
  static constexpr int kAutoPopMs = 10000;
  static constexpr int kMaxTipWidth = 800;

  cToolTip();
  ~cToolTip() override;

  // Adds `objHwnd` as the tool with its text; `bCenter` centres the tip
  // below the tool instead of under the pointer.
  void SetToolTipObj(QWidget* objHwnd, const QString& sTipText, bool bCenter);
  // Removes the tool of `objHwnd` (an item number below 0 stands for the
  // window itself, the only tool there is).
  void DelToolTip(QWidget* objHwnd, int nItem);

  // For tests and the main window: the tip window and its state.
  QWidget* window() const;
  QLabel* label() const { return label_; }
  QWidget* tool() const { return tool_; }
  QString text() const { return text_; }
  bool tipVisible() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void showTip();
  void hideTip();

  QPointer<QLabel> label_;
  QPointer<QWidget> tool_;
  QString text_;
  bool center_ = false;
  QPoint lastPos_;
  QTimer initial_;
  QTimer autoPop_;
};

// The tip text as the window shows it: escaped, line breaks kept, tabs as
// tab stops.
QString tipHtml(const QString& text);

}  // namespace tree
