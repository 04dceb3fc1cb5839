#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QPushButton;
class QScrollArea;

namespace groups {

// "Краткая инструкция по загрузке команд Спортивной Аэробики": how a team
// list of aerobics is laid out in a sheet and how the columns are set.
class frmHelpAER : public QDialog {
  Q_OBJECT
 public:
  explicit frmHelpAER(QWidget* parent = nullptr);

  // The three pictures of the page, drawn at run time.
  static QPixmap sheetPicture();
  static QPixmap columnsPicture();
  static QPixmap teamListPicture();

  QFrame* Frame1 = nullptr;
  QWidget* Page = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace groups
