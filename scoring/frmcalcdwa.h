#pragma once

#include <QDialog>

class QRadioButton;

// The choice of how D of the exercise without apparatus is formed from the
// two D panels: their average or their sum.
namespace scoring {

class frmCalcD_WA : public QDialog {
 public:
  // `option`: 0 average, 1 sum; the dialog starts on it.
  frmCalcD_WA(int option, QWidget* parent = nullptr);
  // The option chosen by "Сохранить"; the one given when cancelled.
  int option() const { return option_; }

  QRadioButton* Option1[2] = {nullptr, nullptr};

 private:
  int option_;
};

// Shows the dialog over the main window for the panel's option and stores
// the choice ("CalcDWA" setting).
void CalcD_WA();

}  // namespace scoring
