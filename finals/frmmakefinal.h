#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <random>

#include "core/context.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace finals {

// "Создать соревнование на основании выбранного": the source competition,
// the kind of final and its options (kept in the settings), and the button
// that makes the final.
class frmMakeFinal : public QDialog {
  Q_OBJECT
 public:
  frmMakeFinal(core::Context& c, const QString& sourceKey, QWidget* parent = nullptr);

  // Reads the source event and the settings; false (with the refusal shown)
  // when the event cannot be the source of a final.
  bool Form_Load();
  void Command1_Click(int index);

  // The generator of the draw; tests seed their own.
  void setGenerator(std::function<std::mt19937_64()> g) { generator_ = std::move(g); }

  std::array<QRadioButton*, 3> Option1{};
  std::array<QLineEdit*, 4> Text1{};
  QDateEdit* DTPicker1 = nullptr;
  std::array<QComboBox*, 2> Combo1{};
  QLineEdit* Text2 = nullptr;
  QToolButton* upButton = nullptr;
  QToolButton* downButton = nullptr;
  QWidget* UpDown1 = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* Frame5 = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check3 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label3 = nullptr;
  std::array<QPushButton*, 2> Command1{};

 protected:
  void reject() override;

 private:
  void build();
  void saveSettings();
  void MakeFinal();
  void upDown(int delta);

  core::Context& c_;
  QString sourceKey_, sourceCity_;
  bool running_ = false;
  std::function<std::mt19937_64()> generator_;
};

}  // namespace finals
