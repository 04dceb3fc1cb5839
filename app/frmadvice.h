#pragma once

#include <QDialog>
#include <QStringList>

#include "core/settingkeys.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace app {

// Where the last tip points to; empty until the installation sets them.
inline constexpr core::keys::TextKey FaqUrl{"FaqUrl", ""};
inline constexpr core::keys::TextKey SupportMail{"SupportMail", ""};

// The eleven tips on using the program.
QStringList adviceTexts();

// The tips window: one tip at a time, with stepping, the "do not show at
// start" box and, on the last tip, the link to the questions page and the
// support address.
class frmAdvice : public QDialog {
  Q_OBJECT
 public:
  explicit frmAdvice(QWidget* parent = nullptr);
  void ShowTip(int p);
  int current() const { return current_; }

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Image2;
  QLabel* Label3;
  QLineEdit* Text1;
  QToolButton* Command2;
  QLabel* Label2;
  QCheckBox* Check1;
  QPushButton* Command1[3];

 protected:
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QStringList tips_;
  int last_ = 10;
  int current_ = 0;
};

}  // namespace app
