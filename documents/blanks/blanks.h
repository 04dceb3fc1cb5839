#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QListWidget;
class QPushButton;

// The printed forms the panels and the secretary fill in by hand: files
// shipped beside the program and opened with the desktop's viewer.
namespace documents {

struct BlankItem {
  const char* caption;
  const char* file;
};
// The blank forms window's items, in list order.
const std::array<BlankItem, 14>& blankItems();

// The path of a shipped file named relative to the program folder; a
// leading separator in the name is dropped, so no separator is doubled.
QString blankPath(const QString& name);

// Opens a blank by its name in the program folder; a missing file shows
// "Бланк <name> отсутствует…" naming the file as passed. True when the
// desktop took the file.
bool BlankShow(const QString& blankName, QWidget* parent = nullptr);

// The secretary blank: S_Blank22.pdf, with the copies hint once it opened.
void mnuBankSec_Click(QWidget* parent = nullptr);
// The E-panel blanks: the options dialog asks PDF or text document.
void mnuBlancE_IND_Click(QWidget* parent = nullptr);
void mnuBlancE_GR_Click(QWidget* parent = nullptr);

class frmDblank : public QDialog {
  Q_OBJECT
 public:
  explicit frmDblank(QWidget* parent = nullptr);

  QString tmpBlank;  // the file chosen last

  QListWidget* List1;
  std::array<QPushButton*, 2> Command1{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openSelected();
};

}  // namespace documents
