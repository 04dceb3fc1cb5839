#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "office/sheetreader.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace core {

// The cells of the rows a preview shows, a list of texts a row.
using PreviewCells = std::vector<QStringList>;
// Makes a preview's rows from a book, on a step's thread: asks `progress`
// before every row and ends once it says stop.
using MakePreview = std::function<PreviewCells(const office::SheetReader& book,
                                               const office::ReadProgress& progress)>;

// What the cards that read a list of rows from one sheet of a file into a
// list view share (the team members' and the judges' imports): the book
// read from the chosen file, its sheets in the sheet box Combo1, its path in
// Text1, the choices whose click makes the preview again, and the preview
// made off the interface thread, with the read's progress, "Отмена" and
// Escape as its stop.
class ListPreview {
 public:
  ListPreview(QWidget* card, QLineEdit* text1, QComboBox* combo1, QTreeWidget* listView1);
  ~ListPreview();
  ListPreview(const ListPreview&) = delete;
  ListPreview& operator=(const ListPreview&) = delete;

  // Reads a file, chosen in the file dialog when `path` is empty. A file
  // read whole replaces the one before: its sheets fill the sheet box, the
  // first chosen, and Text1 shows its path. One that cannot be read is said
  // (a stopped read is not) and changes nothing the window shows; false
  // then.
  bool open(const QString& path);
  // A book has been read, its sheets are there to choose.
  bool ready() const;
  // The sheet chosen, from 1.
  int sheet() const;
  // The rows `make` gives, made as one step of runLongStep (the file shown
  // read again first when its book is not there: a step ended too late, or
  // the read of another file was stopped), then shown in the list, each
  // ticked or not. Stopped or failed: false, the list as it was (a failure
  // said).
  bool show(const MakePreview& make, bool ticked);

  // `preview` runs on a click of the sheet box, of each box in `combos`
  // and of each check box in `checks`.
  void previewOn(std::span<QComboBox* const> combos, std::span<QCheckBox* const> checks,
                 const std::function<void()>& preview);

 private:
  QWidget* card_;
  QLineEdit* text1_;
  QComboBox* combo1_;
  QTreeWidget* list_;
  std::unique_ptr<office::SheetReader> book_;
  QString path_;  // of the file book_ was read from
};

// The row lists "с:" (`from`: "1" to `rows`) and "по:" (`to`: `openEnd`,
// then "1" to `rows`), at the positions given.
void rowChoices(QComboBox* from, QComboBox* to, const QString& openEnd, int rows, int fromIndex,
                int toIndex);

}  // namespace core
