#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace app {

class frmMain;

// "Настроить вид": every control acts on the main window at once; the main
// window keeps the result and saves it at exit.
class frmScreen : public QDialog {
  Q_OBJECT
 public:
  explicit frmScreen(frmMain& main);

  QRadioButton* Option1[3];
  QCheckBox* Check1;  // tree lines
  QCheckBox* Check2;  // list grid
  QCheckBox* Check3;  // flat toolbar
  QCheckBox* Check4;  // root lines
  QCheckBox* Check5;  // bold marks
  QCheckBox* Check6;  // list background picture
  QPushButton* Command2[6];
  QPushButton* Command1[2];

  void Option1_Click(int i);
  void Command2_Click(int i);

 private:
  frmMain& main_;
  bool loading_ = false;
};

}  // namespace app
