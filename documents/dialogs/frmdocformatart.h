#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The two choice dialogs of artistic gymnastics: the day and document of
// the start list command, and the parts of the summary protocol. They ask
// no format or language: the documents take those of the last options
// dialog. Each show is a fresh dialog; OK and Cancel close it.
namespace documents {

class frmDocFormatARTstart : public QDialog {
  Q_OBJECT
 public:
  // `days`: the day texts of the event; `selected` the day preselected.
  frmDocFormatARTstart(const QStringList& days, int selected, QWidget* parent = nullptr);

  // 0 OK: DateInd, ART_PROT_TYPE and ExitSave False; 1 Cancel: ExitSave
  // True alone.
  void Command1_Click(int index);
  void reject() override;

  QGroupBox* Frame1;
  QComboBox* Combo1;
  QGroupBox* Frame2;
  // By document kind: 0 "Стартовые протоколы (СГ)", 1 "Протоколы для судей
  // (СГ)", 2 "Стартовый протокол (стандартный)", 3 "Программа +
  // Расписание (СГ)". A kind whose writer is not in the program is shown
  // disabled.
  std::array<QRadioButton*, 4> Option1{};
  QFrame* Line1;
  std::array<QPushButton*, 2> Command1{};
};

class frmDocFormatART : public QDialog {
  Q_OBJECT
 public:
  explicit frmDocFormatART(QWidget* parent = nullptr);

  // 0 OK: ART_SVOD_TYPE and ExitSave False; 1 Cancel: ExitSave True alone.
  void Command1_Click(int index);
  void reject() override;

  QGroupBox* Frame1;
  // 0 "Многоборье", 1 "Отдельные виды многоборья", 2 "Многоборье +
  // Отдельные виды".
  std::array<QRadioButton*, 3> Option1{};
  std::array<QPushButton*, 2> Command1{};
};

// The writer command behind each start document kind (empty for the
// standard start list, which the start list command writes itself).
const char* artStartCommand(int kind);

// True on OK; false when cancelled (ExitSave).
bool askArtStart(const QStringList& days, int selected, QWidget* parent = nullptr);
bool askArtSummary(QWidget* parent = nullptr);

}  // namespace documents
