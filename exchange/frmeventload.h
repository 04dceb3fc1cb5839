#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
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

struct Progress;
struct LoadedEvent;

// The closing message of a load that left rows out: how many of which
// sheets, and the first row numbers.
QString leftOutText(const LoadedEvent& loaded);

// "Загрузить соревнование": an exchange workbook loaded as a new event.
class frmEventLoad : public QDialog {
 public:
  explicit frmEventLoad(data::Database& db, QWidget* parent = nullptr);

  void Form_Load();
  void Command2_Click();
  // Runs the import; true when the event was loaded.
  bool LoadEvent();
  // The file of Text1, typed or chosen: trimmed of blanks and quotes, a
  // relative name taken from the data folder; empty when nothing is given.
  QString chosenPath() const;
  // True when the file cannot be opened for reading (missing, held, closed to us).
  static bool IsWorkBookOpen(const QString& wbPath);

  QGroupBox* Frame2;
  QLineEdit* Text1;
  QToolButton* Command2;
  QCheckBox* Check1;
  QGroupBox* Frame3;
  QProgressBar* ProgressBar1;
  std::array<QLabel*, 3> Label1{};
  std::array<QPushButton*, 2> Command1{};

  // Called after each unit's labels are shown (tests stop a load there).
  std::function<void(int sheet, qint64 unit)> onUnit;

 protected:
  void reject() override;

 private:
  void setBusy(bool busy);
  void showTree(const QString& eventKey);

  data::Database& db_;
  bool busy_ = false;
};

// "frmEventLoad" over the main window, on the program's database.
void showEventLoad();

}  // namespace exchange
