/*
 * Lets the user pick an apparatus slot, for choosing music or for removing it. musicChoices builds
 * the list, and frmApparatus::choose shows it in a modal dialog and returns the slot number stored
 * with the selected item, not the item's position in the list.
 */
#include "scoring/music.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace scoring {

std::vector<MusicChoice> musicChoices(bool removal, const std::array<QString, 7>& names,
                                      const std::array<QString, 7>& paths) {
  std::vector<MusicChoice> v;
  // The slot travels with the name because removal skips apparatus without a path: with paths in
  // slots 1 and 4 the list holds slots 1, 4 and 7, the last for all of them; with a path in slot 4
  // alone it holds just 4.
  for (int k = 0; k < 7; ++k)
    if (!removal || !paths[size_t(k)].isEmpty()) v.push_back({names[size_t(k)], k});
  if (removal && v.size() > 1) v.push_back({QString::fromUtf8("Удалить все"), 7});
  return v;
}

QString musicFilter() { return QString::fromUtf8("Музыка (*.mp3 *.wav *.cda)"); }

frmApparatus::frmApparatus(const std::vector<MusicChoice>& choices, bool removal, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmApparatus"));
  setWindowTitle(QString::fromUtf8(removal ? "Удалить музыку" : "Выбрать музыку"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* frame = new QGroupBox(QString::fromUtf8("Музыка для упражнения:"), this);
  Combo1 = new QComboBox(frame);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  for (const MusicChoice& c : choices) Combo1->addItem(c.text, c.slot);
  Combo1->setCurrentIndex(0);
  (new QVBoxLayout(frame))->addWidget(Combo1);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"ОК", "Отмена"};
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    buttons->addWidget(Command1[size_t(i)]);
  }
  Command1[0]->setDefault(true);
  connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
  connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addWidget(frame);
  all->addLayout(buttons);
  setMinimumWidth(280);
}

std::optional<int> frmApparatus::choose(const std::vector<MusicChoice>& choices, bool removal,
                                        QWidget* parent) {
  // Without choices no dialog opens, and the caller gets the same answer as after a cancel.
  if (choices.empty()) return std::nullopt;
  frmApparatus dlg(choices, removal, parent);
  if (dlg.exec() != QDialog::Accepted || dlg.Combo1->currentIndex() < 0) return std::nullopt;
  return dlg.Combo1->currentData().toInt();
}

}  // namespace scoring
