#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

// The score keypad: a final apparatus score typed or clicked in, split into
// made-up marks of the row that the computation turns back into that score.
namespace scoring::artistic {

// The five marks of a row whose score is `total` with an empty penalty:
// FIG D = total - 1 and four E of 9.000 (the middle two average 9); the
// simplified model D1 = D2 = total + 1 and three E of 1.000.
std::array<QString, 5> splitTotal(float total, bool fig);

class frmTotal : public QDialog {
 public:
  // `split` writes the five marks into the row's cells, computes and saves.
  frmTotal(bool fig, std::function<void(const std::array<QString, 5>&)> split,
           QWidget* parent = nullptr);

  // Beside the score cell it was opened from.
  void placeBeside(const QWidget* scoreCell);
  // The typed score into the row's marks, then the window closes; an empty
  // text does nothing.
  void SplitTotal();

  QLineEdit* Text1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  std::array<QPushButton*, 12> Command1{};  // "1".."9", "0", ".", "C"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void key(int k);
  void normaliseText();

  bool fig_;
  bool boxFocused_ = true;  // the box has the focus when the window opens
  std::function<void(const std::array<QString, 5>&)> split_;
};

}  // namespace scoring::artistic
