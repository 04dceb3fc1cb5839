#pragma once

#include <QCheckBox>
#include <QDialog>
#include <array>

#include "documents/dialogs/docformatlayout.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The document options dialog "Сформировать документ" every document asks
// before it writes: format, language and, by the document, the day, the
// apparatus, the protocol columns and what the rows print. Each show is a
// fresh dialog: its load step reads the settings, the caller's layout
// decides what shows, OK writes docOptions(), the document language and
// the settings, Cancel only ExitSave.
namespace documents {

// A protocol column switch: grey (2) is "always on" and never changes; a
// click on an open switch turns it on or off.
class ColumnSwitch : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  void setValue(int v);
  int value() const;

 protected:
  void nextCheckState() override;
};

class frmDocFormat : public QDialog {
  Q_OBJECT
 public:
  explicit frmDocFormat(const DocFormatLayout& layout = {}, QWidget* parent = nullptr);

  const DocFormatLayout& layout() const { return layout_; }
  // 0 OK, 1 Cancel; both close the dialog.
  void Command1_Click(int index);
  // Esc and the window's close: Cancel.
  void reject() override;

  std::array<QGroupBox*, 2> Frame1{};
  std::array<QRadioButton*, 2> Option1{};
  QGroupBox* Frame2;
  QComboBox* Combo1;
  QGroupBox* Frame4;
  QComboBox* Combo2;
  std::array<QPushButton*, 2> Command1{};
  std::array<QRadioButton*, 8> Option2{};
  QFrame* Line1;
  QGroupBox* Frame3;
  std::array<ColumnSwitch*, 7> Check2{};
  QGroupBox* Frame6;
  std::array<QRadioButton*, 4> Option3{};
  QCheckBox* Check5;
  QCheckBox* Check1;
  QCheckBox* Check4;
  QGroupBox* Frame5;
  std::array<QCheckBox*, 2> Check3{};
  QLabel* Label1;

 private:
  void build();
  void Form_Load();
  void applyLayout();
  void ok();
  bool aerobicsSwitches() const;
  void fitCaptions();

  DocFormatLayout layout_;
};

// Shows the options dialog for a document of `docFormat` ("Excel", "Word",
// "Blank"; the writer's docOptions().docFormat), laid out by `layout`.
// True on OK; false when cancelled (ExitSave), and the writer ends
// silently.
bool askDocFormat(const QString& docFormat, const DocFormatLayout& layout = {},
                  QWidget* parent = nullptr);

}  // namespace documents
