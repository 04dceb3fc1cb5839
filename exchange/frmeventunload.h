#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

#include "exchange/limits.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace data {
class Database;
}

namespace exchange {

// The event a tree node belongs to, for the export's preselection: an
// event, day, group, day item, flow or group item node; empty for any other
// node (a results section, an entry) or a missing one.
QString eventOfNode(data::Database& db, const QString& nodeKey);

// "Выгрузить соревнование": one event written to an exchange workbook.
class frmEventUnload : public QDialog {
 public:
  frmEventUnload(data::Database& db, const QString& selectedNode, QWidget* parent = nullptr);

  void Form_Load();
  void Combo1_Click();
  void Command2_Click();
  // Runs the export; true when the file was saved.
  bool UnloadEvent();

  QGroupBox* Frame1;
  QComboBox* Combo1;
  QGroupBox* Frame2;
  QLineEdit* Text1;
  QToolButton* Command2;
  QGroupBox* Frame3;
  QProgressBar* ProgressBar1;
  std::array<QLabel*, 3> Label1{};
  std::array<QPushButton*, 2> Command1{};

  // What the import reads on this computer, which the export keeps within.
  Limits limits = exchange::limits();

 protected:
  void reject() override;

 private:
  QString proposedPath() const;
  void setBusy(bool busy);
  void showLabels(const QString& percent, const QString& count, const QString& remaining);

  data::Database& db_;
  QString selectedNode_;
  std::vector<QString> keys_;
  bool busy_ = false;
};

// "frmEventUnload" over the main window, on the program's database.
void showEventUnload();

}  // namespace exchange
