#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

// Music per apparatus: the choices of the apparatus chooser and the chooser
// itself ("Выбор вида"). The chooser touches no file and no row; the panel's
// music commands write the path.
namespace scoring {

struct MusicChoice {
  QString text;
  int slot = 0;  // apparatus 0..6, 7 for every apparatus
};

// Choice mode: the seven apparatus names. Removal mode: the apparatus with
// music, then "Удалить все" when there are two or more.
std::vector<MusicChoice> musicChoices(bool removal, const std::array<QString, 7>& names,
                                      const std::array<QString, 7>& paths);

// The file dialog's filter of music files.
QString musicFilter();

class frmApparatus : public QDialog {
 public:
  frmApparatus(const std::vector<MusicChoice>& choices, bool removal, QWidget* parent);
  // The chosen slot, or nullopt when cancelled or there is nothing to choose.
  static std::optional<int> choose(const std::vector<MusicChoice>& choices, bool removal,
                                   QWidget* parent);
  QComboBox* Combo1;
  std::array<QPushButton*, 2> Command1{};
};

}  // namespace scoring
