#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;
class QTextEdit;
class QWidget;

namespace core {
struct MainState;
}

namespace app {

// Which rules the window shows for the selected group's discipline.
struct RulesChoice {
  QString file;           // rules file of the program folder; empty for artistic gymnastics
  QString captionSuffix;  // appended to "Правила подсчета оценок"
};
RulesChoice rulesFor(const core::MainState& s);

// The rules file as HTML for the rich-text view: converted by the office
// suite's converter. Empty with `error` set when that is not possible.
QString rulesHtml(const QString& rtfPath, QString* error);

// The manuals of the help menu, opened with the desktop's viewer.
void mnuHelpFilePDF_Click();
void mnuNetManual_Click();
void mnuHelpFilePDF_FIN_Click();

class frmHelpRes : public QDialog {
  Q_OBJECT
 public:
  // Reads the discipline from `s` once, when the window is made.
  explicit frmHelpRes(const core::MainState& s, QWidget* parent = nullptr);
  QString rulesFile() const { return file_; }

  QPushButton* Command1;
  QWidget* Picture1;
  QTextBrowser* RichTextBox1;
  QTextEdit* Text1[3];

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString file_;
  bool loaded_ = false;
  void loadFile();
  void layoutControls();
};

// Shows the rules window without waiting; a second call while it is open
// brings it to the front without reloading it.
void showRules(QWidget* owner);

}  // namespace app
