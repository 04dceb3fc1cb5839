#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

// The judges' marks view: the stored marks and results of the performance
// selected in a list of entries (the results window's list or the search
// window's), read-only, in the layout of the entry's discipline. Its
// buttons walk that list, moving the list's own selection.
namespace documents::scoresheets {
struct ScoreSheetRun;
}

namespace results {

class frmResDetalies : public QDialog {
  Q_OBJECT
 public:
  // `source` is the opener's list (33 columns, the key in column 23); it
  // has a selected row.
  frmResDetalies(QTreeWidget* source, QWidget* parent = nullptr);

  // Navigation: 0 previous, 1 next, 2 first, 3 last.
  void Command2_Click(int index);
  // The refresh pass: picks and fills the table of the selected row.
  void refresh();

  bool IsOFP = false, IsEST = false, IsAER = false, IsMAN = false, IsKAT = false, IsART = false;
  bool IsDUET = false, IsTRIO = false;
  int ART_VidCount = 4;

  std::array<QPushButton*, 2> Command1{};  // close, score sheet
  std::array<QPushButton*, 4> Command2{};  // previous, next, first, last
  QLabel* Label5 = nullptr;                // athlete line
  QWidget* Picture3 = nullptr;             // rhythmic table
  // rhythmic cells
  std::array<QLineEdit*, 35> Text1{}, Text2{}, Text3{};
  std::array<QLineEdit*, 7> Text4{}, Text5{}, Text6{}, Text9{}, Text10{}, Text11{};
  QLineEdit *Text7 = nullptr, *Text8 = nullptr, *Text12 = nullptr, *Text13 = nullptr;
  std::array<QLabel*, 7> Picture2{};  // apparatus pictures
  // discipline frames
  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
            *Frame6 = nullptr;
  QTreeWidget* ListView1 = nullptr;              // fitness tests
  std::array<QLabel*, 3> Label6{};               // fitness tests: caption, sum, place
  std::array<QLabel*, 12> Label18{};             // aesthetic cells
  std::array<QLabel*, 8> Label16{};              // aesthetic column captions
  std::array<QLabel*, 2> Label17{};              // aesthetic stage captions
  std::array<QLabel*, 6> Label24{};              // aerobics cells
  std::array<QLabel*, 11> Label22{};             // aerobics captions: 0, 4 to 10
  std::array<QLabel*, 6> Label27{};              // kata cells
  std::array<QLabel*, 7> Label26{};              // kata captions
  std::array<QLabel*, 10> Label7{};              // artistic: header and apparatus names
  std::array<QLineEdit*, 7> Text14{}, Text15{};  // artistic scores and places
  // The score sheet's progress panel, hidden while no export runs.
  QWidget* Picture8 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label4 = nullptr;
  QString ShownName;  // the performer's name, for the sheet's file
  // Command1(1): the score sheet of the performer's discipline.
  void Command1_Click1();
  void ToExcelTable();
  // The fitness-test and aesthetic group sheets of the view.
  void OFP_ToExcelTable();
  void EST_ToExcelTable();
  void ART_ToExcelTable();
  void AER_ToExcelTable();
  void KAT_ToExcelTable();
  // A score sheet run with the view's progress panel: the view grows while
  // the panel shows and is back at its height after success or failure.
  // The disciplines' writers registered by name run theirs through it.
  void runSheet(documents::scoresheets::ScoreSheetRun run);
  // The view open now (the last one opened), or nullptr.
  static frmResDetalies* current();
  ~frmResDetalies() override;

 private:
  void buildRhythmic();
  void buildFrames();
  void setButtons();
  void buildProgress();
  void enableScoreSheet();
  int selectedIndex() const;
  QTreeWidget* source_;
};

}  // namespace results
